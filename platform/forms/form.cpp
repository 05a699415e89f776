#include "form.h"

#include "accessible.h"
#include "color.h"
#include "controls.h"
#include "eventloop.h"
#include "handlers.h"
#include "hosted.h"
#include "mouse.h"
#include "platform/component/error.h"
#include "twips.h"
#include "window_system.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <map>

namespace platform {

namespace {

std::vector<Form*>& table() {
    static std::vector<Form*> forms;
    return forms;
}

void forget(Form* form) {
    std::erase(table(), form);
}

std::map<QString, FormFactory>& factories() {
    static std::map<QString, FormFactory> f;
    return f;
}

// The window manager's frame of the framed window shown last (nothing before the first).
QMargins& lastFrame() {
    static QMargins frame;
    return frame;
}

// The screen of the program's window hidden last: a window that hides to open another hands the
// user's screen on to it.
QPointer<QScreen>& lastHiddenScreen() {
    static QPointer<QScreen> screen;
    return screen;
}

// The screen that a window opening for the first time is centred on: the one the user works on,
// that of the program's active window or of its window hidden last, or else the primary one.
const QScreen* workingScreen(const QWidget* opening) {
    const QWidget* active = QApplication::activeWindow();
    if (active && active != opening && active->screen())
        return active->screen();
    if (lastHiddenScreen())
        return lastHiddenScreen();
    return QGuiApplication::primaryScreen();
}

QMargins frameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

Qt::WindowFlags flagsFor(BorderStyle border, bool topmost) {
    Qt::WindowFlags f = border == BorderStyle::None
                            ? Qt::Window | Qt::FramelessWindowHint
                            : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowCloseButtonHint;
    if (topmost)
        f |= Qt::WindowStaysOnTopHint;
    return f;
}

} // namespace

Form::Form(const FormDesign& design)
    : QWidget(nullptr, flagsFor(design.border, design.topmost)), controls_(this, design.name),
      name_(design.name), border_(design.border), centred_(design.centred),
      topmost_(design.topmost), inTaskbar_(design.showInTaskbar), announced_(design.announced) {
    if (name_.isEmpty())
        throw Error(Error::Code::BadDesign, QStringLiteral("a form design without a form name"));
    if (findForm(name_))
        throw Error(Error::Code::BadDesign,
                    QStringLiteral("a form named %1 is loaded already").arg(name_));
    setObjectName(name_);
    if (announced_)
        installAccessibleFactory();
    // The program ends by endProgram(), never because a window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(design.title);
    if (!design.icon.isNull())
        setWindowIcon(design.icon);
    else if (!design.iconPath.isEmpty())
        setWindowIcon(QIcon(design.iconPath));
    setBackColor(design.backColor);
    setMouseTracking(true);
    setClientPixels(twipsToPixelsX(design.clientWidth), twipsToPixelsY(design.clientHeight));
    if (border_ == BorderStyle::None) {
        // Without a frame the window's size is its client size, as designed.
        width_.keep(design.clientWidth, twipsToPixelsX);
        height_.keep(design.clientHeight, twipsToPixelsY);
    }
    // The text boxes' editors come once the window is on its way to the screen.
    controls_.setDefersEditors(true);
    controls_.build(design.controls);
    table().push_back(this);
}

Form::~Form() {
    forget(this);
    if (modalLoop_)
        modalLoop_->quit();
    controls_.clear();
}

// ---- Showing and unloading

void Form::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (unloaded_)
            return;
        if (!loaded_) {
            loaded_ = true;
            detail::notify(onLoad);
            if (unloaded_ || programEnded())
                return;
        }
        if (!shownOnce_) {
            shownOnce_ = true;
            if (centred_ && !placed_)
                centre();
        }
        prepareNativeWindow();
        const QPoint asked = pos();
        QWidget::setVisible(true);
        // For a while, a place that the window manager gives the window is its own choice, not
        // the user's (see moveEvent()).
        if (border_ == BorderStyle::None)
            placement_ = {.pending = true, .asked = asked, .until = QDeadlineTimer(3000)};
        // Qt writes its own Motif hints as it shows the window: ours go after them.
        if (border_ == BorderStyle::FixedDialog)
            windowsystem::setFixedDialogHints(this);
        // The map request goes out now, not when the event loop next runs: what the window
        // manager does with it, the editors' fonts and layout go beside.
        windowsystem::sendRequests();
        controls_.setDefersEditors(false);
        // The keyboard goes to the first control of the tab order that takes it (Qt would take
        // the first of its focus chain, in the order the widgets were made), unless the window
        // kept a control of its own from before it was hidden.
        const QWidget* kept = focusWidget();
        if (!kept || kept == this || !kept->isVisibleTo(this) || !kept->isEnabled())
            if (QWidget* first = controls_.firstToTakeFocus())
                first->setFocus(Qt::TabFocusReason);
        statesPending_ = true;
        // The hosted controls' Show, now that Qt is done showing the window.
        if (HostedControlMaker* hosting = hostedControlMaker())
            hosting->runPendingShows();
        return;
    }
    if (!visible && isVisible() && screen())
        lastHiddenScreen() = screen();
    QWidget::setVisible(visible);
    if (!visible)
        placement_ = {};
    if (!visible && modalLoop_)
        modalLoop_->quit();
}

void Form::prepareNativeWindow() {
    if (!windowsystem::isX11())
        return;
    // The window manager reads these when it maps the window; Qt adds its own to them.
    if (!inTaskbar_)
        windowsystem::setSkipTaskbar(this, true);
    // A close box only, as the message boxes have, under openbox too.
    if (border_ == BorderStyle::FixedDialog)
        windowsystem::dropOpenboxMinimise(this);
}

void Form::paintEvent(QPaintEvent* event) {
    // Drawn means mapped: ask the window manager again, in case it dropped the window's states
    // between a hide and a show.
    if (statesPending_) {
        statesPending_ = false;
        if (!inTaskbar_)
            windowsystem::setSkipTaskbar(this, true);
        if (topmost_)
            windowsystem::setAbove(this, true);
    }
    QWidget::paintEvent(event);
}

void Form::showModeless() {
    setVisible(true);
}

void Form::showModal() {
    if (isVisible() && windowModality() == Qt::NonModal)
        QWidget::setVisible(false);
    setWindowModality(Qt::ApplicationModal);
    windowsystem::keepModalOnScreen(this);
    showModeless();
    if (!isVisible()) {
        setWindowModality(Qt::NonModal);
        return;
    }
    QPointer<Form> self(this);
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (self) {
        modalLoop_ = nullptr;
        if (!isVisible())
            setWindowModality(Qt::NonModal);
    }
}

void Form::unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    detail::notify(onUnload);
    forget(this);
    QWidget::setVisible(false);
    if (modalLoop_)
        modalLoop_->quit();
    // Its own handler may be the caller.
    deleteLater();
}

void Form::discard() {
    unloaded_ = true;
    forget(this);
    QWidget::setVisible(false);
    if (modalLoop_)
        modalLoop_->quit();
    deleteLater();
}

void Form::closeEvent(QCloseEvent* event) {
    // The close box, or the window manager's close.
    if (onCloseRequest && !unloaded_) {
        event->ignore();
        // Outside Qt's close handling, as a click's handler runs: it may run a modal loop or end
        // the program.
        QMetaObject::invokeMethod(
            this, [this] { detail::notify(onCloseRequest); }, Qt::QueuedConnection);
        return;
    }
    if (!unloaded_)
        unload();
    event->accept();
}

// ---- Place and size

void Form::setClientPixels(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Neither a frameless window nor a fixed dialog frame can be resized by the user: only the
    // program sizes them. The window manager is told so by a least and a largest size that are
    // the same (X11's size hints, the Wayland toplevel's minimum and maximum size), which is
    // also what tiling window managers float a window for, at its own size, in place of laying
    // it out in a tile.
    setFixedSize(width, height);
}

double Form::leftTwips() const {
    return left_.read(pos().x(), pixelsToTwipsX);
}
double Form::topTwips() const {
    return top_.read(pos().y(), pixelsToTwipsY);
}
double Form::widthTwips() const {
    return width_.read(frameGeometry().width(), pixelsToTwipsX);
}
double Form::heightTwips() const {
    return height_.read(frameGeometry().height(), pixelsToTwipsY);
}
double Form::clientWidthTwips() const {
    return pixelsToTwipsX(QWidget::width());
}
double Form::clientHeightTwips() const {
    return pixelsToTwipsY(QWidget::height());
}

QRectF Form::screenTwips() const {
    const QScreen* s = screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s)
        return {0, 0, screenWidthTwips(), screenHeightTwips()};
    const QRect r = s->geometry();
    return {pixelsToTwipsX(r.x()), pixelsToTwipsY(r.y()), pixelsToTwipsX(r.width()),
            pixelsToTwipsY(r.height())};
}

void Form::setLeftTwips(double left) {
    placed_ = true;
    placement_ = {};
    move(left_.keep(left, twipsToPixelsX), pos().y());
}

void Form::setTopTwips(double top) {
    placed_ = true;
    placement_ = {};
    move(pos().x(), top_.keep(top, twipsToPixelsY));
}

void Form::setWidthTwips(double width) {
    const int frame = frameGeometry().width() - QWidget::width();
    setClientPixels(width_.keep(width, twipsToPixelsX) - frame, QWidget::height());
}

void Form::setHeightTwips(double height) {
    const int frame = frameGeometry().height() - QWidget::height();
    setClientPixels(QWidget::width(), height_.keep(height, twipsToPixelsY) - frame);
}

void Form::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager may map a frameless window elsewhere than it asked to be: one that
    // floats it puts it below and beside the title bar and border that it would have drawn
    // around it, had the window not asked for none. Where the window was asked to be (centred,
    // or where it stood before it was hidden) binds: ask again, once.
    if (placement_.pending && !placement_.until.hasExpired() && pos() != placement_.asked) {
        const QPoint asked = placement_.asked;
        placement_ = {};
        move(asked);
        return;
    }
    // The window manager has put its frame around the window: centre the whole window now.
    if (centring_ && frameGeometry().size() != size()) {
        centring_ = false;
        lastFrame() = frameMargins(this);
        if (!placed_)
            centre();
    }
}

void Form::centre() {
    const QScreen* screen = workingScreen(this);
    const QRect area = screen ? screen->geometry() : QRect();
    // A frame that the window manager has not drawn yet is taken to be like the last one.
    double width = widthTwips();
    double height = heightTwips();
    if (border_ != BorderStyle::None && frameGeometry().size() == size()) {
        const QMargins m = lastFrame();
        width += pixelsToTwipsX(m.left() + m.right());
        height += pixelsToTwipsY(m.top() + m.bottom());
        centring_ = true;
    }
    const double left = ((screen ? pixelsToTwipsX(area.width()) : screenWidthTwips()) - width) / 2;
    const double top =
        ((screen ? pixelsToTwipsY(area.height()) : screenHeightTwips()) - height) / 2;
    move(area.x() + left_.keep(left, twipsToPixelsX), area.y() + top_.keep(top, twipsToPixelsY));
}

// ---- Look and window states

void Form::setBackColor(Color color) {
    backColor_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(color));
    setPalette(p);
    setAutoFillBackground(true);
}

void Form::setTopmost(bool on) {
    topmost_ = on;
    if (!isVisible()) {
        // Qt asks the window manager for it when it maps the window.
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        return;
    }
    // Changing QWidget's flags would hide and re-create a shown window: tell the native window
    // and the window manager instead.
    overrideWindowFlags(windowFlags().setFlag(Qt::WindowStaysOnTopHint, on));
    if (QWindow* w = windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, on);
    windowsystem::setAbove(this, on);
    if (on)
        raise();
}

// ---- Mouse on the background

bool Form::onBackground(const QMouseEvent* event) const {
    return childAt(event->position().toPoint()) == nullptr;
}

void Form::beginMove() {
    if (press_.held && press_.drag == Drag::None)
        press_.drag = Drag::Armed;
}

void Form::mousePressEvent(QMouseEvent* event) {
    if (!onBackground(event)) {
        event->ignore();
        return;
    }
    event->accept();
    placement_ = {};
    press_ = {.held = true,
              .button = event->button(),
              .global = event->globalPosition().toPoint(),
              .windowPos = pos()};
    MouseArgs args = mouseArgs(event, event->position());
    detail::notify(onMouseDown, args);
}

void Form::mouseMoveEvent(QMouseEvent* event) {
    const bool dragging = press_.drag == Drag::Armed || press_.drag == Drag::Following;
    if (dragging && (event->buttons() & Qt::AllButtons)) {
        const QPoint delta = event->globalPosition().toPoint() - press_.global;
        if (press_.drag == Drag::Armed &&
            delta.manhattanLength() >= QApplication::startDragDistance()) {
            // Catch up with the mouse, then let the window manager take over; without one,
            // follow the mouse ourselves. The window manager is asked for a move by the left
            // button only: Qt asks for that button whichever is down, so a move begun with another
            // one would miss the rest of its way and end only at the next left click.
            move(press_.windowPos + delta);
            QWindow* w = windowHandle();
            if (press_.button == Qt::LeftButton && w && w->startSystemMove())
                press_.drag = Drag::WindowManager;
            else
                press_.drag = Drag::Following;
        } else if (press_.drag == Drag::Following) {
            move(press_.windowPos + delta);
        }
        event->accept();
        return;
    }
    if (!onBackground(event)) {
        event->ignore();
        return;
    }
    MouseArgs args = mouseArgs(event, event->position());
    detail::notify(onMouseMove, args);
}

void Form::mouseReleaseEvent(QMouseEvent* event) {
    if (!press_.held) {
        event->ignore();
        return;
    }
    const bool moved = press_.drag == Drag::Following || press_.drag == Drag::WindowManager;
    const bool click = !moved && !press_.noClick && onBackground(event) &&
                       rect().contains(event->position().toPoint());
    if (press_.drag == Drag::WindowManager) {
        // The window manager holds the mouse while it moves the window, so this release came
        // before its move began: it would go on to the next release. Stop it, and put the
        // window where the mouse was let go.
        windowsystem::cancelSystemMove(this);
        move(press_.windowPos + (event->globalPosition().toPoint() - press_.global));
    }
    press_ = {};
    MouseArgs args = mouseArgs(event, event->position());
    detail::notify(onMouseUp, args);
    if (click)
        detail::notify(onClick);
}

void Form::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!onBackground(event)) {
        event->ignore();
        return;
    }
    press_.held = true;
    press_.noClick = true;
    detail::notify(onDblClick);
}

// ---- The loaded forms

void registerForm(const QString& name, FormFactory factory) {
    factories()[name.toLower()] = std::move(factory);
}

Form* findForm(QStringView name) {
    for (Form* f : table())
        if (f->formName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

bool isFormLoaded(QStringView name) {
    return findForm(name) != nullptr;
}

std::vector<Form*> loadedForms() {
    return table();
}

Form* loadForm(const QString& name) {
    if (Form* f = findForm(name))
        return f;
    const auto it = factories().find(name.toLower());
    if (it == factories().end() || !it->second)
        throw Error(Error::Code::BadDesign, QStringLiteral("no form named %1 is known").arg(name));
    Form* f = it->second();
    if (!f)
        throw Error(Error::Code::BadDesign, QStringLiteral("the form %1 was not made").arg(name));
    return f;
}

Form* showForm(const QString& name) {
    Form* f = loadForm(name);
    f->showModeless();
    f->raise();
    f->activateWindow();
    return f;
}

void closeAllForms() {
    const std::vector<Form*> forms = table();
    for (Form* f : forms)
        f->discard();
}

} // namespace platform
