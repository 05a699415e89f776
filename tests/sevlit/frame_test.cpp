// The library file: its type library, identity, version record, registration and entry points,
// driven as a host drives them: through bin/regsvr, the registry and the library file itself.
// The about box and the pictures have tests of their own (about_test.cpp, pictures_test.cpp).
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
#include "platform/forms/twips.h"
#include "platform/hosting/controlsite.h"
#include "platform/hosting/propertypage.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <QLibrary>

#include <map>
#include <set>
#include <typeinfo>

using platform::ClassInfo;
using platform::Error;
using platform::Guid;
using platform::MemberKind;
using platform::PropertyBag;
using platform::Variant;
using platform::VarType;
using namespace testsupport;

namespace {

// What one run of the tool left behind. Tests assert on status first, with err as the failure
// text, because out means nothing when the run went wrong.
struct RegsvrRun {
    int status;
    QString out;
    QString err;
};

// Runs the built tool as a process of its own, blocking until it ends. The current registry path
// is put in front of the caller's arguments, so the tool changes the same registry that the test
// then reads through platform::Registry::load(). A test has to set up its registry before calling
// this.
RegsvrRun regsvr(const QStringList& args) {
    QProcess p;
    p.start(testsupport::binaryDir() + QStringLiteral("/bin/regsvr"),
            QStringList{QStringLiteral("--registry"), platform::Registry::path()} + args);
    p.waitForFinished(30000);
    // A crashed run has no meaningful exit code, so it is turned into -1, which fails the tests'
    // check for 0.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The path with symbolic links resolved, which is the form the registry entries are expected to
// hold. Comparing them with the plain sevlitPath() could fail where a link is part of the path. Qt
// gives an empty string here if the file does not exist.
QString libraryFile() {
    return QFileInfo(testsupport::sevlitPath()).canonicalFilePath();
}

// The library file opened as a host opens it, by its absolute path, for its data symbols.
class OpenedLibrary {
public:
    // The hint has to be set before load(). With it a library that has an unresolved symbol fails
    // to load at once instead of at the first call. The result of load() is not kept: a failure
    // shows up later as a null pointer from symbol().
    explicit OpenedLibrary(const QString& path) : library_(path) {
        library_.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        library_.load();
    }
    // What symbol(), typeLibrary() and versionRecord() return points into the loaded library, so
    // those pointers must not be used after this object is gone. Tests keep the object as a local
    // for as long as they read from it.
    ~OpenedLibrary() { library_.unload(); }
    // One load is paired with one unload; a copy would give the library back a second time.
    OpenedLibrary(const OpenedLibrary&) = delete;
    OpenedLibrary& operator=(const OpenedLibrary&) = delete;
    // Null when the library did not load or has no such symbol. The isLoaded() check matters
    // because QLibrary::resolve() would otherwise try to load the file again by itself.
    void* symbol(const char* name) {
        return library_.isLoaded() ? reinterpret_cast<void*>(library_.resolve(name)) : nullptr;
    }
    // The exported symbol is a pointer variable, so its address is a pointer to a pointer and is
    // followed once more here. The version record below is exported as the object itself and needs
    // no such step.
    const platform::TypeLibInfo* typeLibrary() {
        auto* p = static_cast<const platform::TypeLibInfo* const*>(symbol("ServerTypeLibrary"));
        return p ? *p : nullptr;
    }
    const platform::VersionRecord* versionRecord() {
        return static_cast<const platform::VersionRecord*>(symbol("ServerVersionRecord"));
    }

private:
    QLibrary library_;
};

// Looks the class up by its exact name in the declaration reached from the test program, not in
// one read out of the opened file. A missing name throws, which gtest reports as a failure of the
// running test, so callers can use the reference without a check.
const ClassInfo& classNamed(const QString& name) {
    for (const ClassInfo* c : sevlit::typeLibrary().classes)
        if (c->name == name)
            return *c;
    throw std::runtime_error("no class " + name.toStdString());
}

// One expected member, in the order of the fields a row is written in. The id is unsigned so that
// the hexadecimal ids and the cast -552 share one type. typeName stays empty unless the member is
// declared with a named type, as TrafficRoute is with constTraffic.
struct MemberRow {
    const char* name;
    MemberKind kind;
    VarType type;
    std::uint32_t id;
    const char* help;
    const char* typeName = "";
};

// Compares by position, so a member that is declared correctly but in another place fails too. The
// failed size check returns from this helper alone; the calling test goes on with its next class.
void expectMembers(const ClassInfo& c, const std::vector<MemberRow>& rows) {
    ASSERT_EQ(c.members.size(), rows.size()) << c.name.toStdString();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& m = c.members[i];
        SCOPED_TRACE(c.name.toStdString() + "." + rows[i].name);
        EXPECT_EQ(m.name, QString::fromUtf8(rows[i].name));
        EXPECT_EQ(m.kind, rows[i].kind);
        EXPECT_EQ(m.type, rows[i].type);
        // The cast back to signed undoes the one in the table: About is written as -552, is held
        // in the row as 0xFFFFFDD8 and is compared as -552 again.
        EXPECT_EQ(m.id, static_cast<std::int32_t>(rows[i].id));
        EXPECT_EQ(m.help, QString::fromUtf8(rows[i].help));
        EXPECT_EQ(m.typeName, QString::fromUtf8(rows[i].typeName));
    }
}

// Checks the five events the four controls share. The click texts are compared in any case, while
// mouseHelp false means that the three mouse events must have no help at all; Punct, with two
// empty texts and false, therefore expects five empty strings.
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
        // Event ids follow the position from 1: Click 1, DblClick 2, MouseDown 3, MouseMove 4,
        // MouseUp 5. HostedByTheFormsRuntime relies on these numbers when it reads back the events
        // of a mouse click.
        EXPECT_EQ(e.id, i + 1);
        EXPECT_EQ(e.help, (i < 2 || mouseHelp) ? QString::fromUtf8(helps[i]) : QString());
        // Click and DblClick carry no arguments, so the argument checks below are for the mouse
        // events alone.
        if (i < 2) {
            EXPECT_TRUE(e.args.empty());
            continue;
        }
        // Must stop here on a wrong count, since the loop below indexes four arguments.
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
    // The declaration is read by a direct call. That the library file exports the same one is
    // checked in ItsTypeLibraryAsAHostReadsIt.
    const platform::TypeLibInfo& lib = sevlit::typeLibrary();
    EXPECT_EQ(lib.name, QStringLiteral("Sevlit"));
    EXPECT_EQ(lib.help, QStringLiteral("Гливер"));
    EXPECT_EQ(lib.versionText(), QStringLiteral("1.0"));
    EXPECT_EQ(lib.lcid, 1033);
    EXPECT_TRUE(lib.containsControls);
    EXPECT_EQ(lib.libid, Guid::fromString(sevlit::ids::Library));
    // The size checks are assertions because element 0, and the two constants further down, are
    // indexed right after them.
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
    // insert() reports false in second when the value is already there, which is how a repeated
    // identifier is found. The parsed values are compared, not the texts, so a repeat written in
    // another letter case would still count as one.
    std::set<Guid> seen;
    for (const char16_t* text : all) {
        const auto g = Guid::parse(text);
        // Stops the test with the offending text before the empty optional could be dereferenced.
        ASSERT_TRUE(g.has_value()) << QString::fromUtf16(text).toStdString();
        EXPECT_FALSE(g->isNull());
        EXPECT_TRUE(seen.insert(*g).second) << QString::fromUtf16(text).toStdString();
    }
}

// The eight classes in their order, with their identifiers and registration facts.
struct ClassRow {
    // Pages have null for eventIid and page and 0 for toolbox. The code that reads the rows
    // branches on kind before it touches those fields, and new uses have to do the same.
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
    // The order is part of the expectation: TheEightClassesAndTheirInterfaces compares row i with
    // class i of the library. The registration tests find entries by class id or program id
    // instead, so for them the order does not matter. The table is built once, on first use.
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
    // Equal sizes are needed before the loop, which indexes both lists with the same i.
    ASSERT_EQ(sevlit::typeLibrary().classes.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ClassRow& r = rows[i];
        const ClassInfo& c = *sevlit::typeLibrary().classes[i];
        const QString name = QString::fromUtf8(r.name);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.kind, r.kind);
        EXPECT_EQ(c.clsid, Guid::fromString(r.clsid));
        // The interface takes one underscore before the class name and the event interface two, so
        // Ind gives _Ind and __Ind.
        EXPECT_EQ(c.interfaceName, QStringLiteral("_") + name);
        EXPECT_EQ(c.iid, Guid::fromString(r.iid));
        // A page has to lack what a control declares: program id, members, events and toolbox
        // picture. Its caption is its class name. The continue keeps the null eventIid and page of
        // its row away from the checks below.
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
        // The order of the pages counts as well: the control's own page comes first, the standard
        // colour page second.
        EXPECT_EQ(c.propertyPages,
                  (std::vector<Guid>{Guid::fromString(r.page), platform::standardColorPageId()}));
        EXPECT_EQ(c.toolboxResource, r.toolbox);
        EXPECT_EQ(c.toolboxResourcePath, sevlit::toolboxPicturePath(r.toolbox));
        EXPECT_FALSE(c.toolboxResourcePath.isEmpty());
        // The registry entry has to carry the same value; expectRegistered checks it there.
        EXPECT_EQ(c.miscStatus, 0x00020191u);
    }
}

TEST(SevlitTypeLibrary, MembersInDeclaredOrderWithTheirIdsAndHelpStrings) {
    const auto P = MemberKind::Property;
    const auto R = MemberKind::ReadOnlyProperty;
    const auto M = MemberKind::Method;
    // About has the same id in the four controls, outside the run of the other ids. It is cast
    // because a row holds its id as unsigned.
    const auto about = static_cast<std::uint32_t>(-552);
    // In each of the four tables the ids run downwards in declared order, so the last property has
    // 0x68030000. That one number therefore means Number on Ind, Value on Sec and Num, and Entries
    // on Punct. The tests below use it directly, so which member it reaches depends on the object
    // it is used on.
    expectMembers(classNamed(QStringLiteral("Ind")),
                  {{"BackColor", P, VarType::Color, 0x68030002, "Фоновый цвет"},
                   {"IndColor", P, VarType::Color, 0x68030001, "Цвет индикатора"},
                   {"Number", P, VarType::Int16, 0x68030000, "Число, высвечиваемое индикатором"},
                   {"About", M, VarType::Empty, about, ""}});
    // TrafficRoute is an Int32 that also names its enumeration, and Value is the single read-only
    // member in the four tables. On Num the member called Value has the same id but can be
    // written.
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
    // Help texts are compared exactly, spacing included.
    expectEvents(classNamed(QStringLiteral("Ind")), "Выполняемые действия при щелчке мышью",
                 "Выполняемые действия придвойном  щелчке мышью", true);
    expectEvents(classNamed(QStringLiteral("Num")), numClick, numDblClick, true);
    expectEvents(classNamed(QStringLiteral("Sec")), numClick, numDblClick, true);
    // Punct has the same five events and arguments, but no help text for any of them.
    expectEvents(classNamed(QStringLiteral("Punct")), "", "", false);
}

// What the file declares is what the code declares, and regsvr prints all of it.
TEST(SevlitLibraryFile, ItsTypeLibraryAsAHostReadsIt) {
    // Has to come before regsvr(), which hands the current registry path to the tool.
    testsupport::useFreshRegistry();
    const RegsvrRun typelib = regsvr({QStringLiteral("--typelib"), testsupport::sevlitPath()});
    ASSERT_EQ(typelib.status, 0) << typelib.err.toStdString();
    // Both sides of this comparison are expected to come from the same description format, so a
    // mistake in that format could pass here. The literal lines below check the text
    // independently.
    EXPECT_EQ(typelib.out, platform::describeTypeLib(sevlit::typeLibrary()));
    // Each entry is compared with a whole output line, leading spaces included, so the indentation
    // is part of what is checked.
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

    // The file is now opened directly, without the tool. The two declarations are separate
    // objects, so they are compared through their printed descriptions rather than by address.
    OpenedLibrary file(libraryFile());
    const platform::TypeLibInfo* lib = file.typeLibrary();
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(platform::describeTypeLib(*lib), platform::describeTypeLib(sevlit::typeLibrary()));
}

TEST(SevlitLibraryFile, ItsVersionRecordAsAHostAndRegsvrReadIt) {
    // Stays open to the end of the test, because record points into the library and is used again
    // when the tool's output is compared.
    OpenedLibrary file(libraryFile());
    const platform::VersionRecord* record = file.versionRecord();
    ASSERT_NE(record, nullptr);
    for (int i = 0; i < 4; ++i) {
        // The numeric version has four parts and prints as 1.1.0.4. The version strings further
        // down are separate data, written as 1.01.0004, and neither is worked out from the other
        // here.
        const std::uint16_t want[4] = {1, 1, 0, 4};
        EXPECT_EQ(record->fileVersion[i], want[i]);
        EXPECT_EQ(record->productVersion[i], want[i]);
    }
    EXPECT_EQ(record->language, 0x0409);
    EXPECT_EQ(record->codePage, 1200);
    EXPECT_STREQ(record->fileType, "dynamic-link library, for 32-bit Windows");
    std::map<QString, QString> strings;
    // The list has no count: it ends at the first entry with a null key. A null list is taken as
    // empty, and the required strings below then fail as missing.
    for (const platform::VersionString* s = record->strings; s && s->key; ++s)
        strings[QString::fromUtf8(s->key)] = QString::fromUtf8(s->value);
    // These strings must be there with these values; further strings in the record do not fail the
    // test.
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
        // Presence has to be checked before the lookup. operator[] would insert an empty string
        // for a missing key, and OLESelfRegister, whose expected value is empty, would then pass
        // without being in the record. QString treats null and empty as equal.
        ASSERT_EQ(strings.count(key), 1u) << key.toStdString() << " is there";
        EXPECT_EQ(strings[key], value) << key.toStdString();
    }

    testsupport::useFreshRegistry();
    const RegsvrRun version = regsvr({QStringLiteral("--version"), testsupport::sevlitPath()});
    ASSERT_EQ(version.status, 0) << version.err.toStdString();
    // The tool must print the record exactly as describeVersionRecord() does; the literal lines
    // below then fix the wording of that text itself.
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
    // Type libraries name their file in file and classes in server, hence the two passes. data is
    // the function's own copy, so the caller's snapshot keeps its entries and can still be
    // compared later.
    std::erase_if(data.typeLibs, [&](const auto& kv) { return kv.second.file == file; });
    std::erase_if(data.classes, [&](const auto& kv) { return kv.second.server == file; });
    return data;
}

// One class's registry entry: this file is its in-process server; a control is entered with its
// type library and toolbox picture, a page with neither.
void expectRegistered(const platform::ClassEntry& e, const ClassRow& r, const QString& file) {
    // Names the class in each failure message, since callers run this in a loop over the rows.
    SCOPED_TRACE(r.name);
    EXPECT_EQ(e.clsid, Guid::fromString(r.clsid));
    EXPECT_EQ(e.name, QString::fromUtf8(r.name));
    EXPECT_EQ(e.server, file) << "this file is its in-process server";
    // A page's entry has no program id, is not marked as a control and has no toolbox file. The
    // return skips the control checks that follow.
    if (r.kind != platform::ClassKind::Control) {
        EXPECT_TRUE(e.progId.isEmpty());
        EXPECT_FALSE(e.control);
        EXPECT_TRUE(e.toolboxFile.isEmpty());
        return;
    }
    EXPECT_EQ(e.progId, QStringLiteral("Sevlit.") + QString::fromUtf8(r.name));
    EXPECT_TRUE(e.control);
    // A control's entry leads back to the type library by identifier and version, and its toolbox
    // picture comes from the same file that serves the class.
    EXPECT_EQ(e.typeLib, Guid::fromString(sevlit::ids::Library));
    EXPECT_EQ(e.typeLibVersion, QStringLiteral("1.0"));
    EXPECT_EQ(e.toolboxFile, file);
    EXPECT_EQ(e.toolboxResource, r.toolbox);
    EXPECT_EQ(e.miscStatus, 0x00020191u);
}

TEST(SevlitLibraryFile, RegistrationEntersEveryClassAndUnregistrationOnlyItsOwnEntries) {
    // Something of another server is there first, and must stay as it is.
    testsupport::registerTestServer();
    // The snapshot is taken after the other server is registered, so that its entries belong to
    // what must survive both registration and unregistration.
    const platform::RegistryData before = platform::Registry::load();
    // With an empty registry the later comparisons with this snapshot could not show that foreign
    // entries are left alone.
    ASSERT_FALSE(before.classes.empty());

    testsupport::registerServer(testsupport::sevlitPath());
    const platform::RegistryData data = platform::Registry::load();
    const Guid libId = Guid::fromString(sevlit::ids::Library);
    // Checked before at(), which would throw for a missing key.
    ASSERT_EQ(data.typeLibs.count(libId), 1u);
    const platform::TypeLibEntry& t = data.typeLibs.at(libId);
    EXPECT_EQ(t.name, QStringLiteral("Sevlit"));
    EXPECT_EQ(t.version, QStringLiteral("1.0"));
    EXPECT_EQ(t.help, QStringLiteral("Гливер"));
    EXPECT_EQ(t.lcid, 1033);
    EXPECT_TRUE(t.containsControls);
    EXPECT_EQ(t.file, libraryFile());

    for (const ClassRow& r : classRows()) {
        // The pointer leads into data, so data has to outlive its use.
        const platform::ClassEntry* e = data.classById(Guid::fromString(r.clsid));
        ASSERT_NE(e, nullptr) << r.name;
        expectRegistered(*e, r, libraryFile());
        if (r.kind == platform::ClassKind::Control) {
            // Compares pointers, not contents: the lower-case program id has to find the very
            // entry that the class id found. This shows that the lookup ignores letter case, for
            // example sevlit.ind for Sevlit.Ind.
            EXPECT_EQ(data.classByProgId(e->progId.toLower()), e) << r.name;
        }
    }
    // The counts, eight classes and one type library more, catch surplus entries that name this
    // file. The comparison below could not see those, since withoutLibrary() removes them along
    // with the expected ones.
    EXPECT_EQ(data.classes.size(), before.classes.size() + classRows().size());
    EXPECT_EQ(data.typeLibs.size(), before.typeLibs.size() + 1);
    EXPECT_EQ(withoutLibrary(data, libraryFile()), before) << "nothing else changed";

    const RegsvrRun list = regsvr({QStringLiteral("--list")});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    for (const char* progId : {"Sevlit.Ind", "Sevlit.Num", "Sevlit.Punct", "Sevlit.Sec"})
        EXPECT_TRUE(list.out.contains(QLatin1String(progId) + QStringLiteral(" (control)")))
            << progId;

    // The registry is changed by the other process here, so it is loaded again afterwards instead
    // of using data.
    const RegsvrRun un = regsvr({QStringLiteral("-u"), testsupport::sevlitPath()});
    ASSERT_EQ(un.status, 0) << un.err.toStdString();
    EXPECT_EQ(platform::Registry::load(), before) << "every entry of the library gone, no other";

    // Registering a second time has to give an equal registry, which holds only if the identifiers
    // are fixed and not made anew on each registration.
    testsupport::registerServer(testsupport::sevlitPath());
    EXPECT_EQ(platform::Registry::load(), data) << "registered again, the same identifiers";
}

// A second copy of the file that has been registered since owns the entries: unregistering the
// first one leaves them alone.
TEST(SevlitLibraryFile, UnregisteringLeavesTheEntriesOfAnotherCopy) {
    // The directory and the copy in it are removed when this object goes out of scope, so it has
    // to live as long as the test uses the copy.
    QTemporaryDir dir;
    const QString copy =
        QFileInfo(dir.filePath(QStringLiteral("sevlit/Sevlit.ocx"))).absoluteFilePath();
    ASSERT_TRUE(testsupport::copySevlit(copy));
    // The order sets up the case: the original is registered first and the copy second, so the
    // entries end up naming the copy.
    testsupport::registerSevlit();
    testsupport::registerServer(copy);
    const platform::RegistryData copyOwns = platform::Registry::load();
    // Goes through the whole registry, so a class entry still naming the original would fail. The
    // second registration has to replace the first one's entries.
    for (const auto& [id, e] : copyOwns.classes)
        EXPECT_EQ(e.server, QFileInfo(copy).canonicalFilePath()) << e.name.toStdString();

    // Unregistering the original still has to end with status 0, although it finds nothing of its
    // own to remove and the registry stays equal to copyOwns.
    const RegsvrRun un = regsvr({QStringLiteral("-u"), testsupport::sevlitPath()});
    ASSERT_EQ(un.status, 0) << un.err.toStdString();
    EXPECT_EQ(platform::Registry::load(), copyOwns);
}

TEST(SevlitLibraryFile, HandsOutAndCountsItsObjects) {
    testsupport::registerSevlit();
    // Drops unused libraries left loaded by earlier tests, so that before is a steady base for the
    // counts below.
    platform::freeUnusedLibraries();
    const int before = platform::loadedLibraryCount();
    {
        // One object is made by program id, in lower case, and the other by class id. Both come
        // from the same file, so the count of loaded libraries rises by one and not by two. The
        // block ends their lives before the lock is tried.
        auto ind = platform::createObject(QStringLiteral("sevlit.ind"));
        auto num = platform::createObject(Guid::fromString(sevlit::ids::NumClass));
        ASSERT_TRUE(ind && num);
        EXPECT_EQ(ind->classInfo().clsid, Guid::fromString(sevlit::ids::IndClass));
        EXPECT_EQ(num->classInfo().clsid, Guid::fromString(sevlit::ids::NumClass));
        EXPECT_EQ(platform::loadedLibraryCount(), before + 1);
        // The return value is the number of libraries released: 0 while the two objects live, and
        // 1 further down when neither object nor lock is left.
        EXPECT_EQ(platform::freeUnusedLibraries(), 0) << "objects are alive";
        // On Ind this id is Number, an Int16, so the value is passed and compared as that type.
        ind->set(0x68030000, Variant(std::int16_t(4)));
        EXPECT_EQ(ind->get(0x68030000), Variant(std::int16_t(4)));
    }
    // A lock holds the library too.
    platform::ClassFactory* factory =
        platform::classFactory(Guid::fromString(sevlit::ids::IndClass));
    // The objects from the block are gone by now, so the lock alone has to keep the library
    // loaded. Each lock needs its matching unlock, or the release below would give 0.
    factory->lockServer(true);
    EXPECT_EQ(platform::freeUnusedLibraries(), 0);
    factory->lockServer(false);
    EXPECT_EQ(platform::freeUnusedLibraries(), 1);
    // The library is out again, and factory came from it, so factory must not be used from here
    // on.
    EXPECT_EQ(platform::loadedLibraryCount(), before);

    // Each of the eight classes, by its class id, and nothing else.
    OpenedLibrary file(libraryFile());
    // Fetches the entry point from the file itself, so its status codes and its output parameter
    // can be checked without the platform's creation code in between.
    const auto getClassObject =
        reinterpret_cast<DllGetClassObjectFn>(file.symbol("DllGetClassObject"));
    ASSERT_NE(getClassObject, nullptr);
    for (const ClassRow& r : classRows()) {
        const Guid clsid = Guid::fromString(r.clsid);
        platform::ClassFactory* f = nullptr;
        EXPECT_EQ(getClassObject(&clsid, &f), platform::ServerOk) << r.name;
        EXPECT_NE(f, nullptr) << r.name;
        // The same class is also made through createObject(), so both the direct entry point and
        // the platform's way to it are covered for each row.
        auto object = platform::createObject(clsid);
        ASSERT_NE(object, nullptr) << r.name;
        EXPECT_EQ(object->classInfo().name, QString::fromUtf8(r.name));
    }
    // Well formed but the id of none of the eight classes, so the refusal is due to the unknown
    // class and not to a malformed id. The output pointer has to stay null.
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
    OpenedLibrary file(libraryFile());
    ASSERT_NE(file.typeLibrary(), nullptr);
    // The values are read from the declaration in the opened file, and the test then passes these
    // on rather than numbers of its own, as a host working from the type library would.
    std::map<QString, std::int32_t> traffic;
    for (const auto& e : file.typeLibrary()->enums)
        if (e.name == QLatin1String("constTraffic"))
            for (const auto& c : e.constants)
                traffic[c.name] = c.value;
    ASSERT_EQ(traffic.size(), 2u);
    EXPECT_EQ(traffic[QStringLiteral("Back")], 1);
    EXPECT_EQ(traffic[QStringLiteral("Forvard")], 0);
    {
        // Declared before sec, so sec is destroyed first at the end of the block and does not
        // outlive the widget it was created on.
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

        // Starts the control as a new one. The tests that have stored settings call
        // readProperties() in its place.
        control->initProperties();
        // The timer is found by its object name among the widget's children. Calling fire() on it
        // stands for one elapsed interval, so no test has to wait for real time.
        auto* timer = control->widget()->findChild<platform::Timer*>(QStringLiteral("Timer1"));
        ASSERT_NE(timer, nullptr);
        struct Case {
            const char* constant;
            const char* after;
        };
        // One tick from 12:00:10 gives 12:00:09 with Back and 12:00:11 with Forvard. Forvard runs
        // last, and the check after the refused writes counts on its 12:00:11.
        for (const Case& c : {Case{"Back", "12:00:09"}, Case{"Forvard", "12:00:11"}}) {
            SCOPED_TRACE(c.constant);
            sec->set(route->id, Variant(traffic[QLatin1String(c.constant)]));
            EXPECT_EQ(sec->get(route->id), Variant(traffic[QLatin1String(c.constant)]));
            // Set again in each round: the second case has to start from 12:00:10 and not from the
            // 12:00:09 that the first one left.
            sec->setByName(u"StartTime", Variant("12:00:10"));
            control->onShow();
            sec->setByName(u"SecOn", Variant(true));
            timer->fire();
            EXPECT_EQ(sec->get(value->id), Variant(QLatin1String(c.after)));
        }
        // A text in the time format and a plain number are both refused with the same error, so
        // the refusal does not depend on the type of the value. ADD_FAILURE records the failure
        // without throwing and so cannot be mistaken for the expected error.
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
    // Comes after the block, because a library with living objects would not be released.
    platform::freeUnusedLibraries();
}

// ---- The viewer's Num1

// The viewer's Num1, as the viewer will have it: created by class id from its stored settings,
// counted down through Value by member id, hidden and shown by the host. The figure is read back
// from the screen image: every segment of every digit lit in green or dark.
TEST(SevlitLibraryFile, TheViewersNumCountsDownOnScreen) {
    testsupport::registerSevlit();
    // Set before any widget is made, since sizes and pixel positions below depend on it. An inch
    // has 1440 twips, and 1440 / 288 gives the 5.
    FixedDpi dpi(288); // 5 twips a pixel, big enough to look at
    // When this variable names a directory, each visible figure is also saved there as a picture
    // for viewing. Unset or empty, nothing is written, and the checks are the same either way.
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
        // 65280 is 0x00FF00, a green byte of 255 with the other two at 0. The pixel checks expect
        // the same colour as qRgb(0, 255, 0).
        settings.set(QStringLiteral("numcolor"), Variant(std::int32_t(65280)));
        settings.set(QStringLiteral("max"), Variant(std::int32_t(20)));
        settings.set(QStringLiteral("value"), Variant(std::int32_t(20)));
        control->readProperties(settings);
        widget->move(20, 20);
        // Far too large on purpose: after onResize() the control has to be back at its own size,
        // 480 / 5 = 96 by 390 / 5 = 78 pixels.
        widget->resize(1000, 1000);
        control->onResize();
        form.show();
        control->onShow();
        EXPECT_EQ(widget->size(), QSize(96, 78)) << "480 x 390 twips";

        //                         CT  CM  CB  LT  LB  RT  RB   (centres, twips)
        const int centreX[7] = {105, 105, 105, 15, 15, 195, 195};
        // Together with centreX this gives the middle of each segment of the first digit. The
        // second digit has the same layout 270 twips further right.
        const int centreY[7] = {15, 195, 375, 105, 285, 105, 285};
        // One row per digit from 0 to 9, one column per segment in the order of the centres above.
        // For 0, "1011111" lights all but CM; for 1, "0000011" lights RT and RB alone.
        const char* lit[10] = {"1011111", "0000011", "1110110", "1110011", "0101011",
                               "1111001", "1111101", "1000011", "1111111", "1111011"};
        for (int v = 20; v >= 0; --v) {
            // The first pass, at 20, looks at the value as it came from the stored settings. Later
            // passes read Value and write it back one lower, so an error in one step would carry
            // on into the next.
            if (v < 20)
                object->set(0x68030000, Variant(object->get(0x68030000).toInt32() - 1));
            ASSERT_EQ(object->get(0x68030000), Variant(std::int32_t(v)));
            if (v == 8)
                widget->setVisible(false); // the host's Visible
            // Value went on through 8, 7 and 6 while the control was hidden, and 5 is written
            // before it is shown again. The picture taken next has to show 05, so changes made
            // while hidden must not be lost.
            if (v == 5) {
                widget->setVisible(true);
                control->onShow();
            }
            if (!widget->isVisible())
                continue;
            // Drawn from the widget itself, so the check covers what is painted and not just the
            // property.
            const QImage image = widget->grab().toImage();
            if (!snapshots.isEmpty())
                image.save(QDir(snapshots).filePath(
                    QStringLiteral("num-%1.png").arg(v, 2, 10, QLatin1Char('0'))));
            // Both places are drawn at all times, with a leading zero: 20 gives 2 and 0, 7 gives 0
            // and 7.
            const int digits[2] = {v / 10, v % 10};
            for (int d = 0; d < 2; ++d)
                for (int s = 0; s < 7; ++s) {
                    // For CB of the second digit: x is (270 + 105) / 5 = 75 and y is 375 / 5 = 75,
                    // inside the 96 x 78 image.
                    const QPoint at(platform::twipsToPixelsX(270 * d + centreX[s]),
                                    platform::twipsToPixelsY(centreY[s]));
                    const QRgb want = lit[digits[d]][s] == '1' ? qRgb(0, 255, 0) : qRgb(0, 0, 0);
                    // Passing the pixel through QColor drops its alpha, so the comparison with
                    // qRgb(), which is opaque, is about colour alone.
                    EXPECT_EQ(QColor(image.pixel(at)).rgb(), want)
                        << "value " << v << ", digit " << d << ", segment " << s;
                }
            // The gap between the digits is the control's own surface, black.
            EXPECT_EQ(QColor(image.pixel(platform::twipsToPixelsX(240), 10)).rgb(), qRgb(0, 0, 0));
        }
        EXPECT_TRUE(messages.requests.empty());
        // Value is 0 after the countdown, so -1 goes below the minimum. The control asks through
        // one message and Value reads 0 afterwards. The check for no messages has to stand before
        // this line.
        object->set(0x68030000, Variant(std::int32_t(-1)));
        EXPECT_EQ(messages.prompts(),
                  QStringList{QStringLiteral("Минимальное значение установлено в 0")});
        EXPECT_EQ(object->get(0x68030000), Variant(std::int32_t(0)));
        // Released before form goes away and before the library is asked to unload.
        object.reset();
    }
    platform::freeUnusedLibraries();
}

// A control made by the loaded library, hosted by the platform's site, is known by its type in
// every library and in the program: typeid, dynamic_cast and qobject_cast give the one class,
// and a connection to its signal by the member function's address holds, however each library
// binds its own calls.
TEST(SevlitLibraryFile, ItsObjectsAreOfOneTypeInEveryLibrary) {
    testsupport::registerSevlit();
    // Declared before the container built on it, so that it is destroyed after it.
    QWidget surface;
    platform::ControlContainer controls(&surface, QStringLiteral("Form1"));
    platform::ControlDesign design;
    design.kind = platform::ControlKind::Hosted;
    design.name = QStringLiteral("Num1");
    design.width = 390;
    design.height = 525;
    // The class id as text is what picks the control; Num1 is just the name under which the
    // container hands out the site.
    design.classId = QString::fromUtf16(sevlit::ids::NumClass);
    controls.build({design});
    platform::ControlSite& site = platform::site(controls, u"Num1");
    // The object was made by the loaded library, while sevlit::Num here is the test program's own
    // view of the type. The casts below can give the expected pointers only if both sides agree on
    // it.
    EXPECT_TRUE(typeid(site.control()) == typeid(sevlit::Num));
    auto* num = dynamic_cast<sevlit::Num*>(&site.control());
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(qobject_cast<sevlit::Num*>(site.widget()), num);
    EXPECT_EQ(qobject_cast<sevlit::SurfaceControl*>(site.widget()), num);
    EXPECT_EQ(qobject_cast<platform::ControlSite*>(static_cast<QObject*>(&site)), &site);
    EXPECT_EQ(qobject_cast<platform::FormControl*>(static_cast<QObject*>(&site)), &site);
    // Starts at a value the test does not set, so that 7 can come only from the signal. It is read
    // straight after site.set(), so the slot must have run before that call returns.
    int shown = -1;
    QObject::connect(num, &sevlit::Num::valueChanged, num, [&](int v) { shown = v; });
    site.set(0x68030000, Variant(std::int32_t(7)));
    EXPECT_EQ(shown, 7);
}

// The same through the platform's own host: a window design that names Num1 by its class id,
// with the viewer's stored settings, the countdown through the site and the host's Visible.
TEST(SevlitLibraryFile, HostedByTheFormsRuntime) {
    testsupport::registerSevlit();
    FixedDpi dpi;
    MessageRecorder messages;
    {
        QWidget surface;
        // Sizes in the design are twips, while this one is in pixels and merely has to be large
        // enough to hold the control.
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
        platform::ControlSite& num = platform::site(controls, u"Num1");
        QStringList changes;
        std::vector<std::int32_t> events;
        // The handlers are attached after build() and before the window is shown, so the list
        // below holds what showing reports and nothing from building.
        num.onPropertyChanged = [&](const QString& name) { changes << name; };
        num.onEvent = [&](std::int32_t id, std::span<Variant>) { events.push_back(id); };
        surface.show();
        // Runs the shows that are still waiting; the property changes are expected after this
        // call.
        platform::runPendingShows();
        EXPECT_EQ(changes, (QStringList{QStringLiteral("Max"), QStringLiteral("Min"),
                                        QStringLiteral("NumColor"), QStringLiteral("BackColor"),
                                        QStringLiteral("Value")}))
            << "Show when the window is shown";
        // The design asks for 390 x 525 twips, but the control keeps its own 480 x 390, which at
        // the 10 twips a pixel used here is 48 x 39.
        EXPECT_EQ(num.widget()->size(), QSize(48, 39));

        // Twenty writes take Value from 20 to 0; v is the value just written. After 15 the host
        // hides the control, and the remaining fifteen steps happen unseen.
        for (int v = 19; v >= 0; --v) {
            num.set(0x68030000, Variant(num.get(0x68030000).toInt32() - 1));
            if (v == 15)
                num.set(platform::DispIdVisible, Variant(false));
        }
        EXPECT_FALSE(num.widget()->isVisible());
        EXPECT_EQ(num.get(0x68030000), Variant(std::int32_t(0)));
        // Shown again so that it can be drawn. The image has to show 00, although the screen last
        // showed 15.
        num.set(platform::DispIdVisible, Variant(true));
        EXPECT_TRUE(messages.requests.empty());

        // 00: every segment lit but the middle bars.
        const QImage image = num.widget()->grab().toImage();
        // At 10 twips a pixel the digits are 27 pixels apart. The centres from the previous
        // countdown test become x 10 and y 1, 19 and 37 for CT, CM and CB.
        for (int d = 0; d < 2; ++d) {
            EXPECT_EQ(QColor(image.pixel(27 * d + 10, 1)).rgb(), qRgb(0, 255, 0)) << "CT " << d;
            EXPECT_EQ(QColor(image.pixel(27 * d + 10, 19)).rgb(), qRgb(0, 0, 0)) << "CM " << d;
            EXPECT_EQ(QColor(image.pixel(27 * d + 10, 37)).rgb(), qRgb(0, 255, 0)) << "CB " << d;
        }

        // A click on the second digit reaches the host as Num1's own.
        events.clear();
        QTest::mouseClick(num.widget(), Qt::LeftButton, {}, QPoint{27 + 10, 10});
        // MouseDown, MouseUp, Click, by the ids that expectEvents checks: the click is reported
        // after the button is released.
        EXPECT_EQ(events, (std::vector<std::int32_t>{3, 5, 1}));
        // Saved under the property names; Value 0 is the default and stays out.
        const platform::PropertyBag saved = num.saveSettings();
        // The names come back in their declared spelling although the settings were given in lower
        // case. Min was not among the settings and is not saved either.
        EXPECT_EQ(saved.keys(), (QStringList{QStringLiteral("BackColor"),
                                             QStringLiteral("NumColor"), QStringLiteral("Max")}));
        EXPECT_EQ(saved.value(u"NumColor"), Variant(std::int32_t(65280)));
        EXPECT_EQ(saved.value(u"Max"), Variant(std::int32_t(20)));
    }
    platform::freeUnusedLibraries();
}

// ---- Punct and Sec as a host has them

TEST(SevlitLibraryFile, RegistersPunctAndSec) {
    testsupport::registerSevlit();
    const platform::RegistryData data = platform::Registry::load();
    const QString file = QFileInfo(testsupport::sevlitPath()).canonicalFilePath();
    for (const ClassRow& r : classRows()) {
        const QString name = QString::fromUtf8(r.name);
        // The table is the one for all eight classes; here just these two are looked at, found by
        // program id rather than class id.
        if (name != u"Punct" && name != u"Sec")
            continue;
        const platform::ClassEntry* e = data.classByProgId(QStringLiteral("Sevlit.") + name);
        ASSERT_NE(e, nullptr) << r.name;
        expectRegistered(*e, r, file);
    }
}

TEST(SevlitLibraryFile, ASecAndAPunctAsAHostDrivesThem) {
    testsupport::registerSevlit();
    MessageRecorder messages;
    BeepCounter beeps;
    RecordingSite site;
    {
        QWidget form;
        auto object = platform::createObject(QStringLiteral("Sevlit.Sec"), &form);
        auto* control = dynamic_cast<platform::Control*>(object.get());
        ASSERT_NE(control, nullptr);
        control->setSite(&site);
        PropertyBag settings;
        // Two seconds before midnight, so that three ticks cross it. The stored secon setting
        // alone has to start the stopwatch: nothing below switches it on, and the timer is
        // expected to be enabled after the show.
        settings.set(QStringLiteral("starttime"), Variant("23:59:58"));
        settings.set(QStringLiteral("secon"), Variant(true));
        settings.set(QStringLiteral("seccolor"), Variant(std::int32_t(65280)));
        control->readProperties(settings);
        control->onResize();
        form.show();
        control->onShow();
        auto* timer = control->widget()->findChild<platform::Timer*>(QStringLiteral("Timer1"));
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isEnabled());
        EXPECT_EQ(timer->interval(), 1000);
        // 23:59:58 goes to 23:59:59, 00:00:00 and 00:00:01. The passage over midnight wraps the
        // time and gives a single beep.
        for (int i = 0; i < 3; ++i)
            timer->fire();
        EXPECT_EQ(object->get(0x68030000), Variant("00:00:01"));
        EXPECT_EQ(beeps.count, 1);
        try {
            object->set(0x68030000, Variant("12:00:00"));
            ADD_FAILURE() << "Value was written";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::Code::ReadOnly);
        }
        // From 00:00:01 two ticks backwards give 00:00:00 and 23:59:59. Crossing midnight this way
        // beeps as well, which brings the count to 2.
        object->setByName(u"TrafficRoute", Variant(std::int32_t(1))); // Back
        timer->fire();
        timer->fire();
        EXPECT_EQ(object->getByName(u"Value"), Variant("23:59:59"));
        EXPECT_EQ(beeps.count, 2);
        // On Sec this id is StartTime. The hour has one digit where the format wants two, so the
        // control shows the format in a message, and Value then reads 00:00:00 and not the time it
        // had before.
        object->set(0x68030002, Variant("1:02:03"));
        EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("Введите в формате '00:00:00'")});
        EXPECT_EQ(object->get(0x68030000), Variant("00:00:00"));

        auto punct =
            platform::createObject(platform::Guid::fromString(sevlit::ids::PunctClass), &form);
        ASSERT_NE(punct, nullptr);
        punct->set(0x68030000, Variant(";"));
        EXPECT_EQ(punct->get(0x68030000), Variant(";"));
        // Removes the message that Sec has just caused, so that the next check sees Punct's alone.
        messages.requests.clear();
        // Entries takes a single mark. Two of them bring up the message, and Entries then reads
        // "-", neither the refused text nor the ";" set before.
        punct->set(0x68030000, Variant("--"));
        EXPECT_EQ(messages.prompts(),
                  QStringList{QStringLiteral("Разрешается только введение 'тире, двоеточие, "
                                             "точка с запятой, точка, запятая'")});
        EXPECT_EQ(punct->get(0x68030000), Variant("-"));

        // Both objects go before the form they were created on, and before the library is asked to
        // unload.
        punct.reset();
        object.reset();
    }
    platform::freeUnusedLibraries();
}

} // namespace
