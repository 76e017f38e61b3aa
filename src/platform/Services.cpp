/*
 * Converts between URL-encoded text and plain strings. A body of variables is split at its
 * separators first and each piece is decoded afterwards, so an escaped & or = stays inside its key
 * or value. Encoding works byte by byte and suits a single path segment, since it escapes the
 * slash too.
 */
#include "Services.h"

namespace rt {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decodeComponent(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            // For %41 this gives 4 * 16 + 1 = 65, the letter A.
            out += char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::map<std::string, std::string> decodeUrlVariables(const std::string& body) {
    std::map<std::string, std::string> vars;
    size_t start = 0;
    // A trailing & leaves start equal to the size, giving one empty pair that is skipped; the next
    // start lies past the end.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            std::string key = decodeComponent(pair.substr(0, eq));
            // A repeated key keeps its last value, and a key without = gets an empty one.
            vars[key] = eq == std::string::npos ? "" : decodeComponent(pair.substr(eq + 1));
        }
        start = end + 1;
    }
    return vars;
}

std::string encodePathSegment(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes above 127 give a shift result from 8 to 15 and not a negative index.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace rt
