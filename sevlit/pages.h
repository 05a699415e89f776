#pragma once

// The property pages of the controls: Индикатор (Ind), Число (Num), Пунктуация (Punct) and
// Секундомер (Sec). Each is a class of the library that a host's property sheet creates by its
// class id. A page shows the main properties of the first selected control in its fields, raises
// the changed flag on every edit, and writes the fields back by property name, in a fixed order,
// so that the control's own checks and messages take effect as for any other caller.

#include "platform/component/dispatch.h"
#include "platform/component/server.h"
#include "platform/component/typeinfo.h"
#include "platform/forms/container.h"
#include "platform/forms/design.h"
#include "platform/hosting/propertypage.h"

#include <QWidget>

#include <span>
#include <vector>

namespace sevlit {

// One property of the first selected control and the page's field for it: a text box holds the
// value as text, a check box holds a boolean (1 checked for true). fallsBack: the control takes
// a value of its own in place of a text that it refuses (Punct's dash, Sec's "00:00:00"), which
// the field then shows.
struct PageBinding {
    const char16_t* property;
    const char16_t* field;
    bool fallsBack = false;
};

// What the four pages share: the fields built from the page's design, and reading and writing
// the bindings in their order (the same order both ways).
class PropertyPageBase : public QWidget, public platform::Dispatch, public platform::PropertyPage {
    Q_OBJECT
public:
    ~PropertyPageBase() override;

    QWidget* widget() override { return this; }
    platform::ControlContainer& fields() { return fields_; }

    // Reads the first selected control into the fields. Filling them is no edit: the changed
    // flag is down afterwards.
    void selectionChanged() override;
    // Writes the fields to the first selected control. A value that the by-name access cannot
    // convert ends the apply at that write with platform::Error; the writes before it stay made.
    // A field whose text the control refused and replaced with its own value (fallsBack) shows
    // that value afterwards; when every field then shows what the control holds, there is
    // nothing left to apply and the changed flag goes down. Other fields keep what was typed (a
    // Value that Num refused under its old bounds goes through at the next apply).
    void applyChanges() override;

protected:
    PropertyPageBase(QWidget* parent, const platform::ClassInfo& info,
                     const std::vector<platform::ControlDesign>& design,
                     std::span<const PageBinding> bindings);

    // The page's interface declares no members.
    platform::Variant getProperty(std::int32_t) override { return {}; }
    void setProperty(std::int32_t, const platform::Variant&) override {}

private:
    platform::Dispatch* first() const;
    // The value as the field holds it: a text, or 1 / 0 for a check box.
    platform::Variant fieldValue(const PageBinding& binding);
    void showValue(const PageBinding& binding, const platform::Variant& value);

    platform::ModuleObject counted_;
    platform::ControlContainer fields_;
    std::span<const PageBinding> bindings_;
};

// Индикатор: Ind's Number.
class IndPage final : public PropertyPageBase {
    Q_OBJECT
public:
    static const platform::ClassInfo& info();
    static std::vector<platform::ControlDesign> design();
    explicit IndPage(QWidget* parent = nullptr);
    const platform::ClassInfo& classInfo() const override { return info(); }
};

// Число: Num's Value, Max and Min. Value goes first, so it is checked against the bounds that
// the control holds before this apply.
class NumPage final : public PropertyPageBase {
    Q_OBJECT
public:
    static const platform::ClassInfo& info();
    static std::vector<platform::ControlDesign> design();
    explicit NumPage(QWidget* parent = nullptr);
    const platform::ClassInfo& classInfo() const override { return info(); }
};

// Пунктуация: Punct's Entries.
class PunctPage final : public PropertyPageBase {
    Q_OBJECT
public:
    static const platform::ClassInfo& info();
    static std::vector<platform::ControlDesign> design();
    explicit PunctPage(QWidget* parent = nullptr);
    const platform::ClassInfo& classInfo() const override { return info(); }
};

// Секундомер: Sec's StartTime, then SecOn, so that the start time is set before the stopwatch
// is switched.
class SecPage final : public PropertyPageBase {
    Q_OBJECT
public:
    static const platform::ClassInfo& info();
    static std::vector<platform::ControlDesign> design();
    explicit SecPage(QWidget* parent = nullptr);
    const platform::ClassInfo& classInfo() const override { return info(); }
};

} // namespace sevlit
