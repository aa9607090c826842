#include "Conversion.h"

#include <charconv>
#include <climits>
#include <cstddef>

#include "Extended.h"

namespace vcl {

namespace {

// Nearest extended values to the powers of ten; g++ rounds these literals correctly.
constexpr long double PowersOfTen[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
};

// Index k holds 10^(32k); index 0 is never used.
constexpr long double PowersOfTen32[16] = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L,
};

// Index m holds 10^(512m); index 0 is never used.
constexpr long double PowersOfTen512[10] = {
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L,
};

constexpr std::int64_t ScaleLimit = 5120;

// Counters saturate here so huge exponents cannot overflow; no text in memory is long
// enough for a saturated exponent and a saturated fraction count to cancel.
constexpr std::int64_t CounterCap = 1'000'000'000'000'000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

Extended Scale(Extended number, std::int64_t scale) {
    if (number == Extended(0.0L))
        return number;
    const std::int64_t magnitude = scale < 0 ? -scale : scale;
    if (magnitude >= ScaleLimit) {
        if (scale > 0)
            throw EOverflow();
        return Extended(0.0L);
    }
    const bool multiply = scale > 0;
    auto apply = [&](long double power) {
        number = multiply ? number * Extended(power) : number / Extended(power);
    };
    apply(PowersOfTen[magnitude % 32]);
    if ((magnitude / 32) % 16 != 0)
        apply(PowersOfTen32[(magnitude / 32) % 16]);
    if (magnitude >= 512)
        apply(PowersOfTen512[magnitude / 512]);
    return number;
}

int Position(std::size_t index) {
    return index < static_cast<std::size_t>(INT_MAX) ? static_cast<int>(index + 1) : INT_MAX;
}

} // namespace

void Val(std::string_view text, long double& value, int& code) {
    const std::size_t size = text.size();
    std::size_t pos = 0;
    Extended number;
    auto fail = [&] {
        value = number.value();
        code = Position(pos);
    };
    auto accumulate = [&](char digit) {
        number = number * Extended(10.0L) + Extended(static_cast<long double>(digit - '0'));
    };

    while (pos < size && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < size && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == size)
        return fail();

    while (pos < size && IsDigit(text[pos]))
        accumulate(text[pos++]);
    std::int64_t fractionDigits = 0;
    if (pos < size && text[pos] == '.') {
        ++pos;
        while (pos < size && IsDigit(text[pos])) {
            accumulate(text[pos++]);
            if (fractionDigits < CounterCap)
                ++fractionDigits;
        }
    }

    std::int64_t exponent = 0;
    if (pos < size && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < size && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        if (pos == size || !IsDigit(text[pos]))
            return fail();
        while (pos < size && IsDigit(text[pos])) {
            const std::int64_t next = exponent * 10 + (text[pos++] - '0');
            exponent = next < CounterCap ? next : CounterCap;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (pos != size)
        return fail();

    number = Scale(number, exponent - fractionDigits);
    value = (negative ? -number : number).value();
    code = 0;
}

bool TryStrToFloat(std::string_view text, long double& value) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    if (first == last) {
        value = 0.0L;
        return true;
    }
    long double result = 0.0L;
    int code = 0;
    Val(text.substr(first, last - first), result, code);
    if (code != 0)
        return false;
    value = result;
    return true;
}

std::string IntToStr(std::int32_t value) {
    char buffer[12];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace vcl
