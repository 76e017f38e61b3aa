#pragma once
// Text layout for the canvas: line breaking and byte clean-up, apart from any font so it can be tested.
#include <functional>
#include <string>
#include <vector>

namespace rt {

// The text as valid UTF-8: each byte that is not part of a well-formed sequence becomes '?'.
std::string validUtf8(const std::string& text);

// The lines to draw. A single-line field shows its line breaks as spaces; a multiline one breaks
// at them ("\n", "\r" or "\r\n") and wraps between words to fit `width` as `measure` sees it.
// A word wider than `width` keeps a line of its own.
std::vector<std::string> layoutLines(const std::string& text, double width, bool multiline,
                                     const std::function<double(const std::string&)>& measure);

}  // namespace rt
