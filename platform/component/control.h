#pragma once

#include "dispatch.h"
#include "platform/export.h"
#include "propertybag.h"

#include <QString>

#include <cstdint>
#include <span>

class QAccessibleInterface;
class QWidget;

namespace platform {

// Event ids that every control of the system raises.
enum EventId : std::int32_t {
    EventClick = 1,
    EventDblClick = 2,
    EventMouseDown = 3,
    EventMouseMove = 4,
    EventMouseUp = 5,
};

// Mouse event arguments as they pass with MouseDown, MouseMove and MouseUp: Button and Shift
// (16-bit), X and Y (single floats, twips from the element under the mouse), by reference.
struct PLATFORM_EXPORT MouseArgs {
    std::int16_t button = 0;
    std::int16_t shift = 0;
    float x = 0;
    float y = 0;
};

// What a hosted object talks to: its host's site.
class PLATFORM_EXPORT Site {
public:
    virtual ~Site();
    virtual void propertyChanged(const QString& name) = 0;
    // args are the event's arguments, by reference: a handler may change them.
    virtual void event(std::int32_t id, std::span<Variant> args) = 0;
};

// A component that a host places on a window. It is a widget (widget() returns it) and
// a dispatch object; the host drives it through the calls below.
class PLATFORM_EXPORT Control : public Dispatch {
public:
    ~Control() override;

    // Watches a control across a call that may destroy it (a host's handler of its event or
    // notification, a modal box whose event loop runs timers): alive() is false once the
    // control has gone, and then nothing of it may be touched. Watches nest; each lives on the
    // stack of the call that made it.
    class Watch {
    public:
        explicit Watch(Control& control);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

        bool alive() const { return control_ != nullptr; }

    private:
        friend class Control;
        Control* control_;
    };

    virtual QWidget* widget() = 0;

    void setSite(Site* site) { site_ = site; }
    Site* site() const { return site_; }

    virtual void initProperties() = 0;
    virtual void readProperties(const PropertyBag& bag) = 0;
    virtual void writeProperties(PropertyBag& bag) const = 0;
    // The host shows the control (every time it does). Named apart from QWidget::show().
    virtual void onShow() = 0;
    // The host has changed the control's size. Named apart from QWidget::resize().
    virtual void onResize() = 0;

    // What the control's widget tells assistive technology (a screen reader): a new interface
    // for widget(), which Qt keeps until the widget goes; none, for Qt's own view of the
    // widget. Qt asks through the factory that platform::installAccessibleFactory() installs
    // (platform/forms/accessible.h).
    virtual QAccessibleInterface* makeAccessible() { return nullptr; }

protected:
    void propertyChanged(const QString& name);
    void raiseEvent(std::int32_t id, std::span<Variant> args = {});
    // Raises MouseDown/MouseMove/MouseUp with args by reference: changes that a handler makes
    // come back in args.
    void raiseMouseEvent(std::int32_t id, MouseArgs& args);

private:
    Site* site_ = nullptr;
};

} // namespace platform
