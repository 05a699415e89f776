#pragma once

#include "platform/export.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace platform {

// The platform's services to windows and controls. Windows and their controls are in form.h,
// design.h, controls.h and container.h; colour values in color.h; mouse input for tests in
// testing.h; hosted component controls and property pages in platform/hosting.

// ---- Twips: 1440 to the inch. The one conversion to device-independent pixels, from the
// primary screen's logical DPI (or an override, for hosts and tests that need a fixed one).
PLATFORM_EXPORT double logicalDpiX();
PLATFORM_EXPORT double logicalDpiY();
PLATFORM_EXPORT void setLogicalDpiOverride(double dpi); // 0 follows the screen again
PLATFORM_EXPORT int twipsToPixelsX(double twips);       // rounded to the nearest pixel
PLATFORM_EXPORT int twipsToPixelsY(double twips);
PLATFORM_EXPORT double pixelsToTwipsX(double pixels);
PLATFORM_EXPORT double pixelsToTwipsY(double pixels);
PLATFORM_EXPORT double screenWidthTwips();
PLATFORM_EXPORT double screenHeightTwips();

// ---- Message box: a prompt, one OK button, no icon or the warning icon, a title or else the
// application title of the calling module. Modal; returns when closed. The user can select and
// copy its text with the mouse and the keyboard. A command for the user to run stands below the
// prompt on a line of its own, whole (it scrolls where the screen is too narrow, never wraps),
// with the keyboard in it and all of it selected, so that Ctrl+C copies it.
enum class MessageIcon { None, Warning };

struct PLATFORM_EXPORT MessageBoxRequest {
    QString prompt;
    MessageIcon icon = MessageIcon::None;
    QString title;     // empty: the module's application title is used
    QString appTitle;  // the calling module's application title
    QString command{}; // empty: none
    QString shownTitle() const { return title.isEmpty() ? appTitle : title; }
};

PLATFORM_EXPORT void messageBox(const MessageBoxRequest& request);
// How many message boxes have come up in this process so far: a host tells by it whether a call
// that it made was answered with a message (a control refusing a value says so in one).
PLATFORM_EXPORT std::uint64_t messageBoxesShown();
// Handlers run one at a time, and a message box does not change that: while one is up (its
// event loop runs), work that would start another handler (a control's Show that waits) is
// put off with afterMessageBoxes(). It runs once the last box has closed and the handler that
// brought it up has returned, in the order given, each after the box of the one before; with
// no box up, at the next turn of the event loop. Nothing runs for a context that is gone.
PLATFORM_EXPORT bool messageBoxUp();
PLATFORM_EXPORT void afterMessageBoxes(QObject* context, std::function<void()> work);

// ---- The system beep.
PLATFORM_EXPORT void beep();

// ---- Date check: does the text read as a date or a time of day. Accepted:
// times h:mm, h:mm:ss, hh:mm, hh:mm:ss (hours 0-23, minutes and seconds 0-59, one or two digits
// for hours, two for minutes and seconds), dates yyyy-mm-dd, dd.mm.yyyy, dd/mm/yyyy, mm/dd/yyyy
// (valid calendar days), and a date followed by a blank and a time. Surrounding blanks allowed;
// anything else, the empty text included, is refused.
PLATFORM_EXPORT bool isDate(const QString& text);

// ---- The program's one pseudo-random generator (uniform).
PLATFORM_EXPORT void randomize();                   // reseed from the clock
PLATFORM_EXPORT void randomize(std::uint64_t seed); // reseed with a fixed seed
PLATFORM_EXPORT double rnd();                       // 0 <= r < 1

// ---- Events and the end.
// An error that escapes a window's handler is shown in a message box with the warning icon and
// the error's text; the window goes on.

// Lets pending events run once (painting, input, timer ticks). On a real display it also sends
// what is drawn to the window system and waits until it is handled; when a window's place or
// size changed since the previous call, it returns no sooner than 3 ms after that call, so that
// a window shrunk step by step is seen shrinking. On the offscreen platform it never waits.
PLATFORM_EXPORT void doEvents();

// Ends the program at once: every window closes and no further event is handled. From then on
// (programEnded()) no handler runs, no timer ticks, no message box comes up and doEvents() does
// nothing; the rest of the handler that called it runs to its end. The application's event loop
// ends with status 0 (also when endProgram() came before it started).
PLATFORM_EXPORT void endProgram();
PLATFORM_EXPORT bool programEnded();

// ---- A timer: interval in milliseconds, enabled or not, one handler.
class PLATFORM_EXPORT Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    void setInterval(int ms);
    int interval() const { return interval_; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    std::function<void()> onTimer;

    // Runs one tick now, exactly as an elapsed interval would (tests drive timers by it): so a
    // timer that is disabled or has interval 0 does not tick, by itself or by fire().
    void fire();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void restart();
    int interval_ = 0;
    bool enabled_ = false;
    int timerId_ = 0;
};

namespace testing {
// Observers and drivers of the services, for tests. Production code never calls these.

// While set, message boxes are not shown: the handler is called instead (it "closes" the box).
PLATFORM_EXPORT void setMessageBoxHandler(std::function<void(const MessageBoxRequest&)> handler);
// While set, the beep calls this instead of sounding.
PLATFORM_EXPORT void setBeepHandler(std::function<void()> handler);
// While set, endProgram() calls this after closing the windows instead of quitting the
// application; programEnded() is true afterwards until resetEnd().
PLATFORM_EXPORT void setEndHandler(std::function<void()> handler);
PLATFORM_EXPORT void resetEnd();
} // namespace testing

} // namespace platform
