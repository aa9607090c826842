#pragma once

#include <cstdint>

#include "Errors.h"

namespace vcl {

// An 80-bit extended intermediate (long double on x86-64) whose arithmetic
// raises the unmasked floating-point errors from explicit checks rather than
// from hardware traps or status flags:
//   a zero divisor              -> EZeroDivide (EInvalidOp for 0 / 0),
//   a result beyond the range   -> EOverflow,
//   a NaN result                -> EInvalidOp.
// Underflow and inexact results are silent. Operands are assumed finite,
// which holds for every value the system stores.
class Extended {
public:
    constexpr Extended(long double value = 0.0L) : m_value(value) {}

    constexpr long double value() const { return m_value; }

    friend Extended operator+(Extended a, Extended b) { return checked(a.m_value + b.m_value); }
    friend Extended operator-(Extended a, Extended b) { return checked(a.m_value - b.m_value); }
    friend Extended operator*(Extended a, Extended b) { return checked(a.m_value * b.m_value); }
    friend Extended operator/(Extended a, Extended b);
    friend Extended operator-(Extended a) { return Extended(-a.m_value); }

    friend bool operator==(Extended a, Extended b) { return a.m_value == b.m_value; }
    friend bool operator<(Extended a, Extended b) { return a.m_value < b.m_value; }
    friend bool operator<=(Extended a, Extended b) { return a.m_value <= b.m_value; }
    friend bool operator>(Extended a, Extended b) { return a.m_value > b.m_value; }
    friend bool operator>=(Extended a, Extended b) { return a.m_value >= b.m_value; }

private:
    static Extended checked(long double result);

    long double m_value;
};

// Rounds to a double, as when a value is stored in a field or passed as a
// double argument. Raises EOverflow when the value leaves the double range.
double StoreDouble(Extended value);

// Rounds to the nearest 32-bit integer, ties to even. Raises EInvalidOp when
// the result lies outside the 32-bit signed range.
std::int32_t Round(Extended value);

} // namespace vcl
