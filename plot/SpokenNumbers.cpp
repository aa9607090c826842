#include "plot/SpokenNumbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "numeric/Conversion.h"
#include "plot/Exact.h"

namespace plot {

namespace {

// The decimal digits of x rounded to digits significant ones, ties to even,
// and the power of ten of the first: x ≈ d.ddd × 10^exponent.
struct Decimal {
    bool Negative = false;
    std::string Digits;
    long Exponent = 0;
};

Decimal Digits(mpfr_srcptr x, int digits, mpfr_rnd_t rounding = MPFR_RNDN) {
    mpfr_exp_t exponent = 0;
    char* text =
        mpfr_get_str(nullptr, &exponent, 10, static_cast<std::size_t>(digits), x, rounding);
    Decimal d;
    d.Digits = text;
    mpfr_free_str(text);
    if (!d.Digits.empty() && d.Digits[0] == '-') {
        d.Negative = true;
        d.Digits.erase(0, 1);
    }
    while (d.Digits.size() > 1 && d.Digits.back() == '0')
        d.Digits.pop_back();
    d.Exponent = static_cast<long>(exponent) - 1;
    return d;
}

// The power of ten of the leading digit of a nonzero x, exactly.
long LeadingPlace(mpfr_srcptr x) {
    // Cutting toward zero never carries into the next power.
    return Digits(x, 20, MPFR_RNDZ).Exponent;
}

// The digits d.ddd of a value d.ddd × 10^e, written out with the point in its place.
std::string Plain(const std::string& digits, long e) {
    if (e < 0)
        return "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
    if (static_cast<long>(digits.size()) <= e + 1)
        return digits + std::string(static_cast<std::size_t>(e + 1) - digits.size(), '0');
    return digits.substr(0, static_cast<std::size_t>(e + 1)) + "." +
           digits.substr(static_cast<std::size_t>(e + 1));
}

// Decimal digits as a voice reads them right: the point as the word, each
// digit after it a word of its own ("37 point 3", "0 point 9 9 9 9 5 6").
// Debian's speech-dispatcher hands a decimal point on as " .", which
// espeak-ng reads as "dot", and espeak-ng reads a run of digits after the
// word as one number: both are left to it only where they read right.
std::string Said(const std::string& decimal) {
    const auto point = decimal.find('.');
    if (point == std::string::npos)
        return decimal;
    std::string text = decimal.substr(0, point) + " point";
    for (std::size_t i = point + 1; i < decimal.size(); ++i)
        text.append(" ").append(1, decimal[i]);
    return text;
}

// Plain digits from 0.001 to below a million, a power of ten in words beyond.
bool NeedsPower(long exponent) {
    return exponent < -3 || exponent > 5;
}

std::string Spoken(const Decimal& d) {
    std::string text;
    if (!NeedsPower(d.Exponent)) {
        text = Said(Plain(d.Digits, d.Exponent));
    } else {
        text = d.Digits.substr(0, 1);
        // Appended in place: GCC 12 takes "." + a temporary for an overlap.
        if (d.Digits.size() > 1)
            text.append(".").append(d.Digits, 1);
        text = Said(text) + " times " + PowerOfTen(static_cast<std::int32_t>(d.Exponent));
    }
    return d.Negative ? "minus " + text : text;
}

// x rounded to at most 6 significant digits and to a whole multiple of
// 10^place, ties to even; nothing when that is 0.
std::optional<Decimal> Rounded(mpfr_srcptr x, std::optional<int> place) {
    if (mpfr_zero_p(x))
        return std::nullopt;
    int significant = 6;
    if (place) {
        const long lead = LeadingPlace(x);
        significant = static_cast<int>(std::min<long>(6, lead - *place + 1));
        if (significant < 0)
            return std::nullopt;
        if (significant == 0) {
            // Below one unit of the place: 0 or one unit, whichever is
            // nearer; exactly half a unit is a tie, and 0 is even.
            Exact half(0, 256);
            const std::string halfUnit = "5e" + std::to_string(*place - 1);
            mpfr_set_str(half.get(), halfUnit.c_str(), 10, MPFR_RNDN);
            if (mpfr_cmpabs(x, half.get()) <= 0)
                return std::nullopt;
            return Decimal{mpfr_sgn(x) < 0, "1", *place};
        }
    }
    Decimal d = Digits(x, significant);
    if (d.Digits == "0")
        return std::nullopt;
    return d;
}

} // namespace

std::string Number(const Exact& value, std::optional<int> place) {
    const std::optional<Decimal> d = Rounded(value.get(), place);
    return d ? Spoken(*d) : "0";
}

std::string FromTo(double first, double second, int digits) {
    const std::optional<int> pixel = PixelPlace(first, second, 500);
    const Exact a(first, 64), b(second, 64);
    long lead = LONG_MIN;
    for (mpfr_srcptr x : {a.get(), b.get()}) {
        if (!mpfr_zero_p(x))
            lead = std::max(lead, LeadingPlace(x));
    }
    if (lead == LONG_MIN)
        return "from 0 to 0";
    // The digits of the larger end are the most worth saying of either.
    const int place =
        static_cast<int>(std::max<long>(pixel.value_or(INT_MIN), lead - (digits - 1)));
    if (!NeedsPower(lead))
        return "from " + Number(a, place) + " to " + Number(b, place);
    const auto scaled = [&](mpfr_srcptr x) {
        const std::optional<Decimal> d = Rounded(x, place);
        if (!d)
            return std::string("0");
        // The larger end may round up to the next power.
        const std::string digits = Said(Plain(d->Digits, d->Exponent - lead));
        return d->Negative ? "minus " + digits : digits;
    };
    return "from " + scaled(a.get()) + " to " + scaled(b.get()) + " times " +
           PowerOfTen(static_cast<std::int32_t>(lead));
}

std::string PowerOfTen(std::int32_t exponent) {
    const std::int64_t e = exponent;
    return "10 to the power " + (e < 0 ? "minus " + std::to_string(-e) : std::to_string(e));
}

std::string Number(double value, std::optional<int> place) {
    if (std::isnan(value))
        return "not a number";
    if (std::isinf(value))
        return value < 0 ? "minus infinity" : "infinity";
    const Exact x(value, 64);
    return Number(x, place);
}

std::optional<int> PixelPlace(double min, double max, int pixels) {
    Exact width(max);
    const Exact low(min);
    mpfr_sub(width.get(), width.get(), low.get(), MPFR_RNDN);
    if (mpfr_zero_p(width.get()))
        return std::nullopt;
    mpfr_abs(width.get(), width.get(), MPFR_RNDN);
    mpfr_div_ui(width.get(), width.get(), static_cast<unsigned long>(pixels), MPFR_RNDZ);
    return static_cast<int>(LeadingPlace(width.get()));
}

std::string ExactNumber(double value) {
    std::string text = vcl::ShortestDecimal(value);
    std::string sign;
    if (text[0] == '-') {
        sign = "minus ";
        text.erase(0, 1);
    }
    if (text == "0")
        return "0";
    const auto e = text.find('e');
    if (e == std::string::npos)
        return sign + Said(text);
    return sign + Said(text.substr(0, e)) + " times " +
           PowerOfTen(static_cast<std::int32_t>(std::stol(text.substr(e + 1))));
}

} // namespace plot
