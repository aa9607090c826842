#include "Controls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

#include "Fonts.h"

namespace vcl {

namespace {

template <class Control> void Place(Control* control, const char* name, TDesign design) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(design.Bounds);
    control->setProperty("TabOrder", design.TabOrder);
}

} // namespace

TButton::TButton(QWidget* parent, const char* name, TDesign design, const QString& caption)
    : QPushButton(caption, parent) {
    Place(this, name, design);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Dispatch(OnClick, this); });
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TEdit::TEdit(QWidget* parent, const char* name, TDesign design, const QString& text)
    : QLineEdit(text, parent) {
    Place(this, name, design);
}

TStaticText::TStaticText(QWidget* parent, const char* name, TDesign design, const QString& caption,
                         int fontPixelHeight)
    : QLabel(caption, parent) {
    Place(this, name, design);
    setFont(DesignFont(fontPixelHeight));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Auto-sized: the designed width fitted the original font, which ours may exceed.
    resize(std::max(width(), sizeHint().width()), height());
}

TPanel::TPanel(QWidget* parent, const char* name, TDesign design) : QFrame(parent) {
    Place(this, name, design);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

TImage::TImage(QWidget* parent, const char* name, TDesign design) : QWidget(parent) {
    Place(this, name, design);
    m_bitmap.Canvas().OnChange = [this] { bitmapChanged(); };
}

void TImage::bitmapChanged() {
    const QSize bitmapSize(m_bitmap.Width(), m_bitmap.Height());
    if (AutoSize && size() != bitmapSize)
        resize(bitmapSize);
    update();
}

void TImage::paintEvent(QPaintEvent* event) {
    // Only the bitmap is shown; what lies beyond it keeps the parent's colour.
    QPainter painter(this);
    const double ratio = devicePixelRatio();
    if (ratio == 1) {
        const QRect dirty = event->rect() & m_bitmap.Image().rect();
        painter.drawImage(dirty, m_bitmap.Image(), dirty);
        return;
    }
    // Enlarging the logical image would make every line and glyph blocky,
    // and uneven at a fractional ratio: the drawing is rendered again at the
    // screen's resolution instead. A logical dirty rectangle has no exact
    // device counterpart at a fractional ratio, so the whole image is drawn
    // and the painter clips it to what needs painting.
    painter.drawImage(QPointF(0, 0), m_bitmap.DeviceImage(ratio));
}

} // namespace vcl
