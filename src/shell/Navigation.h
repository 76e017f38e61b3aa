#pragma once
// The arrows between the views: which arrow leads where.
#include <span>
#include <string_view>

struct ArrowMove {
    std::string_view arrow, from, to;
};
// Rows are tried top to bottom; the first whose From is the current view wins.
std::span<const ArrowMove> arrowMoves();
// Views that show the Up arrow on entry; every view shows Right and Left.
std::span<const std::string_view> viewsWithUpArrow();
