#include "Forms.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Application.h"
#include "Fonts.h"

namespace vcl {

namespace {

// The frame of the windows the designs were drawn with: 4 pixels at the
// sides and bottom, 23 at the top with the caption bar.
constexpr int DesignFrameWidth = 8;
constexpr int DesignFrameHeight = 27;

} // namespace

QPoint FitFrame(QPoint position, QSize frame, const QRect& area) {
    if (area.isEmpty())
        return position;
    // Against the far edge first, so that the near edge wins where the frame
    // is larger than the area.
    const auto fit = [](int at, int length, int low, int extent) {
        return std::max(low, std::min(at, low + extent - length));
    };
    return {fit(position.x(), frame.width(), area.left(), area.width()),
            fit(position.y(), frame.height(), area.top(), area.height())};
}

TForm::TForm(const char* name, const QString& caption) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setFont(DesignFont(FormFontPixels));
}

TForm::~TForm() {
    if (Application)
        Application->forget(this);
}

void TForm::SetClientWidth(int width) {
    resize(width, height());
    keepFramePosition();
}

void TForm::SetClientHeight(int height) {
    resize(width(), height);
    keepFramePosition();
}

void TForm::SetWidth(int width) {
    SetClientWidth(width - DesignFrameWidth);
}

void TForm::SetHeight(int height) {
    SetClientHeight(height - DesignFrameHeight);
}

void TForm::SetDesignBounds(int left, int top, int width, int height) {
    placeFrame({left, top});
    SetWidth(width);
    SetHeight(height);
}

void TForm::placeFrame(QPoint position) {
    m_position = position;
    m_placed = position;
    moveFrame(position);
}

void TForm::moveFrame(QPoint position) {
    const QPoint fitted = fittedFramePosition(position);
    QWindow* window = windowHandle();
    if (window && window->handle()) {
        // Once the window exists Qt moves the client area by the frame it
        // knows of, which is none until the window manager has framed the
        // window; asking for the frame's corner leaves the sum to the manager.
        window->setFramePosition(fitted);
    } else {
        // Before the window exists a move places its frame.
        move(fitted);
    }
}

QPoint TForm::fittedFramePosition(QPoint position) const {
    QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen)
        screen = this->screen();
    if (!screen)
        return position;
    QRect area = screen->availableGeometry();
    // At a fractional ratio Qt rounds the position, the client size and each
    // frame margin to device pixels one by one, so the frame may come out a
    // pixel or two larger than its logical size says: it keeps three logical
    // pixels from the area's right and bottom edges.
    const double ratio = screen->devicePixelRatio();
    if (ratio != std::floor(ratio))
        area.adjust(0, 0, -3, -3);
    const QSize frame = size() + m_frameExtent.value_or(QSize(DesignFrameWidth, DesignFrameHeight));
    return FitFrame(position, frame, area);
}

void TForm::keepFramePosition() {
    // A resize sends Qt's idea of the client position along; while a
    // placement is on its way that idea is stale, so the placement is repeated.
    if (QWindow* window = windowHandle(); window && window->handle())
        window->setFramePosition(fittedFramePosition(m_position));
}

void TForm::noticeFrame() {
    if (!isVisible())
        return;
    const QSize extent = frameGeometry().size() - size();
    if (extent.isNull())
        return;
    const bool first = !m_frameExtent;
    m_frameExtent = extent;
    // The window was placed with the designed frame, which may be smaller
    // than the window manager's or larger: the placement is made again with
    // the real one, now that there is one, from where the program asked.
    if (first && m_placed && fittedFramePosition(*m_placed) != pos())
        placeFrame(*m_placed);
}

void TForm::setVisible(bool visible) {
    QWidget::setVisible(visible);
    // Showing a window again puts it back where Qt last saw its client area,
    // which a placement made while it was hidden has not changed.
    if (visible)
        keepFramePosition();
}

void TForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    m_position = pos();
    noticeFrame();
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    noticeFrame();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window exists once shown; watching it again changes nothing.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    // Qt answers an exposure by copying its backing store when it holds
    // nothing it knows to be dirty, and skips it while it takes the window
    // for unmapped or in the middle of a resize. A window exposed while it
    // is created, mapped and moved could so keep a part never painted: a
    // full update paints every control again, the plot from its surface.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        update();
    return QWidget::eventFilter(watched, event);
}

void TForm::ApplyTabOrder() {
    std::vector<QWidget*> chain;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant tabOrder = child->property("TabOrder");
        if (tabOrder.isValid() && tabOrder.toInt() >= 0 && (child->focusPolicy() & Qt::TabFocus))
            chain.push_back(child);
    }
    std::stable_sort(chain.begin(), chain.end(), [](QWidget* a, QWidget* b) {
        return a->property("TabOrder").toInt() < b->property("TabOrder").toInt();
    });
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void TForm::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program; any other window only hides.
    if (Application && Application->MainForm() == this)
        Application->Terminate(0);
    event->accept();
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !Application ||
        Application->MainForm() != this)
        return;
    // The main window stands for the whole application when minimised.
    if (isMinimized())
        Application->minimizeOthers(this);
    else
        Application->restoreOthers();
}

} // namespace vcl
