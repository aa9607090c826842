#include "Extended.h"

#include <algorithm>
#include <cmath>
#include <cstdint> // before <mpfr.h>, which then declares its intmax_t functions
#include <limits>

#include <mpfr.h>

namespace vcl {

namespace {

constexpr mpfr_prec_t Precision = 64;
constexpr int Limbs = (Precision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;
static_assert(GMP_NUMB_BITS == 64 || GMP_NUMB_BITS == 32, "a mantissa is one or two limbs");

// MPFR writes a value as 0.1xxx · 2^e. The x87 format's smallest subnormal
// 2^-16445 is then e = -16444 and its largest value just below 2^16384.
constexpr mpfr_exp_t MinExponent = -16444;
constexpr mpfr_exp_t MaxExponent = 16384;
// Exponents below this are subnormal in the x87 format.
constexpr mpfr_exp_t MinNormalExponent = -16381;
constexpr int Bias = 16383;
constexpr std::uint16_t SignBit = 0x8000;

// MPFR keeps its exponent range per thread; this is the one place that sets
// it, once in every thread that computes.
void UseExtendedRange() {
    thread_local const bool ready = [] {
        mpfr_set_emin(MinExponent);
        mpfr_set_emax(MaxExponent);
        return true;
    }();
    static_cast<void>(ready);
}

// An MPFR number whose limbs live inside this object, on the stack: a view
// of an Extended to read, or a place for a result.
class Number {
public:
    Number() {
        mpfr_custom_init(m_limbs, Precision);
        mpfr_custom_init_set(m_value, MPFR_ZERO_KIND, 0, Precision, m_limbs);
    }

    explicit Number(Extended x) {
        const std::uint64_t mantissa = x.Mantissa();
        const int sign = (x.SignExponent() & SignBit) != 0 ? -1 : 1;
        if (mantissa == 0) {
            mpfr_custom_init_set(m_value, sign * MPFR_ZERO_KIND, 0, Precision, m_limbs);
            return;
        }
        // A subnormal has exponent 1 with leading zeros in its mantissa.
        const int biased = std::max(x.SignExponent() & ~SignBit, 1);
        const int shift = std::countl_zero(mantissa);
        setSignificand(mantissa << shift);
        mpfr_custom_init_set(m_value, sign * MPFR_REGULAR_KIND, biased - (Bias - 1) - shift,
                             Precision, m_limbs);
    }

    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;

    mpfr_ptr get() { return m_value; }

    // The value, which must be finite and within the extended range.
    Extended ToExtended() const {
        const int kind = mpfr_custom_get_kind(m_value);
        const std::uint16_t sign = kind < 0 ? SignBit : 0;
        if (kind == MPFR_ZERO_KIND || kind == -MPFR_ZERO_KIND)
            return Extended::FromBits(sign, 0);
        const mpfr_exp_t exponent = mpfr_custom_get_exp(m_value);
        const std::uint64_t significand = getSignificand();
        if (exponent >= MinNormalExponent)
            return Extended::FromBits(static_cast<std::uint16_t>(sign | (exponent + Bias - 1)),
                                      significand);
        // The bits shifted out here are zero after mpfr_subnormalize.
        return Extended::FromBits(sign, significand >> (MinNormalExponent - exponent));
    }

private:
    void setSignificand(std::uint64_t significand) {
        if constexpr (Limbs == 1) {
            m_limbs[0] = static_cast<mp_limb_t>(significand);
        } else {
            m_limbs[0] = static_cast<mp_limb_t>(significand & 0xFFFFFFFF);
            m_limbs[Limbs - 1] = static_cast<mp_limb_t>(significand >> 32);
        }
    }

    std::uint64_t getSignificand() const {
        if constexpr (Limbs == 1)
            return m_limbs[0];
        else
            return (static_cast<std::uint64_t>(m_limbs[Limbs - 1]) << 32) | m_limbs[0];
    }

    mp_limb_t m_limbs[Limbs] = {};
    mpfr_t m_value;
};

using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// One correctly rounded operation at 64 bits, then rounded again to the
// precision left to a subnormal result without rounding twice.
Extended Compute(Operation operation, Extended a, Extended b) {
    UseExtendedRange();
    Number x(a);
    Number y(b);
    Number result;
    const int ternary = operation(result.get(), x.get(), y.get(), MPFR_RNDN);
    mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
    if (mpfr_nan_p(result.get()))
        throw EInvalidOp();
    if (mpfr_inf_p(result.get()))
        throw EOverflow();
    return result.ToExtended();
}

} // namespace

Extended operator+(Extended a, Extended b) {
    return Compute(mpfr_add, a, b);
}

Extended operator-(Extended a, Extended b) {
    return Compute(mpfr_sub, a, b);
}

Extended operator*(Extended a, Extended b) {
    return Compute(mpfr_mul, a, b);
}

Extended operator/(Extended a, Extended b) {
    if (b == 0) {
        // The x87 reports 0 / 0 as an invalid operation, not a zero divide.
        if (a == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return Compute(mpfr_div, a, b);
}

double StoreDouble(Extended value) {
    UseExtendedRange();
    Number x(value);
    // mpfr_get_d rounds once, also into the double's subnormal range.
    const double stored = mpfr_get_d(x.get(), MPFR_RNDN);
    if (std::isinf(stored))
        throw EOverflow();
    return stored;
}

std::int32_t Round(Extended value) {
    UseExtendedRange();
    Number x(value);
    Number rounded;
    // Exact: an integer below 2^64 has at most 64 bits, and larger values are integers.
    mpfr_rint(rounded.get(), x.get(), MPFR_RNDN);
    if (mpfr_cmp_si(rounded.get(), std::numeric_limits<std::int32_t>::min()) < 0 ||
        mpfr_cmp_si(rounded.get(), std::numeric_limits<std::int32_t>::max()) > 0)
        throw EInvalidOp();
    return static_cast<std::int32_t>(mpfr_get_si(rounded.get(), MPFR_RNDN));
}

Extended RoundToIntegral(Extended value) {
    UseExtendedRange();
    Number x(value);
    Number rounded;
    mpfr_rint(rounded.get(), x.get(), MPFR_RNDN);
    return rounded.ToExtended();
}

namespace {

std::int64_t ToInt64(Extended value, mpfr_rnd_t direction) {
    UseExtendedRange();
    Number x(value);
    if (!mpfr_fits_intmax_p(x.get(), direction))
        throw EInvalidOp();
    return mpfr_get_sj(x.get(), direction);
}

} // namespace

std::int64_t Floor(Extended value) {
    return ToInt64(value, MPFR_RNDD);
}

std::int64_t Ceil(Extended value) {
    return ToInt64(value, MPFR_RNDU);
}

} // namespace vcl
