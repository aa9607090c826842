#pragma once

#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Controls.h"
#include "Errors.h"
#include "PlainText.h"
#include "Session.h"

class QMessageBox;

namespace vcl {

// Where a window frame of this size goes when asked to stand at position:
// there if it lies wholly on the area, otherwise moved the least distance
// that brings it onto the area. A frame larger than the area keeps its
// top-left corner on it, so that its title bar can be reached.
QPoint FitFrame(QPoint position, QSize frame, const QRect& area);

// A top-level window built from a design. Bounds set through SetDesignBounds,
// SetWidth and SetHeight are outer sizes, frame included; ClientWidth and
// ClientHeight are the inside. Left and Top are the frame's top-left corner on
// the screen, before and after the window is shown; where there is no frame
// they are the client area's. A frame placed where it does not fit on the
// available area of its screen goes where FitFrame puts it instead; Left and
// Top read the position asked for until the window system reports the one
// it took. The window is never resized for it. Whatever the window system
// exposes is painted again from the controls, not only copied from what Qt
// painted before.
class TForm : public QWidget {
public:
    TForm(const char* name, const QString& caption);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    int Left() const { return m_position.x(); }
    void SetLeft(int left) { placeFrame({left, m_position.y()}); }
    int Top() const { return m_position.y(); }
    void SetTop(int top) { placeFrame({m_position.x(), top}); }
    int ClientWidth() const { return width(); }
    void SetClientWidth(int width);
    int ClientHeight() const { return height(); }
    void SetClientHeight(int height);
    void SetWidth(int width);
    void SetHeight(int height);
    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }
    // Showing puts the frame back at Left and Top, as last set or moved to.
    void setVisible(bool visible) override;

    TNotifyEvent OnCreate;

protected:
    // Called on every form once an event handler run through Dispatch has
    // ended: with the message of the error box about to be shown, or with
    // none when the handler ended normally.
    virtual void HandlerEnded(const std::optional<QString>& error) { (void)error; }

    void SetDesignBounds(int left, int top, int width, int height);
    // Chains the focusable children in the order of their designed TabOrder.
    void ApplyTabOrder();

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeFrame(QPoint position);
    void keepFramePosition();
    // Asks the window system to put the frame at position, or where it fits.
    void moveFrame(QPoint position);
    // Where moveFrame puts a frame asked to stand at position.
    QPoint fittedFramePosition(QPoint position) const;
    // Once the window manager has framed the window, the placement asked
    // for is made again with the real frame instead of the designed one.
    void noticeFrame();

    friend class TApplication;

    // The frame's top-left corner as last set, or as the window system last
    // reported it.
    QPoint m_position;
    // The frame's top-left corner as the program last set it, if it did.
    std::optional<QPoint> m_placed;
    // What the window manager's frame adds to the client area, once known.
    std::optional<QSize> m_frameExtent;
};

// Shows an error box over owner's window (none: over the screen).
using ErrorBox =
    std::function<void(QWidget* owner, const QString& caption, const BoxMessage& message)>;

// The default error box for a message, built but not shown: stop icon,
// caption, the message as PlainBoxText gives it and an OK button. With an
// owner it is a child of the owner's window and transient for it, so that it
// is centred over that window as its dialog, without a maximise button; it
// must then go before that window does.
std::unique_ptr<QMessageBox> NewStopBox(QWidget* owner, const QString& caption,
                                        const BoxMessage& message);

// The application object: creates and owns the forms, runs the event loop and
// shows the default error box for errors that end an event handler. It starts
// Qt as QtSession does: the command line is ignored, and without a usable
// display the process ends with exit status 1. The SVG image the executable
// embeds as the resource IconResource is every window's icon.
class TApplication {
public:
    static constexpr const char* IconResource = ":/application-icon.svg";

    TApplication(int& argc, char** argv);
    ~TApplication();

    void Initialize() {}

    // Creates a form, stores it in reference, runs its OnCreate and shows it
    // (every design here is visible); the form shown last is the active one.
    // The first form whose creation completes is the main form.
    template <class Form> void CreateForm(Form*& reference) {
        auto* form = new Form();
        reference = form;
        created(form);
    }

    // Runs the event loop until Terminate; returns the exit code.
    int Run();
    // Ends the event loop with this exit code once the current event is done.
    void Terminate(int exitCode = 0);
    bool Terminated() const { return m_terminated; }
    int ExitCode() const { return m_exitCode; }

    TForm* MainForm() const { return m_mainForm; }
    // The executable's name without directory, cut at its first ".", with
    // every character after the first in lower case.
    QString Title() const { return m_title; }

    // Tells every form of the error (HandlerEnded), then shows the default
    // error box over owner's window: caption Title, the message with a period
    // added when its last character sorts after ".".
    void ShowException(const std::exception& error, QWidget* owner = nullptr);
    static QString ErrorBoxText(const QString& message);
    static QString TitleFromPath(const QString& executablePath);

    // Replaces how the box is shown (tests watch it); returns the previous one.
    ErrorBox SetErrorBox(ErrorBox box);

private:
    friend class TForm;
    friend void Dispatch(const TNotifyEvent& handler, TObject* sender);
    void created(TForm* form);
    void forget(TForm* form);
    // Tells every form that a handler has ended, and how.
    void handlerEnded(const std::optional<QString>& error);
    void minimizeOthers(TForm* mainForm);
    void restoreOthers();

    QtSession m_qt;
    std::vector<TForm*> m_forms;
    std::vector<TForm*> m_minimizedWithMain;
    TForm* m_mainForm = nullptr;
    QString m_title;
    ErrorBox m_errorBox;
    bool m_terminated = false;
    int m_exitCode = 0;
};

extern TApplication* Application;

// Runs an event handler, then tells every form how it ended (HandlerEnded).
// An error that ends it is shown in the default error box, over the sender's
// window when the sender is a visible widget, and the event loop goes on;
// nothing escapes into Qt.
void Dispatch(const TNotifyEvent& handler, TObject* sender);

// Ends the program with this exit code through the normal shutdown. Called
// from an event handler, it leaves the handler at once.
[[noreturn]] void Halt(int exitCode);

} // namespace vcl
