#include "Description.h"

#include "Conversion.h"

namespace picture {

namespace {

std::string Decimal(double value) {
    return vcl::ShortestDecimal(value);
}

// "x axis: ticks at multiples of 10 to the power 1, factor label *10 with exponent 1."
std::string AxisWords(const char* axis, std::int32_t exponent) {
    const std::string e = vcl::IntToStr(exponent);
    return std::string(axis) + " axis: ticks at multiples of 10 to the power " + e +
           ", factor label *10 with exponent " + e + ".";
}

// "Triangle: A (-20, -10), B (10, 50), C (30, 25)."
std::string TriangleWords(const std::string& what, const std::string& prime,
                          const std::array<Corner, 3>& corners) {
    const char* const names[] = {"A", "B", "C"};
    std::string words = what + ":";
    for (int i = 0; i < 3; ++i) {
        words += (i == 0 ? " " : ", ") + std::string(names[i]) + prime + " (" +
                 Decimal(corners[i].X) + ", " + Decimal(corners[i].Y) + ")";
    }
    return words + ".";
}

template <class... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
// clang 14 deduces no aggregate's arguments by itself.
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

void Description::Add(const Step& step) {
    std::visit(Overloaded{
                   [&](const Cleared&) { *this = {}; },
                   [&](const Scaled& range) { m_range = range; },
                   [&](const AxisDrawn& axis) {
                       (axis.Which == Axis::X ? m_xExponent : m_yExponent) = axis.Exponent;
                   },
                   [&](const TriangleDrawn& triangle) { m_triangles.push_back(triangle.Corners); },
                   [&](const Failed& failed) { m_error = failed.Message; },
               },
               step);
}

std::string Description::Words() const {
    std::vector<std::string> sentences;
    if (!m_range && !m_xExponent && !m_yExponent && m_triangles.empty())
        sentences.emplace_back("Empty plot.");
    if (m_range) {
        sentences.push_back("Range: x from " + Decimal(m_range->XMin) + " to " +
                            Decimal(m_range->XMax) + ", y from " + Decimal(m_range->YMin) + " to " +
                            Decimal(m_range->YMax) + ".");
    }
    if (m_xExponent)
        sentences.push_back(AxisWords("x", *m_xExponent));
    if (m_yExponent)
        sentences.push_back(AxisWords("y", *m_yExponent));
    for (std::size_t i = 0; i < m_triangles.size(); ++i) {
        sentences.push_back(i == 0 ? TriangleWords("Triangle", "", m_triangles[i])
                                   : TriangleWords("Image", "\u2032", m_triangles[i]));
    }
    if (m_error)
        sentences.push_back("Drawing ended with the error: " + *m_error);
    std::string words;
    for (const std::string& sentence : sentences)
        words += (words.empty() ? "" : " ") + sentence;
    return words;
}

} // namespace picture
