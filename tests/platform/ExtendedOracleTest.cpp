// vcl::Extended against the x87 hardware, the format it reproduces.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ExtendedOperations.h"
#include "ExtendedTesting.h"
#include "X87.h"

using vcl::Extended;
using namespace extended_testing;

namespace {

// The oracle means something just where long double is the x87's 80-bit format; with another
// format the comparisons below would test other arithmetic. Negative zero is compared by its bits,
// since -0.0 == 0.0 would hide a lost sign.
TEST(X87Oracle, LongDoubleIsTheX87ExtendedFormat) {
    EXPECT_EQ(std::numeric_limits<long double>::digits, 64);
    EXPECT_EQ(std::numeric_limits<long double>::max_exponent, 16384);
    EXPECT_TRUE(std::numeric_limits<long double>::has_denorm == std::denorm_present);
    EXPECT_EQ(x87::ToLongDouble(Hex("0x1.8p+1")), 3.0L);
    EXPECT_TRUE(SameBits(x87::FromLongDouble(-0.0L), -Extended()));
}

// The x87's answer, with the three errors as the hardware signals them.
Outcome Checked(long double result) {
    // An invalid operation leaves a NaN and an overflow an infinity, so the result alone tells
    // which error to report.
    if (std::isnan(result))
        return {Outcome::InvalidOp};
    if (std::isinf(result))
        return {Outcome::Overflow};
    return Of(x87::FromLongDouble(result));
}

Outcome ToInteger(long double integral, long double low, long double high) {
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too; the
    // cast below is undefined for a value outside the range.
    if (!(integral >= low && integral <= high))
        return {Outcome::InvalidOp};
    return Of(static_cast<std::int64_t>(integral));
}

Outcome Hardware(OperationIndex operation, Operands operands) {
    const long double a = x87::ToLongDouble(operands.A);
    const long double b = x87::ToLongDouble(operands.B);
    // This is 2^63, and with 64 significant bits Int64Limit - 1 is exact as well.
    constexpr long double Int64Limit = 9223372036854775808.0L;
    switch (operation) {
    case Add:
        return Checked(a + b);
    case Subtract:
        return Checked(a - b);
    case Multiply:
        return Checked(a * b);
    case Divide:
        // Tested before dividing: 5 / 0 would come out as an infinity, which Checked reports as
        // Overflow instead of ZeroDivide.
        if (b == 0)
            return {a == 0 ? Outcome::InvalidOp : Outcome::ZeroDivide};
        return Checked(a / b);
    case Compare:
        // Bit 0 says less and bit 1 equal: 1 with 2 gives 1, 2 with 2 gives 2, 3 with 2 gives 0.
        return {Outcome::None, 0, (a < b ? 1u : 0u) | (a == b ? 2u : 0u)};
    case StoreDouble: {
        const double stored = static_cast<double>(a);
        return std::isinf(stored) ? Outcome{Outcome::Overflow} : Of(stored);
    }
    case Round:
        // The range is tested after rounding: 2147483647.4 becomes 2147483647 and passes,
        // 2147483647.5 goes to the even 2147483648 and is invalid.
        return ToInteger(std::nearbyint(a), -2147483648.0L, 2147483647.0L);
    case RoundToIntegral:
        return Checked(std::nearbyint(a));
    case Floor:
        return ToInteger(std::floor(a), -Int64Limit, Int64Limit - 1);
    case Ceil:
        return ToInteger(std::ceil(a), -Int64Limit, Int64Limit - 1);
    case FromDouble:
        return Checked(static_cast<long double>(DoubleOf(operands)));
    case FromInteger:
        return Checked(static_cast<long double>(IntegerOf(operands)));
    case OperationCount:
        break;
    }
    return {};
}

// About a million generated pairs for every operation; the portable digest
// in ExtendedTest.cpp runs the first of these same pairs.
TEST(X87Oracle, EveryOperationAgreesOnGeneratedOperands) {
    constexpr int Pairs = 1'000'000;
    OperandGenerator generator(20261110);
    int mismatches[OperationCount] = {};
    for (int i = 0; i < Pairs; ++i) {
        const Operands operands = generator.Next();
        for (int op = 0; op < OperationCount; ++op) {
            const Outcome software = Operations[op].Software(operands);
            const Outcome hardware = Hardware(static_cast<OperationIndex>(op), operands);
            if (software == hardware)
                continue;
            // Counting goes on past the fifth mismatch, so the totals below are whole while the
            // log stays short.
            if (++mismatches[op] <= 5)
                ADD_FAILURE() << Operations[op].Name << " of " << ToHex(operands.A) << " and "
                              << ToHex(operands.B) << ": software " << Describe(software)
                              << ", x87 " << Describe(hardware);
        }
    }
    for (int op = 0; op < OperationCount; ++op)
        EXPECT_EQ(mismatches[op], 0) << Operations[op].Name << " on " << Pairs << " pairs";
}

} // namespace
