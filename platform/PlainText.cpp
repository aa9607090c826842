#include "platform/PlainText.h"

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

// The escape that shows c, for a c that is written as one.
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

bool IsMark(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// Whether c, coming after before (0 at the start), is written as an escape:
// a combining mark stays as it is only on a letter it can be seen on, or on
// another mark that does; at the start it would combine with a quote, and
// on a digit, a sign, a space or an escape fonts draw it as nothing or where
// it cannot be told from its neighbour.
bool EscapedAfter(char32_t before, char32_t c, bool beforeEscaped) {
    if (Escaped(c))
        return true;
    if (!IsMark(c))
        return false;
    return before == 0 || beforeEscaped || !(QChar::isLetter(before) || IsMark(before));
}

// How many characters c takes once visible.
int Width(char32_t c, bool escaped) {
    return escaped ? static_cast<int>(Escape(c).size()) : 1;
}

void Append(QString& out, char32_t c, bool escaped) {
    if (escaped) {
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

// Which code points are written as escapes, each judged after the one
// before it as it is shown.
QList<bool> EscapedPoints(const CodePoints& code) {
    QList<bool> escaped(code.size());
    for (qsizetype i = 0; i < code.size(); ++i)
        escaped[i] = EscapedAfter(i ? code[i - 1] : 0, code[i], i && escaped[i - 1]);
    return escaped;
}

// The code points from…to as shown, a piece of its own: a mark at its start
// has nothing of it to sit on.
QString Visible(const CodePoints& code, qsizetype from, qsizetype to) {
    const CodePoints piece = code.mid(from, to - from);
    const QList<bool> escaped = EscapedPoints(piece);
    QString out;
    out.reserve(piece.size());
    for (qsizetype i = 0; i < piece.size(); ++i)
        Append(out, piece[i], escaped[i]);
    return out;
}

// How many characters the code points from…to take as shown, a piece of their own.
qsizetype ShownWidth(const CodePoints& code, qsizetype from, qsizetype to) {
    const CodePoints piece = code.mid(from, to - from);
    const QList<bool> escaped = EscapedPoints(piece);
    qsizetype width = 0;
    for (qsizetype i = 0; i < piece.size(); ++i)
        width += Width(piece[i], escaped[i]);
    return width;
}

} // namespace

QString VisibleText(const QString& text) {
    const CodePoints code = text.toUcs4();
    return Visible(code, 0, code.size());
}

QString EchoText(const QString& typed) {
    const CodePoints code = typed.toUcs4();
    const QList<bool> escaped = EscapedPoints(code);
    qsizetype width = 0;
    for (qsizetype i = 0; i < code.size(); ++i)
        width += Width(code[i], escaped[i]);
    if (width <= EchoLength)
        return Visible(code, 0, code.size());

    // The start says what was typed, the end where it stopped. A mark at the
    // start of the end would sit on the ellipsis and is escaped, so the end
    // is measured as it is shown.
    constexpr int HeadLength = EchoLength / 2;
    constexpr int TailLength = EchoLength - 1 - HeadLength;
    qsizetype head = 0;
    for (int used = 0; head < code.size() && used + Width(code[head], escaped[head]) <= HeadLength;
         ++head)
        used += Width(code[head], escaped[head]);
    qsizetype tail = code.size();
    while (tail > head && ShownWidth(code, tail - 1, code.size()) <= TailLength)
        --tail;
    return Visible(code, 0, head) + Ellipsis + Visible(code, tail, code.size());
}

namespace {

BoxText BoxTextAfter(const QString& subject, const BoxMessage& message) {
    QString text = QChar(LeftToRightMark) + VisibleText(subject + message.Before);
    if (message.Quoted) {
        text +=
            QChar(FirstStrongIsolate) + VisibleText(*message.Quoted) + QChar(PopDirectionalIsolate);
    }
    text += VisibleText(message.After);
    return {text, Qt::PlainText};
}

} // namespace

BoxText PlainBoxText(const BoxMessage& message) {
    return BoxTextAfter(message.SubjectShown(), message);
}

BoxText SpokenBoxText(const BoxMessage& message) {
    return BoxTextAfter(message.SubjectSpoken(), message);
}

} // namespace vcl
