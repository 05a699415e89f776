// The user's registry over the system's: where the system's are found, which one a lookup takes,
// what `regsvr --system` writes, that each change touches the registry it was asked for only,
// and that a damaged system registry is reported and left as it was while the user's still
// serves what it holds.
#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/component/registry.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using platform::Error;
using platform::Guid;
using platform::Registry;
using platform::RegistryScope;

namespace {

const Guid lampId = Guid::fromString(u"{6C0A1D2E-3B4F-4A51-9C62-7D8E9FA0B1C2}");
const Guid lampLib = Guid::fromString(u"{6C0A1D2E-3B4F-4A51-9C62-7D8E9FA0B1C0}");

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sets an environment variable for the life of the object, then puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<QByteArray> value) : name_(name) {
        if (qEnvironmentVariableIsSet(name))
            old_ = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

struct Outcome {
    int status;
    QString out;
    QString err;
};

// A user's registry and two system data folders, all in a temporary folder; regsvr runs with
// this process's environment.
class Layers : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::setPath({});
        Registry::setScope(RegistryScope::User);
        home = dir.filePath(QStringLiteral("home"));
        first = dir.filePath(QStringLiteral("local/share"));
        second = dir.filePath(QStringLiteral("share"));
        dataHome.emplace("XDG_DATA_HOME", QFile::encodeName(home));
        dataDirs.emplace("XDG_DATA_DIRS", QFile::encodeName(first + u':' + second));
        single.emplace("COMPONENT_REGISTRY", std::nullopt);
        // The server files of each registry, copies of the test server.
        for (const QString& name :
             {QStringLiteral("system.so"), QStringLiteral("own.so"), QStringLiteral("second.so")})
            ASSERT_TRUE(QFile::copy(testsupport::testServerPath(), server(name)));
    }
    void TearDown() override {
        Registry::setScope(RegistryScope::User);
        platform::freeUnusedLibraries();
    }

    QString server(const QString& name) const { return dir.filePath(name); }
    QString userFile() const { return home + QStringLiteral("/component-registry/registry.txt"); }
    QString systemFile(const QString& folder) const {
        return folder + QStringLiteral("/component-registry/registry.txt");
    }

    Outcome regsvr(const QStringList& args) const {
        QProcess p;
        p.start(testsupport::binaryDir() + QStringLiteral("/bin/regsvr"), args);
        p.waitForFinished(30000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    void ok(const QStringList& args) const {
        const Outcome r = regsvr(args);
        EXPECT_EQ(r.status, 0) << args.join(u' ').toStdString() << ": " << r.err.toStdString();
    }

    // The server file that a lookup of the lamp gives, and from which registry.
    std::pair<QString, std::optional<RegistryScope>> lamp() const {
        const auto registries = Registry::view();
        const auto found = registries.classById(lampId);
        if (!found.entry)
            return {QString(), std::nullopt};
        return {found.entry->server, found.layer->scope};
    }

    QTemporaryDir dir;
    QString home, first, second;
    std::optional<EnvVar> dataHome, dataDirs, single;
};

TEST(SystemFolders, FollowXdgDataDirsAsTheBaseDirectoryRulesSay) {
    Registry::setPath({});
    EnvVar single("COMPONENT_REGISTRY", std::nullopt);
    const QStringList fallback{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    const struct {
        std::optional<QByteArray> value;
        QStringList folders;
    } rows[] = {
        {std::nullopt, fallback},
        {QByteArray(""), fallback},
        {QByteArray("/usr/share"), {QStringLiteral("/usr/share")}},
        {QByteArray("/a/:relative:/b//c::/a"), {QStringLiteral("/a"), QStringLiteral("/b/c")}},
        // Nothing absolute is left: as if unset.
        {QByteArray("relative:./share"), fallback},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value ? r.value->constData() : "(unset)");
        EnvVar dirs("XDG_DATA_DIRS", r.value);
        EXPECT_EQ(Registry::systemDataFolders(), r.folders);
        EXPECT_EQ(Registry::systemWritePath(),
                  r.folders.first() + QStringLiteral("/component-registry/registry.txt"));
    }
}

TEST_F(Layers, OnlyFoldersThatHoldARegistryCountAndASingleFileHasNoSystemLayer) {
    EXPECT_TRUE(Registry::systemPaths().isEmpty());
    write(systemFile(second), "");
    EXPECT_EQ(Registry::systemPaths(), QStringList{systemFile(second)});
    write(systemFile(first), "");
    EXPECT_EQ(Registry::systemPaths(), (QStringList{systemFile(first), systemFile(second)}));
    {
        EnvVar one("COMPONENT_REGISTRY", QFile::encodeName(dir.filePath(QStringLiteral("one"))));
        EXPECT_TRUE(Registry::singleFile());
        EXPECT_TRUE(Registry::systemPaths().isEmpty());
    }
    testsupport::useFreshRegistry();
    EXPECT_TRUE(Registry::systemPaths().isEmpty());
    Registry::setPath({});
}

// Registered for the system, then a copy of the user's own: the user's goes first for that user
// only; --list names each entry's registry.
TEST_F(Layers, TheUsersOwnCopyOverridesTheSystemsForThatUserOnly) {
    ok({QStringLiteral("--system"), server(QStringLiteral("system.so"))});
    EXPECT_TRUE(QFile::exists(systemFile(first))) << "written in the first data folder";
    EXPECT_FALSE(QFile::exists(systemFile(second)));
    EXPECT_FALSE(QFile::exists(userFile())) << "the user's registry is not touched";
    EXPECT_EQ(lamp(), std::make_pair(server(QStringLiteral("system.so")),
                                     std::optional(RegistryScope::System)));
    EXPECT_NO_THROW(platform::createObject(QStringLiteral("TestServer.Lamp")));

    ok({server(QStringLiteral("own.so"))});
    EXPECT_EQ(lamp(),
              std::make_pair(server(QStringLiteral("own.so")), std::optional(RegistryScope::User)));
    {
        auto object = platform::createObject(QStringLiteral("TestServer.Lamp"));
        EXPECT_TRUE(contents(QStringLiteral("/proc/self/maps"))
                        .contains(QFile::encodeName(server(QStringLiteral("own.so")))));
    }
    {
        EnvVar other("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("other"))));
        EXPECT_EQ(lamp(), std::make_pair(server(QStringLiteral("system.so")),
                                         std::optional(RegistryScope::System)))
            << "another user still gets the system's";
    }
    const platform::RegistryData merged = Registry::load();
    EXPECT_EQ(merged.classById(lampId)->server, server(QStringLiteral("own.so")));
    EXPECT_EQ(merged.typeLibs.at(lampLib).file, server(QStringLiteral("own.so")));

    const Outcome list = regsvr({QStringLiteral("--list")});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    const qsizetype user = list.out.indexOf(QStringLiteral("user registry ") + userFile() + u'\n');
    const qsizetype system =
        list.out.indexOf(QStringLiteral("system registry ") + systemFile(first) + u'\n');
    ASSERT_GE(user, 0) << list.out.toStdString();
    ASSERT_GT(system, user) << list.out.toStdString();
    const QString userPart = list.out.mid(user, system - user);
    const QString systemPart = list.out.mid(system);
    EXPECT_TRUE(userPart.contains(QStringLiteral("TestServer.Lamp (control)\n  server ") +
                                  server(QStringLiteral("own.so"))))
        << list.out.toStdString();
    EXPECT_TRUE(systemPart.contains(
        QStringLiteral("TestServer.Lamp (control), overridden by the user's\n  server ") +
        server(QStringLiteral("system.so"))))
        << list.out.toStdString();
}

// Every system registry counts, the first data folder's going first: one registered in a
// later folder is not hidden by a registry in an earlier folder that lacks it.
TEST_F(Layers, EverySystemRegistryIsReadInTheOrderOfItsFolder) {
    {
        EnvVar dirs("XDG_DATA_DIRS", QFile::encodeName(second));
        ok({QStringLiteral("--system"), server(QStringLiteral("second.so"))});
    }
    write(systemFile(first), "# nothing here\n");
    EXPECT_EQ(lamp(), std::make_pair(server(QStringLiteral("second.so")),
                                     std::optional(RegistryScope::System)));
    ok({QStringLiteral("--system"), server(QStringLiteral("system.so"))});
    EXPECT_EQ(lamp().first, server(QStringLiteral("system.so")));
    const Outcome list = regsvr({QStringLiteral("--list")});
    EXPECT_TRUE(list.out.contains(QStringLiteral("TestServer.Lamp (control), overridden by ") +
                                  systemFile(first)))
        << list.out.toStdString();
}

// Each unregistering takes entries out of the registry it was asked for, and nothing else.
TEST_F(Layers, UnregisteringTouchesOnlyTheRegistryAskedFor) {
    // Nothing to take out: no registry is made for it.
    ok({QStringLiteral("--system"), QStringLiteral("-u"), server(QStringLiteral("system.so"))});
    ok({QStringLiteral("-u"), server(QStringLiteral("system.so"))});
    EXPECT_FALSE(QFile::exists(systemFile(first)));
    EXPECT_FALSE(QFile::exists(userFile()));

    ok({QStringLiteral("--system"), server(QStringLiteral("system.so"))});
    ok({server(QStringLiteral("own.so"))});
    const QByteArray system = contents(systemFile(first));
    const QByteArray user = contents(userFile());

    // The system's file, unregistered from the user's registry (which does not hold it).
    ok({QStringLiteral("-u"), server(QStringLiteral("system.so"))});
    EXPECT_EQ(contents(systemFile(first)), system);
    EXPECT_EQ(contents(userFile()), user);

    ok({QStringLiteral("-u"), server(QStringLiteral("own.so"))});
    EXPECT_EQ(contents(systemFile(first)), system) << "the system registry is not touched";
    EXPECT_EQ(lamp(), std::make_pair(server(QStringLiteral("system.so")),
                                     std::optional(RegistryScope::System)));

    ok({server(QStringLiteral("own.so"))});
    const QByteArray userAgain = contents(userFile());
    ok({QStringLiteral("--system"), QStringLiteral("-u"), server(QStringLiteral("own.so"))});
    EXPECT_EQ(contents(systemFile(first)), system) << "own.so is in no system registry";
    ok({QStringLiteral("--system"), QStringLiteral("-u"), server(QStringLiteral("system.so"))});
    EXPECT_EQ(contents(userFile()), userAgain) << "the user's registry is not touched";
    EXPECT_TRUE(Registry::loadFile(systemFile(first)).classes.empty());
    EXPECT_TRUE(Registry::loadFile(systemFile(first)).typeLibs.empty());
    EXPECT_EQ(lamp().second, std::optional(RegistryScope::User));
    EXPECT_FALSE(QFile::exists(systemFile(first) + QStringLiteral(".lock")));
}

TEST_F(Layers, ADamagedSystemRegistryIsReportedAndLeftWhileTheUsersStillServes) {
    const QByteArray damaged = "[class {11111111-2222-3333-4444-555555555555}]\ngarbage\n";
    write(systemFile(first), damaged);
    write(systemFile(second), "");

    // The user's registry is written and read as ever.
    ok({server(QStringLiteral("own.so"))});
    EXPECT_EQ(lamp().second, std::optional(RegistryScope::User));
    EXPECT_NO_THROW(platform::createObject(lampId));
    EXPECT_NO_THROW(platform::createObject(QStringLiteral("TestServer.Lamp")));

    // What the user's registry does not hold reaches the damaged one: its error, with its path.
    const QString where = systemFile(first) + QStringLiteral(":2");
    for (const auto& create : std::initializer_list<std::function<void()>>{
             [] { platform::createObject(QStringLiteral("Nobody.Here")); },
             [] {
                 platform::createObject(
                     Guid::fromString(u"{11111111-2222-3333-4444-555555555555}"));
             },
             [] { Registry::load(); }}) {
        try {
            create();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::Code::RegistryDamaged) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(where)) << e.message().toStdString();
        }
    }

    // regsvr --system refuses to replace it; --list shows the user's and reports it.
    const Outcome system =
        regsvr({QStringLiteral("--system"), server(QStringLiteral("system.so"))});
    EXPECT_EQ(system.status, 1);
    EXPECT_TRUE(system.err.contains(QStringLiteral("registry damaged: ") + where))
        << system.err.toStdString();
    const Outcome list = regsvr({QStringLiteral("--list")});
    EXPECT_EQ(list.status, 1);
    EXPECT_TRUE(list.out.contains(QStringLiteral("TestServer.Lamp (control)\n  server ") +
                                  server(QStringLiteral("own.so"))))
        << list.out.toStdString();
    EXPECT_TRUE(list.out.contains(QStringLiteral("system registry ") + systemFile(second)))
        << "the registries after it are listed too: " << list.out.toStdString();
    EXPECT_TRUE(list.err.contains(where)) << list.err.toStdString();
    ok({QStringLiteral("-u"), server(QStringLiteral("own.so"))});
    EXPECT_EQ(contents(systemFile(first)), damaged) << "left as it was";
}

// A new system registry is readable by every user whatever the umask of the one who writes it.
TEST_F(Layers, ANewSystemRegistryIsReadableByEveryone) {
    const mode_t old = ::umask(077);
    const Outcome r = regsvr({QStringLiteral("--system"), server(QStringLiteral("system.so"))});
    ::umask(old);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("(registry %1)").arg(systemFile(first))))
        << r.out.toStdString();
    auto mode = [](const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    EXPECT_EQ(mode(systemFile(first)), 0644u);
    EXPECT_EQ(mode(first + QStringLiteral("/component-registry")), 0755u);
    EXPECT_EQ(mode(first), 0755u) << "a data folder made for it, too";
}

TEST_F(Layers, SystemAndASingleFileExcludeEachOther) {
    const Outcome r =
        regsvr({QStringLiteral("--system"), QStringLiteral("--registry"),
                dir.filePath(QStringLiteral("one.txt")), server(QStringLiteral("system.so"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--system and --registry"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(systemFile(first)));
}

// A system registry serves every user: what it names must belong to root (or to the one who
// registers it), up every folder above it.
TEST_F(Layers, TheSystemRegistryTakesNoServerThatAnotherUserOwns) {
    if (geteuid() != 0)
        GTEST_SKIP() << "SKIP: only root can give a file to another user";
    const QString folder = dir.filePath(QStringLiteral("theirs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString theirFile = folder + QStringLiteral("/file.so");
    ASSERT_TRUE(QFile::copy(testsupport::testServerPath(), theirFile));
    ASSERT_EQ(::chown(QFile::encodeName(theirFile).constData(), 65534, 65534), 0);
    const struct {
        QString file;
        QString says;
    } rows[] = {
        {theirFile, QStringLiteral("it belongs to the user nobody")},
        {server(QStringLiteral("system.so")),
         QStringLiteral("the folder %1 above it belongs to the user nobody").arg(dir.path())},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file.toStdString());
        if (r.file != theirFile) {
            ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), 65534, 0), 0);
        }
        const Outcome run = regsvr({QStringLiteral("--system"), r.file});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("cannot go into the system registry")))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(r.says)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(systemFile(first)));
        // The user's own registry takes what its user chooses.
        ok({r.file});
    }
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), 0, 0), 0);
}

} // namespace

namespace {

// Gives a file or folder (not following a link) to the user nobody.
void giveToNobody(const QString& path) {
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0) << path.toStdString();
}

} // namespace

// A system registry serves every user, root included: it is trusted only as far as root guards
// it. A registry planted where another user can write, a link planted there or a server of
// another user's is neither loaded from nor written through, and each refusal names the path.
TEST_F(Layers, ASystemRegistryIsTrustedOnlyAsFarAsRootGuardsIt) {
    if (geteuid() != 0)
        GTEST_SKIP() << "SKIP: only root can give files to another user";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString planted = server(QStringLiteral("planted.so"));
    ASSERT_TRUE(QFile::copy(testsupport::testServerPath(), planted));
    giveToNobody(planted);
    // A registry that points the lamp at a file: what a planted one would say.
    auto naming = [](const QString& file) {
        platform::RegistryData data;
        platform::ClassEntry e;
        e.clsid = lampId;
        e.name = QStringLiteral("Lamp");
        e.server = file;
        e.progId = QStringLiteral("TestServer.Lamp");
        e.control = true;
        data.classes.emplace(lampId, e);
        return data.toText().toUtf8();
    };
    const struct {
        const char* what;
        // Makes the data folder's registry; returns a file that nothing may create or change.
        std::function<QString(const QString& data)> plant;
        QString loadSays;   // empty: the lamp is served from the system registry
        QString regsvrSays; // empty: regsvr --system writes it
    } rows[] = {
        {"root's registry in root's folders",
         [&](const QString& data) {
             write(systemFile(data), naming(server(QStringLiteral("system.so"))));
             return QString();
         },
         {},
         {}},
        {"a data folder that another user owns, with a registry of theirs",
         [&](const QString& data) {
             write(systemFile(data), naming(planted));
             for (const QString& p :
                  {data, data + QStringLiteral("/component-registry"), systemFile(data)})
                 giveToNobody(p);
             return systemFile(data);
         },
         QStringLiteral("the folder %1 on the way to it belongs to the user nobody"),
         QStringLiteral("the folder %1 belongs to the user nobody")},
        {"a registry folder that another user owns, with a link of theirs to a file to be made",
         [&](const QString& data) {
             const QString folder = data + QStringLiteral("/component-registry");
             EXPECT_TRUE(QDir().mkpath(folder));
             const QString target = dir.filePath(QStringLiteral("made-by-root.txt"));
             EXPECT_TRUE(QFile::link(target, systemFile(data)));
             giveToNobody(folder);
             giveToNobody(systemFile(data));
             return target;
         },
         QStringLiteral("the folder %1/component-registry on the way to it belongs to the user "
                        "nobody"),
         QStringLiteral("its folder %1/component-registry belongs to the user nobody")},
        {"a link in root's folder to a registry that another user owns",
         [&](const QString& data) {
             const QString theirs = dir.filePath(QStringLiteral("theirs"));
             write(theirs + QStringLiteral("/registry.txt"), naming(planted));
             giveToNobody(theirs + QStringLiteral("/registry.txt"));
             giveToNobody(theirs);
             EXPECT_TRUE(QDir().mkpath(data + QStringLiteral("/component-registry")));
             EXPECT_TRUE(QFile::link(theirs + QStringLiteral("/registry.txt"), systemFile(data)));
             return theirs + QStringLiteral("/registry.txt");
         },
         QStringLiteral("belongs to the user nobody"),
         QStringLiteral("it is a symbolic link (to %0/theirs/registry.txt), which is not "
                        "followed")},
        {"a registry of root's that every user can write",
         [&](const QString& data) {
             write(systemFile(data), naming(planted));
             EXPECT_EQ(::chmod(QFile::encodeName(systemFile(data)).constData(), 0666), 0);
             return systemFile(data);
         },
         QStringLiteral("%2: it can be written by every user (mode 0666)"),
         QStringLiteral("it can be written by every user (mode 0666)")},
        {"a registry of root's that a group of several users can write",
         [&](const QString& data) {
             write(systemFile(data), naming(planted));
             const QByteArray file = QFile::encodeName(systemFile(data));
             EXPECT_EQ(::chown(file.constData(), 0, 100), 0); // the group users
             EXPECT_EQ(::chmod(file.constData(), 0664), 0);
             return systemFile(data);
         },
         QStringLiteral("%2: it can be written by the group users (mode 0664)"),
         QStringLiteral("it can be written by the group users (mode 0664)")},
        {"a registry folder of root's in a folder that another user owns",
         [&](const QString& data) {
             write(systemFile(data), naming(planted));
             giveToNobody(data);
             return systemFile(data);
         },
         QStringLiteral("%2: the folder %1 on the way to it belongs to the user nobody"),
         QStringLiteral("the folder %1 belongs to the user nobody")},
        {"root's registry naming a server that another user owns",
         [&](const QString& data) {
             write(systemFile(data), naming(planted));
             return QString();
         },
         QStringLiteral("the system registry %2 names it, but it belongs to the user nobody"),
         {}},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const QString data = dir.filePath(QStringLiteral("data%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(data));
        EnvVar dirs("XDG_DATA_DIRS", QFile::encodeName(data));
        const QString untouchable = r.plant(data);
        const QByteArray before = untouchable.isEmpty() ? QByteArray() : contents(untouchable);
        const QString loadSays = QString(r.loadSays)
                                     .replace(QStringLiteral("%1"), data)
                                     .replace(QStringLiteral("%2"), systemFile(data));
        const QString regsvrSays = QString(r.regsvrSays)
                                       .replace(QStringLiteral("%1"), data)
                                       .replace(QStringLiteral("%0"), dir.path());

        // At load: the lamp from the system registry, or a refusal that names the path.
        try {
            auto lamp = platform::createObject(QStringLiteral("TestServer.Lamp"));
            EXPECT_TRUE(loadSays.isEmpty()) << "loaded";
        } catch (const Error& e) {
            EXPECT_FALSE(loadSays.isEmpty()) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(loadSays)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(systemFile(data))) << e.message().toStdString();
        }
        EXPECT_FALSE(
            contents(QStringLiteral("/proc/self/maps")).contains(QFile::encodeName(planted)))
            << "the planted library was not run";

        // regsvr --system writes only where root is master, registering or unregistering.
        for (const QStringList& args :
             {QStringList{QStringLiteral("--system"), server(QStringLiteral("own.so"))},
              QStringList{QStringLiteral("--system"), QStringLiteral("-u"),
                          server(QStringLiteral("own.so"))}}) {
            SCOPED_TRACE(args.join(u' ').toStdString());
            const Outcome run = regsvr(args);
            if (regsvrSays.isEmpty()) {
                EXPECT_EQ(run.status, 0) << run.err.toStdString();
            } else {
                EXPECT_EQ(run.status, 1) << run.out.toStdString();
                EXPECT_TRUE(run.err.contains(QStringLiteral("cannot write the system registry ") +
                                             systemFile(data)))
                    << run.err.toStdString();
                EXPECT_TRUE(run.err.contains(regsvrSays)) << run.err.toStdString();
            }
        }
        if (!untouchable.isEmpty()) {
            EXPECT_EQ(contents(untouchable), before) << "neither made nor changed";
        }
        EXPECT_FALSE(QFile::exists(userFile())) << "the user's registry is not touched";
        platform::freeUnusedLibraries();
    }
    // The user's own registry keeps its own rule: it serves the file that its user chose.
    ok({planted});
    EXPECT_NO_THROW(platform::createObject(QStringLiteral("TestServer.Lamp")));
}

// What was read of a system registry is kept only while nothing on its way changes: a registry
// planted in a data folder before the one that served, another user's hand on the way to the
// registry, or the registry opened to every user, is seen at the next creation.
TEST_F(Layers, ASettledSystemRegistryIsCheckedAgainAtEachCreation) {
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    auto naming = [](const QString& file) {
        platform::RegistryData data;
        platform::ClassEntry e;
        e.clsid = lampId;
        e.name = QStringLiteral("Lamp");
        e.server = file;
        e.progId = QStringLiteral("TestServer.Lamp");
        e.control = true;
        data.classes.emplace(lampId, e);
        return data.toText().toUtf8();
    };
    const bool root = geteuid() == 0;
    const struct {
        const char* what;
        bool needsRoot;
        std::function<void(const QString& before, const QString& served)> change;
        QString says; // the server file now given, or what the refusal says
    } rows[] = {
        {"a registry planted in the data folder before", false,
         [&](const QString& before, const QString&) {
             write(systemFile(before), naming(server(QStringLiteral("own.so"))));
         },
         server(QStringLiteral("own.so"))},
        {"the registry's folder given to another user", true,
         [](const QString&, const QString& served) {
             giveToNobody(served + QStringLiteral("/component-registry"));
         },
         QStringLiteral("belongs to the user nobody")},
        {"the data folder given to another user", true,
         [](const QString&, const QString& served) { giveToNobody(served); },
         QStringLiteral("belongs to the user nobody")},
        {"the registry opened to every user", false,
         [&](const QString&, const QString& served) {
             EXPECT_EQ(::chmod(QFile::encodeName(systemFile(served)).constData(), 0666), 0);
         },
         QStringLiteral("can be written by every user (mode 0666)")},
    };
    // Each row's two data folders: an empty one first, the one that serves the lamp second.
    for (size_t i = 1; i <= std::size(rows); ++i)
        write(systemFile(dir.filePath(QStringLiteral("served%1").arg(i))),
              naming(server(QStringLiteral("system.so"))));
    QThread::sleep(2); // settled: kept while unchanged
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const QString before = dir.filePath(QStringLiteral("before%1").arg(++n));
        const QString served = dir.filePath(QStringLiteral("served%1").arg(n));
        if (r.needsRoot && !root)
            continue;
        EnvVar dirs("XDG_DATA_DIRS", QFile::encodeName(before + u':' + served));
        EXPECT_NO_THROW(platform::createObject(QStringLiteral("TestServer.Lamp")));
        ASSERT_EQ(lamp().first, server(QStringLiteral("system.so")));
        ASSERT_EQ(Registry::sharedView()->layers.back().data,
                  Registry::sharedView()->layers.back().data)
            << "settled: kept";
        r.change(before, served);
        try {
            auto lamp = platform::createObject(QStringLiteral("TestServer.Lamp"));
            EXPECT_EQ(this->lamp().first, r.says);
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(r.says)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(systemFile(served))) << e.message().toStdString();
        }
        platform::freeUnusedLibraries();
    }
}

// regsvr says what it did, to which registry, and what it could not do.
TEST_F(Layers, RegsvrSaysWhatItDidAndWhere) {
    // A server whose file is gone, unregistered from the system registry while the user's own is
    // damaged: the system registry changes, and regsvr names it.
    const QString gone = server(QStringLiteral("gone.so"));
    ASSERT_TRUE(QFile::copy(testsupport::testServerPath(), gone));
    ok({QStringLiteral("--system"), gone});
    ASSERT_TRUE(QFile::remove(gone));
    write(userFile(), "garbage\n");
    const Outcome systemGone = regsvr({QStringLiteral("--system"), QStringLiteral("-u"), gone});
    EXPECT_EQ(systemGone.status, 0) << systemGone.err.toStdString();
    EXPECT_TRUE(systemGone.out.contains(QStringLiteral("(registry %1)").arg(systemFile(first))))
        << systemGone.out.toStdString();
    EXPECT_TRUE(Registry::loadFile(systemFile(first)).classes.empty());
    EXPECT_EQ(contents(userFile()), "garbage\n");

    // Only the user's registry names it: said so, and nothing changes.
    ASSERT_TRUE(QFile::remove(userFile()));
    ASSERT_TRUE(QFile::copy(testsupport::testServerPath(), gone));
    ok({gone});
    ASSERT_TRUE(QFile::remove(gone));
    const QByteArray system = contents(systemFile(first));
    const Outcome onlyUsers = regsvr({QStringLiteral("--system"), QStringLiteral("-u"), gone});
    EXPECT_EQ(onlyUsers.status, 1);
    EXPECT_TRUE(onlyUsers.err.contains(
        QStringLiteral("nothing is registered under it in the system registry %1; the user's "
                       "registry %2 names it (unregister it there: without --system)")
            .arg(systemFile(first), userFile())))
        << onlyUsers.err.toStdString();
    EXPECT_EQ(contents(systemFile(first)), system);
    ok({QStringLiteral("-u"), gone});

    // One registry reached by two names is listed once: a linked data folder, and a user's
    // registry that is a system one.
    const QString linked = dir.filePath(QStringLiteral("linked-share"));
    ASSERT_TRUE(QFile::link(first, linked));
    for (const auto& [home, dirs] : {std::pair{QByteArray(), first + u':' + linked},
                                     std::pair{QFile::encodeName(first), first}}) {
        SCOPED_TRACE(dirs.toStdString());
        std::optional<EnvVar> otherHome;
        if (!home.isEmpty())
            otherHome.emplace("XDG_DATA_HOME", home);
        EnvVar both("XDG_DATA_DIRS", QFile::encodeName(dirs));
        const Outcome list = regsvr({QStringLiteral("--list")});
        EXPECT_EQ(list.status, 0) << list.err.toStdString();
        EXPECT_EQ(list.out.count(QStringLiteral("registry ") + systemFile(first) + u'\n') +
                      list.out.count(QStringLiteral("registry ") + systemFile(linked) + u'\n'),
                  1)
            << list.out.toStdString();
    }

    // A system registry whose link leads nowhere is reported, not listed as empty.
    ASSERT_TRUE(QDir().mkpath(second + QStringLiteral("/component-registry")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere.txt")), systemFile(second)));
    const Outcome dangling = regsvr({QStringLiteral("--list")});
    EXPECT_EQ(dangling.status, 1);
    EXPECT_TRUE(dangling.err.contains(
        QStringLiteral("%1: it is a symbolic link to %2, which does not exist")
            .arg(systemFile(second), dir.filePath(QStringLiteral("nowhere.txt")))))
        << dangling.err.toStdString();
}
