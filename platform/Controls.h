#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>

#include "Canvas.h"
#include "Events.h"

namespace vcl {

// How a control follows its parent's size: alNone, the only one there is,
// keeps its own bounds.
enum class TAlign { alNone };

// Where a designed control sits: left, top, width, height in its parent's
// client pixels, and its place in the window's tab order (-1: none).
struct TDesign {
    QRect Bounds;
    int TabOrder = -1;
};

// A push button. With the focus it is clicked by Space, as by the mouse, and
// by Enter or keypad Enter, which click it at once; it is never a window's
// default button, so Enter elsewhere does not reach it.
class TButton : public QPushButton {
public:
    TButton(QWidget* parent, const char* name, TDesign design, const QString& caption);
    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TEdit : public QLineEdit {
public:
    TEdit(QWidget* parent, const char* name, TDesign design, const QString& text);
    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }
    void SetFocus() { setFocus(Qt::OtherFocusReason); }
    void SelectAll() { selectAll(); }
};

class TStaticText : public QLabel {
public:
    TStaticText(QWidget* parent, const char* name, TDesign design, const QString& caption,
                int fontPixelHeight);
};

class TPanel : public QFrame {
public:
    TPanel(QWidget* parent, const char* name, TDesign design);
    // Kept so that callers can say what they rely on.
    void SetAlign(TAlign) {}
    void SetWidth(int width) { resize(width, height()); }
    void SetHeight(int height) { resize(width(), height); }
};

// Shows a bitmap at its top-left corner; with AutoSize it takes the bitmap's
// size. On a screen with a device pixel ratio other than 1 it shows the
// bitmap's drawing rendered at that ratio (TBitmap::DeviceImage), so that
// lines and text are as sharp as the screen allows.
class TImage : public QWidget {
public:
    TImage(QWidget* parent, const char* name, TDesign design);
    // Kept so that callers can say what they rely on.
    void SetAlign(TAlign) {}
    bool AutoSize = false;
    TBitmap& Bitmap() { return m_bitmap; }
    TCanvas& Canvas() { return m_bitmap.Canvas(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetWidth(int width) { resize(width, height()); }
    void SetHeight(int height) { resize(width(), height); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void bitmapChanged();

    TBitmap m_bitmap;
};

} // namespace vcl
