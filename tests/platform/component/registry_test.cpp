/*
 * Tests a registry of classes and type libraries kept in one text file: where the file lies, its
 * round trip, the report of damage, locking between processes and the reuse of what lookups have
 * read. The path is state of the whole process, set by setPath or by useFreshRegistry, and load,
 * update and sharedView all work on it, so a test chooses its path before anything else. An update
 * reads the data, lets a callback change it and writes it back under a lock file beside the
 * registry. Two tests start other programs, namely the registry worker, regsvr and the flock
 * command, which must therefore be present.
 */
#include "platform/component/error.h"
#include "platform/component/registry.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using platform::Error;
using platform::Guid;
using platform::Registry;
using platform::RegistryData;

namespace {

// Replaces the content of an existing file in place, so its inode stays. The file is closed when f
// goes out of scope, so the bytes can be read by others once the call returns. A failed
// ASSERT_TRUE leaves only this helper; the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Registry, DefaultPlaceFollowsXdgDataHome) {
    // An empty path withdraws any path set earlier, which leaves the choice to the environment.
    Registry::setPath(QString());
    qputenv("XDG_DATA_HOME", "/tmp/some-data-home");
    EXPECT_EQ(Registry::path(),
              QStringLiteral("/tmp/some-data-home/component-registry/registry.txt"));
    // This variable names the file itself and goes before XDG_DATA_HOME, which is still set here
    // and names only a base folder.
    qputenv("COMPONENT_REGISTRY", "/tmp/elsewhere.txt");
    EXPECT_EQ(Registry::path(), QStringLiteral("/tmp/elsewhere.txt"));
    // Relative paths from the environment would name another file in every folder.
    qputenv("COMPONENT_REGISTRY", "relative/registry.txt");
    EXPECT_EQ(Registry::path(),
              QStringLiteral("/tmp/some-data-home/component-registry/registry.txt"));
    // With both variables gone, the place falls back to .local/share under the home folder.
    qunsetenv("COMPONENT_REGISTRY");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(
        Registry::path().endsWith(QStringLiteral("/.local/share/component-registry/registry.txt")));
    // The environment belongs to the whole process and is inherited by the programs that later
    // tests start, so HOME is kept here and put back after the loop.
    const QByteArray home = qgetenv("HOME");
    // A relative HOME must not make the registry path depend on the current folder: the result has
    // to be absolute for "some/home" and for "." alike.
    for (const char* relative : {"some/home", "."}) {
        qputenv("HOME", relative);
        EXPECT_TRUE(QDir::isAbsolutePath(Registry::path())) << Registry::path().toStdString();
    }
    qputenv("HOME", home);
}

TEST(Registry, MissingFileIsEmptyAndUpdatesRoundTrip) {
    testsupport::useFreshRegistry();
    // No file means an empty registry, not an error; the first update can therefore start from
    // nothing.
    EXPECT_TRUE(Registry::load().classes.empty());
    const Guid id = Guid::fromString(u"{11111111-2222-3333-4444-555555555555}");
    Registry::update([&](RegistryData& d) {
        auto& c = d.classes[id];
        c.clsid = id;
        c.name = QStringLiteral("Num");
        // Blanks and quotes in the path make the text form prove its quoting and escaping, as the
        // Cyrillic help text below does for its encoding.
        c.server = QStringLiteral("/opt/with space/\"odd\".ocx");
        c.progId = QStringLiteral("Sevlit.Num");
        c.control = true;
        c.toolboxFile = c.server;
        c.toolboxResource = 30001;
        c.miscStatus = 0x00020191;
        auto& t = d.typeLibs[id];
        t.libid = id;
        t.name = QStringLiteral("Sevlit");
        t.help = QStringLiteral("Гливер");
        t.version = QStringLiteral("1.0");
        t.lcid = 1033;
    });
    const RegistryData back = Registry::load();
    // The lookup is in lower case while the entry says "Sevlit.Num": letter case does not count in
    // a progId.
    ASSERT_NE(back.classByProgId(u"sevlit.num"), nullptr);
    EXPECT_EQ(back.classById(id)->server, QStringLiteral("/opt/with space/\"odd\".ocx"));
    EXPECT_EQ(back.classById(id)->miscStatus, 0x00020191u);
    EXPECT_EQ(back.typeLibs.at(id).help, QStringLiteral("Гливер"));
    // A second trip, through text alone and without a file, must give data equal to what was
    // loaded.
    EXPECT_EQ(RegistryData::fromText(back.toText(), QStringLiteral("x")), back);
}

TEST(Registry, DamagedFileIsReportedWithFileAndLineAndKept) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"[class {11111111-2222-3333-4444-555555555555}]\nserver = \"/a.so\"\ngarbage\n", 3},
        {"[class not-a-guid]\n", 1},
        {"[widget {11111111-2222-3333-4444-555555555555}]\n", 1},
        {"name = \"x\"\n", 1},
        {"[class {11111111-2222-3333-4444-555555555555}]\nserver = /unquoted\n", 2},
        {"[class {11111111-2222-3333-4444-555555555555}]\nserver = \"/a.so\"\nmiscstatus = \"x\"\n",
         3},
        {"[class {11111111-2222-3333-4444-555555555555}]\nserver = \"/a.so\"\ncolour = 1\n", 3},
        {"[class {11111111-2222-3333-4444-555555555555}]\nserver = \"/a.so\"\n"
         "[class {11111111-2222-3333-4444-555555555555}]\n",
         3},
        {"[class {11111111-2222-3333-4444-555555555555\n", 1},
    };
    for (const auto& c : cases) {
        // Each row gets a registry of its own, so that nothing read or left behind for one row can
        // affect the next.
        const QString path = testsupport::useFreshRegistry();
        writeFile(path, c.text);
        try {
            Registry::load();
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::Code::RegistryDamaged);
            EXPECT_TRUE(e.message().contains(QStringLiteral("%1:%2").arg(path).arg(c.line)))
                << e.message().toStdString();
        }
        // An update refuses to replace what it cannot read.
        EXPECT_THROW(Registry::update([](RegistryData&) {}), Error);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Compared byte for byte: even an update whose callback changes nothing must not rewrite a
        // file that could not be read.
        EXPECT_EQ(f.readAll(), QByteArray(c.text));
    }
    const QString path = testsupport::useFreshRegistry();
    // The length is given because the text holds a zero byte, where a plain C string would end: 3
    // bytes and the 7 letters of "garbage" make 10. The bytes ff and fe do not occur in UTF-8.
    writeFile(path, QByteArray("\xff\xfe\x00garbage", 10));
    EXPECT_THROW(Registry::load(), Error);
}

// Two writers at once, each by its own name of the same file: one lock for them all.
TEST(Registry, TwoProcessesUpdatingAtOnceLoseNothing) {
    const QString path = testsupport::useFreshRegistry();
    const QString folder = QFileInfo(path).absolutePath();
    const QString linkedFile = folder + QStringLiteral("/linked-registry.txt");
    const QString linkedFolder = folder + QStringLiteral("/linked-folder");
    // A symbolic link stores just a name, so both links stay in place and go on working while the
    // registry file is removed and made anew in each row.
    ASSERT_TRUE(QFile::link(path, linkedFile));
    ASSERT_TRUE(QFile::link(folder, linkedFolder));
    const QString worker = testsupport::binaryDir() + QStringLiteral("/tests/registry_worker");
    const int rounds = 150;
    const struct {
        const char* what;
        QString second; // the first one always uses path
    } rows[] = {
        {"both by the path", path},
        {"one through a symbolic link", linkedFile},
        {"one through a linked folder", linkedFolder + u'/' + QFileInfo(path).fileName()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Starts every row without a registry, so the counter begins at 0. Otherwise the second
        // row would end at 600 instead of 300.
        QFile::remove(path);
        QProcess a, b;
        // The arguments are the registry path, the number of the worker and the rounds. Both
        // workers are started before either is waited for, so that their updates overlap.
        a.start(worker, {path, QStringLiteral("0"), QString::number(rounds)});
        b.start(worker, {r.second, QStringLiteral("1"), QString::number(rounds)});
        ASSERT_TRUE(a.waitForFinished(120000));
        ASSERT_TRUE(b.waitForFinished(120000));
        EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
        EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
        const RegistryData data = Registry::load();
        const auto counter =
            data.classById(Guid::fromString(u"{00000000-0000-0000-0000-0000000000C0}"));
        // Stops here if the counter is absent, because the lines below read through the pointer.
        ASSERT_NE(counter, nullptr);
        // Every one of the 2 x 150 locked updates counted: none was lost to the other process.
        EXPECT_EQ(counter->miscStatus, 2u * rounds);
        // Rebuilds the ids that the workers use: the counter's id with data1 set to 0x100 plus the
        // worker's number. In its last round worker 0 leaves its class in and worker 1 takes its
        // own out, so the counter and the even class make 2 classes.
        Guid even = counter->clsid, odd = counter->clsid;
        even.data1 = 0x100;
        odd.data1 = 0x101;
        EXPECT_NE(data.classById(even), nullptr);
        EXPECT_EQ(data.classById(odd), nullptr);
        EXPECT_EQ(data.classes.size(), 2u);
        // The last update to finish must not leave its lock file behind.
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".lock")));
        // Putting a new file in place under the link's own name would turn the link into a plain
        // file and split the registry in two.
        EXPECT_TRUE(QFileInfo(linkedFile).isSymLink()) << "the link stays a link";
    }
}

// A lock file that no live process holds (left by a kill at the wrong moment, whatever it holds)
// is taken over at once; one that a process holds is waited for. regsvr says nothing of it.
TEST(Registry, ALockFileWithoutALiveHolderIsTakenOverAtOnce) {
    const QString path = testsupport::useFreshRegistry();
    const QString lock = path + QStringLiteral(".lock");
    const QString regsvr = testsupport::binaryDir() + QStringLiteral("/bin/regsvr");
    const struct {
        const char* what;
        QByteArray lockText; // the lock file as a killed writer left it
        bool heldForAMoment; // a live process holds it meanwhile
    } rows[] = {
        {"an empty lock file, just made", "", false},
        {"a lock file of garbage", "\x01\x02 not a lock\n", false},
        {"a lock file naming a process that is gone", "999999999\nregsvr\nnowhere\n", false},
        {"a lock file that a live process holds for a moment", "", true},
    };
    // Numbers the rows, so that each one adds a class with an id of its own and cannot find the
    // class of an earlier row.
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The lock file is written before the first update, so its folder has to be made here.
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(lock, r.lockText);
        QProcess holder;
        if (r.heldForAMoment) {
            // The flock command holds its lock on the file for as long as the command it runs,
            // here one second of sleep.
            holder.start(QStringLiteral("flock"),
                         {lock, QStringLiteral("sleep"), QStringLiteral("1")});
            // A started process need not hold the lock yet. The loop below therefore probes with
            // flock -n, which succeeds while the lock is still free, and pauses 10 ms between
            // tries, 100 tries at the most.
            ASSERT_TRUE(holder.waitForStarted());
            // flock takes the lock before it runs sleep.
            for (int i = 0; i < 100 && QProcess::execute(QStringLiteral("flock"),
                                                         {QStringLiteral("-n"), lock,
                                                          QStringLiteral("true")}) == 0;
                 ++i)
                QThread::msleep(10);
        }
        Guid id = Guid::fromString(u"{00000000-0000-0000-0000-0000000000D0}");
        id.data1 = static_cast<std::uint32_t>(++n);
        platform::ClassEntry e;
        e.clsid = id;
        e.name = QStringLiteral("Row");
        e.server = QStringLiteral("/nowhere/row.so");
        // In the last row this call has to wait until the holder lets go; in the others nothing
        // holds the file, whatever its text says, and the update goes straight through.
        EXPECT_NO_THROW(Registry::update([&](RegistryData& d) { d.classes[id] = e; }));
        EXPECT_NE(Registry::load().classById(id), nullptr);
        EXPECT_FALSE(QFile::exists(lock)) << "the lock goes with its update";
        // Collects the flock process of the last row. In the other rows nothing was started and
        // the call returns at once.
        holder.waitForFinished();

        // regsvr over such a lock file: done, and nothing of the lock on standard error.
        writeFile(lock, r.lockText);
        // The update removed the lock file, which is why it has just been written again. By now
        // the holder of the last row has ended, so regsvr meets a lock file without a holder in
        // every row.
        QProcess run;
        // The path goes on the command line, since setPath reaches only the process that calls it.
        run.start(regsvr, {QStringLiteral("--registry"), path, testsupport::testServerPath()});
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0);
        // The exit code alone would not show a warning about the lock, so standard error must be
        // empty as well.
        EXPECT_EQ(run.readAllStandardError(), QByteArray());
    }
}

// Lookups keep what they read while a file is unchanged, and see every change: one written in
// place with the same size, one put in its place by a rename, one removed.
TEST(Registry, LookupsKeepWhatTheyReadAndSeeEveryChange) {
    const QString path = testsupport::useFreshRegistry();
    const Guid id = Guid::fromString(u"{00000000-0000-0000-0000-0000000000E0}");
    // Builds the text of a registry with one class. Server paths of the same length give files of
    // the same size, so the size cannot give a change away.
    auto naming = [&](const char* server) {
        RegistryData data;
        platform::ClassEntry e;
        e.clsid = id;
        e.name = QStringLiteral("Kept");
        e.server = QString::fromLatin1(server);
        e.progId = QStringLiteral("Kept.Class");
        data.classes[id] = e;
        return data.toText().toUtf8();
    };
    // Makes a full lookup each time it is called, with the progId in another letter case than the
    // stored one. An absent entry gives "(none)", so a removal can be checked like any other
    // answer.
    auto server = [&] {
        const auto view = Registry::sharedView();
        const auto found = view->classByProgId(u"kept.CLASS");
        return found.entry ? found.entry->server : QStringLiteral("(none)");
    };
    writeFile(path, naming("/a/one.so"));
    EXPECT_EQ(server(), QStringLiteral("/a/one.so"));
    // The file is the same for both calls, so what differs is the data object and not its content.
    // Keeping it now would be wrong: another write within the same tick could leave the file's
    // times as they are.
    EXPECT_NE(Registry::sharedView()->layers[0].data, Registry::sharedView()->layers[0].data)
        << "a file changed just now is read again";
    // Settled: older than the tick of its times.
    QThread::sleep(2);
    EXPECT_EQ(server(), QStringLiteral("/a/one.so"));
    EXPECT_EQ(Registry::sharedView()->layers[0].data, Registry::sharedView()->layers[0].data)
        << "an unchanged file is not read again";
    // In place, the same size, the same inode, at once (within the tick of its times).
    QFile f(path);
    // ReadWrite does not cut the file to nothing first. The new text lies exactly over the old
    // one, as both have the same length.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(naming("/b/one.so"));
    f.close();
    EXPECT_EQ(server(), QStringLiteral("/b/one.so"));
    {
        // The inner block closes the file, and so writes out its buffer, before the next lookup.
        QFile again(path);
        ASSERT_TRUE(again.open(QIODevice::ReadWrite));
        again.write(naming("/d/one.so"));
    }
    EXPECT_EQ(server(), QStringLiteral("/d/one.so")) << "and again at once";
    const QString other = path + QStringLiteral(".new");
    writeFile(other, naming("/c/one.so"));
    // The system call replaces an existing target in one step, whereas QFile::rename refuses to
    // overwrite a file.
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
              0);
    EXPECT_EQ(server(), QStringLiteral("/c/one.so"));
    ASSERT_TRUE(QFile::remove(path));
    // Once the file is gone, the answer must not come from what was read before.
    EXPECT_EQ(server(), QStringLiteral("(none)"));
    writeFile(path, "garbage\n");
    // Damage reaches a caller of sharedView as an error too; it is not taken for an empty
    // registry.
    EXPECT_THROW(server(), Error);
}

} // namespace

namespace {

// A file changed by another writer while its size and modification time stay what they were is
// read again at the next lookup: replaced by a rename (another inode) or written in place (the
// same inode, another change time). Each registry has settled, so that what was read of it is
// kept until its status changes.
TEST(Registry, ASettledFileChangedWithItsSizeAndTimeKeptIsReadAgain) {
    // The server differs in a single letter, so the texts for 'a' and 'b' have the same size,
    // which the helper below insists on.
    auto naming = [](char server) {
        const Guid id = Guid::fromString(u"{00000000-0000-0000-0000-0000000000E1}");
        RegistryData data;
        platform::ClassEntry e;
        e.clsid = id;
        e.name = QStringLiteral("Replaced");
        e.server = QStringLiteral("/%1/replaced.so").arg(QChar::fromLatin1(server));
        e.progId = QStringLiteral("Replaced.Class");
        data.classes[id] = e;
        return data.toText().toUtf8();
    };
    auto server = [] {
        const auto found = Registry::sharedView()->classByProgId(u"Replaced.Class");
        return found.entry ? found.entry->server : QStringLiteral("(none)");
    };
    // Writes the file as it is changed, then gives it back the modification time it had.
    auto keepingTheTime = [](const QString& path, const std::function<void()>& change) {
        // Taken before the change, because these are the times to be given back.
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        change();
        // utimensat expects the access time first and the modification time second. It cannot set
        // the change time, which moves on with the call itself; that, or a new inode, is what is
        // left to tell the files apart.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
        // Makes sure that the row tests what it claims: with another size or modification time, a
        // lookup could notice the change by simpler means.
        ASSERT_EQ(after.st_size, before.st_size);
        ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    };
    const struct {
        const char* what;
        std::function<void(const QString& path)> change;
    } rows[] = {{"put in its place by a rename",
                 [&](const QString& path) {
                     keepingTheTime(path, [&] {
                         // The new file is written beside the old one, as a rename works only
                         // within one file system, and it brings its own inode.
                         const QString other = path + QStringLiteral(".new");
                         writeFile(other, naming('b'));
                         ASSERT_EQ(::rename(QFile::encodeName(other).constData(),
                                            QFile::encodeName(path).constData()),
                                   0);
                     });
                 }},
                {"written in place", [&](const QString& path) {
                     keepingTheTime(path, [&] {
                         // This file is closed when the inner function returns, before the times
                         // are put back. A buffer written out later would move the modification
                         // time again.
                         QFile f(path);
                         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                         f.write(naming('b'));
                     });
                 }}};
    // All files are written before the one sleep below, so they settle together instead of costing
    // two seconds each.
    QStringList files;
    for (size_t i = 0; i < std::size(rows); ++i) {
        files << testsupport::useFreshRegistry();
        writeFile(files.last(), naming('a'));
    }
    QThread::sleep(2);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        // The path still names the file made last, so each row has to go back to its own.
        Registry::setPath(files[static_cast<qsizetype>(i)]);
        // The first lookup reads the file, and the next check shows that this reading is kept.
        // Without that proof the final check would also pass if every lookup read the file anew.
        ASSERT_EQ(server(), QStringLiteral("/a/replaced.so"));
        ASSERT_EQ(Registry::sharedView()->layers[0].data, Registry::sharedView()->layers[0].data)
            << "settled: kept";
        rows[i].change(files[static_cast<qsizetype>(i)]);
        EXPECT_EQ(server(), QStringLiteral("/b/replaced.so"));
    }
}

} // namespace
