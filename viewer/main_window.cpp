/*
 * Shows one drawn law for a limited time, then shrinks its window and ends the program, unless a
 * click holds it open. Loading fills the window and starts the timer; each tick lowers the hosted
 * number Num1, and zero begins the end. The button and the close request lead to the same end,
 * which the shared flag ending_ lets run only once. Certain words in the text box hide this window
 * and show another form. The forms must be registered before the first is shown by name.
 */
#include "main_window.h"

#include "about_window.h"
#include "catalogue.h"
#include "designs.h"
#include "extended_window.h"
#include "pictures.h"
#include "startrek.h"

#include "platform/forms/controls.h"
#include "platform/forms/eventloop.h"
#include "platform/forms/random.h"
#include "platform/forms/timer.h"
#include "platform/hosting/controlsite.h"

using platform::site;
using platform::Variant;

namespace {

constexpr std::int32_t NumValue = 0x68030000;

// The collapse sees the window through its twips geometry, on the screen that holds the window
// as it begins: with several monitors, that one monitor is the screen that it centres on.
struct CollapsingForm {
    explicit CollapsingForm(platform::Form& f) : form(f), screen(f.screenTwips()) {}
    platform::Form& form;
    QRectF screen;
    double height() const { return form.heightTwips(); }
    double width() const { return form.widthTwips(); }
    double screenHeight() const { return screen.height(); }
    double screenWidth() const { return screen.width(); }
    void setHeight(double v) { form.setHeightTwips(v); }
    void setWidth(double v) { form.setWidthTwips(v); }
    // The collapse reckons positions as if the screen began at 0, so the screen's own origin is
    // added here and in setLeft. On a monitor whose left edge is at 28800 twips, a computed 3000
    // becomes 31800.
    void setTop(double v) { form.setTopTwips(screen.top() + v); }
    void setLeft(double v) { form.setLeftTwips(screen.left() + v); }
};

} // namespace

// The button and Num1 share the strip at top 2640, so the button starts invisible and hold() swaps
// the two. With a value of 20 and an interval of 1000 ms, the countdown reaches zero on the
// twentieth tick, after about twenty seconds.
platform::FormDesign MainWindow::design() {
    using namespace platform;
    return {
        .name = QStringLiteral("Form1"),
        .title = QStringLiteral("Form1"),
        .border = BorderStyle::None,
        .backColor = designs::Black,
        .clientWidth = 5775,
        .clientHeight = 3270,
        .showInTaskbar = false,
        .icon = pictures::clipboardIcon(),
        .announced = true,
        .controls = {
            designs::button(QStringLiteral("axButton1"), 1800, 2640, 2175, 495, false,
                            QStringLiteral("Закрыть"), 0x00404040),
            {.kind = ControlKind::Hosted,
             .name = QStringLiteral("Num1"),
             .left = 2640,
             .top = 2640,
             .width = 210,
             .height = 390,
             .classId = designs::NumClassId,
             .settings = settingsBag({{QStringLiteral("backcolor"), Variant(std::int32_t(0))},
                                      {QStringLiteral("numcolor"), Variant(std::int32_t(65280))},
                                      {QStringLiteral("max"), Variant(std::int32_t(20))},
                                      {QStringLiteral("value"), Variant(std::int32_t(20))}})},
            designs::mainTicker(),
            designs::lawTextBox(120, 480, 5535, 2055),
            {.kind = ControlKind::Timer,
             .name = QStringLiteral("Timer1"),
             .enabled = true,
             .interval = 1000},
        }};
}

MainWindow::MainWindow() : Form(design()) {
    onLoad = [this] { startUp(); };
    textBox(u"Text1").onChange = [this] { commandCheck(); };
    onMouseDown = [this](platform::MouseArgs&) { beginMove(); };
    // Clicks on the bare window and in the text box both hold, so the countdown does not run out
    // on someone who has clicked into the text to type.
    onClick = [this] { hold(); };
    textBox(u"Text1").onClick = [this] { hold(); };
    timer(u"Timer1").onTimer = [this] { countdownStep(); };
    site(*this, u"axButton1").onEvent = [this](std::int32_t id, std::span<Variant>) {
        if (id == designs::ButtonClick)
            collapseAndEnd();
    };
    // The window manager's close (Alt+F4) is the Close button's: the window never goes alone.
    onCloseRequest = [this] { collapseAndEnd(); };
}

void MainWindow::startUp() {
    setTopmost(true);
    platform::randomize();
    timer(u"Timer1").setEnabled(true);
    const int law = catalogue::drawLawNumber();
    site(*this, u"CooLine1").set(designs::TickerDisplay, Variant(catalogue::topicHeading(law)));
    textBox(u"Text1").setText(catalogue::lawText(law));
    designs::announce(*this, catalogue::topicHeading(law), catalogue::lawText(law));
}

// Runs on each change and compares the whole text, letter case included, so a command word inside
// a longer text does nothing. The window is hidden rather than unloaded, which keeps Form1 there
// to be shown again.
void MainWindow::commandCheck() {
    const QString text = textBox(u"Text1").text();
    if (text == QLatin1String("about")) {
        hide();
        platform::showForm(QStringLiteral("About"));
    } else if (text == QLatin1String("expand")) {
        hide();
        platform::showForm(QStringLiteral("expand"));
    }
}

// The remaining count lives in Num1 itself; this class keeps no copy of it.
void MainWindow::countdownStep() {
    if (ending_)
        return;
    platform::ControlSite& num = site(*this, u"Num1");
    const std::int32_t v = num.get(NumValue).toInt32();
    num.set(NumValue, Variant(v - 1));
    // Reads the value back from the control, so the decision rests on what it really holds. A tick
    // that finds 1 writes 0 and goes on to the end at once, without waiting for another tick.
    if (num.get(NumValue).toInt32() != 0)
        return;
    collapseAndEnd();
}

// Only startUp() enables the timer, so the countdown stays stopped after this. Further clicks set
// the same states again and change nothing.
void MainWindow::hold() {
    timer(u"Timer1").setEnabled(false);
    site(*this, u"Num1").set(platform::DispIdVisible, Variant(false));
    site(*this, u"axButton1").set(platform::DispIdVisible, Variant(true));
}

void MainWindow::collapseAndEnd() {
    // The collapse runs pending events between its steps, so a second click or close request can
    // arrive while the first call is still at work; it must not start another collapse.
    if (ending_)
        return;
    // Set before the collapse, since that is what lets further events in.
    ending_ = true;
    // The collapse can throw, for one when a position overflows 32 bits. endProgram() stands after
    // the handler, so it is reached either way.
    try {
        CollapsingForm window(*this);
        collapse::startrek(window);
    } catch (...) {
        // From the decision to end on, nothing stops the end.
    }
    platform::endProgram();
}

// Nothing is built here, only the means to build it, so errors from a window's construction
// surface where it is first shown. The names must match those passed to showForm() and findForm()
// elsewhere.
void registerViewerForms() {
    platform::registerForm(QStringLiteral("Form1"), [] { return new MainWindow; });
    platform::registerForm(QStringLiteral("About"), [] { return new AboutWindow; });
    platform::registerForm(QStringLiteral("expand"), [] { return new ExtendedWindow; });
}
