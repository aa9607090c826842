// The design font at the pixel heights the designs use.
#pragma once

class QFont;

namespace vcl {

// The pixel heights the designs use, as the designer's sans serif had them.
// A form's own font.
constexpr int FormFontPixels = 10;
// A canvas's font: 8 points at 96 pixels per inch.
constexpr int CanvasFontPixels = 11;
// Large static text: headings and row labels.
constexpr int LabelFontPixels = 15;
// Small print.
constexpr int NoticeFontPixels = 9;
// The smallest pixel size at which every digit of the design font keeps its
// counters (the holes of 0, 4, 6, 8 and 9), rasterised aliased as the
// canvas draws: at 7 the 4 fills in, at 6 the 4, 6 and 9 do and the 8 keeps
// one, and a 5 reads as a 9. Digits are 6 pixels tall there. Text shown
// smaller than designed is drawn no smaller.
constexpr int LegibleFontPixels = 8;

// The designer's sans serif at a pixel height. DejaVu Sans stands in for it:
// the face from the file the package depends on, found where the window
// system keeps it (WindowSystem::DesignFontFile) at run time, with fixed hinting, so that no font
// configuration changes a pixel. Without the file, fontconfig's "DejaVu Sans" is used and a line on
// standard error says so.
QFont DesignFont(int pixelHeight);

} // namespace vcl
