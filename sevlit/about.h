#pragma once

// frmAbout: the library's about box, one for the whole library, shown by About of every control.

#include "platform/forms/design.h"
#include "platform/forms/form.h"
#include "sevlit/export.h"

namespace sevlit {

class SEVLIT_WIDGETS_EXPORT AboutBox : public platform::Form {
    Q_OBJECT
public:
    // Its name in the process's table of loaded forms. The box is a form of the library, not of
    // its host: a host's own form called frmAbout must not stand in its way.
    static constexpr char16_t FormName[] = u"Sevlit.frmAbout";

    static platform::FormDesign design();

    AboutBox();

signals:
    // The box is closed and goes (its onUnload).
    void unloaded();
};

// Loads a new box and shows it modal, without an owner window, until the user closes it, which
// unloads it; returns then. A call while a box is up (from a host's timer, say) waits for that
// box instead of opening a second one.
void showAboutBox();

} // namespace sevlit
