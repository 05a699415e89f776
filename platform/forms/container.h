#pragma once

// The controls of one surface (a window's client area, or a control's or a property page's own
// widget), built from a design and addressed by name and index.
//
//     ControlContainer controls(surfaceWidget, "Num");
//     controls.build({{.kind = ControlKind::Hosted, .name = "Ind1", .index = 0,
//                      .width = 210, .height = 390, .classId = "Sevlit.Ind"}});
//     FormControl& digit = controls.control("Ind1", 0);
//     FormControl& next = controls.loadElement("Ind1", 1); // hidden, placed like Ind1(0)
//     next.setLeftTwips(270);
//     next.setVisible(true);
//     controls.unloadElement("Ind1", 1);
//
// A Form has one for its client area (Form::controls()). Each hosted control (a component
// control) is a ControlSite, which the control hosting makes and finds by name:
// platform::site(controls, "Ind1", 0) (platform/hosting/controlsite.h).

#include "design.h"
#include "platform/export.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

namespace platform {

class CheckBox;
class FormControl;
class Label;
class Line;
class Picture;
class TextBox;
class Timer;

class PLATFORM_EXPORT ControlContainer {
public:
    // ownerName names the surface in messages ("Form1").
    ControlContainer(QWidget* surface, const QString& ownerName);
    ~ControlContainer();
    ControlContainer(const ControlContainer&) = delete;
    ControlContainer& operator=(const ControlContainer&) = delete;

    QWidget* surface() const { return surface_; }
    const QString& ownerName() const { return owner_; }

    // Creates the controls of a design, in its order, then sets the tab and stacking orders.
    // A design that cannot be built (a duplicate name, a class that is not registered, ...)
    // throws platform::Error naming the owner and the control; the controls made so far stay.
    void build(const std::vector<ControlDesign>& designs);
    // One more control (nullptr for a timer, which timer() finds).
    FormControl* add(const ControlDesign& design);

    // nullptr when there is none.
    FormControl* find(QStringView name, int index = -1) const;
    Timer* findTimer(QStringView name) const;
    // These throw platform::Error (UnknownMember) when there is no such control of that kind.
    FormControl& control(QStringView name, int index = -1) const;
    TextBox& textBox(QStringView name, int index = -1) const;
    Label& label(QStringView name, int index = -1) const;
    CheckBox& checkBox(QStringView name, int index = -1) const;
    Picture& picture(QStringView name, int index = -1) const;
    Line& line(QStringView name, int index = -1) const;
    Timer& timer(QStringView name) const;

    // A control's name as messages give it: "Text1", "lblTitle(1)" (index -1: no array element).
    static QString describe(const QString& name, int index);

    // Every live control, in the order made.
    std::vector<FormControl*> controls() const;

    // Control arrays. The indices of an array's elements, ascending.
    std::vector<int> indices(QStringView name) const;
    // A new element, made from the array's lowest element with its present settings and
    // handlers: same place and size, hidden, last in the tab order.
    FormControl& loadElement(QStringView name, int index);
    // Removes an element that loadElement made (elements of the design stay for good).
    void unloadElement(QStringView name, int index);

    // Deletes every control and timer now.
    void clear();

    // While on, text boxes wait with their editors (see TextBox); a window that is not shown
    // yet turns it on before it builds its controls. Turning it off makes the editors.
    bool defersEditors() const { return deferEditors_; }
    void setDefersEditors(bool on);
    // The tab order of the design, again (after a widget came late).
    void applyTabOrder();
    // The widget of the first control in tab order that takes the keyboard focus (by Tab, and
    // visible and enabled on its window), or null.
    QWidget* firstToTakeFocus() const;

private:
    struct Entry {
        QPointer<FormControl> control;
        bool fromDesign = false;
    };
    struct TimerEntry {
        QString name;
        QPointer<Timer> timer;
    };
    // The controls of one name (case-folded) by index, -1 for the one that is no array
    // element. Controls deleted from outside are dropped as they are met.
    using Named = std::map<int, QPointer<FormControl>>;

    FormControl* create(const ControlDesign& design, bool fromDesign);
    template <class T> T& typed(QStringView name, int index, const char* kind) const;
    // Puts a control that has just come at its place in the tab order: after the last one
    // when its tab index is above every other's, by the whole order otherwise.
    void placeInTabOrder(FormControl* c);
    // The live control of that name and index in names_, or null.
    FormControl* lookUp(QStringView name, int index) const;

    QPointer<QWidget> surface_;
    QString owner_;
    std::vector<Entry> entries_;
    std::vector<TimerEntry> timers_;
    mutable QHash<QString, Named> names_;
    QHash<QString, QPointer<Timer>> timerNames_;
    // Above the tab index of every control made since the last clear().
    int nextTab_ = 0;
    // The control whose widget ends the tab order as last applied, and its tab index.
    QPointer<FormControl> lastInTab_;
    int lastInTabIndex_ = -1;
    // How many of entries_ have their place in the tab order.
    std::size_t placed_ = 0;
    bool deferEditors_ = false;
};

} // namespace platform
