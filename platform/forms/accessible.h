#pragma once

// Controls that describe themselves to assistive technology (a screen reader): Qt asks every
// object for its accessible interface through the factories installed; this one asks a
// control's widget's Control (platform::Control::makeAccessible()), and makes an announced
// form (FormDesign::announced) a dialog that a screen reader reads as it opens. Qt's own widgets
// need none of it.
//
//     class Ticker : public QWidget, public platform::WithMembers<Ticker, platform::Control> {
//         QAccessibleInterface* makeAccessible() override { return new TickerAccessible(this); }
//     };
//     Ticker::Ticker() { platform::installAccessibleFactory(); }

#include "platform/export.h"

namespace platform {

// Once per process; later calls do nothing. Here, in the library that every host links and
// none unloads: Qt keeps the function.
PLATFORM_EXPORT void installAccessibleFactory();

} // namespace platform
