#include "platform/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

#include "numeric/Errors.h"
#include "platform/AccessibleRoles.h"
#include "platform/EditAccessible.h"
#include "platform/ErrorBox.h"
#include "platform/Forms.h"
#include "platform/Placement.h"
#include "platform/PlainText.h"
#include "platform/Session.h"
#include "platform/WindowSystem.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {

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

// Takes the user to the control at fault: the focus, with a field's text
// selected so that typing replaces it, told to a screen reader as one
// change.
void TakeTo(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        ChangeFocus(edit, [edit] {
            edit->selectAll();
            edit->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : m_qt(std::make_unique<QtSession>(argc > 0 ? argv[0] : "")),
      m_errorBox([](QWidget* owner, const QString& caption, const BoxMessage& message) {
          TheWindowSystem().ShowErrorBox(owner, caption, message);
      }) {
    Application = this;
    SetEventReceiver(this);
    TForm::SetOwner(this);
    InstallAccessibleRoles();
    QApplication::setQuitOnLastWindowClosed(false);
    m_follow = std::make_unique<QTimer>();
    m_follow->setSingleShot(true);
    m_follow->setInterval(0);
    QObject::connect(m_follow.get(), &QTimer::timeout, [this] { followScreens(); });
    QApplication::setWindowIcon(TheWindowSystem().ApplicationIcon());
    m_title = TitleFromPath(QApplication::applicationFilePath());
}

TApplication::~TApplication() {
    // Forms go in the reverse order of their creation, before Qt itself.
    while (!m_forms.empty())
        delete m_forms.back();
    RemoveAccessibleRoles();
    TForm::SetOwner(nullptr);
    SetEventReceiver(nullptr);
    Application = nullptr;
}

void TApplication::created(TForm* form) {
    m_forms.push_back(form);
    ++m_creating;
    Dispatch(form->OnCreate, form);
    --m_creating;
    if (!m_mainForm)
        m_mainForm = form;
    // A form made while another is being made shows without taking the
    // focus: the one made first is shown last and is the active window, and
    // so the only one activated, with the focus settling once.
    if (m_creating > 0) {
        form->setAttribute(Qt::WA_ShowWithoutActivating);
        form->show();
        form->setAttribute(Qt::WA_ShowWithoutActivating, false);
        return;
    }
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

void TApplication::FormDestroyed(TForm& form) {
    std::erase(m_forms, &form);
    std::erase(m_minimizedWithMain, &form);
    if (m_mainForm == &form)
        m_mainForm = nullptr;
}

void TApplication::ArrangeForms() {
    // Zooming a form resizes it, which may tell a form of its frame, which
    // asks for an arrangement: it is made once this one is done.
    if (m_arranging) {
        m_arrangeAgain = true;
        return;
    }
    const QScopedValueRollback<bool> once(m_arranging, true);
    // A frame learned of changes the arrangement once; a few more rounds
    // would only mean the window system keeps changing its mind.
    for (int round = 0; round < 4; ++round) {
        m_arrangeAgain = false;
        arrangeOnce();
        if (!m_arrangeAgain)
            return;
    }
}

void TApplication::arrangeOnce() {
    // Every form the program placed, but those hidden once shown: a form not
    // shown yet will be.
    std::vector<TForm*> forms;
    for (TForm* form : m_forms) {
        if (form->Placed())
            forms.push_back(form);
    }
    std::vector<FramePlacement> frames;
    frames.reserve(forms.size());
    for (TForm* form : forms)
        frames.push_back(form->FittedPlacement());
    const std::vector<QPoint> positions = ArrangeFrames(frames);
    for (std::size_t i = 0; i < forms.size(); ++i)
        forms[i]->MoveToArranged(positions[i]);
}

void TApplication::ScreenChanged() {
    // A change of screen comes as a burst of signals (the size, then the
    // free area once the window manager has made it out, the resolution):
    // the windows follow once, after all of them.
    m_follow->start();
}

void TApplication::followScreens() {
    for (TForm* form : m_forms)
        form->FollowScreen();
    ArrangeForms();
}

void TApplication::FormClosed(TForm& form) {
    if (m_mainForm == &form)
        Terminate(0);
}

void TApplication::FormStateChanged(TForm& form) {
    if (m_mainForm != &form)
        return;
    if (form.isMinimized())
        minimizeOthers(&form);
    else
        restoreOthers();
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

void TApplication::ShowException(const std::exception& error, QWidget* owner, QWidget* fault) {
    BoxMessage message = MessageOf(error);
    const QString text = message.Text();
    message.After += ErrorBoxText(text).mid(text.size());
    if (fault) {
        message.Subject = fault->accessibleName();
        TakeTo(fault);
    }
    handlerEnded(message.Spoken());
    m_errorBox(owner, m_title, message);
}

ErrorBox TApplication::SetErrorBox(ErrorBox box) {
    return std::exchange(m_errorBox, std::move(box));
}

void TApplication::HandlerSucceeded() {
    handlerEnded(std::nullopt);
}

void TApplication::HandlerFailed(const std::exception& error, QWidget* owner, QWidget* fault) {
    ShowException(error, owner, fault);
}

void TApplication::Halted(int exitCode) {
    Terminate(exitCode);
}

} // namespace vcl
