#include "Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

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

void ShowStopBox(const QString& caption, const QString& text) {
    NewStopBox(caption, text)->exec();
}

} // namespace

std::unique_ptr<QMessageBox> NewStopBox(const QString& caption, const QString& text) {
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::Critical, caption, QString(), QMessageBox::Ok);
    // The format goes first, so that the label never reads the text as markup.
    const BoxText shown = PlainBoxText(text);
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

void TForm::SetWidth(int width) {
    SetClientWidth(width - DesignFrameWidth);
}

void TForm::SetHeight(int height) {
    SetClientHeight(height - DesignFrameHeight);
}

void TForm::SetDesignBounds(int left, int top, int width, int height) {
    move(left, top);
    SetWidth(width);
    SetHeight(height);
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
    : m_qt(std::make_unique<QApplication>(argc, argv)), m_errorBox(ShowStopBox) {
    Application = this;
    QApplication::setQuitOnLastWindowClosed(false);
    m_title = TitleFromPath(QApplication::applicationFilePath());
}

TApplication::~TApplication() {
    // Forms go in the reverse order of their creation, before Qt itself.
    while (!m_forms.empty())
        delete m_forms.back();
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

void TApplication::ShowException(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    const QString message =
        own ? QString::fromStdString(own->Message()) : QString::fromUtf8(error.what());
    m_errorBox(m_title, ErrorBoxText(message));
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
    } catch (const std::exception& error) {
        if (Application)
            Application->ShowException(error);
    }
}

void Halt(int exitCode) {
    if (Application)
        Application->Terminate(exitCode);
    throw HaltRequest{};
}

} // namespace vcl
