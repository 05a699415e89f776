/*
 * Takes a server library through its whole life: the regsvr program, run as a child process,
 * writes a registry file, and this process creates objects from it and checks values, errors and
 * the number of loaded libraries. Tests start with useFreshRegistry; the path it returns goes to
 * regsvr, while Registry and createObject use that registry without being given the path.
 * withServer writes an entry directly, for servers that regsvr would refuse, and expectError
 * checks the code and text of a failure. Libraries stay loaded after their objects are gone until
 * freeUnusedLibraries runs, so their count carries over between tests.
 */
#include "platform/component/control.h"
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

#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using platform::Error;
using platform::Guid;
using platform::Variant;

namespace {

// The class id of TestServer.Lamp. withServer registers other files under the same id, so a
// creation by it can be led to any server file.
const Guid lampId = Guid::fromString(u"{6C0A1D2E-3B4F-4A51-9C62-7D8E9FA0B1C2}");

struct RegsvrResult {
    int status;
    QString out;
    QString err;
};

// Runs the program to its end and collects what it wrote, waiting up to 30 seconds. The registry
// is named on the command line, so the child works on the same file as the calling test.
RegsvrResult regsvr(const QString& registry, const QStringList& args) {
    QProcess p;
    p.start(testsupport::binaryDir() + QStringLiteral("/bin/regsvr"),
            QStringList{QStringLiteral("--registry"), registry} + args);
    p.waitForFinished(30000);
    // A crash gives -1, which no test expects, so it can't pass for an ordinary refusal with
    // status 1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Passes when f throws an Error with this code whose message contains the fragment. Comparing a
// fragment leaves the rest of the text free to change; an exception of another type is not caught
// here.
void expectError(Error::Code code, const QString& fragment, const std::function<void()>& f) {
    try {
        f();
        // Reached only when f returned without throwing.
        ADD_FAILURE() << "no error; expected one containing " << fragment.toStdString();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), code) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(fragment)) << e.message().toStdString();
    }
}

TEST(Objects, RoundTripThroughTheRegistryAndARealServerFile) {
    const QString reg = testsupport::useFreshRegistry();
    const RegsvrResult r = regsvr(reg, {testsupport::testServerPath()});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Kept to the end of the test, where a second registration is compared with it.
    const platform::RegistryData first = platform::Registry::load();
    ASSERT_NE(first.classByProgId(u"TestServer.Lamp"), nullptr);
    EXPECT_EQ(first.classById(lampId)->server, testsupport::testServerPath());

    {
        // Lower case here although the server registers TestServer.Lamp: names of classes are
        // found whatever their case.
        auto byName = platform::createObject(QStringLiteral("testserver.lamp"));
        auto byId = platform::createObject(lampId);
        ASSERT_TRUE(byName && byId);
        // Two objects of one server share one library. The count is for the whole process, so 1
        // also depends on nothing else being loaded at this point.
        EXPECT_EQ(platform::loadedLibraryCount(), 1);
        auto* control = dynamic_cast<platform::Control*>(byName.get());
        ASSERT_NE(control, nullptr);
        control->initProperties();
        // By id and by name, with conversion on the way in.
        byName->set(3, Variant(std::int32_t(7)));
        EXPECT_EQ(byName->get(3), Variant(std::int32_t(7)));
        // The text " 12 " becomes the Int32 12: the blanks around the number don't hinder the
        // conversion, and the member name is found in any case.
        byName->setByName(u"LEVEL", Variant(" 12 "));
        EXPECT_EQ(byName->getByName(u"level"), Variant(std::int32_t(12)));
        byName->setByName(u"Color", Variant(std::int32_t(65280)));
        // 65280 is 0xFF00, so the number is the same, but it comes back as a colour and not as the
        // Int32 that was given.
        EXPECT_EQ(byName->get(2), Variant::color(0x0000FF00));
        EXPECT_EQ(byName->idOfName(u"caption"), 1);
        expectError(Error::Code::ReadOnly,
                    QStringLiteral("Clicks объекта Lamp только для чтения: Int32 1 не записано"),
                    [&] { byName->setByName(u"Clicks", Variant(std::int32_t(1))); });
        expectError(Error::Code::TypeMismatch,
                    QStringLiteral("Level объекта Lamp: несовместимый тип: String \"abc\" не "
                                   "преобразуется в Int32"),
                    [&] { byName->setByName(u"Level", Variant("abc")); });
        // The last good write was " 12 ", so 12 shows that "abc" was turned down before the member
        // was touched.
        EXPECT_EQ(byName->get(3), Variant(std::int32_t(12))) << "a refused write changes nothing";
        expectError(Error::Code::UnknownMember,
                    QStringLiteral("у объекта TestServer.Lamp нет свойства или метода Brightness"),
                    [&] { byName->getByName(u"Brightness"); });
        // Member ids in hexadecimal, as the type library lists them.
        expectError(Error::Code::UnknownMember, QStringLiteral("с номером 0x68030099"),
                    [&] { byId->get(0x68030099); });
        // 99 is 0x63, filled up with zeros to eight digits in the message.
        expectError(Error::Code::UnknownMember, QStringLiteral("с номером 0x00000063"),
                    [&] { byId->get(99); });
        // The library stays while objects live.
        EXPECT_EQ(platform::freeUnusedLibraries(), 0);
    }
    // The closing brace above released both objects, so the library is now unused and can go.
    EXPECT_EQ(platform::freeUnusedLibraries(), 1);
    EXPECT_EQ(platform::loadedLibraryCount(), 0);

    const RegsvrResult u = regsvr(reg, {QStringLiteral("-u"), testsupport::testServerPath()});
    ASSERT_EQ(u.status, 0) << u.err.toStdString();
    const platform::RegistryData after = platform::Registry::load();
    // Unregistering takes out the type library as well as the class, which leaves this fresh
    // registry empty.
    EXPECT_TRUE(after.classes.empty());
    EXPECT_TRUE(after.typeLibs.empty());
    expectError(Error::Code::NotRegistered, QStringLiteral("TestServer.Lamp"),
                [] { platform::createObject(QStringLiteral("TestServer.Lamp")); });

    ASSERT_EQ(regsvr(reg, {testsupport::testServerPath()}).status, 0);
    // Holds after a full round of register, unregister and register, so an entry may not contain
    // anything that differs between runs, such as a time or a counter.
    EXPECT_EQ(platform::Registry::load(), first) << "registering again gives the same entries";
    const RegsvrResult list = regsvr(reg, {QStringLiteral("--list")});
    EXPECT_EQ(list.status, 0);
    EXPECT_TRUE(list.out.contains(lampId.toString()));
    EXPECT_TRUE(list.out.contains(QStringLiteral("TestServer.Lamp")));
}

// What another process registers or unregisters is seen at the next creation, however long
// the registry was served from what was read of it before.
TEST(Objects, AnotherProcessesRegistrationIsSeenAtTheNextCreation) {
    const QString reg = testsupport::useFreshRegistry();
    ASSERT_EQ(regsvr(reg, {testsupport::testServerPath()}).status, 0);
    QThread::sleep(2); // settled: kept while unchanged
    // The object is released at the end of the statement, but its library stays loaded. The later
    // refusals thus show that the registry is asked at a creation even when the server is already
    // in memory.
    EXPECT_NO_THROW(platform::createObject(QStringLiteral("TestServer.Lamp")));
    // Two views in a row must agree on the layer's data before the other process changes the file.
    ASSERT_EQ(platform::Registry::sharedView()->layers[0].data,
              platform::Registry::sharedView()->layers[0].data);
    ASSERT_EQ(regsvr(reg, {QStringLiteral("-u"), testsupport::testServerPath()}).status, 0);
    expectError(Error::Code::NotRegistered, QStringLiteral("TestServer.Lamp"),
                [] { platform::createObject(QStringLiteral("TestServer.Lamp")); });
    // By id as well as by name, since the two lookups could go stale separately.
    expectError(Error::Code::NotRegistered, lampId.toString(),
                [] { platform::createObject(lampId); });
    ASSERT_EQ(regsvr(reg, {testsupport::testServerPath()}).status, 0);
    EXPECT_NO_THROW(platform::createObject(QStringLiteral("TestServer.Lamp")));
    EXPECT_NO_THROW(platform::createObject(lampId));
    // Releases the library so that it does not count in later tests.
    platform::freeUnusedLibraries();
}

// A server whose file is gone cannot unregister itself: regsvr -u removes its entries by the
// path it was registered under, given as it is or relative to the current folder, and only
// those.
TEST(Objects, UnregisteringAServerWhoseFileIsGone) {
    const QString reg = testsupport::useFreshRegistry();
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("lamp-copy.so"));
    // A bystander under another path. It must outlive every removal below, which shows that
    // entries are chosen by their server path.
    platform::ClassEntry other;
    other.clsid = Guid::fromString(u"{00000000-5555-6666-7777-888888888888}");
    other.name = QStringLiteral("Other");
    other.server = QStringLiteral("/elsewhere/other.so");
    for (const bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative path" : "absolute path");
        // Runs in both passes; assigning by key makes the second pass overwrite the entry and not
        // add another.
        platform::Registry::update(
            [&](platform::RegistryData& d) { d.classes[other.clsid] = other; });
        // QFile::copy does not overwrite, so the second pass works only because the first one
        // removed its copy.
        ASSERT_TRUE(QFile::copy(testsupport::testServerPath(), copy));
        ASSERT_EQ(regsvr(reg, {copy}).status, 0);
        ASSERT_NE(platform::Registry::load().classById(lampId), nullptr);
        // The file goes after the registration, so its entries stay behind without a library that
        // could be asked to remove them.
        ASSERT_TRUE(QFile::remove(copy));

        // Started by hand and not through regsvr() because the relative pass needs the working
        // directory set to the folder of the copy.
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(testsupport::binaryDir() + QStringLiteral("/bin/regsvr"),
                {QStringLiteral("--registry"), reg, QStringLiteral("-u"),
                 relative ? QStringLiteral("lamp-copy.so") : copy});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // The full path is expected in both passes, so "lamp-copy.so" must have been completed
        // with the working directory before it was looked up.
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(copy));
        const platform::RegistryData after = platform::Registry::load();
        EXPECT_TRUE(after.typeLibs.empty());
        ASSERT_EQ(after.classes.size(), 1u) << "only the other server's class is left";
        EXPECT_EQ(after.classes.begin()->second.server, other.server);
    }
    // Nothing under that path: said so, and nothing changes.
    const RegsvrResult none = regsvr(reg, {QStringLiteral("-u"), copy});
    // The loop has already removed both the file and its entries, so there is nothing left to
    // match.
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(
        none.err.contains(QStringLiteral("no such file, and nothing is registered under it")))
        << none.err.toStdString();
    EXPECT_EQ(platform::Registry::load().classes.size(), 1u);
}

TEST(Objects, EventsAndNotificationsReachTheSiteWithArgumentsByReference) {
    // Writes down what the control tells its site, in order. The arguments come as a span of
    // Variants and not as copies, so an assignment in the handler changes the caller's own values.
    struct Recorder : platform::Site {
        QStringList log;
        void propertyChanged(const QString& name) override { log << name; }
        void event(std::int32_t id, std::span<Variant> args) override {
            log << QStringLiteral("event %1 with %2").arg(id).arg(args.size());
            if (!args.empty())
                args[2] = Variant(99.0f); // a handler may change X
        }
    } site;
    const QString reg = testsupport::useFreshRegistry();
    ASSERT_EQ(regsvr(reg, {testsupport::testServerPath()}).status, 0);
    auto object = platform::createObject(lampId);
    auto* control = dynamic_cast<platform::Control*>(object.get());
    // The site is declared before the object and so is destroyed after it; the control holds its
    // address and must not outlive it.
    control->setSite(&site);
    control->initProperties();
    object->setByName(u"Caption", Variant("on"));
    // One entry only: initProperties ran with the site already set and reported nothing, and the
    // write of Caption reported itself once.
    EXPECT_EQ(site.log, QStringList{QStringLiteral("Caption")});
}

TEST(Objects, ClassesThatAProcessServesItself) {
    const QString reg = testsupport::useFreshRegistry();
    ASSERT_EQ(regsvr(reg, {testsupport::testServerPath()}).status, 0);
    const Guid localId = Guid::fromString(u"{00000000-1111-2222-3333-444444444444}");
    // The local class borrows the factory of the registered Lamp, which is why regsvr has to run
    // first. Its own id and name are given to this process only and are not written with
    // Registry::update.
    platform::registerClassObject(localId, QStringLiteral("Local.Lamp"),
                                  platform::classFactory(lampId));
    // Local names are found in any case too, like those from the registry.
    EXPECT_EQ(platform::classIdFromProgId(QStringLiteral("LOCAL.LAMP")), localId);
    EXPECT_NE(platform::createObject(QStringLiteral("Local.Lamp")), nullptr);
    // Takes the name away again, so the next creation has neither a local class nor a registry
    // entry to find.
    platform::revokeClassObject(localId);
    expectError(Error::Code::NotRegistered, QStringLiteral("Local.Lamp"),
                [] { platform::createObject(QStringLiteral("Local.Lamp")); });
}

// Points the Lamp class at the given path without looking at the file. The entry is added at the
// first call and changed in place afterwards, so a test can go through several servers one after
// another.
void withServer(const QString& server) {
    platform::Registry::update([&](platform::RegistryData& d) {
        auto& c = d.classes[lampId];
        c.clsid = lampId;
        c.name = QStringLiteral("Lamp");
        c.progId = QStringLiteral("TestServer.Lamp");
        c.server = server;
    });
}

TEST(Objects, EachFailureHasItsOwnClearError) {
    const QString reg = testsupport::useFreshRegistry();
    expectError(Error::Code::NotRegistered, QStringLiteral("No.Such"),
                [] { platform::createObject(QStringLiteral("No.Such")); });

    // A relative path would depend on the current folder, so it is refused for its form, before
    // the question whether the file exists.
    withServer(QStringLiteral("lib/testserver.so"));
    expectError(Error::Code::BadServer, QStringLiteral("not an absolute path"),
                [] { platform::createObject(QStringLiteral("TestServer.Lamp")); });
    withServer(QStringLiteral("/nonexistent/testserver.so"));
    expectError(Error::Code::BadServer, QStringLiteral("missing"),
                [] { platform::createObject(lampId); });
    // A real shared library that is no server, and a file that is no library at all.
    withServer(testsupport::binaryDir() + QStringLiteral("/lib/libplatform.so"));
    expectError(Error::Code::BadServer, QStringLiteral("not a server library"),
                [] { platform::createObject(lampId); });
    // The registry file serves as the file that is no library: it exists, since the update has
    // just written it, and it is plain text.
    withServer(reg);
    expectError(Error::Code::BadServer, QStringLiteral("cannot be loaded"),
                [] { platform::createObject(lampId); });

    // A server file cut short (a broken copy, a full disk) is refused, not loaded to a SIGBUS;
    // so is it by regsvr.
    QFile whole(testsupport::testServerPath());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QTemporaryDir dir;
    // From a small piece to a file that lacks just its last byte: of 50000 bytes these would be
    // 1000, 25000 and 49999. The last one shows that a single missing byte is enough for a
    // refusal.
    for (const qsizetype length : {qsizetype(1000), bytes.size() / 2, bytes.size() - 1}) {
        const QString cut = dir.filePath(QStringLiteral("cut-%1.so").arg(length));
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(length));
        out.close();
        withServer(cut);
        expectError(Error::Code::BadServer, QStringLiteral("cut short"),
                    [] { platform::createObject(lampId); });
        // A registry file of its own, so this run does not touch the entry that withServer made
        // for the creation above.
        const RegsvrResult r = regsvr(dir.filePath(QStringLiteral("other.txt")), {cut});
        EXPECT_EQ(r.status, 1) << length << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("cut short"))) << r.err.toStdString();
    }

    // Comes last because it destroys the registry that the cases above were using.
    QFile f(reg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The closing bracket of the section is missing, so the damage is on the first line; the error
    // has to give the file and that line as ":1".
    f.write("[class {6C0A1D2E-3B4F-4A51-9C62-7D8E9FA0B1C2}\n");
    f.close();
    expectError(Error::Code::RegistryDamaged, reg + QStringLiteral(":1"),
                [] { platform::createObject(lampId); });
}

// A preload loads the server on a thread of its own; the creation takes the library it loaded,
// also a creation while it loads. A preload that cannot load tells nothing and leaves nothing
// loaded: the creation gives its error as it does without one.
TEST(Objects, APreloadLoadsTheServerThatTheCreationTakes) {
    const QString reg = testsupport::useFreshRegistry();
    ASSERT_EQ(regsvr(reg, {testsupport::testServerPath()}).status, 0);
    // (Another test's server may stay loaded in this process.)
    platform::freeUnusedLibraries();
    // Taken after the unused libraries are gone, and compared as a difference, since a library
    // still in use elsewhere would stay in the count.
    const int before = platform::loadedLibraryCount();
    {
        platform::ServerPreload preload(lampId);
        // Created without waiting, so it may come before, during or after the load on the other
        // thread; it has to succeed in each case.
        auto meanwhile = platform::createObject(lampId);
        preload.wait();
        EXPECT_TRUE(preload.loaded());
        auto after = platform::createObject(QStringLiteral("TestServer.Lamp"));
        ASSERT_TRUE(meanwhile && after);
        // The preload and two creations add one library between them: whoever comes second takes
        // the one that is there.
        EXPECT_EQ(platform::loadedLibraryCount(), before + 1);
    }
    // The preload and both objects ended with the block, so nothing holds the library any more.
    EXPECT_GE(platform::freeUnusedLibraries(), 1);
    // The new starting point for the refused servers, none of which may raise it.
    const int unloaded = platform::loadedLibraryCount();

    // The same four failures as without a preload, with the same codes and texts, so a preload
    // that failed must not hide or change the error of the creation.
    const struct {
        QString server;
        Error::Code code;
        QString error;
    } refused[] = {
        {QStringLiteral("lib/testserver.so"), Error::Code::BadServer,
         QStringLiteral("not an absolute path")},
        {QStringLiteral("/nonexistent/testserver.so"), Error::Code::BadServer,
         QStringLiteral("missing")},
        {testsupport::binaryDir() + QStringLiteral("/lib/libplatform.so"), Error::Code::BadServer,
         QStringLiteral("not a server library")},
        {reg, Error::Code::BadServer, QStringLiteral("cannot be loaded")},
    };
    for (const auto& r : refused) {
        withServer(r.server);
        platform::ServerPreload preload(lampId);
        // Waits first, as loaded() and the count say something definite only when the thread is
        // done.
        preload.wait();
        EXPECT_FALSE(preload.loaded()) << r.server.toStdString();
        // Holds even for libplatform.so, a real library that can be opened and is then found to be
        // no server.
        EXPECT_EQ(platform::loadedLibraryCount(), unloaded) << r.server.toStdString();
        expectError(r.code, r.error, [] { platform::createObject(lampId); });
    }
    // An id that no entry has: the preload ends without a path to load, and the creation gives the
    // error.
    const Guid unknownId = Guid::fromString(u"{00000000-0000-0000-0000-0000000000A1}");
    platform::ServerPreload unknown(unknownId);
    unknown.wait();
    EXPECT_FALSE(unknown.loaded());
    expectError(Error::Code::NotRegistered, QStringLiteral("not registered"),
                [&] { platform::createObject(unknownId); });
}

TEST(Regsvr, ExitStatusAndOneLineReasons) {
    const QString reg = testsupport::useFreshRegistry();
    // The arguments go to regsvr after --registry; the last row has none, which must lead to the
    // usage text and a failure status.
    const struct {
        QStringList args;
        const char* reason;
    } cases[] = {
        {{QStringLiteral("/nonexistent/x.ocx")}, "no such file"},
        {{testsupport::binaryDir() + QStringLiteral("/lib/libplatform.so")},
         "not a server library"},
        {{reg + QStringLiteral(".txt")}, "no such file"},
        {{}, "usage"},
    };
    for (const auto& c : cases) {
        const RegsvrResult r = regsvr(reg, c.args);
        EXPECT_NE(r.status, 0) << c.args.join(u' ').toStdString();
        // The reason is looked for on the error output, where it does not mix with the listings on
        // standard output.
        EXPECT_TRUE(r.err.contains(QLatin1String(c.reason))) << r.err.toStdString();
    }
    // useFreshRegistry gives a path, and this writes a line there that is no entry. The server
    // named below is a good one, so the failure comes from the registry alone.
    QFile f(reg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage line\n");
    f.close();
    const RegsvrResult damaged = regsvr(reg, {testsupport::testServerPath()});
    EXPECT_NE(damaged.status, 0);
    EXPECT_TRUE(damaged.err.contains(QStringLiteral("registry damaged")))
        << damaged.err.toStdString();
    // Counting line ends checks that the message has exactly one, at whatever place the text
    // breaks off.
    EXPECT_EQ(damaged.err.count(u'\n'), 1) << "one line";
    const RegsvrResult listDamaged = regsvr(reg, {QStringLiteral("--list")});
    EXPECT_NE(listDamaged.status, 0);

    const RegsvrResult version =
        regsvr(reg, {QStringLiteral("--version"), testsupport::testServerPath()});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.contains(QStringLiteral("OLESelfRegister")));
    const RegsvrResult lib =
        regsvr(reg, {QStringLiteral("--typelib"), testsupport::testServerPath()});
    EXPECT_EQ(lib.status, 0);
    // The id is written with eight hexadecimal digits; 3 is the id under which the round trip
    // above reads and writes Level.
    EXPECT_TRUE(lib.out.contains(QStringLiteral("0x00000003 property Level : Int32")))
        << lib.out.toStdString();
    // A server library without a type library: the listing fails with a reason of its own and not
    // with "not a server library".
    const RegsvrResult noLib =
        regsvr(reg, {QStringLiteral("--typelib"),
                     testsupport::binaryDir() + QStringLiteral("/lib/testserver-nulltypelib.so")});
    EXPECT_EQ(noLib.status, 1);
    EXPECT_TRUE(noLib.err.contains(QStringLiteral("has no type library (its ServerTypeLibrary is "
                                                  "null)")))
        << noLib.err.toStdString();
}

// A server file that another user could change is neither registered nor loaded: regsvr and
// the host say why. A sticky folder of root's, such as /tmp, is safe.
TEST(Objects, ServersThatOthersCanChangeAreRefused) {
    // The rows are built below this folder, and the folders above a server count too. If /tmp
    // isn't root's or isn't open to all, the expected answers don't apply and the test is skipped.
    const QFileInfo tmp(QStringLiteral("/tmp"));
    if (!tmp.isDir() || tmp.ownerId() != 0 ||
        !(QFile::permissions(tmp.filePath()) & QFile::WriteOther))
        GTEST_SKIP() << "SKIP: /tmp is not the usual sticky folder of root's here";
    QTemporaryDir dir(QStringLiteral("/tmp/servers-XXXXXX"));
    // Others may look in but not write. A parent that they could write would itself be named in
    // the refusal, in place of the folder that the row is about.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // Three of the seven rows give the folder to a certain owner or group, which takes root; the
    // other four run for any user.
    const bool root = geteuid() == 0;
    const struct {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
        // Handed to chown as it is, where -1 leaves the owner or the group unchanged.
        int folderOwner;  // -1: ours
        int folderGroup;  // -1: ours
        bool needsRoot;   // to give the folder to another owner or group
        const char* says; // empty: accepted; %1: the folder
    } rows[] = {
        {"folders and file for their owner only", 0755, 0755, -1, -1, false, ""},
        {"a file that every user can write", 0755, 0666, -1, -1, false,
         "is not safe to load: it can be written by every user (mode 0666)"},
        {"a folder above it that every user can write", 0777, 0755, -1, -1, false,
         "is not safe to load: the folder %1 above it can be written by every user (mode 0777)"},
        // Whoever can write the folder can replace the file whatever its mode: the first thing
        // on the way from the root is named.
        {"that folder and the file", 0777, 0666, -1, -1, false,
         "is not safe to load: the folder %1 above it can be written by every user (mode 0777)"},
        {"a sticky folder of root's that every user can write", 01777, 0755, 0, 0, true, ""},
        {"a sticky folder of another user's", 01777, 0755, 65534, -1, true,
         "the folder %1 above it can be written by every user (mode 1777)"},
        {"a folder that a group of several can write", 0775, 0755, -1, 65534, true,
         "the folder %1 above it can be written by the group "},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.needsRoot && !root) {
            // Passes over this row alone, with a note in the output, and goes on with the next.
            std::cout << "SKIP: " << r.what << " (only root can give a folder away)\n";
            continue;
        }
        // A new folder for each row that runs, so neither modes nor owners carry over; a skipped
        // row uses up no number.
        const QString folder = dir.filePath(QStringLiteral("case%1").arg(++n));
        const QString server = folder + QStringLiteral("/testserver.so");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(testsupport::testServerPath(), server));
        // Set with chmod after the copy because a mode given at creation is cut by the umask:
        // under 022, a wish for 0666 would end as 0644.
        ASSERT_EQ(::chmod(QFile::encodeName(server).constData(), r.fileMode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), r.folderOwner, r.folderGroup), 0);
        // The mode comes after the owner, so what the row asks for is what the check finds.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), r.folderMode), 0);
        // The folder's name is known only now, so it takes the place of %1 here. Rows about the
        // file itself have no %1 and stay as they are.
        const QString says = QString::fromUtf8(r.says).replace(QStringLiteral("%1"), folder);

        const QString reg = testsupport::useFreshRegistry();
        const RegsvrResult registered = regsvr(reg, {server});
        const bool accepted = says.isEmpty();
        EXPECT_EQ(registered.status, accepted ? 0 : 1) << registered.err.toStdString();
        EXPECT_TRUE(registered.err.contains(says)) << registered.err.toStdString();
        // A refusal must come before anything is written: the class is in the registry exactly
        // when the row is accepted.
        EXPECT_EQ(platform::Registry::load().classById(lampId) != nullptr, accepted);

        // A registry that names it anyway (written before, or by hand).
        withServer(server);
        // The same verdict is expected from the loader as from regsvr. Both outcomes are checked:
        // an object from a refused row fails in the try block, an error from an accepted one in
        // the catch.
        try {
            auto object = platform::createObject(lampId);
            EXPECT_TRUE(accepted) << "loaded";
        } catch (const Error& e) {
            EXPECT_FALSE(accepted) << e.message().toStdString();
            EXPECT_EQ(e.code(), Error::Code::BadServer);
            EXPECT_TRUE(e.message().contains(says)) << e.message().toStdString();
        }
    }
}

// A path through /proc/self names a file of whichever process reads it.
TEST(Objects, AServerPathMeansOneFileInEveryProcess) {
    testsupport::useFreshRegistry();
    const QString before = QDir::currentPath();
    // /proc/self/cwd leads to the current folder of the process that reads it, so the path below
    // reaches lib/testserver.so only while this process stands in the binary folder.
    ASSERT_TRUE(QDir::setCurrent(testsupport::binaryDir()));
    const QString throughCwd = QStringLiteral("/proc/self/cwd/lib/testserver.so");
    // The name with links resolved, which means the same file to every process.
    const QString real = QFileInfo(testsupport::testServerPath()).canonicalFilePath();

    platform::TypeLibInfo lib;
    lib.name = QStringLiteral("ByCwd");
    lib.libid = Guid::fromString(u"{6C0A1D2E-3B4F-4A51-9C62-7D8E9FA0B1FF}");
    // Registers from within this process, as a child like regsvr would have its own /proc/self.
    platform::registerServer(throughCwd, lib);
    // The registration stores the resolved file and not the path it was given.
    EXPECT_EQ(platform::Registry::load().typeLibs.at(lib.libid).file.toStdString(),
              real.toStdString());

    withServer(throughCwd);
    // Written past registerServer, the path stays unresolved. It is refused although it leads to a
    // good server at this moment, because another process would find another file.
    expectError(Error::Code::BadServer, QStringLiteral("depends on the process"),
                [] { platform::createObject(lampId); });
    // The current folder belongs to the whole process, so later tests would otherwise start from
    // the binary folder.
    QDir::setCurrent(before);
}

} // namespace
