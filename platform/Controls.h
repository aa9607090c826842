// The designed controls: buttons, fields, static texts, panels and the image that shows a bitmap.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>

#include <memory>
#include <optional>

#include "platform/Announcer.h"
#include "platform/Events.h"

namespace vcl {

class TBitmap;
class TCanvas;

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

// A one-line input field. It holds up to MaxLength characters, far more than
// any number needs, and every one of them is its text: an edit that would
// make it longer (a paste, a drop, a key in a full field, SetText) is refused
// whole, never cut, and the field keeps its text and selection. A refusal
// beeps and says why, beside the field for the eye (a tooltip) and to a
// screen reader (a notification): RefusalMessage. Tab selects its text, as in
// any line edit; a screen reader hears the field's name first, then its text
// as it stands, selected (EditAccessible).
class TEdit : public QLineEdit {
public:
    static constexpr qsizetype MaxLength = 1'000'000;

    TEdit(QWidget* parent, const char* name, TDesign design, const QString& text);
    QString Text() const { return text(); }
    void SetText(const QString& text);
    void SetFocus() { setFocus(Qt::OtherFocusReason); }
    void SelectAll() { selectAll(); }
    // What a refusal says, naming the field as a screen reader does.
    QString RefusalMessage() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Refuses a text to be inserted that is too long whatever it replaces;
    // whether it did.
    bool refusedAlone(const QString& inserted);
    void refused();

    std::optional<Announcer> m_announcer;
};

class TStaticText : public QLabel {
public:
    TStaticText(QWidget* parent, const char* name, TDesign design, const QString& caption,
                int fontPixelHeight);
};

// A control's bounds as designed, in its form's pixels, and the widget that
// shows them at the form's zoom (TForm::Zoom): where they were designed at 1,
// every edge scaled and rounded below it, so that controls that meet as
// designed still meet.
class TZoomedBounds {
public:
    TZoomedBounds(QWidget& widget, QRect designed);

    QRect Designed() const { return m_designed; }
    void SetSize(QSize size);
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    // Where a box of designed pixels, relative to the control, lies on the
    // widget.
    QRect Shown(const QRect& box) const;

private:
    void apply();

    QWidget& m_widget;
    QRect m_designed;
    double m_zoom = 1;
};

// A control a form can show smaller than designed.
class TZoomable {
public:
    virtual void SetZoom(double zoom) = 0;

protected:
    ~TZoomable() = default;
};

class TPanel : public QFrame, public TZoomable {
public:
    TPanel(QWidget* parent, const char* name, TDesign design);
    // Kept so that callers can say what they rely on.
    void SetAlign(TAlign) {}
    int Width() const { return m_bounds.Designed().width(); }
    int Height() const { return m_bounds.Designed().height(); }
    void SetWidth(int width) { m_bounds.SetSize({width, Height()}); }
    void SetHeight(int height) { m_bounds.SetSize({Width(), height}); }
    void SetZoom(double zoom) override { m_bounds.SetZoom(zoom); }

private:
    TZoomedBounds m_bounds;
};

// Shows a bitmap at its top-left corner; with AutoSize it takes the bitmap's
// size. On a screen with a device pixel ratio other than 1, or shown smaller
// than designed, it shows the bitmap's drawing rendered at the device pixels
// it covers (TBitmap::DeviceImage), so that lines and text are as sharp as
// the screen allows and the whole picture is seen. Width and Height are the
// designed size, which the bitmap keeps.
class TImage : public QWidget, public TZoomable {
public:
    TImage(QWidget* parent, const char* name, TDesign design);
    ~TImage() override;
    // Kept so that callers can say what they rely on.
    void SetAlign(TAlign) {}
    bool AutoSize = false;
    TBitmap& Bitmap() { return *m_bitmap; }
    TCanvas& Canvas();
    int Width() const { return m_bounds.Designed().width(); }
    int Height() const { return m_bounds.Designed().height(); }
    void SetWidth(int width) { m_bounds.SetSize({width, Height()}); }
    void SetHeight(int height) { m_bounds.SetSize({Width(), height}); }
    void SetZoom(double zoom) override;
    // Where a box of the bitmap's pixels is shown on the widget.
    QRect Shown(const QRect& box) const { return m_bounds.Shown(box); }
    // A box of the bitmap's pixels outlined over the picture while the
    // image has the focus (none: nothing), never drawn into the bitmap.
    void SetOutline(std::optional<QRect> box);
    std::optional<QRect> Outline() const { return m_outline; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void bitmapChanged();
    void paintOutline(QPainter& painter) const;

    TZoomedBounds m_bounds;
    std::unique_ptr<TBitmap> m_bitmap;
    std::optional<QRect> m_outline;
};

} // namespace vcl
