// The library file: its type library, identity, version record, registration and the entry
// points, driven as a host drives them: through bin/regsvr and the registry.
#include "sevlit/frame.h"
#include "sevlit/identity.h"

#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/component/registry.h"
#include "platform/forms/container.h"
#include "platform/forms/design.h"
#include "platform/hosting/controlsite.h"
#include "sevlit_testing.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>

#include <set>

using platform::ClassInfo;
using platform::Guid;
using platform::MemberKind;
using platform::Variant;
using platform::VarType;
using namespace sevlittest;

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
};

void expectMembers(const ClassInfo& c, const std::vector<MemberRow>& rows) {
    ASSERT_EQ(c.members.size(), rows.size()) << c.name.toStdString();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& m = c.members[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(m.name, QString::fromUtf8(rows[i].name));
        EXPECT_EQ(m.kind, rows[i].kind);
        EXPECT_EQ(m.type, rows[i].type);
        EXPECT_EQ(m.id, static_cast<std::int32_t>(rows[i].id));
        EXPECT_EQ(m.help, QString::fromUtf8(rows[i].help));
    }
}

void expectEvents(const ClassInfo& c, const char* clickHelp, const char* dblClickHelp) {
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
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(e.name, QLatin1String(names[i]));
        EXPECT_EQ(e.id, i + 1);
        EXPECT_EQ(e.help, QString::fromUtf8(helps[i]));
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

TEST(SevlitTypeLibrary, ClassesAndTheirDefaultInterfaces) {
    struct ClassRow {
        const char* name;
        const char16_t* clsid;
        const char16_t* iid;
        const char16_t* eventIid;
        const char16_t* page;
        int toolbox;
    };
    const ClassRow rows[] = {
        {"Ind", sevlit::ids::IndClass, sevlit::ids::IndInterface, sevlit::ids::IndEvents,
         sevlit::ids::IndPageClass, 30003},
        {"Num", sevlit::ids::NumClass, sevlit::ids::NumInterface, sevlit::ids::NumEvents,
         sevlit::ids::NumPageClass, 30001},
    };
    ASSERT_EQ(sevlit::typeLibrary().classes.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const ClassRow& r = rows[i];
        const ClassInfo& c = *sevlit::typeLibrary().classes[i];
        const QString name = QLatin1String(r.name);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.progId, QStringLiteral("Sevlit.") + name);
        EXPECT_EQ(c.kind, platform::ClassKind::Control);
        EXPECT_EQ(c.clsid, Guid::fromString(r.clsid));
        EXPECT_EQ(c.interfaceName, QStringLiteral("_") + name);
        EXPECT_EQ(c.iid, Guid::fromString(r.iid));
        EXPECT_TRUE(c.dual && c.hidden && c.nonExtensible);
        EXPECT_EQ(c.eventInterfaceName, QStringLiteral("__") + name);
        EXPECT_EQ(c.eventIid, Guid::fromString(r.eventIid));
        EXPECT_EQ(c.propertyPages, std::vector<Guid>{Guid::fromString(r.page)});
        EXPECT_EQ(c.toolboxResource, r.toolbox);
        EXPECT_EQ(c.miscStatus, 0x00020191u);
    }

    const auto P = MemberKind::Property;
    const auto M = MemberKind::Method;
    expectMembers(classNamed(QStringLiteral("Ind")),
                  {{"BackColor", P, VarType::Color, 0x68030002, "Фоновый цвет"},
                   {"IndColor", P, VarType::Color, 0x68030001, "Цвет индикатора"},
                   {"Number", P, VarType::Int16, 0x68030000, "Число, высвечиваемое индикатором"},
                   {"About", M, VarType::Empty, static_cast<std::uint32_t>(-552), ""}});
    expectMembers(classNamed(QStringLiteral("Num")),
                  {{"BackColor", P, VarType::Color, 0x68030004,
                    "Returns/sets the background color used to display text and graphics in an "
                    "object."},
                   {"NumColor", P, VarType::Color, 0x68030003, "Цвет индикатора"},
                   {"Min", P, VarType::Int32, 0x68030002, "Минимально допустимое значение"},
                   {"Max", P, VarType::Int32, 0x68030001, "Максимально допустимое значение"},
                   {"Value", P, VarType::Int32, 0x68030000, "Текущее значение"},
                   {"About", M, VarType::Empty, static_cast<std::uint32_t>(-552), ""}});
    expectEvents(classNamed(QStringLiteral("Ind")), "Выполняемые действия при щелчке мышью",
                 "Выполняемые действия придвойном  щелчке мышью");
    expectEvents(classNamed(QStringLiteral("Num")),
                 "Occurs when the user presses and then releases a mouse button over an object.",
                 "Occurs when the user presses and releases a mouse button and then presses and "
                 "releases it again over an object.");
}

TEST(SevlitLibraryFile, ItsTypeLibraryAndVersionRecord) {
    testsupport::useFreshRegistry();
    const RegsvrRun typelib = regsvr({QStringLiteral("--typelib"), testsupport::sevlitPath()});
    ASSERT_EQ(typelib.status, 0) << typelib.err.toStdString();
    EXPECT_EQ(typelib.out, platform::describeTypeLib(sevlit::typeLibrary()))
        << "the file holds the tables that the code declares";

    const RegsvrRun version = regsvr({QStringLiteral("--version"), testsupport::sevlitPath()});
    ASSERT_EQ(version.status, 0) << version.err.toStdString();
    const QStringList lines = version.out.split(u'\n', Qt::SkipEmptyParts);
    for (const char* line :
         {"file version: 1.1.0.4", "product version: 1.1.0.4", "language: 0x0409, code page 1200",
          "Comments: \"Гливер, секундомер, пунктуация\"", "ProductName: \"Гливер\"",
          "FileVersion: \"1.01.0004\"", "ProductVersion: \"1.01.0004\"", "InternalName: \"Sevlit\"",
          "OriginalFilename: \"Sevlit.ocx\"", "OLESelfRegister: \"\""})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n"
                                                             << version.out.toStdString();
}

TEST(SevlitLibraryFile, RegistersAndUnregistersItsClasses) {
    testsupport::registerSevlit();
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

    struct Row {
        const char* progId;
        const char16_t* clsid;
        int toolbox;
    };
    for (const Row& r : {Row{"Sevlit.Ind", sevlit::ids::IndClass, 30003},
                         Row{"Sevlit.Num", sevlit::ids::NumClass, 30001}}) {
        SCOPED_TRACE(r.progId);
        const platform::ClassEntry* e = data.classByProgId(QString::fromLatin1(r.progId));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->clsid, Guid::fromString(r.clsid));
        EXPECT_EQ(e->server, libraryFile());
        EXPECT_TRUE(e->control);
        EXPECT_EQ(e->typeLib, libId);
        EXPECT_EQ(e->typeLibVersion, QStringLiteral("1.0"));
        EXPECT_EQ(e->toolboxFile, libraryFile());
        EXPECT_EQ(e->toolboxResource, r.toolbox);
        EXPECT_EQ(e->miscStatus, 0x00020191u);
    }
    EXPECT_EQ(data.classes.size(), 2u);

    const RegsvrRun un = regsvr({QStringLiteral("-u"), testsupport::sevlitPath()});
    ASSERT_EQ(un.status, 0) << un.err.toStdString();
    const platform::RegistryData empty = platform::Registry::load();
    EXPECT_TRUE(empty.typeLibs.empty());
    EXPECT_TRUE(empty.classes.empty());

    testsupport::registerServer(testsupport::sevlitPath());
    EXPECT_EQ(platform::Registry::load(), data) << "registered again, the same identifiers";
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
        EXPECT_EQ(num->classInfo().progId, QStringLiteral("Sevlit.Num"));
        EXPECT_NE(dynamic_cast<platform::Control*>(ind.get()), nullptr);
        EXPECT_EQ(platform::classIdFromProgId(QStringLiteral("Sevlit.Num")),
                  Guid::fromString(sevlit::ids::NumClass));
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

    try {
        platform::createObject(Guid::fromString(sevlit::ids::PunctClass));
        ADD_FAILURE() << "Punct is not served yet";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.code(), platform::Error::Code::NotRegistered);
    }
}

// The viewer's Num1, as the viewer will have it: created by class id from its stored settings,
// counted down through Value by member id, hidden and shown by the host. The figure is read back
// from the screen image: every segment of every digit lit in green or dark.
TEST(SevlitLibraryFile, TheViewersNumCountsDownOnScreen) {
    testsupport::registerSevlit();
    platform::setLogicalDpiOverride(288); // 5 twips a pixel, big enough to look at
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
    platform::setLogicalDpiOverride(0);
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
        click(second, {10, 10});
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

TEST(SevlitLibraryFile, AboutOfEitherControlReturnsWhenTheBoxCloses) {
    testsupport::registerSevlit();
    for (const char* progId : {"Sevlit.Ind", "Sevlit.Num"}) {
        auto object = platform::createObject(QString::fromLatin1(progId));
        ClosedModal closed;
        closeNextModal(closed);
        object->call(platform::DispIdAboutBox);
        EXPECT_TRUE(closed.seen) << progId;
        EXPECT_EQ(closed.title, QStringLiteral("Гливер")) << progId;
        EXPECT_FALSE(closed.hadParent) << progId;
    }
    platform::freeUnusedLibraries();
}

} // namespace
