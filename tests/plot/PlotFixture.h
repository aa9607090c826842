#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <bit>
#include <cstdint>

#include "Graph2d_2005.h"

// A plot window as start-up leaves it: 500 × 500, white, scaled to −60…60.
class PlotTest : public testing::Test {
protected:
    PlotTest() {
        vcl::Application->CreateForm(Draw2D);
        plot = Draw2D;
        plot->SetPlotSize(500, 500);
        plot->ClearPlot(255, 255, 255);
        plot->SetScale(-60, 60, -60, 60);
    }
    ~PlotTest() override {
        delete plot;
        Draw2D = nullptr;
    }

    const QImage& Image() const { return plot->Image1->Bitmap().Image(); }
    QColor At(int x, int y) const { return Image().pixelColor(x, y); }
    bool IsWhite() const {
        for (int y = 0; y < Image().height(); ++y)
            for (int x = 0; x < Image().width(); ++x)
                if (At(x, y) != Qt::white)
                    return false;
        return true;
    }
    // Pixels of this colour inside the box.
    int Count(QColor colour, QRect box) const {
        int n = 0;
        box &= Image().rect();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += At(x, y) == colour;
        return n;
    }
    int Count(QColor colour) const { return Count(colour, Image().rect()); }

    static std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

    TDraw2D* plot = nullptr;
};
