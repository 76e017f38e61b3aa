/*
 * Finds the root tag by scanning the text, then looks up attributes inside that tag, without an
 * XML parser. svgRootTag yields the tag's text; declaredUserSpace takes it and tries the viewBox
 * first, then width and height.
 */
#include "SvgRoot.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "Numbers.h"

namespace rt {

namespace {

std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string::npos) {
        // The name must follow whitespace and lead to an equals sign, so a search for width passes
        // over stroke-width. svgRootTag keeps the whitespace after the element's name, which lets
        // the first attribute match too.
        bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t after = at + name.size();
        while (after < tag.size() && std::isspace(static_cast<unsigned char>(tag[after]))) ++after;
        if (starts && after < tag.size() && tag[after] == '=') {
            size_t open = tag.find_first_of("\"'", after);
            if (open == std::string::npos) return std::nullopt;
            size_t close = tag.find(tag[open], open + 1);
            if (close == std::string::npos) return std::nullopt;
            return tag.substr(open + 1, close - open - 1);
        }
        at = after;
    }
    return std::nullopt;
}

std::vector<double> numbers(std::string text) {
    for (char& c : text)
        if (c == ',') c = ' ';
    std::istringstream in(text);
    std::vector<double> out;
    std::string word;
    while (in >> word) {
        // One unreadable word empties the whole list, so declaredUserSpace falls back to width and
        // height.
        auto n = parseWhole<double>(word);
        if (!n) return {};
        out.push_back(*n);
    }
    return out;
}

// An absolute length in user units: a plain number or pixels.
std::optional<double> length(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string t = *text;
    if (t.size() > 2 && t.compare(t.size() - 2, 2, "px") == 0) t.resize(t.size() - 2);
    return parseWhole<double>(t);
}

}  // namespace

std::optional<std::string> svgRootTag(const std::string& text) {
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        // Tested before the shorter prefixes below, which would match a comment as well: a comment
        // has to be skipped to its end, since it may hold text that looks like a root tag.
        if (text.compare(at, 4, "<!--") == 0) {
            at = text.find("-->", at);
            if (at == std::string::npos) return std::nullopt;
            continue;
        }
        if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
            ++at;
            continue;
        }
        if (text.compare(at, 4, "<svg") != 0) return std::nullopt;
        size_t end = text.find('>', at);
        if (end == std::string::npos) return std::nullopt;
        return text.substr(at + 4, end - at - 4);
    }
    return std::nullopt;
}

std::optional<Rect> declaredUserSpace(const std::string& rootTag) {
    if (auto viewBox = attribute(rootTag, "viewBox")) {
        auto box = numbers(*viewBox);
        // Commas count as spaces, so "0 0 550 400" and "0,0,550,400" both give a 550 by 400 space
        // at the origin. Any other count of numbers is passed over.
        if (box.size() == 4) return Rect{box[0], box[1], box[2], box[3]};
    }
    auto width = length(attribute(rootTag, "width")), height = length(attribute(rootTag, "height"));
    if (!width || !height) return std::nullopt;
    return Rect{0, 0, *width, *height};
}

}  // namespace rt
