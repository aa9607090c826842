#include <gtest/gtest.h>

#include <QString>

#include "platform/PlainText.h"

namespace {

QString Repeated(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

QString Ucs4(char32_t c) {
    if (!QChar::requiresSurrogates(c))
        return QString(QChar(static_cast<char16_t>(c)));
    const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
    return QString(pair, 2);
}

// Surrogate pairs in text: each is one character in two code units.
qsizetype CountPairs(const QString& text) {
    qsizetype pairs = 0;
    for (const QChar c : text)
        pairs += c.isHighSurrogate() ? 1 : 0;
    return pairs;
}

const QString Ellipsis = Ucs4(0x2026);

struct Echo {
    const char* name;
    QString typed;
    QString shown;
};

TEST(EchoText, ShowsTypedTextLiterallyWithInvisibleCharactersMadeVisibleAndLongTextCut) {
    const QString nul(QChar(0));
    const QString longText = QLatin1Char('<') + Repeated(QStringLiteral("y"), 99998) + '>';
    const Echo cases[] = {
        {"empty", QString(), QString()},
        {"one character", QStringLiteral("7"), QStringLiteral("7")},
        {"markup", QStringLiteral("<b>5</b>"), QStringLiteral("<b>5</b>")},
        {"image tag", QStringLiteral("<img src=\"/dev/zero\">"),
         QStringLiteral("<img src=\"/dev/zero\">")},
        {"link", QStringLiteral("<a href=x>1</a>"), QStringLiteral("<a href=x>1</a>")},
        {"entities", QStringLiteral("&lt;b&gt;&amp;&#65;"), QStringLiteral("&lt;b&gt;&amp;&#65;")},
        {"typed backslash", QStringLiteral("1\\t"), QStringLiteral("1\\t")},
        {"NUL", QStringLiteral("a") + nul + QStringLiteral("b"), QStringLiteral("a\\0b")},
        {"tabs", QStringLiteral("\t1\t"), QStringLiteral("\\t1\\t")},
        {"newlines", QStringLiteral("1\n2\r\n3"), QStringLiteral("1\\n2\\r\\n3")},
        {"escape sequence", QStringLiteral("\x1b[31m5"), QStringLiteral("\\x1B[31m5")},
        {"delete and C1 next line", QStringLiteral("\x7f") + Ucs4(0x85),
         QStringLiteral("\\x7F\\x85")},
        {"line and paragraph separators", Ucs4(0x2028) + Ucs4(0x2029),
         QStringLiteral("\\u2028\\u2029")},
        {"right-to-left mark", QStringLiteral("5") + Ucs4(0x200F), QStringLiteral("5\\u200F")},
        {"right-to-left override", Ucs4(0x202E) + QStringLiteral("21"),
         QStringLiteral("\\u202E21")},
        {"isolates", Ucs4(0x2067) + QStringLiteral("1") + Ucs4(0x2069),
         QStringLiteral("\\u20671\\u2069")},
        {"zero width and byte order mark", Ucs4(0x200B) + Ucs4(0xFEFF),
         QStringLiteral("\\u200B\\uFEFF")},
        {"format character beyond the BMP", Ucs4(0xE0001), QStringLiteral("\\U000E0001")},
        {"variation selector", QStringLiteral("5") + Ucs4(0xFE0F), QStringLiteral("5\\uFE0F")},
        {"combining grapheme joiner and Khmer inherent vowels",
         Ucs4(0x034F) + Ucs4(0x17B4) + Ucs4(0x17B5), QStringLiteral("\\u034F\\u17B4\\u17B5")},
        {"Hangul fillers", Ucs4(0x115F) + Ucs4(0x1160) + Ucs4(0x3164) + Ucs4(0xFFA0),
         QStringLiteral("\\u115F\\u1160\\u3164\\uFFA0")},
        {"Braille blank", Ucs4(0x2800), QStringLiteral("\\u2800")},
        {"Mongolian variation selectors", Ucs4(0x180B) + Ucs4(0x180F),
         QStringLiteral("\\u180B\\u180F")},
        {"variation selectors beyond the BMP", Ucs4(0xE0100) + Ucs4(0xE01EF),
         QStringLiteral("\\U000E0100\\U000E01EF")},
        {"unassigned ignorables", Ucs4(0x2065) + Ucs4(0xFFF0) + Ucs4(0xE0FFF),
         QStringLiteral("\\u2065\\uFFF0\\U000E0FFF")},
        {"visible neighbours of ignorables", Ucs4(0x2801) + Ucs4(0x3165) + Ucs4(0xFFA1),
         Ucs4(0x2801) + Ucs4(0x3165) + Ucs4(0xFFA1)},
        {"right-to-left letters", QStringLiteral("\u05D0\u05D1"), QStringLiteral("\u05D0\u05D1")},
        {"emoji", Ucs4(0x1F600), Ucs4(0x1F600)},
        {"lone surrogate", QString(QChar(0xD800)) + '1', QStringLiteral("\uFFFD1")},
        {"forty characters", Repeated(QStringLiteral("0123456789"), 4),
         Repeated(QStringLiteral("0123456789"), 4)},
        {"forty-one characters", Repeated(QStringLiteral("0123456789"), 4) + 'X',
         QStringLiteral("01234567890123456789") + Ellipsis + QStringLiteral("234567890123456789X")},
        {"ten to the fifth characters", longText,
         QLatin1Char('<') + Repeated(QStringLiteral("y"), 19) + Ellipsis +
             Repeated(QStringLiteral("y"), 18) + '>'},
        {"an escape at the cut is left out whole",
         Repeated(QStringLiteral("a"), 19) + '\t' + Repeated(QStringLiteral("b"), 50),
         Repeated(QStringLiteral("a"), 19) + Ellipsis + Repeated(QStringLiteral("b"), 19)},
        {"escapes count with their length",
         Repeated(QStringLiteral("\t"), 10) + Repeated(QStringLiteral("c"), 30),
         Repeated(QStringLiteral("\\t"), 10) + Ellipsis + Repeated(QStringLiteral("c"), 19)},
        {"a combining mark on a digit", QStringLiteral("1") + Ucs4(0x301) + QStringLiteral("0"),
         QStringLiteral("1\\u03010")},
        {"a combining mark first, where it would sit on the quote",
         Ucs4(0x301) + QStringLiteral("5"), QStringLiteral("\\u03015")},
        {"combining marks on a letter stay", QStringLiteral("e") + Ucs4(0x301) + Ucs4(0x323),
         QStringLiteral("e") + Ucs4(0x301) + Ucs4(0x323)},
        {"a combining mark on an escape or a space",
         QStringLiteral("\t") + Ucs4(0x20DD) + QStringLiteral(" ") + Ucs4(0x903),
         QStringLiteral("\\t\\u20DD \\u0903")},
        {"characters beyond the BMP count once", Repeated(Ucs4(0x1F600), 50),
         Repeated(Ucs4(0x1F600), 20) + Ellipsis + Repeated(Ucs4(0x1F600), 19)},
    };
    for (const Echo& c : cases) {
        const QString shown = vcl::EchoText(c.typed);
        EXPECT_EQ(shown.toStdString(), c.shown.toStdString()) << c.name;
        EXPECT_LE(shown.size() - CountPairs(shown), vcl::EchoLength) << c.name;
    }
}

TEST(PlainBoxText, IsPlainTextWithTheSentenceLeftToRightAndTheQuoteIsolatedAfterEscaping) {
    const QString lrm = Ucs4(vcl::LeftToRightMark);
    const QString fsi = Ucs4(vcl::FirstStrongIsolate);
    const QString pdi = Ucs4(vcl::PopDirectionalIsolate);
    const QString tail = QStringLiteral("' is not a valid number.");
    const QString z100 = Repeated(QStringLiteral("z"), 100);
    const struct {
        const char* name;
        vcl::BoxMessage message;
        QString shown;
    } cases[] = {
        {"plain message",
         {QStringLiteral("Floating point overflow."), {}, {}, {}},
         lrm + QStringLiteral("Floating point overflow.")},
        {"markup, controls and length kept in the quote",
         {QStringLiteral("'"), QStringLiteral("<b>&lt;\t") + QChar(0) + z100, tail, {}},
         lrm + '\'' + fsi + QStringLiteral("<b>&lt;\\t\\0") + z100 + pdi + tail},
        {"typed isolates and overrides cannot pair with the box's own",
         {QStringLiteral("'"), pdi + Ucs4(0x202E) + QStringLiteral("12") + fsi, tail, {}},
         lrm + '\'' + fsi + QStringLiteral("\\u2069\\u202E12\\u2068") + pdi + tail},
        {"marks outside the quote are escaped too",
         {QStringLiteral("a") + Ucs4(0x200F), QString(), Ucs4(0x202B), {}},
         lrm + QStringLiteral("a\\u200F") + fsi + pdi + QStringLiteral("\\u202B")},
        {"the control at fault first, its name escaped as well",
         {QStringLiteral("'"), QStringLiteral("12abc"), tail,
          QStringLiteral("M2,1") + Ucs4(0x202E)},
         lrm + QStringLiteral("M2,1\\u202E: '") + fsi + QStringLiteral("12abc") + pdi + tail},
    };
    for (const auto& c : cases) {
        const vcl::BoxText shown = vcl::PlainBoxText(c.message);
        EXPECT_EQ(shown.Format, Qt::PlainText) << c.name;
        EXPECT_EQ(shown.Text.toStdString(), c.shown.toStdString()) << c.name;
    }
}

TEST(BoxMessage, NamesTheControlAtFaultWithAColonAndSaysItWithAComma) {
    const vcl::BoxMessage overflow{
        QStringLiteral("Floating point overflow."), {}, {}, QStringLiteral("M1,2")};
    EXPECT_EQ(overflow.Text(), QStringLiteral("M1,2: Floating point overflow."));
    // speech-dispatcher reads a colon before a space as "colon".
    EXPECT_EQ(overflow.Spoken(), QStringLiteral("M1,2, Floating point overflow."));
    EXPECT_EQ(vcl::SpokenBoxText(overflow).Text,
              Ucs4(vcl::LeftToRightMark) + QStringLiteral("M1,2, Floating point overflow."));
    const vcl::BoxMessage none{QStringLiteral("Floating point overflow."), {}, {}, {}};
    EXPECT_EQ(none.Text(), none.Spoken());
    EXPECT_EQ(vcl::SpokenBoxText(none).Text, vcl::PlainBoxText(none).Text);
}

} // namespace
