#pragma once
// Reading numbers from text as std::from_chars does, for toolchains whose library lacks it for reals.
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace rt {

// The whole text as one number in plain decimal notation ("12", "-0.5", "1e3"); nothing for an
// empty text, blanks, a sign of "+", "inf", "nan" or anything left over. Reals read in the C locale.
template <class T>
std::optional<T> parseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        char first = text.front();
        if (!(first == '-' || first == '.' || (first >= '0' && first <= '9'))) return std::nullopt;
        if (text.find_first_of("xX") != std::string_view::npos) return std::nullopt;  // no hex floats
        std::string copy(text);
        char* end = nullptr;
        value = static_cast<T>(std::strtod(copy.c_str(), &end));
        if (end != copy.c_str() + copy.size()) return std::nullopt;
    } else {
        auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (fault != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    }
    return value;
}

}  // namespace rt
