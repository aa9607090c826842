#include "Extended.h"

#include <cmath>

namespace vcl {

Extended Extended::checked(long double result) {
    if (std::isnan(result))
        throw EInvalidOp();
    if (std::isinf(result))
        throw EOverflow();
    return Extended(result);
}

Extended operator/(Extended a, Extended b) {
    if (b.m_value == 0.0L) {
        // The x87 reports 0 / 0 as an invalid operation, not a zero divide.
        if (a.m_value == 0.0L)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return Extended::checked(a.m_value / b.m_value);
}

double StoreDouble(Extended value) {
    const double stored = static_cast<double>(value.value());
    if (std::isinf(stored))
        throw EOverflow();
    return stored;
}

std::int32_t Round(Extended value) {
    // The default rounding mode is to nearest with ties to even.
    const long double rounded = std::nearbyint(value.value());
    if (!(rounded >= -2147483648.0L && rounded <= 2147483647.0L))
        throw EInvalidOp();
    return static_cast<std::int32_t>(rounded);
}

} // namespace vcl
