/*
 * Does the arithmetic for placing things on the stage and for merging areas of output pixels.
 * Matrix::compose turns a position, scale and angle into a matrix, the product chains matrices,
 * and applyBounds carries a Rect through the result. The templates at the end accept either
 * rectangle type, and joinRects builds on overlap, around and areaOf to shorten a list in place.
 * The types are plain values that share no state.
 */
#pragma once
// Points, rectangles and 2D affine matrices in stage pixels.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace rt {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point centre() const { return {x + width / 2, y + height / 2}; }
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so
    // neighbours never both claim a point: {0, 0, 10, 10} contains (0, 0) but not (10, 5).
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    bool intersects(const Rect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    // An empty rectangle adds nothing, so a union can start from a default Rect: joined with {50,
    // 50, 10, 10} it gives just that, not a box stretched to the origin.
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    bool operator==(const Rect&) const = default;
};

// Maps local (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const Matrix&) const = default;

    // Scales first, then turns, then moves. With scaleX 2 and 90 degrees, local (1, 0) lands 2
    // units along y from (x, y).
    static Matrix compose(double x, double y, double scaleX, double scaleY, double rotationDegrees) {
        // Most objects are never turned: no trigonometry for them.
        if (rotationDegrees == 0) return {scaleX, 0, 0, scaleY, x, y};
        double r = rotationDegrees * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
    }
    // this * o: apply o first, then this.
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    bool finite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
               std::isfinite(ty);
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // A matrix that flattens everything has no inverse; the all-zero result then sends each point
    // to (0, 0) instead of dividing by zero. Otherwise the offset is the old one taken back
    // through the inverse: scale 2 with tx 10 gives scale 0.5 with tx -5, so 14 returns to 2.
    Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // The upright box around the four moved corners, which after a turn is not the moved rectangle
    // itself. A 10 by 20 rectangle at the origin turned 90 degrees gives x -20, y 0, width 20,
    // height 10, up to rounding.
    Rect applyBounds(const Rect& r) const {
        if (r.empty()) return {};
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                      apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x); t = std::min(t, q.y);
            rr = std::max(rr, q.x); bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

// A rectangle of whole output pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// For any rectangle type with x, y, width and height.
template <class R>
R around(const R& p, const R& q) {
    // Unlike Rect::united, this does not leave out empty rectangles: an all-zero one stretches the
    // result to the origin.
    auto left = std::min(p.x, q.x), top = std::min(p.y, q.y);
    return R{left, top, std::max(p.x + p.width, q.x + q.width) - left, std::max(p.y + p.height, q.y + q.height) - top};
}

template <class R>
double areaOf(const R& r) {
    // The sides are converted before multiplying, since 50000 by 50000 whole pixels would overflow
    // a 32-bit int.
    return double(r.width) * double(r.height);
}

// Empty (all zero) when they do not overlap.
template <class R>
R intersection(const R& p, const R& q) {
    auto left = std::max(p.x, q.x), top = std::max(p.y, q.y);
    auto right = std::min(p.x + p.width, q.x + q.width), bottom = std::min(p.y + p.height, q.y + q.height);
    if (right <= left || bottom <= top) return R{};
    return R{left, top, right - left, bottom - top};
}

template <class R>
bool overlap(const R& p, const R& q) {
    return p.x < q.x + q.width && q.x < p.x + p.width && p.y < q.y + q.height && q.y < p.y + p.height;
}

// Joins the two rectangles that overlap, or, past `most` of them, the two whose joining adds the
// least area, until neither is left.
template <class R>
void joinRects(std::vector<R>& rects, size_t most) {
    // Each pass joins one pair and starts over, because the grown rectangle may now overlap
    // others. The list shrinks by one each time, so the loop ends.
    for (;;) {
        size_t bestI = 0, bestJ = 0;
        double bestCost = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (overlap(rects[i], rects[j])) {
                    bestI = i, bestJ = j, bestCost = 0;
                    break;
                }
                // The area the join would cover needlessly: two 10 by 10 squares with a gap of 10
                // between them cost 300 - 200 = 100.
                double cost = areaOf(around(rects[i], rects[j])) - areaOf(rects[i]) - areaOf(rects[j]);
                if (rects.size() > most && (bestCost < 0 || cost < bestCost)) bestI = i, bestJ = j, bestCost = cost;
            }
        // Still -1 when no pair was chosen. A single rectangle has no pair, so even a `most` of 0
        // leaves one.
        if (bestCost < 0) return;
        rects[bestI] = around(rects[bestI], rects[bestJ]);
        // bestJ is greater than bestI, so erasing it does not move the joined rectangle.
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
}

}  // namespace rt
