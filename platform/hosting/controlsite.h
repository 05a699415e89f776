#pragma once

// ControlSite: a component control hosted on a surface (a window's client area, or a control's
// own widget), placed by a window design like any other control.
//
//     {.kind = ControlKind::Hosted, .name = "Num1", .left = 2640, .top = 2640,
//      .width = 210, .height = 390, .classId = "{…class id…}",
//      .settings = settingsBag({{"backcolor", 0}, {"numcolor", 65280}, {"max", 20}, {"value",
//      20}})}
//
//     ControlSite& num = site(form, u"Num1");
//     num.set(0x68030000, num.get(0x68030000).toInt32() - 1); // the control's own member
//     num.set(DispIdVisible, false);                           // the host's extender
//     num.onEvent = [](std::int32_t id, std::span<Variant> args) { ... };
//
// The forms runtime builds the site with the window's other controls, through the maker of
// hosted controls that the control hosting registers as the library loads.
// The site creates the control by its programmatic id or class id (platform::createObject),
// gives it its stored settings (ReadProperties) or lets it initialise itself (InitProperties,
// when the design stores none), sizes it (Resize), and calls Show each time the host shows it
// (ShowWatch, below). It is the control's Site: the control's events and property-changed
// notifications go to onEvent and onPropertyChanged.
//
// As a Dispatch, the site offers the control's members and, before them, the extender's own:
// Visible (DispIdVisible), Left, Top, Width and Height (twips). A control's member of the same
// name is hidden by the extender's, as a host's extender does.

#include "platform/component/control.h"
#include "platform/component/dispatch.h"
#include "platform/export.h"
#include "platform/forms/controls.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace platform {

class Form;

// Runs a control's Show each time its host shows it: the first show of its window, its own
// visibility going from false to true, its window shown again after the host hid it. A window
// that the window system merely restores, maps or exposes again is not shown by the host: Qt's
// spontaneous show events run nothing.
//
// The Show runs once Qt has finished showing the widget tree, never from inside it: a Show may
// bring up a modal message box, and Qt's walk over the widgets it shows does not survive what
// that box's event loop deletes meanwhile. A host that has just shown something itself calls
// runPendingShows(); otherwise the Show runs at the next turn of the event loop. An error that
// escapes the Show is shown in a message box (nobody up the stack can take it).
class PLATFORM_EXPORT ShowWatch : public QObject {
    Q_OBJECT
public:
    // Belongs to widget (the control's widget).
    ShowWatch(Control& control, QWidget* widget);
    ~ShowWatch() override;

    bool pending() const { return pending_; }
    // Runs a waiting Show now (if the widget is still shown).
    void runPending();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Control& control_;
    QPointer<QWidget> widget_;
    bool pending_ = false;
};

// Runs every Show that waits (ShowWatch): for a host right after it has shown a window or a
// control.
PLATFORM_EXPORT void runPendingShows();

// Member ids of the extender properties besides Visible (DispIdVisible, typeinfo.h).
inline constexpr std::int32_t DispIdLeft = static_cast<std::int32_t>(0x80010100);
inline constexpr std::int32_t DispIdTop = static_cast<std::int32_t>(0x80010101);
inline constexpr std::int32_t DispIdWidth = static_cast<std::int32_t>(0x80010102);
inline constexpr std::int32_t DispIdHeight = static_cast<std::int32_t>(0x80010103);

class PLATFORM_EXPORT ControlSite : public FormControl, public Dispatch {
    Q_OBJECT
public:
    // Creates design.classId. Throws platform::Error when the class is not registered, cannot be
    // created, is no control, or rejects its stored settings.
    ControlSite(ControlContainer& container, const ControlDesign& design);
    ~ControlSite() override;

    QWidget* widget() const override;
    Control& control() const { return *control_; }
    const QString& classId() const { return classId_; }

    const ClassInfo& classInfo() const override { return info_; }

    void setVisible(bool on) override;

    // The control's present settings (WriteProperties).
    PropertyBag saveSettings() const;

    // An event of the control, with its arguments by reference.
    std::function<void(std::int32_t id, std::span<Variant> args)> onEvent;
    // A property of the control has changed (its name, as the control sends it).
    std::function<void(const QString& property)> onPropertyChanged;

    ControlDesign snapshot() const override;
    void copyHandlersTo(FormControl& other) const override;
    void clearHandlers() override;

protected:
    Variant getProperty(std::int32_t id) override;
    void setProperty(std::int32_t id, const Variant& value) override;
    Variant invokeMethod(std::int32_t id, std::span<Variant> args) override;
    void sizeChanged() override;

private:
    class Link;
    friend class Link;

    std::unique_ptr<Link> link_;
    std::unique_ptr<Dispatch> object_;
    QPointer<ShowWatch> showWatch_;
    Control* control_ = nullptr;
    QPointer<QWidget> widget_;
    bool widgetIsControl_ = false;
    QString classId_;
    ClassInfo info_;
};

// The hosted control of that name (and index, for an element of a control array) on a surface
// or a window. Throws platform::Error (UnknownMember) when there is no such hosted control.
PLATFORM_EXPORT ControlSite& site(const ControlContainer& controls, QStringView name,
                                  int index = -1);
PLATFORM_EXPORT ControlSite& site(Form& form, QStringView name, int index = -1);

} // namespace platform
