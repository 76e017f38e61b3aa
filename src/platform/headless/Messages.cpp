/*
 * Turns numbers, points, counts and quoted texts into message wording.
 */
#include "Messages.h"

#include <cmath>
#include <cstdio>

namespace rt::headless {

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

std::string formatNumber(double v) {
    char buf[32];
    // 3.14159 becomes 314.159, rounds to 314 and prints as 3.14; 2.0 prints as 2.
    std::snprintf(buf, sizeof buf, "%.10g", std::round(v * 100) / 100);
    return buf;
}

std::string formatPoint(Point p) { return "(" + formatNumber(p.x) + ", " + formatNumber(p.y) + ")"; }

std::string countOf(size_t n, const std::string& noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

}  // namespace rt::headless
