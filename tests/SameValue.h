#pragma once
// Two stored values that are one and the same: equal down to the bits of every real (so -0.0
// differs from 0.0), and any NaN matching any NaN.
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/Store.h"

inline bool sameValue(const rt::Value& a, const rt::Value& b) {
    if (a.v.index() != b.v.index()) return false;
    if (const double* x = std::get_if<double>(&a.v)) {
        double y = std::get<double>(b.v);
        return std::isnan(*x) ? std::isnan(y) : std::bit_cast<uint64_t>(*x) == std::bit_cast<uint64_t>(y);
    }
    if (const rt::ValueList* xs = a.asList()) {
        const rt::ValueList& ys = *b.asList();
        if (xs->size() != ys.size()) return false;
        for (size_t i = 0; i < xs->size(); ++i)
            if (!sameValue((*xs)[i], ys[i])) return false;
        return true;
    }
    return a == b;
}
