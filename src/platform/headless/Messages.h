#pragma once
// How the runner writes values in its messages.
#include <string>

#include "platform/Geometry.h"

namespace rt::headless {

std::string inQuotes(const std::string& text);
// Numbers and points to two decimals at most.
std::string formatNumber(double v);
std::string formatPoint(Point p);
// "1 line", "3 lines".
std::string countOf(size_t n, const std::string& noun);

}  // namespace rt::headless
