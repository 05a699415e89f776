#pragma once

// In-process classes for the hosting tests: a control that records what its host does to it,
// its property page, a class that is no control, and a selection whose page is no page.

#include "platform/component/control.h"
#include "platform/component/server.h"
#include "platform/forms/container.h"
#include "platform/hosting/propertypage.h"

#include <QStringList>
#include <QWidget>

namespace probe {

inline constexpr const char* progId = "FormsTest.Probe";
const platform::Guid& controlId();
const platform::Guid& pageId();
inline constexpr const char* plainProgId = "FormsTest.Plain";
const platform::Guid& plainId();

enum : std::int32_t {
    IdCaption = 1,
    IdColor = 2,
    IdLevel = 3,
    IdTint = 5,
    IdVisible = 6, // a member of its own that the extender's Visible hides
    IdCount = 7,   // read only
};

// Registers the classes in this process (once).
void registerClasses();

// Every host call on every probe, in order: "init", "read", "resize", "show".
QStringList& log();

class Control : public QWidget, public platform::Control {
public:
    explicit Control(QWidget* parent);
    ~Control() override;

    const platform::ClassInfo& classInfo() const override;
    QWidget* widget() override { return this; }
    void initProperties() override;
    void readProperties(const platform::PropertyBag& bag) override;
    void writeProperties(platform::PropertyBag& bag) const override;
    void onShow() override;
    void onResize() override;

    // When set, Resize pins the control to this size (twips), as a display of fixed size does.
    static inline QSizeF pinnedSize;
    // When set, the next Show throws it.
    static inline QString failShow;

    QString caption;
    platform::Color color = 0;
    platform::Color tint = 0;
    std::int32_t level = 0;
    bool ownVisible = true;
    platform::MouseArgs lastMouse; // as it came back from the host

protected:
    platform::Variant getProperty(std::int32_t id) override;
    void setProperty(std::int32_t id, const platform::Variant& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    platform::ModuleObject counted_;
};

class Page : public QWidget, public platform::Dispatch, public platform::PropertyPage {
public:
    explicit Page(QWidget* parent);
    ~Page() override;

    const platform::ClassInfo& classInfo() const override;
    QWidget* widget() override { return this; }
    void selectionChanged() override;
    void applyChanges() override;

    platform::ControlContainer fields;
    int selectionChanges = 0;
    int applies = 0;
    static inline Page* last = nullptr;

protected:
    platform::Variant getProperty(std::int32_t) override { return {}; }
    void setProperty(std::int32_t, const platform::Variant&) override {}
};

// A Dispatch whose class lists a page class that is no property page.
class BadPages : public platform::Dispatch {
public:
    const platform::ClassInfo& classInfo() const override;

protected:
    platform::Variant getProperty(std::int32_t) override { return {}; }
    void setProperty(std::int32_t, const platform::Variant&) override {}
};

} // namespace probe
