#pragma once

// Form: a top-level window made from a design (design.h), with its controls.
//
//     class MainWindow : public platform::Form {
//     public:
//         MainWindow() : Form(mainDesign()) {
//             onLoad = [this] { setTopmost(true); randomize(); timer("Timer1").setEnabled(true); };
//             onMouseDown = [this](platform::MouseArgs&) { beginMove(); };
//             textBox("Text1").onChange = [this] { commandCheck(); };
//             timer("Timer1").onTimer = [this] { countdownStep(); };
//         }
//     };
//
//     platform::registerForm("Form1", [] { return new MainWindow; });
//     platform::showForm("Form1");   // loads it (once) and shows it modeless
//     platform::findForm("Form1")->hide();
//     platform::showForm("Form1");   // the same window again, as it was
//
// Forms are single instances known by their form name (letter case ignored): a second form of
// a name that is loaded already cannot be made. A form is made with new; unload() and the end
// of the program delete it. Closing a form never ends the program by itself: endProgram() does.
//
// Left, Top, Width and Height are those of the whole window (with its frame, if it has one),
// in twips and kept as set (geometry.h); the client size is the area inside the frame.

#include "container.h"
#include "design.h"
#include "geometry.h"
#include "platform/export.h"

#include "platform/component/control.h"

#include <QDeadlineTimer>
#include <QPoint>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <vector>

class QEventLoop;

namespace platform {

class PLATFORM_EXPORT Form : public QWidget {
    Q_OBJECT
public:
    // Builds the window and its controls. Throws platform::Error when the design cannot be built
    // (naming the form and the control) or a form of this name is loaded already.
    explicit Form(const FormDesign& design);
    ~Form() override;

    const QString& formName() const { return name_; }

    ControlContainer& controls() { return controls_; }
    FormControl& control(QStringView name, int index = -1) {
        return controls_.control(name, index);
    }
    TextBox& textBox(QStringView name, int index = -1) { return controls_.textBox(name, index); }
    Label& label(QStringView name, int index = -1) { return controls_.label(name, index); }
    CheckBox& checkBox(QStringView name, int index = -1) { return controls_.checkBox(name, index); }
    Picture& picture(QStringView name, int index = -1) { return controls_.picture(name, index); }
    Line& line(QStringView name, int index = -1) { return controls_.line(name, index); }
    Timer& timer(QStringView name) { return controls_.timer(name); }
    // A hosted control is found by the control hosting: platform::site(form, u"Num1")
    // (platform/hosting/controlsite.h).

    // Shows the window; the first time, onLoad runs first and the window is centred (when its
    // design says so and nothing has placed it yet).
    void showModeless();
    // Shows the window modal (the other windows take no input) and returns when it is hidden or
    // unloaded, or the program ends.
    void showModal();
    // Hides the window, runs onUnload, and deletes it soon; from now on the form is not loaded,
    // and showForm() makes a new one.
    void unload();
    bool isUnloaded() const { return unloaded_; }

    double leftTwips() const;
    double topTwips() const;
    double widthTwips() const;
    double heightTwips() const;
    void setLeftTwips(double left);
    void setTopTwips(double top);
    void setWidthTwips(double width);
    void setHeightTwips(double height);
    double clientWidthTwips() const;
    double clientHeightTwips() const;
    // The screen (monitor) that holds the window, the one its centre is on: its place on the
    // desktop and its size, in twips. Left and Top are on the desktop's scale, so a window is
    // centred on its screen at that screen's left + (width - the window's width) / 2.
    QRectF screenTwips() const;

    Color backColor() const { return backColor_; }
    void setBackColor(Color color);
    bool isTopmost() const { return topmost_; }
    // Keeps the window above every window that is not topmost itself.
    void setTopmost(bool on);
    bool showsInTaskbar() const { return inTaskbar_; }
    // Read as a dialog when it opens (FormDesign::announced).
    bool isAnnounced() const { return announced_; }
    BorderStyle border() const { return border_; }

    // Called from onMouseDown: the window follows the mouse until the button is released, as
    // if its title bar had been pressed. The move begins once the mouse has moved a little; a
    // press and release without moving stays a click (onClick).
    void beginMove();

    // Events of the window itself. The mouse events are those on its background, outside its
    // controls; X and Y in twips from the client area's top-left corner.
    std::function<void()> onLoad;   // once, before the window is first shown
    std::function<void()> onUnload; // unload(), or the close box; not at the end of the program
    // The close box or the window manager's close (Alt+F4). When set, it runs in place of
    // unloading the form: the window does what its own close does.
    std::function<void()> onCloseRequest;
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void(MouseArgs&)> onMouseDown;
    std::function<void(MouseArgs&)> onMouseMove;
    std::function<void(MouseArgs&)> onMouseUp;

    void setVisible(bool visible) override;

    // For the end of the program: hidden and deleted soon, without handlers.
    void discard();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    bool onBackground(const QMouseEvent* event) const;
    void setClientPixels(int width, int height);
    void centre();
    void prepareNativeWindow();
    void paintEvent(QPaintEvent* event) override;

    ControlContainer controls_;
    QString name_;
    BorderStyle border_ = BorderStyle::None;
    Color backColor_ = syscolors::ButtonFace;
    bool centred_ = true;
    bool topmost_ = false;
    bool inTaskbar_ = true;
    bool announced_ = false;

    bool loaded_ = false; // onLoad has run
    bool shownOnce_ = false;
    bool placed_ = false;   // Left or Top set by code
    bool centring_ = false; // centred before the window manager's frame was known
    bool unloaded_ = false;
    QEventLoop* modalLoop_ = nullptr;

    KeptTwips left_, top_, width_, height_;

    // A press of the mouse on the background, and the move of the window that it makes.
    enum class Drag {
        None,
        Armed,        // beginMove() was called; the mouse has not moved far enough yet
        Following,    // the window follows the mouse, moved by us
        WindowManager // the window manager moves the window
    };
    struct BackgroundPress {
        bool held = false; // down on the background, not yet released
        Drag drag = Drag::None;
        bool noClick = false; // the press of a double click: its release makes no Click
        Qt::MouseButton button = Qt::NoButton;
        QPoint global;    // where it went down, on the screen
        QPoint windowPos; // where the window stood then
    };
    BackgroundPress press_;
    // Where a frameless window asked to be as it was shown, for the window manager's first
    // placement of it: until the user or the program moves it, or some seconds have passed.
    struct Placement {
        bool pending = false;
        QPoint asked;
        QDeadlineTimer until;
    };
    Placement placement_;
    bool statesPending_ = false;
};

using FormFactory = std::function<Form*()>;

// The factory that showForm() and loadForm() use for a form name.
PLATFORM_EXPORT void registerForm(const QString& name, FormFactory factory);
// The loaded form of that name, made by its factory if there is none yet (not shown).
// Throws platform::Error when no factory is registered or the design cannot be built.
PLATFORM_EXPORT Form* loadForm(const QString& name);
// Shows the form of that name modeless: a loaded one is brought forward with its content as it
// is; otherwise it is made first.
PLATFORM_EXPORT Form* showForm(const QString& name);
PLATFORM_EXPORT Form* findForm(QStringView name);
PLATFORM_EXPORT bool isFormLoaded(QStringView name);
PLATFORM_EXPORT std::vector<Form*> loadedForms();
// Hides and discards every loaded form, without handlers (endProgram() uses it).
PLATFORM_EXPORT void closeAllForms();

} // namespace platform
