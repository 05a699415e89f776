// The library's frame: type library, class factories, the four entry points, the version
// record and the about box.
#include "frame.h"

#include "digit.h"
#include "identity.h"
#include "number.h"

#include "platform/component/guid.h"

#include <QDialog>

#define SEVLIT_EXPORT __attribute__((visibility("default")))

namespace sevlit {

using platform::ServedClass;
using platform::SimpleClassFactory;

QString appTitle() {
    return QStringLiteral("Индикатор");
}

platform::ServerModule& serverModule() {
    static platform::ServerModule module;
    return module;
}

std::span<const ServedClass> servedClasses() {
    static SimpleClassFactory<Ind> ind(serverModule());
    static SimpleClassFactory<Num> num(serverModule());
    static const ServedClass classes[] = {
        {&Ind::info(), &ind},
        {&Num::info(), &num},
    };
    return classes;
}

namespace {

platform::EnumInfo trafficEnum() {
    platform::EnumInfo e;
    e.name = QStringLiteral("constTraffic");
    e.guid = platform::Guid::fromString(ids::TrafficEnum);
    e.constants = {{QStringLiteral("Forvard"), 0, QStringLiteral("Forvard")},
                   {QStringLiteral("Back"), 1, QStringLiteral("Back")}};
    return e;
}

} // namespace

const platform::TypeLibInfo& typeLibrary() {
    static const platform::TypeLibInfo lib = [] {
        platform::TypeLibInfo t;
        t.name = QStringLiteral("Sevlit");
        t.libid = platform::Guid::fromString(ids::Library);
        t.help = QStringLiteral("Гливер");
        t.majorVersion = 1;
        t.minorVersion = 0;
        t.lcid = 1033;
        t.containsControls = true;
        for (const ServedClass& c : servedClasses())
            t.classes.push_back(c.info);
        t.enums = {trafficEnum()};
        return t;
    }();
    return lib;
}

// A stand-in until the library's own about box is drawn: the same title, modal, no owner.
void showAboutBox() {
    QDialog box(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::MSWindowsFixedSizeDialogHint);
    box.setWindowTitle(QStringLiteral("Гливер"));
    box.setObjectName(QStringLiteral("frmAbout"));
    box.setStyleSheet(QStringLiteral("QDialog { background: black; }"));
    box.exec();
}

namespace {

const platform::VersionString versionStrings[] = {
    {"Comments", "Гливер, секундомер, пунктуация"},
    {"ProductName", "Гливер"},
    {"FileVersion", "1.01.0004"},
    {"ProductVersion", "1.01.0004"},
    {"InternalName", "Sevlit"},
    {"OriginalFilename", "Sevlit.ocx"},
    {"OLESelfRegister", ""},
    {nullptr, nullptr},
};

} // namespace

} // namespace sevlit

extern "C" {

SEVLIT_EXPORT extern const platform::VersionRecord ServerVersionRecord = {
    {1, 1, 0, 4}, {1, 1, 0, 4}, "dynamic-link library", 0x0409, 1200, sevlit::versionStrings};

SEVLIT_EXPORT extern const platform::TypeLibInfo* const ServerTypeLibrary = &sevlit::typeLibrary();

SEVLIT_EXPORT std::int32_t DllCanUnloadNow() {
    return sevlit::serverModule().canUnload() ? platform::ServerOk : platform::ServerFalse;
}

SEVLIT_EXPORT std::int32_t DllGetClassObject(const platform::Guid* clsid,
                                             platform::ClassFactory** factory) {
    return platform::serveClassObject(sevlit::servedClasses(), clsid, factory);
}

SEVLIT_EXPORT std::int32_t DllRegisterServer() {
    return platform::serveRegister(reinterpret_cast<const void*>(&DllRegisterServer),
                                   sevlit::typeLibrary());
}

SEVLIT_EXPORT std::int32_t DllUnregisterServer() {
    return platform::serveUnregister(reinterpret_cast<const void*>(&DllUnregisterServer),
                                     sevlit::typeLibrary());
}
}
