#pragma once

// An example window that uses every part of the forms runtime and of control hosting: a design
// with a picture, a title of two overlapping labels, an etched line pair, a text box, a check
// box, a status label, a timer and the test server's Lamp control; a background that moves the
// window; a property sheet with the standard colour page for the lamp. The tests drive it, and
// the window test shows it on a real display.

#include "platform/forms/form.h"

namespace example {

// lampClass: the class of Lamp1 (the test server's lamp unless a test wants another).
platform::FormDesign design(const QString& lampClass = QStringLiteral("TestServer.Lamp"));

class ExampleForm : public platform::Form {
public:
    explicit ExampleForm(const QString& lampClass = QStringLiteral("TestServer.Lamp"));

    // The lamp's properties on a sheet with the standard colour page.
    void editLamp();

    int lampClicks = 0;
    int ticks = 0;
};

} // namespace example
