/*
 * Does arithmetic that stays whole while it can, and converts doubles to whole numbers with range
 * checks. The operators fall back on real_, which each Number carries beside whole_. rounded() and
 * to_millisecond() both end in truncated(), where the checks are made.
 */
#include "core/number.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace marvessa {

Int Number::whole() const {
    if (!is_whole_) throw std::invalid_argument("a whole number is needed");
    return whole_;
}

bool identical(Number a, Number b) {
    if (a.is_whole_ != b.is_whole_) return false;
    if (a.is_whole_) return a.whole_ == b.whole_;
    return std::bit_cast<std::uint64_t>(a.real_) == std::bit_cast<std::uint64_t>(b.real_);  // -0.0 is not 0.0
}

Number operator+(Number a, Number b) {
    Int sum = 0;
    // On overflow the builtin returns true, and the sum is then made of the doubles: large, but
    // rounded and no longer whole.
    if (a.is_whole_ && b.is_whole_ && !__builtin_add_overflow(a.whole_, b.whole_, &sum)) return sum;
    return a.real_ + b.real_;
}

Number operator-(Number a, Number b) {
    Int difference = 0;
    if (a.is_whole_ && b.is_whole_ && !__builtin_sub_overflow(a.whole_, b.whole_, &difference))
        return difference;
    return a.real_ - b.real_;
}

Number operator*(Number a, Number b) {
    Int product = 0;
    if (a.is_whole_ && b.is_whole_ && !__builtin_mul_overflow(a.whole_, b.whole_, &product)) return product;
    return a.real_ * b.real_;
}

Int truncated(double value) {
    if (std::isnan(value)) throw std::invalid_argument("cannot make a whole number of NaN");
    // Checked before the cast, since casting a double outside the range of Int is undefined
    // behaviour.
    if (std::abs(value) >= 0x1p63) throw std::overflow_error("too large for a whole number");
    return static_cast<Int>(value);
}

Int rounded(double value) {
    return truncated(std::nearbyint(value));
}

Number to_millisecond(Number seconds) {
    const double milliseconds = seconds.real() * 1000;
    // The negated comparison is also true for NaN, so NaN is returned unchanged and never reaches
    // rounded(), which would throw.
    if (seconds.is_whole() || !(std::abs(milliseconds) < 0x1p63)) return seconds;
    const Int whole = rounded(milliseconds);
    // 0.0004 s is 0.4 ms and rounds to 0, so it is raised to 1 and becomes 0.001; 1.2346 becomes
    // 1.235.
    return static_cast<double>(seconds > 0 ? std::max<Int>(whole, 1) : whole) / 1000;
}

}  // namespace marvessa
