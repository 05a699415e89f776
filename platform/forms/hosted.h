#pragma once

// Component controls on a window (designs of kind Hosted). The forms runtime places them with
// its own controls, by the same design, but does not know what they are: the part above it that
// hosts them (platform/hosting, ControlSite) makes them, and registers as their maker when the
// library loads. Nothing else registers one; hosts never see this header.

namespace platform {

class ControlContainer;
class FormControl;
struct ControlDesign;

class HostedControlMaker {
public:
    // The control of a design of kind Hosted, on container's surface. Throws platform::Error
    // when it cannot be made (its class is not registered, is no control, refuses its settings).
    virtual FormControl* make(ControlContainer& container, const ControlDesign& design) = 0;
    // Runs the Show of each hosted control that waits for it: a window has just been shown.
    virtual void runPendingShows() = 0;

protected:
    ~HostedControlMaker() = default;
};

// The maker lives as long as the library: it is never unregistered.
void setHostedControlMaker(HostedControlMaker* maker);
// nullptr while none is registered.
HostedControlMaker* hostedControlMaker();

} // namespace platform
