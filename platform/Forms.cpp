#include "platform/Forms.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/Placement.h"
#include "platform/WindowSystem.h"

namespace vcl {

namespace {

// The frame of the windows the designs were drawn with: 4 pixels at the
// sides and bottom, 23 at the top with the caption bar.
constexpr int DesignFrameWidth = 8;
constexpr int DesignFrameHeight = 27;

} // namespace

TForm::TForm(const char* name, const QString& caption) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setFont(DesignFont(FormFontPixels));
}

FormOwner* TForm::s_owner = nullptr;

TForm::~TForm() {
    if (s_owner)
        s_owner->FormDestroyed(*this);
}

void TForm::SetOwner(FormOwner* owner) {
    s_owner = owner;
}

void TForm::SetClientWidth(int width) {
    setClientSize({width, ClientHeight()});
}

void TForm::SetClientHeight(int height) {
    setClientSize({ClientWidth(), height});
}

void TForm::setClientSize(QSize designed) {
    m_designedClient = designed;
    m_handSize.reset();
    m_narrowed = false;
    requestSize(m_zoom == 1 ? designed : ZoomedSize(designed, m_zoom));
    keepFramePosition();
}

void TForm::requestSize(QSize size) {
    m_requested = size;
    if (TheWindowSystem().DefersResize(*this)) {
        // It is asked for once exposed.
        m_pendingSize = size;
        return;
    }
    m_pendingSize.reset();
    resize(size);
}

void TForm::allowExactSize(QSize size) {
    TheWindowSystem().AllowExactSize(*this, size);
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
    arrange();
    // A form that is not the application's yet stands alone.
    if (!m_arranged)
        moveFrame(FitFrame(position, ShownSize() + frameExtent(), availableArea(position)));
}

void TForm::moveFrame(QPoint position) {
    TheWindowSystem().MoveFrame(*this, position, m_frameExtent.has_value());
}

QRect TForm::availableArea(QPoint position) const {
    QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen)
        screen = this->screen();
    if (!screen)
        return {};
    return TheWindowSystem().FrameArea(*screen);
}

QSize TForm::frameExtent() const {
    return m_frameExtent.value_or(QSize(DesignFrameWidth, DesignFrameHeight));
}

void TForm::fitArea() {
    if (!m_placed)
        return;
    const QRect area = availableArea(*m_placed);
    const QSize extent = frameExtent();
    const auto fits = [&](QSize client) {
        return area.isEmpty() || (client.width() + extent.width() <= area.width() &&
                                  client.height() + extent.height() <= area.height());
    };
    if (m_handSize) {
        if (fits(*m_handSize))
            return;
        m_handSize.reset();
    }
    if (ShrinkToFit) {
        setZoom(ZoomToFit(m_designedClient, extent, area), m_designedClient);
    } else if (!area.isEmpty() && ShownSize().width() + extent.width() > area.width()) {
        // The close button sits at the frame's far end.
        m_narrowed = true;
        requestSize(QSize(std::max(1, area.width() - extent.width()), ShownSize().height()));
    } else if (m_narrowed && m_designedClient.width() + extent.width() <= area.width()) {
        m_narrowed = false;
        requestSize(m_designedClient);
    }
}

void TForm::setZoom(double zoom, QSize designed) {
    if (zoom == m_fittedZoom && (zoom == 1 || designed == m_designedClient))
        return;
    m_fittedZoom = zoom;
    QSize size = zoom == 1 ? designed : ZoomedSize(designed, zoom);
    if (zoom != 1 && isVisible()) {
        size = TheWindowSystem().GrantedSize(*this, size);
        zoom = std::min(static_cast<double>(size.width()) / designed.width(),
                        static_cast<double>(size.height()) / designed.height());
    }
    m_zoom = zoom;
    m_designedClient = designed;
    requestSize(size);
    for (QWidget* child : findChildren<QWidget*>()) {
        if (auto* zoomable = dynamic_cast<TZoomable*>(child))
            zoomable->SetZoom(zoom);
    }
}

void TForm::arrange() {
    if (s_owner)
        s_owner->ArrangeForms();
}

bool TForm::Placed() const {
    const bool hidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    // A maximised or full-screen window is the window manager's to place.
    const bool managed = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    return m_placed && !hidden && !managed;
}

FramePlacement TForm::FittedPlacement() {
    fitArea();
    return {*m_placed, ShownSize() + frameExtent(), availableArea(*m_placed)};
}

void TForm::MoveToArranged(QPoint position) {
    if (m_arranged != position) {
        m_arranged = position;
        moveFrame(position);
    }
}

void TForm::FollowScreen() {
    watchScreen();
    if (!isVisible() || !m_frameExtent || m_pendingSize)
        return;
    // Windows stand where the last arrangement put them at the size it gave
    // them, so a difference is the user's doing (a size only as far as the
    // window manager rounds it: a logical pixel). Qt may take the frame's
    // place for the client area's until the window manager tells it
    // otherwise, and so report the frame a margin off where it stands.
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QPoint at = pos();
    if (m_arranged && at != *m_arranged &&
        at != *m_arranged - QPoint(margins.left(), margins.top())) {
        m_placed = at;
        m_position = at;
    }
    const QSize shown = size();
    if (m_zoom == 1 && m_requested &&
        (std::abs(shown.width() - m_requested->width()) > 1 ||
         std::abs(shown.height() - m_requested->height()) > 1))
        m_handSize = shown;
    // The zoom is fitted afresh to the area and to the new ratio's steps.
    m_fittedZoom = 0;
}

void TForm::watchScreen() {
    QWindow* window = windowHandle();
    if (!window)
        return;
    if (!m_watchingWindow) {
        m_watchingWindow = true;
        connect(window, &QWindow::screenChanged, this, [this] {
            watchScreen();
            screenChanged();
        });
    }
    QScreen* screen = window->screen();
    if (screen == m_watched)
        return;
    for (const QMetaObject::Connection& connection : m_screenConnections)
        disconnect(connection);
    m_screenConnections.clear();
    m_watched = screen;
    if (!screen)
        return;
    const auto changed = [this] { screenChanged(); };
    m_screenConnections = {
        connect(screen, &QScreen::geometryChanged, this, changed),
        connect(screen, &QScreen::availableGeometryChanged, this, changed),
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, changed),
        connect(screen, &QScreen::physicalDotsPerInchChanged, this, changed),
    };
}

void TForm::screenChanged() {
    if (s_owner)
        s_owner->ScreenChanged();
}

void TForm::keepFramePosition() {
    arrange();
    // A resize sends Qt's idea of the client position along; while a
    // placement is on its way that idea is stale, so the placement is repeated.
    QWindow* window = windowHandle();
    if (!window || !window->handle())
        return;
    if (m_arranged && m_position == m_placed)
        moveFrame(*m_arranged);
    else
        moveFrame(FitFrame(m_position, ShownSize() + frameExtent(), availableArea(m_position)));
}

void TForm::noticeFrame() {
    if (!isVisible())
        return;
    const QSize extent = frameGeometry().size() - size();
    if (extent.isNull())
        return;
    const bool first = !m_frameExtent;
    m_frameExtent = extent;
    if (!first)
        return;
    // The windows were placed with the designed frame, which may be smaller
    // than the window manager's or larger: the placements are made again
    // with the real one, now that there is one, from where the program asked.
    arrange();
    if (m_arranged && pos() != *m_arranged)
        moveFrame(*m_arranged);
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
    // The window exists once shown, and is mapped after this: watching it
    // again changes nothing, and the size it asks for is granted.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    allowExactSize(ShownSize());
    TheWindowSystem().FillUnpainted(*this, palette().color(QPalette::Window));
    watchScreen();
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    // Qt answers an exposure by copying its backing store when it holds
    // nothing it knows to be dirty, and skips it while it takes the window
    // for unmapped or in the middle of a resize. A window exposed while it
    // is created, mapped and moved could so keep a part never painted: a
    // full update paints every control again, the plot from its surface.
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        update();
        if (const auto size = std::exchange(m_pendingSize, std::nullopt)) {
            // A resize sends Qt's idea of the client position along, which
            // placements since the window was created have left behind; no
            // one can have moved the window before it was first seen.
            resize(*size);
            arrange();
            if (m_arranged)
                moveFrame(*m_arranged);
        }
    }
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
    if (s_owner)
        s_owner->FormClosed(*this);
    event->accept();
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && s_owner)
        s_owner->FormStateChanged(*this);
}

} // namespace vcl
