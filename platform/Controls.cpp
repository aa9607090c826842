#include "platform/Controls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Canvas.h"
#include "platform/EditAccessible.h"
#include "platform/Fonts.h"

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

namespace {

// Characters as a reader counts them: a surrogate pair is one.
qsizetype CodePoints(const QString& text) {
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate())
            --count;
    }
    return count;
}

// Refuses a text longer than a field holds, which makes Qt take the whole
// edit back and report it (QLineEdit::inputRejected).
class LengthLimit : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return CodePoints(input) > TEdit::MaxLength ? Invalid : Acceptable;
    }
};

} // namespace

TEdit::TEdit(QWidget* parent, const char* name, TDesign design, const QString& text)
    : QLineEdit(text, parent) {
    Place(this, name, design);
    // Qt would keep only the first maxLength characters of an edit without a
    // word (32767 unless told), and take time that grows with the square of
    // the edit's length to cut it: it never cuts here, and the limit is the
    // validator's, which refuses the edit whole.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new LengthLimit(this));
    connect(this, &QLineEdit::inputRejected, this, &TEdit::refused);
}

bool TEdit::refusedAlone(const QString& inserted) {
    // Qt keeps an undo step for every character it inserts, even for an edit
    // it takes back: a text that cannot fit whatever it replaces is refused
    // before Qt sees it.
    if (CodePoints(inserted) <= MaxLength)
        return false;
    refused();
    return true;
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        // Shift+Ctrl+Insert pastes the selection where there is one, as Qt has it.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        if (!isReadOnly() && refusedAlone(QGuiApplication::clipboard()->text(
                                 selection ? QClipboard::Selection : QClipboard::Clipboard)))
            return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection() &&
        refusedAlone(QGuiApplication::clipboard()->text(QClipboard::Selection)))
        return;
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::dropEvent(QDropEvent* event) {
    if (!isReadOnly() && event->mimeData()->hasText() && refusedAlone(event->mimeData()->text())) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Qt's own menu, its Paste told by what it runs rather than by its
    // translated caption.
    QMenu* const menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (disconnect(action, &QAction::triggered, this, &QLineEdit::paste)) {
            connect(action, &QAction::triggered, this, [this] {
                if (!refusedAlone(QGuiApplication::clipboard()->text()))
                    paste();
            });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEdit::SetText(const QString& text) {
    if (CodePoints(text) > MaxLength) {
        refused();
        return;
    }
    setText(text);
}

QString TEdit::RefusalMessage() const {
    const QString name = accessibleName();
    return (name.isEmpty() ? QStringLiteral("Nothing inserted")
                           : QStringLiteral("Nothing inserted into ") + name) +
           QStringLiteral(": a field holds at most a million characters.");
}

void TEdit::refused() {
    // The field looks as it did before: a beep alone would leave the user
    // guessing what happened, and the tooltip is seen but not heard.
    const QString message = RefusalMessage();
    QApplication::beep();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), message, this);
    if (!m_announcer)
        m_announcer.emplace(window());
    m_announcer->Announce(message);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    ChangeFocus(this, [&] { QLineEdit::focusInEvent(event); });
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    ChangeFocus(this, [&] { QLineEdit::focusOutEvent(event); });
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

TZoomedBounds::TZoomedBounds(QWidget& widget, QRect designed)
    : m_widget(widget), m_designed(designed) {}

void TZoomedBounds::SetSize(QSize size) {
    m_designed.setSize(size);
    apply();
}

void TZoomedBounds::SetZoom(double zoom) {
    m_zoom = zoom;
    apply();
}

namespace {

// Where an edge at designed pixel p is shown; edges, not sizes, are
// rounded, so that boxes that meet still meet.
int ZoomedEdge(int p, double zoom) {
    return static_cast<int>(std::lround(p * zoom));
}

QRect ZoomedBox(const QRect& box, double zoom) {
    const int left = ZoomedEdge(box.left(), zoom);
    const int top = ZoomedEdge(box.top(), zoom);
    return QRect(left, top, ZoomedEdge(box.left() + box.width(), zoom) - left,
                 ZoomedEdge(box.top() + box.height(), zoom) - top);
}

} // namespace

QRect TZoomedBounds::Shown(const QRect& box) const {
    if (m_zoom == 1)
        return box;
    const QPoint origin = m_designed.topLeft();
    return ZoomedBox(box.translated(origin), m_zoom)
        .translated(-ZoomedBox(m_designed, m_zoom).topLeft());
}

void TZoomedBounds::apply() {
    m_widget.setGeometry(m_zoom == 1 ? m_designed : ZoomedBox(m_designed, m_zoom));
}

TPanel::TPanel(QWidget* parent, const char* name, TDesign design)
    : QFrame(parent), m_bounds(*this, design.Bounds) {
    Place(this, name, design);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

TImage::TImage(QWidget* parent, const char* name, TDesign design)
    : QWidget(parent), m_bounds(*this, design.Bounds), m_bitmap(std::make_unique<TBitmap>()) {
    Place(this, name, design);
    m_bitmap->Canvas().OnChange = [this] { bitmapChanged(); };
}

TImage::~TImage() = default;

TCanvas& TImage::Canvas() {
    return m_bitmap->Canvas();
}

void TImage::SetZoom(double zoom) {
    m_bounds.SetZoom(zoom);
    update();
}

void TImage::bitmapChanged() {
    const QSize bitmapSize(m_bitmap->Width(), m_bitmap->Height());
    if (AutoSize && m_bounds.Designed().size() != bitmapSize)
        m_bounds.SetSize(bitmapSize);
    update();
}

void TImage::SetOutline(std::optional<QRect> box) {
    if (box == m_outline)
        return;
    m_outline = box;
    if (hasFocus())
        update();
}

void TImage::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (m_outline)
        update();
}

void TImage::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (m_outline)
        update();
}

void TImage::paintOutline(QPainter& painter) const {
    if (!m_outline || !hasFocus())
        return;
    // Black round white, two pixels from the part, seen on any colour the
    // picture has there.
    // (A pen's rectangle covers one pixel more than the box, right and below.)
    const QRect box = Shown(*m_outline).adjusted(-2, -2, 1, 1);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(box);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(box.adjusted(1, 1, -1, -1));
}

void TImage::paintEvent(QPaintEvent* event) {
    // Only the bitmap is shown; what lies beyond it keeps the parent's
    // colour. The outline goes over the picture, never into it.
    QPainter painter(this);
    const double screenRatio = devicePixelRatio();
    const double zoom = m_bounds.Zoom();
    if (screenRatio == 1 && zoom == 1) {
        const QRect dirty = event->rect() & m_bitmap->Image().rect();
        painter.drawImage(dirty, m_bitmap->Image(), dirty);
        paintOutline(painter);
        return;
    }
    // Enlarging or shrinking the logical image would make every line and
    // glyph blocky, uneven or lost: the drawing is rendered again at the
    // device pixels the widget covers instead, which Qt counts as the
    // logical size times the ratio, rounded. A logical dirty rectangle has
    // no exact device counterpart then, so the whole image is drawn and the
    // painter clips it to what needs painting.
    if (m_bitmap->Width() == 0)
        return;
    const double rendering =
        zoom == 1 ? screenRatio
                  : static_cast<double>(std::lround(width() * screenRatio)) / m_bitmap->Width();
    painter.drawImage(QPointF(0, 0), m_bitmap->DeviceImage(rendering, screenRatio));
    paintOutline(painter);
}

} // namespace vcl
