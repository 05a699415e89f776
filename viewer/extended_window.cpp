/*
 * Shows one law after another at the user's request, in a borderless window that gives way to
 * Form1 when it closes. The constructor ties the buttons, the text box and the close request to
 * the private methods. Each press of ">>" draws a law and sends it to the ticker, the text box and
 * the announcement, while a certain text in the box leads to the About form instead.
 */
#include "extended_window.h"

#include "catalogue.h"
#include "designs.h"

#include "platform/forms/controls.h"
#include "platform/forms/random.h"
#include "platform/hosting/controlsite.h"

using platform::site;
using platform::Variant;

platform::FormDesign ExtendedWindow::design() {
    using namespace platform;
    return {.name = QStringLiteral("expand"),
            .title = QStringLiteral("Form2"),
            .border = BorderStyle::None,
            .backColor = designs::Black,
            .clientWidth = 5775,
            .clientHeight = 3270,
            .showInTaskbar = false,
            .announced = true,
            .controls = {
                designs::mainTicker(),
                designs::lawTextBox(120, 480, 5535, 2055),
                designs::button(QStringLiteral("axButton1"), 1320, 2640, 2175, 495, true,
                                QStringLiteral("Закрыть"), 0x00404040),
                designs::button(QStringLiteral("axButton3"), 3840, 2640, 615, 495, true,
                                QStringLiteral(">>"), 0),
            }};
}

ExtendedWindow::ExtendedWindow() : Form(design()) {
    // No law yet: ">>" draws the first.
    designs::announce(*this, designs::ProgramName, {});
    textBox(u"Text1").onChange = [this] { commandCheck(); };
    onMouseDown = [this](platform::MouseArgs&) { beginMove(); };
    site(*this, u"axButton3").onEvent = [this](std::int32_t id, std::span<Variant>) {
        if (id == designs::ButtonClick)
            nextLaw();
    };
    site(*this, u"axButton1").onEvent = [this](std::int32_t id, std::span<Variant>) {
        if (id == designs::ButtonClick)
            close();
    };
    // The window manager's close (Alt+F4) is this window's own.
    onCloseRequest = [this] { close(); };
}

// One number is drawn and used for all three outputs, so the heading, the text and what is
// announced belong to the same law.
void ExtendedWindow::nextLaw() {
    platform::randomize();
    const int law = catalogue::drawLawNumber();
    site(*this, u"CooLine1").set(designs::TickerDisplay, Variant(catalogue::topicHeading(law)));
    textBox(u"Text1").setText(catalogue::lawText(law));
    designs::announce(*this, catalogue::topicHeading(law), catalogue::lawText(law));
}

// The whole text must match, letter case and both blanks included: "about" without blanks, which
// the main window accepts, does nothing here.
void ExtendedWindow::commandCheck() {
    if (textBox(u"Text1").text() != QLatin1String(" about "))
        return;
    if (platform::Form* main = platform::findForm(u"Form1"))
        main->hide();
    platform::showForm(QStringLiteral("About"));
}

// Form1 was hidden when this window was opened from it. Unloading alone could leave the program
// running with nothing on screen, as closing the last window does not quit it.
void ExtendedWindow::close() {
    platform::showForm(QStringLiteral("Form1"));
    unload();
}
