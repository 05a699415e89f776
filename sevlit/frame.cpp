// The library's frame: type library, class factories, the four entry points and the version
// record.
#include "frame.h"

#include "digit.h"
#include "identity.h"
#include "kit.h"
#include "number.h"
#include "pages.h"
#include "punct.h"
#include "stopwatch.h"

#include "platform/component/guid.h"

#include "sevlit_export.h"
#include "sevlit_version.h"

namespace sevlit {

using platform::ServedClass;
using platform::SimpleClassFactory;

// The factories are function-local statics, built on the first call, so the span and the pointers
// in it stay valid for later callers. serverModule() is evaluated before each factory is built, so
// the module exists first and is destroyed after them.
std::span<const ServedClass> servedClasses() {
    static SimpleClassFactory<Ind> ind(serverModule());
    static SimpleClassFactory<Num> num(serverModule());
    static SimpleClassFactory<Punct> punct(serverModule());
    static SimpleClassFactory<Sec> sec(serverModule());
    static SimpleClassFactory<IndPage> indPage(serverModule());
    static SimpleClassFactory<NumPage> numPage(serverModule());
    static SimpleClassFactory<PunctPage> punctPage(serverModule());
    static SimpleClassFactory<SecPage> secPage(serverModule());
    // Each row pairs a class's description with the factory that makes it. The order here is also
    // the order of the classes in the type library, since typeLibrary() walks this table.
    static const ServedClass classes[] = {
        {&Ind::info(), &ind},
        {&Num::info(), &num},
        {&Punct::info(), &punct},
        {&Sec::info(), &sec},
        {&IndPage::info(), &indPage},
        {&NumPage::info(), &numPage},
        {&PunctPage::info(), &punctPage},
        {&SecPage::info(), &secPage},
    };
    return classes;
}

namespace {

// The names are spelled just as the C++ constants are, and the values come from those constants.
platform::EnumInfo trafficEnum() {
    platform::EnumInfo e;
    e.name = QStringLiteral("constTraffic");
    e.guid = platform::Guid::fromString(ids::TrafficEnum);
    e.constants = {{QStringLiteral("Forvard"), Forvard, QStringLiteral("Forvard")},
                   {QStringLiteral("Back"), Back, QStringLiteral("Back")}};
    return e;
}

} // namespace

const platform::TypeLibInfo& typeLibrary() {
    // The lambda runs once, on the first call; later calls return the same object.
    static const platform::TypeLibInfo lib = [] {
        platform::TypeLibInfo t;
        t.name = QStringLiteral("Sevlit");
        t.libid = platform::Guid::fromString(ids::Library);
        t.help = QStringLiteral("Гливер");
        t.majorVersion = 1;
        t.minorVersion = 0;
        // 1033 is 0x0409 in hexadecimal, the number that ServerVersionRecord carries too.
        t.lcid = 1033;
        t.containsControls = true;
        // Taken from the factory table, so a class added there is described here as well and the
        // two lists cannot drift apart.
        for (const ServedClass& c : servedClasses())
            t.classes.push_back(c.info);
        t.enums = {trafficEnum()};
        return t;
    }();
    return lib;
}

namespace {

// As the record's fixed part names it on the platform that the library was drawn for.
constexpr char fileType[] = "dynamic-link library, for 32-bit Windows";

// The pair of nulls closes the list, so new entries go before it. Both version strings come from
// version::text.
const platform::VersionString versionStrings[] = {
    {"Comments", "Гливер, секундомер, пунктуация"},
    {"ProductName", "Гливер"},
    {"FileVersion", version::text},
    {"ProductVersion", version::text},
    {"InternalName", "Sevlit"},
    {"OriginalFilename", "Sevlit.ocx"},
    {"OLESelfRegister", ""},
    // The maker's details.
    {"CompanyName", "Гливер"},
    {"FileDescription", "Гливер: индикатор, число, пунктуация, секундомер"},
    {"LegalCopyright", "© Гливер"},
    {nullptr, nullptr},
};

} // namespace

} // namespace sevlit

extern "C" {

// A const at namespace scope has internal linkage in C++, even inside extern "C"; the explicit
// extern is what lets this symbol be exported.
SEVLIT_EXPORT extern const platform::VersionRecord ServerVersionRecord = {
    {sevlit::version::numbers[0], sevlit::version::numbers[1], sevlit::version::numbers[2],
     sevlit::version::numbers[3]},
    {sevlit::version::numbers[0], sevlit::version::numbers[1], sevlit::version::numbers[2],
     sevlit::version::numbers[3]},
    sevlit::fileType,
    0x0409,
    1200,
    sevlit::versionStrings};

// Initialised while the library loads: this calls typeLibrary(), which calls servedClasses(), so
// the module and all factories are built then. The info() functions must therefore not rely on
// namespace-scope objects of other source files that are initialised dynamically.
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

// Works from the same type library as DllRegisterServer, so both see one list of classes.
SEVLIT_EXPORT std::int32_t DllUnregisterServer() {
    return platform::serveUnregister(reinterpret_cast<const void*>(&DllUnregisterServer),
                                     sevlit::typeLibrary());
}
}
