#include "PlainText.h"

#include <QChar>
#include <QList>

namespace vcl {

namespace {

const QChar Ellipsis(0x2026);

bool Escaped(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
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

BoxText PlainBoxText(const QString& text) {
    return {VisibleText(text), Qt::PlainText};
}

} // namespace vcl
