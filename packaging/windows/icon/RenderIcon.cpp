// Draws an SVG icon at the sizes Windows asks for: one PNG a size, and an .ico holding them all.
//
// Usage: render-icon ICON.svg FOLDER NAME
// writes FOLDER/NAME-SIZE.png for each size and FOLDER/NAME.ico. The .ico
// holds 32-bit bitmaps with their masks below 256 pixels, as every reader of
// the format takes them, and the 256-pixel image as PNG, as Windows stores it.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>
#include <vector>

namespace {

// Title bars at 100 % to 250 %, the task bar, Explorer's views, the Start menu.
const int Sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

void Append16(QByteArray& out, quint16 value) {
    const quint16 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), 2);
}
void Append32(QByteArray& out, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), 4);
}

// An icon image as the format's bitmap: a BITMAPINFOHEADER of twice the
// height, the rows bottom up in BGRA, then the 1-bit mask (transparent
// where alpha is 0), each mask row padded to 32 bits.
QByteArray IconBitmap(const QImage& image) {
    const int size = image.width();
    QByteArray out;
    Append32(out, 40);
    Append32(out, static_cast<quint32>(size));
    Append32(out, static_cast<quint32>(2 * size));
    Append16(out, 1);
    Append16(out, 32);
    for (int i = 0; i < 6; ++i)
        Append32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            out.append(static_cast<char>(qBlue(row[x])));
            out.append(static_cast<char>(qGreen(row[x])));
            out.append(static_cast<char>(qRed(row[x])));
            out.append(static_cast<char>(qAlpha(row[x])));
        }
    }
    const int maskRow = (size + 31) / 32 * 4;
    for (int y = size - 1; y >= 0; --y) {
        QByteArray bits(maskRow, '\0');
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            if (qAlpha(row[x]) == 0)
                bits[x / 8] = static_cast<char>(bits[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(bits);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: render-icon ICON.svg FOLDER NAME\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication qt(qtArgc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "render-icon: %s is not an SVG image Qt can draw\n", argv[1]);
        return 1;
    }
    const QString stem =
        QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + QString::fromLocal8Bit(argv[3]);

    std::vector<QByteArray> entries;
    for (const int size : Sizes) {
        // Drawn as the Linux build draws it for its title bars.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (!image.save(QStringLiteral("%1-%2.png").arg(stem).arg(size))) {
            std::fprintf(stderr, "render-icon: cannot write %s-%d.png\n", qPrintable(stem), size);
            return 1;
        }
        if (size < 256) {
            entries.push_back(IconBitmap(image));
        } else {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            entries.push_back(png);
        }
    }

    // ICONDIR, then an ICONDIRENTRY an image (a width or height of 256 is
    // written as 0), then the images.
    QByteArray ico;
    Append16(ico, 0);
    Append16(ico, 1);
    Append16(ico, static_cast<quint16>(entries.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int size = Sizes[i];
        ico.append(static_cast<char>(size < 256 ? size : 0));
        ico.append(static_cast<char>(size < 256 ? size : 0));
        ico.append('\0');
        ico.append('\0');
        Append16(ico, 1);
        Append16(ico, 32);
        Append32(ico, static_cast<quint32>(entries[i].size()));
        Append32(ico, offset);
        offset += static_cast<quint32>(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        ico.append(entry);
    QFile file(stem + QStringLiteral(".ico"));
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) {
        std::fprintf(stderr, "render-icon: cannot write %s.ico\n", qPrintable(stem));
        return 1;
    }
    return 0;
}
