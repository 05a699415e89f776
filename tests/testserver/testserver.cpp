// A server library with one control, "TestServer.Lamp", for the tests of the component model,
// the registry and control hosting.
#include "platform/component/control.h"
#include "platform/component/server.h"
#include "platform/forms/color.h"
#include "platform/forms/twips.h"

#include "testserver_export.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

using namespace platform;

namespace {

// Describes one control class in a single ClassInfo and exports the entry points through which a
// host loads, registers and unloads the library. DllGetClassObject answers from a table pairing
// that ClassInfo with the factory for Lamp, and the member ids in it are the ones that
// getProperty, setProperty and invokeMethod switch on. The factory and each Lamp are built from
// the one module object, and DllCanUnloadNow answers from it. Static objects are built from top to
// bottom, so the module has to stay above the factory that takes it.
ServerModule module;

const Guid libId = Guid::fromString(u"{6C0A1D2E-3B4F-4A51-9C62-7D8E9FA0B1C0}");

// These ids tie the member table in lampInfo to the switches in Lamp. A new property needs an id
// here, an entry there and a case in each switch that serves it.
enum : std::int32_t { IdCaption = 1, IdColor = 2, IdLevel = 3, IdClicks = 4 };

// The three events with a position share one argument list: two 16-bit integers, then two singles,
// the same widths to which Lamp::args casts the button and the position.
std::vector<EventInfo> mouseEvents() {
    const std::vector<EventArgInfo> mouse = {{QStringLiteral("Button"), VarType::Int16, true},
                                             {QStringLiteral("Shift"), VarType::Int16, true},
                                             {QStringLiteral("X"), VarType::Single, true},
                                             {QStringLiteral("Y"), VarType::Single, true}};
    return {{QStringLiteral("Click"), 1, {}, {}},
            {QStringLiteral("DblClick"), 2, {}, {}},
            {QStringLiteral("MouseDown"), 3, mouse, {}},
            {QStringLiteral("MouseMove"), 4, mouse, {}},
            {QStringLiteral("MouseUp"), 5, mouse, {}}};
}

// The lambda fills the static on the first call, so the description is ready even when typeLib
// asks for it while the library's static objects are still being built. Later calls return the
// same object, which is why its address can be kept in the type library and the class table.
const ClassInfo& lampInfo() {
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = QStringLiteral("Lamp");
        c.progId = QStringLiteral("TestServer.Lamp");
        c.kind = ClassKind::Control;
        c.clsid = Guid::fromString(u"{6C0A1D2E-3B4F-4A51-9C62-7D8E9FA0B1C2}");
        c.interfaceName = QStringLiteral("_Lamp");
        c.iid = Guid::fromString(u"{6C0A1D2E-3B4F-4A51-9C62-7D8E9FA0B1C3}");
        c.eventInterfaceName = QStringLiteral("__Lamp");
        c.eventIid = Guid::fromString(u"{6C0A1D2E-3B4F-4A51-9C62-7D8E9FA0B1C4}");
        c.members = {
            {QStringLiteral("Caption"),
             MemberKind::Property,
             VarType::String,
             IdCaption,
             QStringLiteral("Text on the lamp"),
             {}},
            {QStringLiteral("Color"),
             MemberKind::Property,
             VarType::Color,
             IdColor,
             QStringLiteral("Colour of the lamp"),
             {}},
            {QStringLiteral("Level"),
             MemberKind::Property,
             VarType::Int32,
             IdLevel,
             QStringLiteral("Brightness"),
             {}},
            {QStringLiteral("Clicks"),
             MemberKind::ReadOnlyProperty,
             VarType::Int32,
             IdClicks,
             QStringLiteral("Clicks so far"),
             {}},
            {QStringLiteral("About"), MemberKind::Method, VarType::Empty, DispIdAboutBox, {}, {}},
        };
        c.events = mouseEvents();
        c.toolboxResource = 1;
        c.miscStatus = 0x00020191;
        return c;
    }();
    return info;
}

class Lamp : public QWidget, public Control {
public:
    explicit Lamp(QWidget* parent) : QWidget(parent), counted_(module) {
        setObjectName(QStringLiteral("Lamp"));
        resize(60, 30);
    }

    const ClassInfo& classInfo() const override { return lampInfo(); }
    QWidget* widget() override { return this; }

    // The same three defaults stand in the field initialisers, here, and in both bag methods.
    // Change them together, or a new lamp and a loaded one will start differently.
    void initProperties() override {
        caption_ = QStringLiteral("Lamp");
        color_ = 0x0000FFFF;
        level_ = 0;
    }
    void readProperties(const PropertyBag& bag) override {
        caption_ = bag.read(u"Caption", Variant(QStringLiteral("Lamp"))).toString();
        color_ = bag.read(u"Color", Variant(std::int32_t(0x0000FFFF))).toColor();
        level_ = bag.read(u"Level", Variant(std::int32_t(0))).toInt32();
    }
    // The last argument of each write is the property's default. It has to equal the fallback in
    // readProperties, because a value left out of the bag can only come back through that
    // fallback.
    void writeProperties(PropertyBag& bag) const override {
        bag.write(QStringLiteral("Caption"), Variant(caption_), Variant(QStringLiteral("Lamp")));
        // The colour is stored as a plain 32-bit integer with its bits unchanged, whereas
        // getProperty hands it out as a colour variant. readProperties turns it back with toColor.
        bag.write(QStringLiteral("Color"), Variant(static_cast<std::int32_t>(color_)),
                  Variant(std::int32_t(0x0000FFFF)));
        bag.write(QStringLiteral("Level"), Variant(level_), Variant(std::int32_t(0)));
    }
    void onShow() override {
        ++shows_;
        update();
    }
    void onResize() override { ++resizes_; }

    int shows() const { return shows_; }

protected:
    Variant getProperty(std::int32_t id) override {
        switch (id) {
        case IdCaption:
            return Variant(caption_);
        case IdColor:
            return Variant::color(color_);
        case IdLevel:
            return Variant(level_);
        case IdClicks:
            return Variant(clicks_);
        }
        return {};
    }
    // Each field is set before propertyChanged is called, so a listener that reads the property
    // back gets the new value. Clicks has no case, which keeps the count out of reach of a write.
    void setProperty(std::int32_t id, const Variant& v) override {
        switch (id) {
        case IdCaption:
            caption_ = v.toString();
            propertyChanged(QStringLiteral("Caption"));
            break;
        case IdColor:
            color_ = v.toColor();
            propertyChanged(QStringLiteral("Color"));
            break;
        case IdLevel:
            level_ = v.toInt32();
            propertyChanged(QStringLiteral("Level"));
            break;
        }
        update();
    }
    Variant invokeMethod(std::int32_t id, std::span<Variant> args) override {
        if (id == DispIdAboutBox)
            return {};
        return Dispatch::invokeMethod(id, args);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), toQColor(color_));
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter, caption_);
    }
    // Widget pixels become twips here: at 96 dpi a pixel is 15 twips, so x = 10 is reported as
    // 150.
    MouseArgs args(QMouseEvent* e) const {
        MouseArgs a;
        a.button = static_cast<std::int16_t>(e->button() == Qt::RightButton ? 2 : 1);
        a.x = static_cast<float>(pixelsToTwipsX(e->position().x()));
        a.y = static_cast<float>(pixelsToTwipsY(e->position().y()));
        return a;
    }
    void mousePressEvent(QMouseEvent* e) override {
        MouseArgs a = args(e);
        raiseMouseEvent(EventMouseDown, a);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        MouseArgs a = args(e);
        raiseMouseEvent(EventMouseUp, a);
        // The count goes up between MouseUp and Click, so a Click handler that reads Clicks
        // already finds this click in it: 1 on the first release.
        ++clicks_;
        raiseEvent(EventClick);
    }

private:
    // As a member, it is built from the module with the lamp and destroyed with it, on whatever
    // path the lamp is deleted.
    ModuleObject counted_;
    QString caption_ = QStringLiteral("Lamp");
    Color color_ = 0x0000FFFF;
    std::int32_t level_ = 0;
    std::int32_t clicks_ = 0;
    int shows_ = 0;
    int resizes_ = 0;
};

SimpleClassFactory<Lamp> lampFactory(module);

TypeLibInfo makeLib() {
    TypeLibInfo lib;
    lib.name = QStringLiteral("TestServer");
    lib.libid = libId;
    lib.help = QStringLiteral("Test server");
    lib.lcid = 1033;
    lib.containsControls = true;
    lib.classes = {&lampInfo()};
    return lib;
}

const TypeLibInfo& typeLib() {
    static const TypeLibInfo lib = makeLib();
    return lib;
}

// The pair of nulls ends the list, so further strings go before it.
const VersionString versionStrings[] = {
    {"ProductName", "Test server"}, {"OLESelfRegister", ""}, {nullptr, nullptr}};

} // namespace

extern "C" {
// A const object at namespace scope has internal linkage by default; extern is what makes the
// symbol visible outside.
TESTSERVER_EXPORT extern const VersionRecord ServerVersionRecord = {
    {1, 0, 0, 1}, {1, 0, 0, 1}, "shared library", 0x0409, 1200, versionStrings};
#ifdef TESTSERVER_NULL_TYPELIB
// The symbol is still exported in this build but holds null, while registration below goes on
// using typeLib.
TESTSERVER_EXPORT extern const TypeLibInfo* const ServerTypeLibrary = nullptr;
#else
// This runs while the library loads. makeLib copies libId, which is defined higher up in the same
// file and is therefore ready by then.
TESTSERVER_EXPORT extern const TypeLibInfo* const ServerTypeLibrary = &typeLib();
#endif

TESTSERVER_EXPORT std::int32_t DllCanUnloadNow() {
    return module.canUnload() ? ServerOk : ServerFalse;
}
TESTSERVER_EXPORT std::int32_t DllGetClassObject(const Guid* clsid, ClassFactory** factory) {
    // A second class would need a row here to be created and an entry in makeLib to be described
    // in the type library.
    const ServedClass classes[] = {{&lampInfo(), &lampFactory}};
    return serveClassObject(classes, clsid, factory);
}
TESTSERVER_EXPORT std::int32_t DllRegisterServer() {
    // The function passes its own address, a pointer that lies inside this library and not in the
    // host.
    return serveRegister(reinterpret_cast<const void*>(&DllRegisterServer), typeLib());
}
TESTSERVER_EXPORT std::int32_t DllUnregisterServer() {
    return serveUnregister(reinterpret_cast<const void*>(&DllUnregisterServer), typeLib());
}
}
