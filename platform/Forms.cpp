#include "Forms.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QExposeEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSvgRenderer>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "PlainText.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {

// The frame of the windows the designs were drawn with: 4 pixels at the
// sides and bottom, 23 at the top with the caption bar.
constexpr int DesignFrameWidth = 8;
constexpr int DesignFrameHeight = 27;
// The designer's form font.
constexpr int FormFontPixels = 10;

// Thrown by Halt to leave the running handler; Dispatch swallows it.
struct HaltRequest {};

// Rendered once at the sizes title bars, task switchers and docks ask for;
// Qt scales the nearest for any other.
QIcon RenderIcon(const QString& resource) {
    QIcon icon;
    if (!QFile::exists(resource))
        return icon;
    QSvgRenderer svg(resource);
    if (!svg.isValid())
        return icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// Forms are announced as windows, named by their captions, a panel as a
// panel and an image as a picture: plain widgets would be announced as
// fillers, and a framed one as a frame, which screen readers take for a window.
QAccessibleInterface* AccessibleControl(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<TForm*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* panel = dynamic_cast<TPanel*>(object))
        return new QAccessibleWidget(panel, QAccessible::Pane);
    if (auto* image = dynamic_cast<TImage*>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    return nullptr;
}

void ShowStopBox(QWidget* owner, const QString& caption, const BoxMessage& message) {
    NewStopBox(owner, caption, message)->exec();
}

// The message of an error in its parts, as UTF-8 gives them.
BoxMessage MessageOf(const std::exception& error) {
    BoxMessage message;
    const auto* own = dynamic_cast<const Exception*>(&error);
    if (!own) {
        message.Before = QString::fromUtf8(error.what());
        return message;
    }
    message.Before = QString::fromStdString(own->Before());
    if (own->Quoted())
        message.Quoted = QString::fromStdString(*own->Quoted());
    message.After = QString::fromStdString(own->After());
    return message;
}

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

std::unique_ptr<QMessageBox> NewStopBox(QWidget* owner, const QString& caption,
                                        const BoxMessage& message) {
    QWidget* const window = owner ? owner->window() : nullptr;
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption, QString(),
                                             QMessageBox::Ok, window);
    // The format goes first, so that the label never reads the text as markup.
    const BoxText shown = PlainBoxText(message);
    box->setTextFormat(shown.Format);
    box->setText(shown.Text);
    return box;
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

TApplication::TApplication(int& argc, char** argv)
    : m_qt(argc > 0 ? argv[0] : ""), m_errorBox(ShowStopBox) {
    Application = this;
    QAccessible::installFactory(AccessibleControl);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(RenderIcon(QString::fromLatin1(IconResource)));
    m_title = TitleFromPath(QApplication::applicationFilePath());
}

TApplication::~TApplication() {
    // Forms go in the reverse order of their creation, before Qt itself.
    while (!m_forms.empty())
        delete m_forms.back();
    QAccessible::removeFactory(AccessibleControl);
    Application = nullptr;
}

void TApplication::created(TForm* form) {
    m_forms.push_back(form);
    Dispatch(form->OnCreate, form);
    if (!m_mainForm)
        m_mainForm = form;
    form->show();
    form->activateWindow();
}

void TApplication::handlerEnded(const std::optional<QString>& error) {
    // A form may go while another hears of it.
    const auto forms = m_forms;
    for (TForm* form : forms) {
        if (std::find(m_forms.begin(), m_forms.end(), form) != m_forms.end())
            form->HandlerEnded(error);
    }
}

void TApplication::forget(TForm* form) {
    std::erase(m_forms, form);
    std::erase(m_minimizedWithMain, form);
    if (m_mainForm == form)
        m_mainForm = nullptr;
}

int TApplication::Run() {
    if (!m_terminated)
        QApplication::exec();
    return m_exitCode;
}

void TApplication::Terminate(int exitCode) {
    m_terminated = true;
    m_exitCode = exitCode;
    QApplication::exit(exitCode);
}

void TApplication::minimizeOthers(TForm* mainForm) {
    for (TForm* form : m_forms) {
        if (form != mainForm && form->isVisible() && !form->isMinimized()) {
            m_minimizedWithMain.push_back(form);
            form->showMinimized();
        }
    }
}

void TApplication::restoreOthers() {
    const auto forms = std::exchange(m_minimizedWithMain, {});
    for (TForm* form : forms)
        form->showNormal();
}

QString TApplication::TitleFromPath(const QString& executablePath) {
    const QString file = QFileInfo(executablePath).fileName();
    // left() of a negative count keeps the whole name when there is no dot.
    const QString name = file.left(file.indexOf(QLatin1Char('.')));
    return name.left(1) + name.mid(1).toLower();
}

QString TApplication::ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void TApplication::ShowException(const std::exception& error, QWidget* owner) {
    BoxMessage message = MessageOf(error);
    const QString text = message.Text();
    message.After += ErrorBoxText(text).mid(text.size());
    handlerEnded(message.Text());
    m_errorBox(owner, m_title, message);
}

ErrorBox TApplication::SetErrorBox(ErrorBox box) {
    return std::exchange(m_errorBox, std::move(box));
}

void Dispatch(const TNotifyEvent& handler, TObject* sender) {
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (const HaltRequest&) {
        // The program is ending; the rest of the handler is skipped on purpose.
        return;
    } catch (const std::exception& error) {
        QWidget* owner = nullptr;
        if (auto* widget = qobject_cast<QWidget*>(sender); widget && widget->isVisible())
            owner = widget->window();
        if (Application)
            Application->ShowException(error, owner);
        return;
    }
    if (Application)
        Application->handlerEnded(std::nullopt);
}

void Halt(int exitCode) {
    if (Application)
        Application->Terminate(exitCode);
    throw HaltRequest{};
}

} // namespace vcl
