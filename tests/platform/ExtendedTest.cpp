/*
 * Pins down the arithmetic of vcl::Extended with hand-picked values: the precision its
 * intermediates keep, the rounding to integers, the exceptions at the edges of the ranges and the
 * exact bits of one constant. Results are read back through value(), StoreDouble or Round, because
 * the extended result can carry bits that a double loses.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "Extended.h"

using vcl::Extended;

namespace {

TEST(Extended, LongDoubleIsTheX87ExtendedType) {
    EXPECT_EQ(std::numeric_limits<long double>::digits, 64);
    EXPECT_EQ(std::numeric_limits<long double>::max_exponent, 16384);
}

TEST(Extended, IntermediatesKeepSixtyFourBits) {
    // 1 + 2^-60 is lost in a double but kept in extended.
    const Extended sum = Extended(1.0) + std::ldexp(1.0, -60);
    EXPECT_GT(sum.value(), 1.0L);
    EXPECT_EQ(vcl::StoreDouble(sum), 1.0);
}

TEST(Extended, RoundIsToNearestWithTiesToEven) {
    const struct {
        long double value;
        std::int32_t expected;
    } cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {0.49999L, 0},
        {312.50000000000006L, 313},
        {2147483647.0L, 2147483647},
        {2147483647.4L, 2147483647},
        {-2147483648.0L, std::numeric_limits<std::int32_t>::min()},
        {-2147483648.5L, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vcl::Round(c.value), c.expected) << static_cast<double>(c.value);
}

// The range applies to the rounded value: 2147483647.5 ties to the even 2147483648 and
// -2147483648.6 rounds to -2147483649, each one past the end.
TEST(Extended, RoundOutsideTheInt32RangeIsAnInvalidOperation) {
    for (const long double value :
         {2147483647.5L, 2147483648.0L, -2147483648.6L, -2147483649.0L, 3e9L, -3e9L, 1e300L}) {
        EXPECT_THROW(vcl::Round(value), vcl::EInvalidOp) << static_cast<double>(value);
    }
}

TEST(Extended, DivisionByZeroRaisesZeroDivideAndZeroByZeroIsInvalid) {
    EXPECT_THROW(Extended(500) / Extended(0.0L), vcl::EZeroDivide);
    EXPECT_THROW(Extended(-1) / Extended(-0.0L), vcl::EZeroDivide);
    EXPECT_THROW(Extended(0) / Extended(0.0L), vcl::EInvalidOp);
}

TEST(Extended, ResultsBeyondTheExtendedRangeOverflow) {
    const Extended huge = std::numeric_limits<long double>::max();
    EXPECT_THROW(huge * 2, vcl::EOverflow);
    EXPECT_THROW(huge + huge, vcl::EOverflow);
    // The smallest denormal is 2^-16445, so its reciprocal 2^16445 lies above the largest
    // exponent.
    EXPECT_THROW(Extended(1) / std::numeric_limits<long double>::denorm_min(), vcl::EOverflow);
}

TEST(Extended, ProductsOfDoublesStayInsideTheExtendedRange) {
    // DBL_MAX squared is just under 2^2048, far below the limit of 2^16384.
    const Extended product = Extended(DBL_MAX) * DBL_MAX;
    EXPECT_TRUE(std::isfinite(product.value()));
}

TEST(Extended, StoringBeyondTheDoubleRangeOverflowsAndUnderflowIsSilent) {
    EXPECT_THROW(vcl::StoreDouble(Extended(DBL_MAX) * 2), vcl::EOverflow);
    // 500 / 2.7e-306 is about 1.85e308, just above DBL_MAX at about 1.80e308.
    EXPECT_THROW(vcl::StoreDouble(Extended(500) / 2.7e-306), vcl::EOverflow);
    EXPECT_EQ(vcl::StoreDouble(Extended(DBL_MIN) * DBL_MIN), 0.0);
    EXPECT_EQ(vcl::StoreDouble(Extended(DBL_MAX)), DBL_MAX);
}

TEST(Extended, OneTenthIsTheNearestExtendedValue) {
    // The axis step search depends on these exact bits.
    const long double tenth = 0.1L;
    unsigned char bytes[sizeof(long double)] = {};
    // The value fills ten bytes; the rest of a long double is padding with no defined content.
    std::memcpy(bytes, &tenth, 10);
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, bytes, 8);
    const unsigned exponent = bytes[8] | (bytes[9] << 8);
    EXPECT_EQ(mantissa, 0xCCCCCCCCCCCCCCCDull);
    // 0.1 is 1.6 · 2^-4, so the biased exponent is 16383 - 4 = 16379, which is 0x3FFB.
    EXPECT_EQ(exponent, 0x3FFBu);
}

} // namespace
