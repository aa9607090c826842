#include "PlainText.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <iterator>

namespace vcl {

namespace {

const QChar Ellipsis(0x2026);

struct Range {
    char32_t First;
    char32_t Last;
};

// Characters that fonts draw as nothing, or as blank as nothing: the
// Default_Ignorable_Code_Point ranges of DerivedCoreProperties.txt, Unicode
// 14.0, and the Braille blank, which looks the same. Hangul fillers, variation
// selectors and tags are among them; most are not format characters.
constexpr Range Invisible[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160}, {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F}, {0x2800, 0x2800},
    {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool Escaped(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    const auto* const after =
        std::upper_bound(std::begin(Invisible), std::end(Invisible), c,
                         [](char32_t c, const Range& r) { return c < r.First; });
    return after != std::begin(Invisible) && c <= std::prev(after)->Last;
}

// The escape that shows c, for a c that is Escaped.
QString Escape(char32_t c) {
    switch (c) {
    case 0:
        return QStringLiteral("\\0");
    case '\t':
        return QStringLiteral("\\t");
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    default:
        break;
    }
    const int digits = c < 0x100 ? 2 : c < 0x10000 ? 4 : 8;
    const QString prefix = QLatin1String(digits == 2 ? "\\x" : digits == 4 ? "\\u" : "\\U");
    return prefix + QString::number(c, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// How many characters c takes once visible.
int Width(char32_t c) {
    return Escaped(c) ? static_cast<int>(Escape(c).size()) : 1;
}

void Append(QString& out, char32_t c) {
    if (Escaped(c)) {
        out += Escape(c);
    } else if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(static_cast<char16_t>(c));
    }
}

// toUcs4 gives the code points, a lone surrogate as U+FFFD.
using CodePoints = QList<uint>;

QString Visible(const CodePoints& code, qsizetype from, qsizetype to) {
    QString out;
    out.reserve(to - from);
    for (qsizetype i = from; i < to; ++i)
        Append(out, code[i]);
    return out;
}

} // namespace

QString VisibleText(const QString& text) {
    const CodePoints code = text.toUcs4();
    return Visible(code, 0, code.size());
}

QString EchoText(const QString& typed) {
    const CodePoints code = typed.toUcs4();
    qsizetype width = 0;
    for (const uint c : code)
        width += Width(c);
    if (width <= EchoLength)
        return Visible(code, 0, code.size());

    // The start says what was typed, the end where it stopped.
    constexpr int HeadLength = EchoLength / 2;
    constexpr int TailLength = EchoLength - 1 - HeadLength;
    qsizetype head = 0;
    for (int used = 0; head < code.size() && used + Width(code[head]) <= HeadLength; ++head)
        used += Width(code[head]);
    qsizetype tail = code.size();
    for (int used = 0; tail > head && used + Width(code[tail - 1]) <= TailLength; --tail)
        used += Width(code[tail - 1]);
    return Visible(code, 0, head) + Ellipsis + Visible(code, tail, code.size());
}

BoxText PlainBoxText(const BoxMessage& message) {
    QString text = QChar(LeftToRightMark) + VisibleText(message.Before);
    if (message.Quoted) {
        text +=
            QChar(FirstStrongIsolate) + VisibleText(*message.Quoted) + QChar(PopDirectionalIsolate);
    }
    text += VisibleText(message.After);
    return {text, Qt::PlainText};
}

} // namespace vcl
