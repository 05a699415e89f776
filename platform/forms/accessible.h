#pragma once

// Widgets that describe themselves to assistive technology (a screen reader): a widget that is
// an AccessibleSource makes its own QAccessibleInterface, which Qt asks for through the one
// factory that installAccessibleFactory() installs. Qt's own widgets need none of it.
//
//     class Ticker : public QWidget, public platform::AccessibleSource {
//         QAccessibleInterface* makeAccessible() override { return new TickerAccessible(this); }
//     };
//     Ticker::Ticker() { platform::installAccessibleFactory(); }

class QAccessibleInterface;

namespace platform {

class AccessibleSource {
public:
    virtual ~AccessibleSource();
    // A new interface for this widget; Qt keeps it until the widget goes.
    virtual QAccessibleInterface* makeAccessible() = 0;
};

// Once per process; later calls do nothing. Here, in the library that every host links and
// none unloads: Qt keeps the function.
void installAccessibleFactory();

} // namespace platform
