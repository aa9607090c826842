#pragma once

// The x87 hardware as the oracle for vcl::Extended: only where long double is
// the x87 80-bit format.
#include <cfloat>
#if !(defined(__x86_64__) || defined(__i386__)) || LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384
#error "the x87 oracle needs long double to be the x87 80-bit format"
#endif

#include <cstdint>
#include <cstring>

#include "Extended.h"

namespace x87 {

inline long double ToLongDouble(vcl::Extended value) {
    const std::uint64_t mantissa = value.Mantissa();
    const std::uint16_t signExponent = value.SignExponent();
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &mantissa, sizeof mantissa);
    std::memcpy(bytes + sizeof mantissa, &signExponent, sizeof signExponent);
    long double result = 0;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

// The same bits as an Extended; value must be finite.
inline vcl::Extended FromLongDouble(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof bytes);
    std::uint64_t mantissa = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&mantissa, bytes, sizeof mantissa);
    std::memcpy(&signExponent, bytes + sizeof mantissa, sizeof signExponent);
    return vcl::Extended::FromBits(signExponent, mantissa);
}

} // namespace x87
