#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

namespace marvessa {

using Int = std::int64_t;

// A number that keeps its kind, as Python's do: 20 stays 20 and 20.0 stays 20.0, in sums and in texts.
class Number {
public:
    constexpr Number() = default;
    template <std::signed_integral T>
    constexpr Number(T value) : whole_(value), real_(static_cast<double>(value)) {}
    constexpr Number(double value) : real_(value), is_whole_(false) {}

    constexpr bool is_whole() const { return is_whole_; }
    constexpr double real() const { return real_; }
    // Refuses a fractional kind, even 10.0.
    Int whole() const;

    // A result is whole when both sides are and it fits 64 bits.
    friend Number operator+(Number a, Number b);
    friend Number operator-(Number a, Number b);
    friend Number operator*(Number a, Number b);
    Number& operator+=(Number other) { return *this = *this + other; }
    Number& operator-=(Number other) { return *this = *this - other; }

    friend constexpr bool operator==(Number a, Number b) { return a.real_ == b.real_; }
    // Of one kind and one value, so that both print alike: 20 and 20.0 are equal but not identical.
    friend bool identical(Number a, Number b);
    friend constexpr std::partial_ordering operator<=>(Number a, Number b) { return a.real_ <=> b.real_; }

private:
    Int whole_ = 0;
    double real_ = 0;
    bool is_whole_ = true;
};

// Both refuse NaN and what does not fit 64 bits.
Int truncated(double value);
Int rounded(double value);  // halves go to the even neighbour

// Seconds to the millisecond, in which a race's times are kept: a fraction is rounded once, and what is owed
// never reads 0. A whole number stays whole, and one too large for milliseconds stays as it is.
Number to_millisecond(Number seconds);

}  // namespace marvessa
