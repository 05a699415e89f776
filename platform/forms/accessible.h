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

class Form;

// Once per process; later calls do nothing. Here, in the library that every host links and
// none unloads: Qt keeps the function.
PLATFORM_EXPORT void installAccessibleFactory();

// What an open announced form says (its accessible name and description) has changed: a screen
// reader speaks a dialog's name and description only as the window is activated, and a change
// of them only on the object that has the keyboard. So the change also shows as a notification
// of the form's (named and described as the form is), which a screen reader speaks as it
// appears; the keyboard stays where it is. Nothing while the form is hidden: it is read as it
// opens.
PLATFORM_EXPORT void notifyAnnouncementChanged(Form& form);

} // namespace platform
