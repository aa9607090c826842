#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <string>
#include <vector>

// packaging/linear-transform.svg, written by the build.
extern const char* const IconPath;

namespace {

const std::string SvgNamespace = "http://www.w3.org/2000/svg";

struct Element {
    QString name;
    QString namespaceUri;
    QXmlStreamAttributes attributes;
};

// The icon's elements in document order; error is empty when it parsed.
struct ParsedIcon {
    std::vector<Element> elements;
    QString error;
};

ParsedIcon Parse() {
    ParsedIcon icon;
    QFile file(QString::fromUtf8(IconPath));
    if (!file.open(QIODevice::ReadOnly)) {
        icon.error = file.errorString();
        return icon;
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            icon.elements.push_back(
                {reader.name().toString(), reader.namespaceUri().toString(), reader.attributes()});
    }
    if (reader.hasError())
        icon.error =
            QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
    return icon;
}

TEST(Icon, IsWellFormedSvg) {
    const ParsedIcon icon = Parse();
    ASSERT_TRUE(icon.error.isEmpty()) << icon.error.toStdString();
    ASSERT_FALSE(icon.elements.empty());
    EXPECT_EQ(icon.elements.front().name.toStdString(), "svg");
    for (const Element& element : icon.elements)
        EXPECT_EQ(element.namespaceUri.toStdString(), SvgNamespace) << element.name.toStdString();
}

// Icon themes scale the image into a square; a non-square one is distorted.
TEST(Icon, IsSquare) {
    const ParsedIcon icon = Parse();
    ASSERT_FALSE(icon.elements.empty()) << icon.error.toStdString();
    const QXmlStreamAttributes& svg = icon.elements.front().attributes;
    const QStringList viewBox =
        svg.value(QStringLiteral("viewBox")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(viewBox.size(), 4) << "viewBox";
    EXPECT_GT(viewBox[2].toDouble(), 0);
    EXPECT_EQ(viewBox[2].toDouble(), viewBox[3].toDouble());
    EXPECT_EQ(svg.value(QStringLiteral("width")).toString().toStdString(),
              svg.value(QStringLiteral("height")).toString().toStdString());
}

// Menus render icons with different SVG libraries, without network or the
// program's fonts: everything must be drawn by the file itself.
TEST(Icon, DrawsWithNothingOutsideItself) {
    const ParsedIcon icon = Parse();
    ASSERT_TRUE(icon.error.isEmpty()) << icon.error.toStdString();
    const QStringList forbidden = {QStringLiteral("image"), QStringLiteral("script"),
                                   QStringLiteral("text"), QStringLiteral("foreignObject"),
                                   QStringLiteral("style")};
    for (const Element& element : icon.elements) {
        EXPECT_FALSE(forbidden.contains(element.name)) << element.name.toStdString();
        for (const QXmlStreamAttribute& attribute : element.attributes) {
            // A fragment points inside the file; anything else is fetched.
            if (attribute.name() == QLatin1String("href")) {
                EXPECT_TRUE(attribute.value().startsWith(QLatin1Char('#')))
                    << attribute.value().toString().toStdString();
            }
        }
    }
}

} // namespace
