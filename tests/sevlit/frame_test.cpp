// The library file: its type library, identity, version record, registration, entry points,
// toolbox pictures and about box, driven as a host drives them: through bin/regsvr, the
// registry and the library file itself.
#include "sevlit/about.h"
#include "sevlit/frame.h"
#include "sevlit/identity.h"
#include "sevlit/number.h"
#include "sevlit/pictures.h"
#include "sevlit/stopwatch.h"

#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/component/registry.h"
#include "platform/forms/container.h"
#include "platform/forms/controls.h"
#include "platform/forms/design.h"
#include "platform/hosting/controlsite.h"
#include "platform/hosting/propertypage.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <map>
#include <set>

using platform::ClassInfo;
using platform::Guid;
using platform::MemberKind;
using platform::Variant;
using platform::VarType;
using namespace testsupport;

namespace {

struct RegsvrRun {
    int status;
    QString out;
    QString err;
};

RegsvrRun regsvr(const QStringList& args) {
    QProcess p;
    p.start(testsupport::binaryDir() + QStringLiteral("/bin/regsvr"),
            QStringList{QStringLiteral("--registry"), platform::Registry::path()} + args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString libraryFile() {
    return QFileInfo(testsupport::sevlitPath()).canonicalFilePath();
}

// The library file opened as a host opens it, by its absolute path, for its data symbols.
class OpenedLibrary {
public:
    explicit OpenedLibrary(const QString& path)
        : handle_(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {}
    ~OpenedLibrary() {
        if (handle_)
            dlclose(handle_);
    }
    OpenedLibrary(const OpenedLibrary&) = delete;
    OpenedLibrary& operator=(const OpenedLibrary&) = delete;
    void* symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }
    const platform::TypeLibInfo* typeLibrary() const {
        auto* p = static_cast<const platform::TypeLibInfo* const*>(symbol("ServerTypeLibrary"));
        return p ? *p : nullptr;
    }
    const platform::VersionRecord* versionRecord() const {
        return static_cast<const platform::VersionRecord*>(symbol("ServerVersionRecord"));
    }

private:
    void* handle_;
};

const ClassInfo& classNamed(const QString& name) {
    for (const ClassInfo* c : sevlit::typeLibrary().classes)
        if (c->name == name)
            return *c;
    throw std::runtime_error("no class " + name.toStdString());
}

struct MemberRow {
    const char* name;
    MemberKind kind;
    VarType type;
    std::uint32_t id;
    const char* help;
    const char* typeName = "";
};

void expectMembers(const ClassInfo& c, const std::vector<MemberRow>& rows) {
    ASSERT_EQ(c.members.size(), rows.size()) << c.name.toStdString();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& m = c.members[i];
        SCOPED_TRACE(c.name.toStdString() + "." + rows[i].name);
        EXPECT_EQ(m.name, QString::fromUtf8(rows[i].name));
        EXPECT_EQ(m.kind, rows[i].kind);
        EXPECT_EQ(m.type, rows[i].type);
        EXPECT_EQ(m.id, static_cast<std::int32_t>(rows[i].id));
        EXPECT_EQ(m.help, QString::fromUtf8(rows[i].help));
        EXPECT_EQ(m.typeName, QString::fromUtf8(rows[i].typeName));
    }
}

void expectEvents(const ClassInfo& c, const char* clickHelp, const char* dblClickHelp,
                  bool mouseHelp) {
    const char* names[] = {"Click", "DblClick", "MouseDown", "MouseMove", "MouseUp"};
    const char* helps[] = {clickHelp, dblClickHelp,
                           "Occurs when the user presses the mouse button while an object has the "
                           "focus.",
                           "Occurs when the user moves the mouse.",
                           "Occurs when the user releases the mouse button while an object has the "
                           "focus."};
    ASSERT_EQ(c.events.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const auto& e = c.events[i];
        SCOPED_TRACE(c.name.toStdString() + "." + names[i]);
        EXPECT_EQ(e.name, QLatin1String(names[i]));
        EXPECT_EQ(e.id, i + 1);
        EXPECT_EQ(e.help, (i < 2 || mouseHelp) ? QString::fromUtf8(helps[i]) : QString());
        if (i < 2) {
            EXPECT_TRUE(e.args.empty());
            continue;
        }
        ASSERT_EQ(e.args.size(), 4u);
        const VarType types[] = {VarType::Int16, VarType::Int16, VarType::Single, VarType::Single};
        const char* argNames[] = {"Button", "Shift", "X", "Y"};
        for (int a = 0; a < 4; ++a) {
            EXPECT_EQ(e.args[a].name, QLatin1String(argNames[a]));
            EXPECT_EQ(e.args[a].type, types[a]);
            EXPECT_TRUE(e.args[a].byRef);
        }
    }
}

// ---- The type library

TEST(SevlitTypeLibrary, LibraryIdentity) {
    const platform::TypeLibInfo& lib = sevlit::typeLibrary();
    EXPECT_EQ(lib.name, QStringLiteral("Sevlit"));
    EXPECT_EQ(lib.help, QStringLiteral("Гливер"));
    EXPECT_EQ(lib.versionText(), QStringLiteral("1.0"));
    EXPECT_EQ(lib.lcid, 1033);
    EXPECT_TRUE(lib.containsControls);
    EXPECT_EQ(lib.libid, Guid::fromString(sevlit::ids::Library));
    ASSERT_EQ(lib.enums.size(), 1u);
    const auto& e = lib.enums[0];
    EXPECT_EQ(e.name, QStringLiteral("constTraffic"));
    EXPECT_EQ(e.guid, Guid::fromString(sevlit::ids::TrafficEnum));
    ASSERT_EQ(e.constants.size(), 2u);
    EXPECT_EQ(e.constants[0].name, QStringLiteral("Forvard"));
    EXPECT_EQ(e.constants[0].value, 0);
    EXPECT_EQ(e.constants[0].help, QStringLiteral("Forvard"));
    EXPECT_EQ(e.constants[1].name, QStringLiteral("Back"));
    EXPECT_EQ(e.constants[1].value, 1);
    EXPECT_EQ(e.constants[1].help, QStringLiteral("Back"));

    // Every identifier is well formed and none is used twice.
    const char16_t* all[] = {sevlit::ids::Library,
                             sevlit::ids::IndClass,
                             sevlit::ids::IndInterface,
                             sevlit::ids::IndEvents,
                             sevlit::ids::NumClass,
                             sevlit::ids::NumInterface,
                             sevlit::ids::NumEvents,
                             sevlit::ids::PunctClass,
                             sevlit::ids::PunctInterface,
                             sevlit::ids::PunctEvents,
                             sevlit::ids::SecClass,
                             sevlit::ids::SecInterface,
                             sevlit::ids::SecEvents,
                             sevlit::ids::IndPageClass,
                             sevlit::ids::IndPageInterface,
                             sevlit::ids::NumPageClass,
                             sevlit::ids::NumPageInterface,
                             sevlit::ids::PunctPageClass,
                             sevlit::ids::PunctPageInterface,
                             sevlit::ids::SecPageClass,
                             sevlit::ids::SecPageInterface,
                             sevlit::ids::TrafficEnum};
    std::set<Guid> seen;
    for (const char16_t* text : all) {
        const auto g = Guid::parse(text);
        ASSERT_TRUE(g.has_value()) << QString::fromUtf16(text).toStdString();
        EXPECT_FALSE(g->isNull());
        EXPECT_TRUE(seen.insert(*g).second) << QString::fromUtf16(text).toStdString();
    }
}

// The eight classes in their order, with their identifiers and registration facts.
struct ClassRow {
    const char* name;
    platform::ClassKind kind;
    const char16_t* clsid;
    const char16_t* iid;
    const char16_t* eventIid; // controls only
    const char16_t* page;     // a control's own page
    int toolbox;
};

const std::vector<ClassRow>& classRows() {
    using platform::ClassKind;
    namespace ids = sevlit::ids;
    static const std::vector<ClassRow> rows = {
        {"Ind", ClassKind::Control, ids::IndClass, ids::IndInterface, ids::IndEvents,
         ids::IndPageClass, 30003},
        {"Num", ClassKind::Control, ids::NumClass, ids::NumInterface, ids::NumEvents,
         ids::NumPageClass, 30001},
        {"Punct", ClassKind::Control, ids::PunctClass, ids::PunctInterface, ids::PunctEvents,
         ids::PunctPageClass, 30000},
        {"Sec", ClassKind::Control, ids::SecClass, ids::SecInterface, ids::SecEvents,
         ids::SecPageClass, 30002},
        {"Индикатор", ClassKind::PropertyPage, ids::IndPageClass, ids::IndPageInterface, nullptr,
         nullptr, 0},
        {"Число", ClassKind::PropertyPage, ids::NumPageClass, ids::NumPageInterface, nullptr,
         nullptr, 0},
        {"Пунктуация", ClassKind::PropertyPage, ids::PunctPageClass, ids::PunctPageInterface,
         nullptr, nullptr, 0},
        {"Секундомер", ClassKind::PropertyPage, ids::SecPageClass, ids::SecPageInterface, nullptr,
         nullptr, 0},
    };
    return rows;
}

TEST(SevlitTypeLibrary, TheEightClassesAndTheirInterfaces) {
    const auto& rows = classRows();
    ASSERT_EQ(sevlit::typeLibrary().classes.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ClassRow& r = rows[i];
        const ClassInfo& c = *sevlit::typeLibrary().classes[i];
        const QString name = QString::fromUtf8(r.name);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.kind, r.kind);
        EXPECT_EQ(c.clsid, Guid::fromString(r.clsid));
        EXPECT_EQ(c.interfaceName, QStringLiteral("_") + name);
        EXPECT_EQ(c.iid, Guid::fromString(r.iid));
        if (r.kind != platform::ClassKind::Control) {
            EXPECT_TRUE(c.progId.isEmpty());
            EXPECT_TRUE(c.members.empty()) << "a page's interface declares no members";
            EXPECT_TRUE(c.events.empty());
            EXPECT_TRUE(c.eventInterfaceName.isEmpty());
            EXPECT_EQ(c.pageCaption, name);
            EXPECT_EQ(c.toolboxResource, 0);
            continue;
        }
        EXPECT_EQ(c.progId, QStringLiteral("Sevlit.") + name);
        EXPECT_TRUE(c.dual && c.hidden && c.nonExtensible);
        EXPECT_EQ(c.eventInterfaceName, QStringLiteral("__") + name);
        EXPECT_EQ(c.eventIid, Guid::fromString(r.eventIid));
        EXPECT_EQ(c.propertyPages,
                  (std::vector<Guid>{Guid::fromString(r.page), platform::standardColorPageId()}));
        EXPECT_EQ(c.toolboxResource, r.toolbox);
        EXPECT_EQ(c.toolboxResourcePath, sevlit::toolboxPicturePath(r.toolbox));
        EXPECT_FALSE(c.toolboxResourcePath.isEmpty());
        EXPECT_EQ(c.miscStatus, 0x00020191u);
    }
}

TEST(SevlitTypeLibrary, MembersInDeclaredOrderWithTheirIdsAndHelpStrings) {
    const auto P = MemberKind::Property;
    const auto R = MemberKind::ReadOnlyProperty;
    const auto M = MemberKind::Method;
    const auto about = static_cast<std::uint32_t>(-552);
    expectMembers(classNamed(QStringLiteral("Ind")),
                  {{"BackColor", P, VarType::Color, 0x68030002, "Фоновый цвет"},
                   {"IndColor", P, VarType::Color, 0x68030001, "Цвет индикатора"},
                   {"Number", P, VarType::Int16, 0x68030000, "Число, высвечиваемое индикатором"},
                   {"About", M, VarType::Empty, about, ""}});
    expectMembers(classNamed(QStringLiteral("Sec")),
                  {{"SecOn", P, VarType::Bool, 0x68030005, "Включение/выключение секундомера"},
                   {"SecColor", P, VarType::Color, 0x68030004, "Цвет секундомера"},
                   {"BackColor", P, VarType::Color, 0x68030003, "Фоновый цвет"},
                   {"StartTime", P, VarType::String, 0x68030002, "Начальные установки времени"},
                   {"TrafficRoute", P, VarType::Int32, 0x68030001,
                    "Направление движения времени (прямой, обратный)", "constTraffic"},
                   {"Value", R, VarType::String, 0x68030000,
                    "Возвращает текущее состояние секундомера (только для чтения)"},
                   {"About", M, VarType::Empty, about, ""}});
    expectMembers(classNamed(QStringLiteral("Num")),
                  {{"BackColor", P, VarType::Color, 0x68030004,
                    "Returns/sets the background color used to display text and graphics in an "
                    "object."},
                   {"NumColor", P, VarType::Color, 0x68030003, "Цвет индикатора"},
                   {"Min", P, VarType::Int32, 0x68030002, "Минимально допустимое значение"},
                   {"Max", P, VarType::Int32, 0x68030001, "Максимально допустимое значение"},
                   {"Value", P, VarType::Int32, 0x68030000, "Текущее значение"},
                   {"About", M, VarType::Empty, about, ""}});
    expectMembers(classNamed(QStringLiteral("Punct")),
                  {{"BackColor", P, VarType::Color, 0x68030002, "Фоновый цвет"},
                   {"PunctColor", P, VarType::Color, 0x68030001, "Цвет индикатора"},
                   {"Entries", P, VarType::String, 0x68030000, "Значение индикатора"},
                   {"About", M, VarType::Empty, about, ""}});

    const char* numClick =
        "Occurs when the user presses and then releases a mouse button over an object.";
    const char* numDblClick = "Occurs when the user presses and releases a mouse button and then "
                              "presses and releases it again over an object.";
    expectEvents(classNamed(QStringLiteral("Ind")), "Выполняемые действия при щелчке мышью",
                 "Выполняемые действия придвойном  щелчке мышью", true);
    expectEvents(classNamed(QStringLiteral("Num")), numClick, numDblClick, true);
    expectEvents(classNamed(QStringLiteral("Sec")), numClick, numDblClick, true);
    expectEvents(classNamed(QStringLiteral("Punct")), "", "", false);
}

// What the file declares is what the code declares, and regsvr prints all of it.
TEST(SevlitLibraryFile, ItsTypeLibraryAsAHostReadsIt) {
    testsupport::useFreshRegistry();
    const RegsvrRun typelib = regsvr({QStringLiteral("--typelib"), testsupport::sevlitPath()});
    ASSERT_EQ(typelib.status, 0) << typelib.err.toStdString();
    EXPECT_EQ(typelib.out, platform::describeTypeLib(sevlit::typeLibrary()));
    for (const char* line :
         {"library Sevlit 1.0 {59C538B5-A635-4FA6-9B50-5312BC8BD7FC}", "  help string: \"Гливер\"",
          "  locale: 1033", "  contains controls", "  Back = 1  \"Back\"",
          "control Sec {734C6436-AA05-4F65-9452-EC416ADA5487}",
          "    0x68030000 property, read only Value : String  \"Возвращает текущее состояние "
          "секундомера (только для чтения)\"",
          "  event interface __Punct {F3B4B806-2232-47B6-8ABE-D6DF5689801D} (dispatch only, "
          "hidden, default source)",
          "property page Секундомер {084F1106-67FE-4B52-AB55-12D6BF1783B5}"})
        EXPECT_TRUE(typelib.out.split(u'\n').contains(QString::fromUtf8(line))) << line;

    const OpenedLibrary file(libraryFile());
    const platform::TypeLibInfo* lib = file.typeLibrary();
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(platform::describeTypeLib(*lib), platform::describeTypeLib(sevlit::typeLibrary()));
}

TEST(SevlitLibraryFile, ItsVersionRecordAsAHostAndRegsvrReadIt) {
    const OpenedLibrary file(libraryFile());
    const platform::VersionRecord* record = file.versionRecord();
    ASSERT_NE(record, nullptr);
    for (int i = 0; i < 4; ++i) {
        const std::uint16_t want[4] = {1, 1, 0, 4};
        EXPECT_EQ(record->fileVersion[i], want[i]);
        EXPECT_EQ(record->productVersion[i], want[i]);
    }
    EXPECT_EQ(record->language, 0x0409);
    EXPECT_EQ(record->codePage, 1200);
    EXPECT_STREQ(record->fileType, "dynamic-link library, for 32-bit Windows");
    std::map<QString, QString> strings;
    for (const platform::VersionString* s = record->strings; s && s->key; ++s)
        strings[QString::fromUtf8(s->key)] = QString::fromUtf8(s->value);
    const std::map<QString, QString> required = {
        {QStringLiteral("Comments"), QStringLiteral("Гливер, секундомер, пунктуация")},
        {QStringLiteral("ProductName"), QStringLiteral("Гливер")},
        {QStringLiteral("FileVersion"), QStringLiteral("1.01.0004")},
        {QStringLiteral("ProductVersion"), QStringLiteral("1.01.0004")},
        {QStringLiteral("InternalName"), QStringLiteral("Sevlit")},
        {QStringLiteral("OriginalFilename"), QStringLiteral("Sevlit.ocx")},
        {QStringLiteral("OLESelfRegister"), QString()},
    };
    for (const auto& [key, value] : required) {
        ASSERT_EQ(strings.count(key), 1u) << key.toStdString() << " is there";
        EXPECT_EQ(strings[key], value) << key.toStdString();
    }

    testsupport::useFreshRegistry();
    const RegsvrRun version = regsvr({QStringLiteral("--version"), testsupport::sevlitPath()});
    ASSERT_EQ(version.status, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, platform::describeVersionRecord(*record));
    const QStringList lines = version.out.split(u'\n', Qt::SkipEmptyParts);
    for (const char* line :
         {"file version: 1.1.0.4", "product version: 1.1.0.4", "language: 0x0409, code page 1200",
          "Comments: \"Гливер, секундомер, пунктуация\"", "ProductName: \"Гливер\"",
          "FileVersion: \"1.01.0004\"", "ProductVersion: \"1.01.0004\"", "InternalName: \"Sevlit\"",
          "OriginalFilename: \"Sevlit.ocx\"", "OLESelfRegister: \"\""})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n"
                                                             << version.out.toStdString();
}

// ---- Registration

// The registry without the entries that name the library file.
platform::RegistryData withoutLibrary(platform::RegistryData data, const QString& file) {
    std::erase_if(data.typeLibs, [&](const auto& kv) { return kv.second.file == file; });
    std::erase_if(data.classes, [&](const auto& kv) { return kv.second.server == file; });
    return data;
}

TEST(SevlitLibraryFile, RegistrationEntersEveryClassAndUnregistrationOnlyItsOwnEntries) {
    // Something of another server is there first, and must stay as it is.
    testsupport::registerTestServer();
    const platform::RegistryData before = platform::Registry::load();
    ASSERT_FALSE(before.classes.empty());

    testsupport::registerServer(testsupport::sevlitPath());
    const platform::RegistryData data = platform::Registry::load();
    const Guid libId = Guid::fromString(sevlit::ids::Library);
    ASSERT_EQ(data.typeLibs.count(libId), 1u);
    const platform::TypeLibEntry& t = data.typeLibs.at(libId);
    EXPECT_EQ(t.name, QStringLiteral("Sevlit"));
    EXPECT_EQ(t.version, QStringLiteral("1.0"));
    EXPECT_EQ(t.help, QStringLiteral("Гливер"));
    EXPECT_EQ(t.lcid, 1033);
    EXPECT_TRUE(t.containsControls);
    EXPECT_EQ(t.file, libraryFile());

    for (const ClassRow& r : classRows()) {
        SCOPED_TRACE(r.name);
        const platform::ClassEntry* e = data.classById(Guid::fromString(r.clsid));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->name, QString::fromUtf8(r.name));
        EXPECT_EQ(e->server, libraryFile()) << "this file is its in-process server";
        if (r.kind != platform::ClassKind::Control) {
            EXPECT_TRUE(e->progId.isEmpty());
            EXPECT_FALSE(e->control);
            EXPECT_TRUE(e->toolboxFile.isEmpty());
            continue;
        }
        const QString progId = QStringLiteral("Sevlit.") + QString::fromUtf8(r.name);
        EXPECT_EQ(e->progId, progId);
        EXPECT_EQ(data.classByProgId(progId.toLower()), e);
        EXPECT_TRUE(e->control);
        EXPECT_EQ(e->typeLib, libId);
        EXPECT_EQ(e->typeLibVersion, QStringLiteral("1.0"));
        EXPECT_EQ(e->toolboxFile, libraryFile());
        EXPECT_EQ(e->toolboxResource, r.toolbox);
        EXPECT_EQ(e->miscStatus, 0x00020191u);
    }
    EXPECT_EQ(data.classes.size(), before.classes.size() + classRows().size());
    EXPECT_EQ(data.typeLibs.size(), before.typeLibs.size() + 1);
    EXPECT_EQ(withoutLibrary(data, libraryFile()), before) << "nothing else changed";

    const RegsvrRun list = regsvr({QStringLiteral("--list")});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    for (const char* progId : {"Sevlit.Ind", "Sevlit.Num", "Sevlit.Punct", "Sevlit.Sec"})
        EXPECT_TRUE(list.out.contains(QLatin1String(progId) + QStringLiteral(" (control)")))
            << progId;

    const RegsvrRun un = regsvr({QStringLiteral("-u"), testsupport::sevlitPath()});
    ASSERT_EQ(un.status, 0) << un.err.toStdString();
    EXPECT_EQ(platform::Registry::load(), before) << "every entry of the library gone, no other";

    testsupport::registerServer(testsupport::sevlitPath());
    EXPECT_EQ(platform::Registry::load(), data) << "registered again, the same identifiers";
}

// A second copy of the file that has been registered since owns the entries: unregistering the
// first one leaves them alone.
TEST(SevlitLibraryFile, UnregisteringLeavesTheEntriesOfAnotherCopy) {
    QTemporaryDir dir;
    const QString copy = QFileInfo(dir.filePath(QStringLiteral("Sevlit.ocx"))).absoluteFilePath();
    ASSERT_TRUE(QFile::copy(testsupport::sevlitPath(), copy));
    testsupport::registerSevlit();
    testsupport::registerServer(copy);
    const platform::RegistryData copyOwns = platform::Registry::load();
    for (const auto& [id, e] : copyOwns.classes)
        EXPECT_EQ(e.server, QFileInfo(copy).canonicalFilePath()) << e.name.toStdString();

    const RegsvrRun un = regsvr({QStringLiteral("-u"), testsupport::sevlitPath()});
    ASSERT_EQ(un.status, 0) << un.err.toStdString();
    EXPECT_EQ(platform::Registry::load(), copyOwns);
}

TEST(SevlitLibraryFile, HandsOutAndCountsItsObjects) {
    testsupport::registerSevlit();
    platform::freeUnusedLibraries();
    const int before = platform::loadedLibraryCount();
    {
        auto ind = platform::createObject(QStringLiteral("sevlit.ind"));
        auto num = platform::createObject(Guid::fromString(sevlit::ids::NumClass));
        ASSERT_TRUE(ind && num);
        EXPECT_EQ(ind->classInfo().clsid, Guid::fromString(sevlit::ids::IndClass));
        EXPECT_EQ(num->classInfo().clsid, Guid::fromString(sevlit::ids::NumClass));
        EXPECT_EQ(platform::loadedLibraryCount(), before + 1);
        EXPECT_EQ(platform::freeUnusedLibraries(), 0) << "objects are alive";
        ind->set(0x68030000, Variant(std::int16_t(4)));
        EXPECT_EQ(ind->get(0x68030000), Variant(std::int16_t(4)));
    }
    // A lock holds the library too.
    platform::ClassFactory* factory =
        platform::classFactory(Guid::fromString(sevlit::ids::IndClass));
    factory->lockServer(true);
    EXPECT_EQ(platform::freeUnusedLibraries(), 0);
    factory->lockServer(false);
    EXPECT_EQ(platform::freeUnusedLibraries(), 1);
    EXPECT_EQ(platform::loadedLibraryCount(), before);

    // Each of the eight classes, by its class id, and nothing else.
    const OpenedLibrary file(libraryFile());
    const auto getClassObject =
        reinterpret_cast<DllGetClassObjectFn>(file.symbol("DllGetClassObject"));
    ASSERT_NE(getClassObject, nullptr);
    for (const ClassRow& r : classRows()) {
        const Guid clsid = Guid::fromString(r.clsid);
        platform::ClassFactory* f = nullptr;
        EXPECT_EQ(getClassObject(&clsid, &f), platform::ServerOk) << r.name;
        EXPECT_NE(f, nullptr) << r.name;
        auto object = platform::createObject(clsid);
        ASSERT_NE(object, nullptr) << r.name;
        EXPECT_EQ(object->classInfo().name, QString::fromUtf8(r.name));
    }
    const Guid stranger = Guid::fromString(u"{00000000-1111-2222-3333-444444444444}");
    platform::ClassFactory* none = nullptr;
    EXPECT_EQ(getClassObject(&stranger, &none), platform::ServerClassNotAvailable);
    EXPECT_EQ(none, nullptr);
    platform::freeUnusedLibraries();
}

// A host that names constTraffic's constants passes their values: Back 1, Forvard 0; the
// stopwatch then counts that way. Value reads, and offers no write.
TEST(SevlitLibraryFile, SecAsAHostBuiltOnTheTypeLibrarySeesIt) {
    testsupport::registerSevlit();
    MessageRecorder messages;
    const OpenedLibrary file(libraryFile());
    ASSERT_NE(file.typeLibrary(), nullptr);
    std::map<QString, std::int32_t> traffic;
    for (const auto& e : file.typeLibrary()->enums)
        if (e.name == QLatin1String("constTraffic"))
            for (const auto& c : e.constants)
                traffic[c.name] = c.value;
    ASSERT_EQ(traffic.size(), 2u);
    EXPECT_EQ(traffic[QStringLiteral("Back")], 1);
    EXPECT_EQ(traffic[QStringLiteral("Forvard")], 0);
    {
        QWidget form;
        auto sec = platform::createObject(QStringLiteral("Sevlit.Sec"), &form);
        auto* control = dynamic_cast<platform::Control*>(sec.get());
        ASSERT_NE(control, nullptr);
        const platform::MemberInfo* route = sec->classInfo().member(u"TrafficRoute");
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->typeName, QStringLiteral("constTraffic"));
        const platform::MemberInfo* value = sec->classInfo().member(u"Value");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->kind, MemberKind::ReadOnlyProperty);

        control->initProperties();
        auto* timer = control->widget()->findChild<platform::Timer*>(QStringLiteral("Timer1"));
        ASSERT_NE(timer, nullptr);
        struct Case {
            const char* constant;
            const char* after;
        };
        for (const Case& c : {Case{"Back", "12:00:09"}, Case{"Forvard", "12:00:11"}}) {
            SCOPED_TRACE(c.constant);
            sec->set(route->id, Variant(traffic[QLatin1String(c.constant)]));
            EXPECT_EQ(sec->get(route->id), Variant(traffic[QLatin1String(c.constant)]));
            sec->setByName(u"StartTime", Variant("12:00:10"));
            control->onShow();
            sec->setByName(u"SecOn", Variant(true));
            timer->fire();
            EXPECT_EQ(sec->get(value->id), Variant(QLatin1String(c.after)));
        }
        for (const Variant& attempt : {Variant("01:02:03"), Variant(std::int32_t(0))})
            try {
                sec->set(value->id, attempt);
                ADD_FAILURE() << "Value was written";
            } catch (const platform::Error& e) {
                EXPECT_EQ(e.code(), platform::Error::Code::ReadOnly);
            }
        EXPECT_EQ(sec->get(value->id), Variant("12:00:11"));
        EXPECT_TRUE(messages.requests.empty());
    }
    platform::freeUnusedLibraries();
}

// ---- The about box

// What a box looked like while About was still waiting for it to close.
struct SeenBox {
    bool seen = false;
    bool aboutHadReturned = false;
    QString objectName;
    QString title;
    QStringList texts;
    bool hadParent = true;
    bool modal = false;
};

// Closes the next modal box once it is up, recording it first.
void closeNextBox(SeenBox& seen, const bool& returned, int attempts = 500) {
    QTimer::singleShot(10, [&seen, &returned, attempts] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            if (attempts > 0)
                closeNextBox(seen, returned, attempts - 1);
            return;
        }
        seen.seen = true;
        seen.aboutHadReturned = returned;
        seen.objectName = w->objectName();
        seen.title = w->windowTitle();
        seen.hadParent = w->parentWidget() != nullptr;
        seen.modal = w->isModal() && w->isVisible();
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                seen.texts << l->objectName() + u'=' + l->text();
        seen.texts.sort();
        w->close();
    });
}

bool aboutBoxIsLoaded() {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAbout"))
            return true;
    return false;
}

TEST(SevlitLibraryFile, AboutOfEachControlShowsTheSameBoxUntilItIsClosed) {
    testsupport::registerSevlit();
    const QStringList texts = {QStringLiteral("lblTitle(0)=Индикатор"),
                               QStringLiteral("lblTitle(1)=Индикатор"),
                               QStringLiteral("lblVersion=Версия 1.1")};
    for (const char* progId : {"Sevlit.Ind", "Sevlit.Num", "Sevlit.Punct", "Sevlit.Sec"}) {
        SCOPED_TRACE(progId);
        auto object = platform::createObject(QString::fromLatin1(progId));
        bool returned = false;
        SeenBox seen;
        closeNextBox(seen, returned);
        object->call(platform::DispIdAboutBox);
        returned = true;
        ASSERT_TRUE(seen.seen);
        EXPECT_FALSE(seen.aboutHadReturned) << "About waits for the box";
        EXPECT_TRUE(seen.modal);
        EXPECT_FALSE(seen.hadParent) << "no owner window";
        EXPECT_EQ(seen.objectName, QStringLiteral("frmAbout"));
        EXPECT_EQ(seen.title, QStringLiteral("Гливер"));
        EXPECT_EQ(seen.texts, texts);
        EXPECT_FALSE(aboutBoxIsLoaded()) << "unloaded once closed";
        // By name as well, as a design environment's About entry calls it.
        SeenBox again;
        closeNextBox(again, returned = false);
        object->callByName(u"about");
        EXPECT_TRUE(again.seen && !again.aboutHadReturned);
        // A method is called, never written: the error says what it is.
        const QString name = QString::fromLatin1(progId).mid(7);
        try {
            object->setByName(u"About", Variant(1));
            ADD_FAILURE() << "About was written";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.code(), platform::Error::Code::ReadOnly);
            EXPECT_EQ(
                e.message(),
                QStringLiteral("About of %1 is a method: it is called, not written").arg(name));
        }
    }
    platform::freeUnusedLibraries();
}

// A host's own form called frmAbout does not keep the library's box from opening.
TEST(SevlitAboutBox, OpensBesideAHostFormOfTheSameName) {
    platform::Form hostForm(platform::FormDesign{.name = QStringLiteral("frmAbout")});
    sevlit::Ind ind;
    bool returned = false;
    SeenBox seen;
    closeNextBox(seen, returned);
    ind.about();
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QStringLiteral("Гливер"));
    EXPECT_EQ(platform::findForm(u"frmAbout"), &hostForm);
}

// About while a box is up (a host's timer, say) opens no second box: it waits for the one there.
TEST(SevlitAboutBox, ASecondAboutWaitsForTheBoxThatIsUp) {
    sevlit::Ind ind;
    sevlit::Num num;
    int boxesSeen = 0;
    bool innerReturned = false;
    bool innerReturnedWhileUp = false;
    QTimer::singleShot(10, [&] {
        boxesSeen = 0;
        for (const QWidget* w : QApplication::topLevelWidgets())
            boxesSeen += w->objectName() == QLatin1String("frmAbout") && w->isVisible();
        QTimer::singleShot(10, [&] {
            innerReturnedWhileUp = innerReturned;
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        num.about();
        innerReturned = true;
    });
    ind.about();
    EXPECT_EQ(boxesSeen, 1);
    EXPECT_TRUE(innerReturned);
    EXPECT_FALSE(innerReturnedWhileUp);
    EXPECT_FALSE(aboutBoxIsLoaded());
}

QRect box(const QWidget* w) {
    return w->geometry();
}

// The box as designed, and as it looks: read back from its image.
TEST(SevlitAboutBox, TheBoxAsDesigned) {
    FixedDpi dpi; // 10 twips a pixel
    sevlit::AboutBox about;
    EXPECT_EQ(about.objectName(), QStringLiteral("frmAbout"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Гливер"));
    EXPECT_EQ(about.border(), platform::BorderStyle::FixedDialog);
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(about.minimumSize(), about.maximumSize()) << "not resizable";
    EXPECT_EQ(about.backColor(), 0x00000000u);
    EXPECT_DOUBLE_EQ(about.clientWidthTwips(), 3600);
    EXPECT_DOUBLE_EQ(about.clientHeightTwips(), 1950);
    EXPECT_FALSE(about.showsInTaskbar());
    EXPECT_EQ(about.parentWidget(), nullptr);
    const QList<QSize> iconSizes = about.windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)) && iconSizes.contains(QSize(16, 16)));

    platform::Picture& image = about.picture(u"Image1");
    EXPECT_EQ(box(image.widget()), QRect(18, 24, 54, 53));
    EXPECT_TRUE(image.stretch());
    EXPECT_TRUE(image.border());
    EXPECT_EQ(image.picturePath(), sevlit::toolboxPicturePath(sevlit::NumPicture));

    struct LabelRow {
        const char* name;
        int index;
        QPoint at;
        platform::Color color;
        const char* text;
        bool titleFont;
    };
    const LabelRow labels[] = {{"lblTitle", 1, {102, 21}, 0x00C000C0, "Индикатор", true},
                               {"lblTitle", 0, {105, 24}, 0x0000FFFF, "Индикатор", true},
                               {"lblVersion", -1, {105, 78}, 0x00FFFF00, "Версия 1.1", false}};
    for (const LabelRow& r : labels) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.index));
        platform::Label& l = about.label(QString::fromLatin1(r.name), r.index);
        EXPECT_EQ(l.widget()->pos(), r.at);
        EXPECT_EQ(l.text(), QString::fromUtf8(r.text));
        EXPECT_EQ(l.foreColor(), r.color);
        EXPECT_TRUE(l.transparent());
        EXPECT_TRUE(l.autoSize());
        EXPECT_EQ(l.widget()->size(), l.widget()->sizeHint()) << "sized to its text";
        const platform::FontSpec font = l.font();
        if (r.titleFont) {
            EXPECT_EQ(font.family, QStringLiteral("Times New Roman"));
            EXPECT_DOUBLE_EQ(font.pointSize, 24);
            EXPECT_TRUE(font.bold);
            EXPECT_EQ(font.charset, 204);
        } else {
            EXPECT_TRUE(font.isDefault());
        }
    }
    // The purple title lies in front of its yellow shadow.
    const QObjectList stack = about.children();
    EXPECT_GT(stack.indexOf(about.label(u"lblTitle", 1).widget()),
              stack.indexOf(about.label(u"lblTitle", 0).widget()));

    struct LineRow {
        int index;
        double x1, y;
        platform::Color color;
        int width;
    };
    for (const LineRow& r :
         {LineRow{1, 90, 1485, 0x00808080, 1}, LineRow{0, 105, 1500, 0x00FFFFFF, 2}}) {
        platform::Line& line = about.line(u"Line1", r.index);
        EXPECT_DOUBLE_EQ(line.x1(), r.x1) << r.index;
        EXPECT_DOUBLE_EQ(line.y1(), r.y) << r.index;
        EXPECT_DOUBLE_EQ(line.x2(), 3500) << r.index;
        EXPECT_DOUBLE_EQ(line.y2(), r.y) << r.index;
        EXPECT_EQ(line.color(), r.color) << r.index;
        EXPECT_EQ(line.lineWidth(), r.width) << r.index;
    }
}

// Colour classes for reading the box's image back; anti-aliased glyph edges fall in none.
bool isPurple(QRgb c) {
    return qRed(c) > 150 && qGreen(c) < 60 && qBlue(c) > 150;
}
bool isYellow(QRgb c) {
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80;
}
bool isCyan(QRgb c) {
    return qRed(c) < 80 && qGreen(c) > 200 && qBlue(c) > 200;
}

QRect boundsOf(const QImage& image, const QRect& area, bool (*is)(QRgb)) {
    QRect r;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (is(image.pixel(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(SevlitAboutBox, TheBoxOnScreen) {
    FixedDpi dpi;
    sevlit::AboutBox about;
    about.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QImage image = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString snapshots = qEnvironmentVariable("SEVLIT_SNAPSHOTS");
    if (!snapshots.isEmpty())
        image.save(QDir(snapshots).filePath(QStringLiteral("about-box.png")));
    ASSERT_EQ(image.size(), QSize(360, 195));

    // Centred on the screen, as well as the frame (not known before the first show) allows.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int frame = (about.frameGeometry().width() - about.width()) / 2 +
                      (about.frameGeometry().height() - about.height()) / 2;
    EXPECT_LE(std::abs(about.frameGeometry().center().x() - screen.center().x()), frame + 1);
    EXPECT_LE(std::abs(about.frameGeometry().center().y() - screen.center().y()), frame + 1);

    // Black wherever nothing is drawn.
    for (QPoint p : {QPoint(5, 5), QPoint(350, 5), QPoint(5, 185), QPoint(350, 185),
                     QPoint(90, 120), QPoint(300, 100)})
        EXPECT_EQ(image.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();

    // Image1: the Num picture stretched into its frame (teal 99 on light grey). Inside a run of
    // like pixels of the picture the stretched image shows that colour.
    const QImage picture = sevlit::toolboxPicture(sevlit::NumPicture);
    const QRect inside(19, 25, 52, 51);
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b)) <
               24;
    };
    int compared = 0, teal = 0;
    for (int sy = 1; sy < picture.height() - 1; ++sy)
        for (int sx = 1; sx < picture.width() - 1; ++sx) {
            const QRgb want = picture.pixel(sx, sy);
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    uniform = uniform && picture.pixel(sx + dx, sy + dy) == want;
            if (!uniform)
                continue;
            const QPoint at(inside.left() + (2 * sx + 1) * inside.width() / (2 * picture.width()),
                            inside.top() + (2 * sy + 1) * inside.height() / (2 * picture.height()));
            EXPECT_TRUE(near(image.pixel(at), want)) << sx << "," << sy;
            ++compared;
        }
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            teal += qGreen(image.pixel(x, y)) - qRed(image.pixel(x, y)) > 40;
    EXPECT_GT(compared, 40);
    EXPECT_GT(teal, 150) << "the segments of 99";
    // Stretched crisp: every pixel is one of the picture's own colours, none a blend of two.
    std::set<QRgb> own;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            own.insert(picture.pixel(x, y) | 0xFF000000);
    int blended = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            blended += !own.count(image.pixel(x, y) | 0xFF000000);
    EXPECT_EQ(blended, 0) << "pixels that are no colour of the picture";
    for (QPoint outside : {QPoint(16, 50), QPoint(74, 50), QPoint(45, 22), QPoint(45, 79)})
        EXPECT_EQ(image.pixel(outside), qRgb(0, 0, 0)) << "nothing beyond the element";

    // The title: purple in front, and a yellow copy of it 3 pixels (30 twips) right and down.
    const QRect titleArea(95, 15, 265, 70);
    const QRect purple = boundsOf(image, titleArea, isPurple);
    const QRect yellow = boundsOf(image, titleArea, isYellow);
    ASSERT_FALSE(purple.isEmpty());
    ASSERT_FALSE(yellow.isEmpty());
    EXPECT_GT(purple.width(), 100) << "a word in a big font";
    EXPECT_EQ(yellow.right() - purple.right(), 3);
    EXPECT_EQ(yellow.bottom() - purple.bottom(), 3);
    int shadowed = 0, purplePixels = 0;
    for (int y = purple.top(); y <= purple.bottom(); ++y)
        for (int x = purple.left(); x <= purple.right(); ++x)
            if (isPurple(image.pixel(x, y))) {
                ++purplePixels;
                const QRgb below = image.pixel(x + 3, y + 3);
                shadowed += isYellow(below) || isPurple(below);
            }
    EXPECT_GT(shadowed, purplePixels * 8 / 10) << "the same glyphs, shifted";

    // The version in cyan below the title.
    const QRect version = boundsOf(image, QRect(100, 75, 150, 30), isCyan);
    EXPECT_FALSE(version.isEmpty());
    EXPECT_GE(version.left(), 105);
    EXPECT_GT(version.top(), yellow.bottom()) << "below the title";

    // The etched line: the grey line on top of the white one, one pixel higher, so that a grey
    // row lies on two white rows, from the left margin to 3500 twips.
    for (int x : {20, 180, 345}) {
        int grey = -1;
        for (int y = 140; y < 160 && grey < 0; ++y)
            if (image.pixel(x, y) == qRgb(128, 128, 128))
                grey = y;
        ASSERT_GE(grey, 147) << x;
        EXPECT_EQ(image.pixel(x, grey - 1), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(image.pixel(x, grey + 1), qRgb(255, 255, 255)) << x;
        EXPECT_EQ(image.pixel(x, grey + 2), qRgb(255, 255, 255)) << x << ": two pixels of white";
        EXPECT_EQ(image.pixel(x, grey + 3), qRgb(0, 0, 0)) << x;
    }
    EXPECT_EQ(image.pixel(9, boundsOf(image, QRect(9, 140, 1, 20),
                                      [](QRgb c) { return c == qRgb(128, 128, 128); })
                                 .top()),
              qRgb(128, 128, 128))
        << "the grey line begins further left (90 twips)";
    EXPECT_EQ(image.pixel(355, 150), qRgb(0, 0, 0)) << "the lines end at 3500 twips";
    about.close();
}

// ---- Pictures

// Reads a toolbox picture as seven-segment glyphs: each run of columns that holds figure pixels
// is one glyph; a glyph one pixel wide is a one (top to bottom) or a colon (two dots).
QString readSegments(const QImage& image, QRgb figure) {
    const auto lit = [&](int x, int y) { return image.pixel(x, y) == figure; };
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool any = false;
        for (int y = 0; y < image.height(); ++y)
            any = any || lit(x, y);
        if (any && (runs.empty() || runs.back().second != x - 1))
            runs.push_back({x, x});
        else if (any)
            runs.back().second = x;
    }
    QString text;
    for (auto [left, right] : runs) {
        int top = image.height(), bottom = -1;
        for (int x = left; x <= right; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (lit(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (left == right) {
            // A one runs from top to bottom; a colon is two points.
            int lit = 0;
            for (int y = top; y <= bottom; ++y)
                lit += image.pixel(left, y) == figure;
            text += lit > image.height() / 2 ? u'1' : lit == 2 ? u':' : u'?';
            continue;
        }
        const int mid = (top + bottom) / 2;
        const int cx = (left + right) / 2;
        const bool ct = lit(cx, top), cm = lit(cx, mid), cb = lit(cx, bottom);
        const bool lt = lit(left, (top + mid) / 2), lb = lit(left, (mid + bottom) / 2);
        const bool rt = lit(right, (top + mid) / 2), rb = lit(right, (mid + bottom) / 2);
        const int bits = ct | cm << 1 | cb << 2 | lt << 3 | lb << 4 | rt << 5 | rb << 6;
        const std::map<int, QChar> digits = {
            {0b1111101, u'0'}, {0b1111111, u'8'}, {0b1101111, u'9'}};
        const auto d = digits.find(bits);
        text += d == digits.end() ? u'?' : d->second;
    }
    return text;
}

TEST(SevlitPictures, ToolboxPicturesOfTheFourControls) {
    struct Row {
        const char* progId;
        int resource;
        QRgb figure;
        const char* reads; // as seven-segment glyphs; empty for the semicolon
    };
    const Row rows[] = {{"Sevlit.Ind", 30003, qRgb(0, 0, 255), "8"},
                        {"Sevlit.Num", 30001, qRgb(0, 128, 128), "99"},
                        {"Sevlit.Punct", 30000, qRgb(128, 0, 128), ""},
                        {"Sevlit.Sec", 30002, qRgb(255, 0, 255), "1:00"}};
    testsupport::registerSevlit();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.progId);
        // Reached as a host reaches it, from the class of an object of the library file.
        auto object = platform::createObject(QString::fromLatin1(r.progId));
        const QString path = object->classInfo().toolboxResourcePath;
        ASSERT_TRUE(path.startsWith(QLatin1String(":/"))) << path.toStdString();
        EXPECT_EQ(path, sevlit::toolboxPicturePath(r.resource));

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bmp = file.readAll();
        ASSERT_GE(bmp.size(), 54);
        const auto word = [&](int at) {
            return static_cast<int>(static_cast<unsigned char>(bmp[at]) |
                                    static_cast<unsigned char>(bmp[at + 1]) << 8);
        };
        EXPECT_TRUE(bmp.startsWith("BM")) << "a bitmap";
        EXPECT_EQ(word(18), 16) << "width";
        EXPECT_EQ(word(22), 15) << "height";
        EXPECT_EQ(word(28), 24) << "bits a pixel";

        const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(16, 15));
        std::set<QRgb> colours;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                colours.insert(image.pixel(x, y));
        EXPECT_EQ(colours, (std::set<QRgb>{qRgb(192, 192, 192), r.figure}))
            << "the figure in its colour on light grey";
        for (QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 14), QPoint(15, 14)})
            EXPECT_EQ(image.pixel(corner), qRgb(192, 192, 192));
        if (*r.reads) {
            EXPECT_EQ(readSegments(image, r.figure), QLatin1String(r.reads));
            continue;
        }
        // The semicolon: a point, and below it a point whose tail goes down to the left.
        std::vector<int> left(15, 16); // leftmost figure pixel of each row
        for (int y = 0; y < 15; ++y)
            for (int x = 15; x >= 0; --x)
                if (image.pixel(x, y) == r.figure)
                    left[y] = x;
        std::vector<std::pair<int, int>> blobs; // rows from, to
        for (int y = 0; y < 15; ++y)
            if (left[y] < 16 && (y == 0 || left[y - 1] == 16))
                blobs.push_back({y, y});
            else if (left[y] < 16)
                blobs.back().second = y;
        ASSERT_EQ(blobs.size(), 2u);
        const auto [upperTop, upperBottom] = blobs[0];
        const auto [lowerTop, lowerBottom] = blobs[1];
        EXPECT_GT(lowerBottom - lowerTop, upperBottom - upperTop) << "the comma has a tail";
        EXPECT_LT(left[lowerBottom], left[lowerBottom - 1]) << "that leans left";
        EXPECT_EQ(left[upperTop], left[lowerTop]) << "one above the other";
    }
    platform::freeUnusedLibraries();
}

TEST(SevlitPictures, TheAboutBoxIconIn16Colours) {
    const QList<QRgb>& palette = sevlit::iconPalette();
    ASSERT_EQ(palette.size(), 16);
    for (int size : {32, 16}) {
        SCOPED_TRACE(size);
        const QImage icon = sevlit::aboutIconImage(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        int transparent = 0, black = 0;
        std::set<QRgb> used;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb c = icon.pixel(x, y);
                if (qAlpha(c) == 0) {
                    ++transparent;
                    continue;
                }
                EXPECT_EQ(qAlpha(c), 255);
                EXPECT_TRUE(palette.contains(c)) << x << "," << y;
                used.insert(c);
                black += c == qRgb(0, 0, 0);
            }
        EXPECT_GT(transparent, size * size / 4) << "a figure, not a square";
        EXPECT_GT(black, size * size / 10) << "the black sleeve";
        EXPECT_GE(used.size(), 5u);
        // The sleeve comes in at the bottom left.
        int sleeve = 0;
        for (int x = 0; x < size / 2; ++x)
            sleeve += icon.pixel(x, size - 1) == qRgb(0, 0, 0);
        EXPECT_GE(sleeve, size / 8);
    }
    EXPECT_TRUE(sevlit::aboutIconImage(24).isNull());
    EXPECT_TRUE(sevlit::toolboxPicture(12345).isNull());
}

// ---- The viewer's Num1

// The viewer's Num1, as the viewer will have it: created by class id from its stored settings,
// counted down through Value by member id, hidden and shown by the host. The figure is read back
// from the screen image: every segment of every digit lit in green or dark.
TEST(SevlitLibraryFile, TheViewersNumCountsDownOnScreen) {
    testsupport::registerSevlit();
    FixedDpi dpi(288); // 5 twips a pixel, big enough to look at
    const QString snapshots = qEnvironmentVariable("SEVLIT_SNAPSHOTS");
    MessageRecorder messages;
    RecordingSite site;
    {
        QWidget form;
        form.resize(200, 120);
        auto object = platform::createObject(Guid::fromString(sevlit::ids::NumClass), &form);
        auto* control = dynamic_cast<platform::Control*>(object.get());
        ASSERT_NE(control, nullptr);
        QWidget* widget = control->widget();
        ASSERT_EQ(widget->parentWidget(), &form);
        control->setSite(&site);
        platform::PropertyBag settings;
        settings.set(QStringLiteral("backcolor"), Variant(std::int32_t(0)));
        settings.set(QStringLiteral("numcolor"), Variant(std::int32_t(65280)));
        settings.set(QStringLiteral("max"), Variant(std::int32_t(20)));
        settings.set(QStringLiteral("value"), Variant(std::int32_t(20)));
        control->readProperties(settings);
        widget->move(20, 20);
        widget->resize(1000, 1000);
        control->onResize();
        form.show();
        control->onShow();
        EXPECT_EQ(widget->size(), QSize(96, 78)) << "480 x 390 twips";

        //                         CT  CM  CB  LT  LB  RT  RB   (centres, twips)
        const int centreX[7] = {105, 105, 105, 15, 15, 195, 195};
        const int centreY[7] = {15, 195, 375, 105, 285, 105, 285};
        const char* lit[10] = {"1011111", "0000011", "1110110", "1110011", "0101011",
                               "1111001", "1111101", "1000011", "1111111", "1111011"};
        for (int v = 20; v >= 0; --v) {
            if (v < 20)
                object->set(0x68030000, Variant(object->get(0x68030000).toInt32() - 1));
            ASSERT_EQ(object->get(0x68030000), Variant(std::int32_t(v)));
            if (v == 8)
                widget->setVisible(false); // the host's Visible
            if (v == 5) {
                widget->setVisible(true);
                control->onShow();
            }
            if (!widget->isVisible())
                continue;
            const QImage image = widget->grab().toImage();
            if (!snapshots.isEmpty())
                image.save(QDir(snapshots).filePath(
                    QStringLiteral("num-%1.png").arg(v, 2, 10, QLatin1Char('0'))));
            const int digits[2] = {v / 10, v % 10};
            for (int d = 0; d < 2; ++d)
                for (int s = 0; s < 7; ++s) {
                    const QPoint at(platform::twipsToPixelsX(270 * d + centreX[s]),
                                    platform::twipsToPixelsY(centreY[s]));
                    const QRgb want = lit[digits[d]][s] == '1' ? qRgb(0, 255, 0) : qRgb(0, 0, 0);
                    EXPECT_EQ(QColor(image.pixel(at)).rgb(), want)
                        << "value " << v << ", digit " << d << ", segment " << s;
                }
            // The gap between the digits is the control's own surface, black.
            EXPECT_EQ(QColor(image.pixel(platform::twipsToPixelsX(240), 10)).rgb(), qRgb(0, 0, 0));
        }
        EXPECT_TRUE(messages.requests.empty());
        object->set(0x68030000, Variant(std::int32_t(-1)));
        EXPECT_EQ(messages.prompts(),
                  QStringList{QStringLiteral("Минимальное значение установлено в 0")});
        EXPECT_EQ(object->get(0x68030000), Variant(std::int32_t(0)));
        object.reset();
    }
    platform::freeUnusedLibraries();
}

// The same through the platform's own host: a window design that names Num1 by its class id,
// with the viewer's stored settings, the countdown through the site and the host's Visible.
TEST(SevlitLibraryFile, HostedByTheFormsRuntime) {
    testsupport::registerSevlit();
    FixedDpi dpi;
    MessageRecorder messages;
    {
        QWidget surface;
        surface.resize(200, 100);
        platform::ControlContainer controls(&surface, QStringLiteral("Form1"));
        platform::ControlDesign design;
        design.kind = platform::ControlKind::Hosted;
        design.name = QStringLiteral("Num1");
        design.left = 100;
        design.top = 100;
        design.width = 390;
        design.height = 525;
        design.classId = QString::fromUtf16(sevlit::ids::NumClass);
        design.settings = platform::settingsBag({{QStringLiteral("backcolor"), 0},
                                                 {QStringLiteral("numcolor"), 65280},
                                                 {QStringLiteral("max"), 20},
                                                 {QStringLiteral("value"), 20}});
        controls.build({design});
        platform::ControlSite& num = controls.site(u"Num1");
        QStringList changes;
        std::vector<std::int32_t> events;
        num.onPropertyChanged = [&](const QString& name) { changes << name; };
        num.onEvent = [&](std::int32_t id, std::span<Variant>) { events.push_back(id); };
        surface.show();
        platform::runPendingShows();
        EXPECT_EQ(changes, (QStringList{QStringLiteral("Max"), QStringLiteral("Min"),
                                        QStringLiteral("NumColor"), QStringLiteral("BackColor"),
                                        QStringLiteral("Value")}))
            << "Show when the window is shown";
        EXPECT_EQ(num.widget()->size(), QSize(48, 39));

        for (int v = 19; v >= 0; --v) {
            num.set(0x68030000, Variant(num.get(0x68030000).toInt32() - 1));
            if (v == 15)
                num.set(platform::DispIdVisible, Variant(false));
        }
        EXPECT_FALSE(num.widget()->isVisible());
        EXPECT_EQ(num.get(0x68030000), Variant(std::int32_t(0)));
        num.set(platform::DispIdVisible, Variant(true));
        EXPECT_TRUE(messages.requests.empty());

        // 00: every segment lit but the middle bars.
        const QImage image = num.widget()->grab().toImage();
        for (int d = 0; d < 2; ++d) {
            EXPECT_EQ(QColor(image.pixel(27 * d + 10, 1)).rgb(), qRgb(0, 255, 0)) << "CT " << d;
            EXPECT_EQ(QColor(image.pixel(27 * d + 10, 19)).rgb(), qRgb(0, 0, 0)) << "CM " << d;
            EXPECT_EQ(QColor(image.pixel(27 * d + 10, 37)).rgb(), qRgb(0, 255, 0)) << "CB " << d;
        }

        // A click on the second digit reaches the host as Num1's own.
        QWidget* second = num.widget()->childAt(27 + 10, 10);
        ASSERT_NE(second, nullptr);
        ASSERT_NE(second, num.widget());
        events.clear();
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint{10, 10});
        EXPECT_EQ(events, (std::vector<std::int32_t>{3, 5, 1}));
        // Saved under the property names; Value 0 is the default and stays out.
        const platform::PropertyBag saved = num.saveSettings();
        EXPECT_EQ(saved.keys(), (QStringList{QStringLiteral("BackColor"),
                                             QStringLiteral("NumColor"), QStringLiteral("Max")}));
        EXPECT_EQ(saved.value(u"NumColor"), Variant(std::int32_t(65280)));
        EXPECT_EQ(saved.value(u"Max"), Variant(std::int32_t(20)));
    }
    platform::freeUnusedLibraries();
}

} // namespace
