// The files that the runtime writes and reads (registry, property bags): a write that fails keeps
// the old file and says why, odd files are read as they are or refused at their line, and each
// failure to reach a file gets a message of its own.
#include "platform/component/error.h"
#include "platform/component/propertybag.h"
#include "platform/component/registry.h"
#include "platform/component/server.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::Error;
using platform::Guid;
using platform::PropertyBag;
using platform::Registry;
using platform::RegistryData;
using platform::Variant;

namespace {

// Makes the registry and property-bag code fail in controlled ways, then checks the message and
// what is left on disk. The failed-write tests take each entry of writers(), let it prepare an old
// file, impose a size limit or a full disk, run its write and compare the file with the bytes read
// before. The other tests read odd files, point the registry at unusable paths, or plant stray
// files before a save. Registry::setPath selects the file for later in-process Registry calls, so
// it must come before each load or update; runs of regsvr name their file with --registry.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT leaves only this helper. The calling test records the failure and goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened gives a marker text, so that it is not mistaken for an empty file
// when contents are compared.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Only the first field of the id varies, so different n give different map keys: 0 gives 5EB0A1C0
// and 19 gives 5EB0A1D3.
Guid numberedId(int n) {
    Guid id = Guid::fromString(u"{5EB0A1C0-0000-4000-8000-000000000000}");
    id.data1 += static_cast<std::uint32_t>(n);
    return id;
}

// A registry of n classes of other servers, as a machine with much installed has.
void addClasses(RegistryData& d, int n) {
    // The ids depend on i alone, so filling data that already holds classes 0 to 19 with n = 400
    // rewrites those 20 and adds 380, which makes 400 in all.
    for (int i = 0; i < n; ++i) {
        auto& c = d.classes[numberedId(i)];
        c.clsid = numberedId(i);
        c.name = QStringLiteral("Class%1").arg(i);
        c.progId = QStringLiteral("Other.Class%1").arg(i);
        // The remainder spreads the classes over seven server paths, so that one server has
        // several classes: 0, 7 and 14 share server0.so.
        c.server = QStringLiteral("/opt/other/server%1.so").arg(i % 7);
    }
}

// Common result of a write in this process and of a run of regsvr. Status 0 is success and 1 a
// reported error, with its text in err; regsvr() adds -1 for a crash and -2 when waiting for the
// program did not succeed.
struct Outcome {
    int status;
    QString err;
};

// Runs the regsvr program from the build's bin folder and waits for it. The optional inChild sets
// limits on that process alone and leaves the test's own process as it was.
Outcome regsvr(const QStringList& args, const std::function<void()>& inChild = {}) {
    QProcess p;
    // Qt calls the modifier in the child process before the program is executed, so it has to be
    // set before start().
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start(testsupport::binaryDir() + QStringLiteral("/bin/regsvr"), args);
    // A hang becomes status -2, which matches neither the 0 nor the 1 that the tests expect. The
    // second wait lets the killed process end before p is destroyed.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {-2, QStringLiteral("(still running after 30 s)")};
    }
    // The exit code means nothing after a crash, so -1 takes its place.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

// One way of writing a file that must fail: what it writes over, and how it is told.
struct Writer {
    // More than a label: the tests choose the kind of limit by the prefix "regsvr", and the
    // file-size test makes the file name from it. A writer that starts the program must keep that
    // prefix.
    const char* name;
    // Prepares the old file at path; returns nothing.
    std::function<void(const QString& path)> prepare;
    // Writes the new, larger file; returns the error message and the exit status (0 in-process).
    std::function<Outcome(const QString& path, const std::function<void()>& limit)> write;
};

// Builds the four ways of writing that the FailedWrite tests share: two call the library in this
// process, two run regsvr. Each write must produce more than the 8192 bytes that the file-size
// test allows.
std::vector<Writer> writers() {
    // Turns a platform::Error into status 1 with its message, the form in which regsvr reports a
    // failure, so that both kinds of writer meet the same checks. Other exceptions pass through.
    auto inProcess = [](const std::function<void()>& f) {
        try {
            f();
            return Outcome{0, QString()};
        } catch (const Error& e) {
            return Outcome{1, e.message()};
        }
    };
    return {
        {"Registry::update",
         [](const QString& path) {
             Registry::setPath(path);
             Registry::update([](RegistryData& d) { addClasses(d, 20); });
         },
         [=](const QString& path, const std::function<void()>& limit) {
             Registry::setPath(path);
             // The full-disk test passes an empty function, and calling that would throw
             // std::bad_function_call.
             if (limit)
                 limit();
             // The class headers alone exceed the limit: 400 lines such as "[class {...}]" of 46
             // characters are 18400 bytes, against 8192.
             return inProcess(
                 [] { Registry::update([](RegistryData& d) { addClasses(d, 400); }); });
         }},
        {"PropertyBag::save",
         [](const QString& path) {
             PropertyBag bag;
             bag.set(QStringLiteral("Caption"), Variant("old"));
             bag.save(path);
         },
         [=](const QString& path, const std::function<void()>& limit) {
             PropertyBag bag;
             // At least 11 characters of key and value in each of 2000 entries make over 22000
             // bytes. The bag is filled before the limit is set, so only save() runs under it.
             for (int i = 0; i < 2000; ++i)
                 bag.set(QStringLiteral("Key%1").arg(i),
                         Variant(QStringLiteral("value %1").arg(i)));
             if (limit)
                 limit();
             return inProcess([&] { bag.save(path); });
         }},
        {"regsvr FILE",
         [](const QString& path) {
             Registry::setPath(path);
             // regsvr rewrites the registry with these classes in it, so they decide the size of
             // its write: 158 headers of 46 characters are 7268 bytes, and the names and servers
             // take it past 8192. Shrinking the number could let the write succeed.
             Registry::update([](RegistryData& d) { addClasses(d, 158); });
         },
         [](const QString& path, const std::function<void()>& limit) {
             return regsvr({QStringLiteral("--registry"), path, testsupport::testServerPath()},
                           limit);
         }},
        {"regsvr -u FILE",
         [](const QString& path) {
             Registry::setPath(path);
             Registry::update([](RegistryData& d) { addClasses(d, 158); });
             // Registers the test server first, without a limit, so that the later -u has
             // something to remove and really rewrites the file.
             ASSERT_EQ(
                 regsvr({QStringLiteral("--registry"), path, testsupport::testServerPath()}).status,
                 0);
         },
         [](const QString& path, const std::function<void()>& limit) {
             return regsvr({QStringLiteral("--registry"), path, QStringLiteral("-u"),
                            testsupport::testServerPath()},
                           limit);
         }},
    };
}

// Each writer gets a file of its own, a prepared old content and then a write that crosses the
// limit. The write must end with status 1, name the limit and leave the folder as it was.
TEST(FailedWrite, PastTheFileSizeLimitKeepsTheOldFileAndSaysSo) {
    QTemporaryDir dir;
    const long long limit = 8192;
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        // Spaces and colons become underscores: "Registry::update" gives Registry__update.txt.
        const QString path = dir.filePath(QStringLiteral("%1.txt").arg(
            QString::fromUtf8(w.name).replace(u' ', u'_').replace(u':', u'_')));
        // Preparation runs before any limit exists, so the old file may itself be larger than the
        // limit.
        w.prepare(path);
        const QByteArray old = readBytes(path);
        Outcome r;
        // For regsvr the limit belongs in the child process; for the others it has to be set in
        // this one.
        if (QByteArray(w.name).startsWith("regsvr")) {
            r = w.write(path, testsupport::fileSizeLimitForChild(limit));
        } else {
            // Empty until the writer calls the lambda, just before its write. The limit object
            // ends with this block, before the checks below run.
            std::optional<testsupport::FileSizeLimit> limited;
            r = w.write(path, [&] { limited.emplace(limit); });
        }
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("file-size limit (8192 bytes)")))
            << r.err.toStdString();
        EXPECT_TRUE(readBytes(path) == old) << "the old file, byte for byte";
        // The filter keeps names that contain the file's name, so a leftover such as
        // NAME.txt.aBcDeF would show up as a second entry.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QFileInfo(path).fileName()),
                  QStringList{QFileInfo(path).fileName()})
            << "no temporary file left";
    }
}

// On a small tmpfs that is full: run in a mount namespace of its own (see FullDisk below).
TEST(FailedWrite, OnAFullDiskKeepsTheOldFileAndSaysSo) {
    // This test runs in two roles. With no small disk it is the outer run, which starts this same
    // test again by name on one and reports its result; with a disk it does the real work below.
    const QString disk = testsupport::smallDisk();
    if (disk.isEmpty()) {
        bool passed = false;
        const auto out = testsupport::runOnSmallDisk(
            QStringLiteral("FailedWrite.OnAFullDiskKeepsTheOldFileAndSaysSo"), 1024, &passed);
        if (!out)
            GTEST_SKIP() << "SKIP: no small tmpfs can be mounted here (unshare --mount, with or "
                            "without --user, is not allowed); the file-size limit case still ran";
        // The output of the inner run is the failure text here, since its own assertions are
        // recorded in the other process.
        EXPECT_TRUE(passed) << out->toStdString();
        return;
    }
    // Inside: the old files first, then the disk filled up to a page (so that the registry's
    // lock still fits and its write is what fails), or to nothing at all.
    // In a user namespace root's sticky /tmp belongs to nobody, and a server below it is refused.
    QString unsafe;
    // Asks beforehand whether the test server's file is accepted. A refusal leaves its message in
    // unsafe, and the loop then passes over the regsvr writers, which would fail for that reason
    // and not for the full disk.
    try {
        platform::requireSafeServerFile(testsupport::testServerPath());
    } catch (const Error& e) {
        unsafe = e.message();
        std::cout << "SKIP: regsvr on a full disk (in this namespace: " << unsafe.toStdString()
                  << ")\n";
    }
    for (long long room : {4096LL, 0LL}) {
        for (const Writer& w : writers()) {
            if (!unsafe.isEmpty() && QByteArray(w.name).startsWith("regsvr"))
                continue;
            SCOPED_TRACE(std::string(w.name) + (room ? " with a page free" : " with no room"));
            const QString path = disk + QStringLiteral("/file.txt");
            QFile::remove(path);
            // The filler of the previous round still occupies the disk, so it must go before
            // prepare() can write an old file.
            QFile::remove(disk + QStringLiteral("/filler"));
            w.prepare(path);
            const QByteArray old = readBytes(path);
            // Filling comes after the old file is written and read. The write then gets an empty
            // limit function, because the disk itself makes it fail.
            testsupport::fillDisk(disk, room);
            const Outcome r = w.write(path, {});
            EXPECT_EQ(r.status, 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("the disk is full"))) << r.err.toStdString();
            // Failing to make the lock file for want of space must not be reported as another
            // process holding the lock.
            EXPECT_FALSE(r.err.contains(QStringLiteral("locked by another")))
                << r.err.toStdString();
            EXPECT_TRUE(readBytes(path) == old) << "the old file, byte for byte";
        }
    }
}

// Odd files of each kind, read from disk: accepted as they are, or refused at their line.
TEST(OddFiles, AreReadAsTheyAreOrRefusedAtTheirLine) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("odd.txt"));
    const QByteArray cls = "[class {5EB0A1C0-0000-4000-8000-000000000000}]";
    struct Row {
        const char* what;
        bool registry; // else a property bag
        // A QByteArray carries its length, so a row can hold a NUL. The rows append it as
        // QByteArray(1, '\0') because a plain C string would end there.
        QByteArray bytes;
        int line;           // 0: accepted
        const char* checks; // accepted: the name or Caption read; refused: part of the message
    };
    const Row rows[] = {
        {"CR line ends", true, "# c\r" + cls + "\rname = \"A\"\rserver = \"/a.so\"\r", 0, "A"},
        {"CR line ends", false, "# c\rCaption = \"A\"\rMax = 3\r", 0, "A"},
        {"CRLF and LF mixed", true, cls + "\r\nname = \"B\"\nserver = \"/a.so\"\r\n", 0, "B"},
        {"a byte-order mark", true, "\xEF\xBB\xBF" + cls + "\nname = \"C\"\nserver = \"/a\"\n", 0,
         "C"},
        {"a byte-order mark", false,
         "\xEF\xBB\xBF"
         "Caption = \"C\"\n",
         0, "C"},
        {"a pair of escapes, one character", false, "Caption = \"\\uD83D\\uDE00\"\n", 0,
         "\xF0\x9F\x98\x80"},
        {"invalid UTF-8", true, cls + "\nserver = \"/a.so\"\rname = \"\xC3(\"\n", 3,
         "not UTF-8 text (byte 0xc3)"},
        {"invalid UTF-8", false, "Max = 3\r\nCaption = \"\xFF\"\r\n", 2, "not UTF-8 text"},
        {"a lone high surrogate", true, cls + "\nserver = \"/a.so\"\nname = \"\\uD800\"\n", 3,
         "lone surrogate"},
        {"a lone low surrogate", false, "Max = 3\nCaption = \"x\\uDFFFy\"\n", 2, "lone surrogate"},
        {"a high surrogate before a plain escape", false, "Caption = \"\\uDBFF\\u0041\"\n", 1,
         "lone surrogate"},
        {"a NUL in a key", true,
         cls + "\nserver = \"/a.so\"\nna" + QByteArray(1, '\0') + "me = \"x\"\n", 3,
         "unknown key na\\u0000me in a class"},
        {"a NUL in a key", false, "Ca" + QByteArray(1, '\0') + "ption = 1\n", 1,
         "bad key \"Ca\\u0000ption\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.registry ? "registry: " : "bag: ") + r.what);
        writeBytes(file, r.bytes);
        try {
            QString got;
            if (r.registry) {
                Registry::setPath(file);
                const RegistryData d = Registry::load();
                // Guards the begin() below, which must not be dereferenced on an empty map.
                ASSERT_EQ(d.classes.size(), 1u);
                got = d.classes.begin()->second.name;
            } else {
                got = PropertyBag::load(file).value(u"Caption").toString();
            }
            // Reaching this point means that the file was accepted, so a row that names a line
            // fails here; the handler below makes the opposite check.
            EXPECT_EQ(r.line, 0) << "accepted: " << got.toStdString();
            EXPECT_EQ(got, QString::fromUtf8(r.checks));
        } catch (const Error& e) {
            EXPECT_NE(r.line, 0) << "refused: " << e.message().toStdString();
            // The position stands before the text as "FILE:LINE: ", for example "odd.txt:3: "
            // after the folder.
            EXPECT_TRUE(e.message().contains(QStringLiteral("%1:%2: ").arg(file).arg(r.line)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(r.checks)))
                << e.message().toStdString();
        }
    }
    // regsvr prints such a message whole, past the NUL.
    writeBytes(file, rows[11].bytes);
    // The file now holds rows[11], the registry row with a NUL in its key. The index counts
    // positions, so a row inserted above it means changing the number. The words looked for come
    // after the NUL, at the end of the message, so output cut off there would miss them.
    const Outcome list = regsvr({QStringLiteral("--registry"), file, QStringLiteral("--list")});
    EXPECT_EQ(list.status, 1);
    EXPECT_TRUE(list.err.contains(QStringLiteral("in a class\n"))) << list.err.toStdString();
}

// Only regular files are registries; anything else is refused at once, not read for ever.
TEST(OddFiles, ARegistryThatIsNoRegularFileIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would
    // wait until regsvr() gives up with status -2.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.txt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString path;
        const char* says;
    } rows[] = {
        {fifo, "it is a FIFO, not a regular file"},
        {QStringLiteral("/dev/zero"), "it is a device, not a regular file"},
        {folder, "it is a folder, not a regular file"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path.toStdString());
        // Far more than a registry needs: reading /dev/zero until memory runs out ends here.
        const Outcome list =
            regsvr({QStringLiteral("--registry"), r.path, QStringLiteral("--list")}, [] {
#ifndef __SANITIZE_ADDRESS__
                // Soft and hard limit are both 1 GiB (1 << 30 bytes), and they apply to the child
                // only.
                rlimit memory{1LL << 30, 1LL << 30};
                setrlimit(RLIMIT_DATA, &memory);
#endif
            });
        EXPECT_EQ(list.status, 1) << list.err.toStdString();
        // The two-argument arg() fills both places in one pass, so a percent sign in the path is
        // not taken for a marker.
        EXPECT_TRUE(list.err.contains(
            QStringLiteral("registry not readable: %1: %2").arg(r.path, QLatin1String(r.says))))
            << list.err.toStdString();
    }
}

// Each way of not reaching the registry says what it is, at once.
TEST(RegistryMessages, SayTheRealCause) {
    QTemporaryDir dir;
    // An ordinary user (nobody, when the test runs as root) must be able to reach the folders.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // Makes a folder below the temporary one with exactly the mode given: mkpath is subject to the
    // umask, the chmod after it is not.
    auto folder = [&](const char* name, mode_t mode) {
        const QString path = dir.filePath(QLatin1String(name));
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    };
    // Created open, because the registry file must be written inside before the folder is closed
    // with mode 0.
    const QString closed = folder("closed", 0755);
    writeBytes(closed + QStringLiteral("/registry.txt"),
               "[class {5EB0A1C0-0000-4000-8000-000000000000}]\nserver = \"/a.so\"\n");
    // Not even its owner may enter it, so that the case holds for any user.
    ::chmod(QFile::encodeName(closed).constData(), 0);
    const QString readOnly = folder("read-only", 0555);
    const QString lockIsFolder = folder("lock-is-folder", 0755);
    // A folder occupies the very path where the lock file for this registry would be made.
    QDir().mkpath(lockIsFolder + QStringLiteral("/registry.txt.lock"));
    // A plain file that the last row uses as a parent folder, so that creating a-file/sub cannot
    // succeed.
    writeBytes(dir.filePath(QStringLiteral("a-file")), "x");
    const struct {
        const char* what;
        QString registry;
        // True runs an update, which needs the lock and the folder; false only loads.
        bool write;
        QString says;
    } rows[] = {
        {"a read-only folder", readOnly + QStringLiteral("/registry.txt"), true,
         QStringLiteral("cannot make its lock file %1/registry.txt.lock: permission denied")
             .arg(readOnly)},
        {"a folder that cannot be entered", closed + QStringLiteral("/registry.txt"), false,
         QStringLiteral("registry not readable: %1/registry.txt: permission denied").arg(closed)},
        {"a lock path that is a folder", lockIsFolder + QStringLiteral("/registry.txt"), true,
         QStringLiteral("its lock file %1/registry.txt.lock is a folder, not a file")
             .arg(lockIsFolder)},
        {"a file where its folder should be",
         dir.filePath(QStringLiteral("a-file/sub/registry.txt")), true,
         QStringLiteral("cannot create the registry folder %1: %2 is not a folder")
             .arg(dir.filePath(QStringLiteral("a-file/sub")),
                  dir.filePath(QStringLiteral("a-file")))},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QString why;
        // Root passes over permission bits, so the two permission rows would not fail for it. The
        // message comes back as an optional: when there is none, why tells what prevented the run.
        const auto message = testsupport::asOrdinaryUser(
            [&] {
                Registry::setPath(r.registry);
                try {
                    if (r.write)
                        Registry::update([](RegistryData& d) { addClasses(d, 1); });
                    else
                        return QStringLiteral("listed %1 classes")
                            .arg(Registry::load().classes.size());
                    // An unexpected success returns a text as well. It contains none of the
                    // expected messages, so the check below fails and shows what happened.
                    return QStringLiteral("written");
                } catch (const Error& e) {
                    return e.message();
                }
            },
            &why);
        // Not being able to run as an ordinary user counts as a failure of this row, and the
        // remaining rows still run.
        if (!message) {
            ADD_FAILURE() << why.toStdString();
            continue;
        }
        EXPECT_TRUE(message->contains(r.says)) << message->toStdString();
        EXPECT_FALSE(message->contains(QStringLiteral("locked by another")))
            << message->toStdString();
    }
    // Restores the modes so that the temporary folder can be removed: without write and enter
    // permission an ordinary user cannot delete what is inside.
    for (const QString& f : {closed, readOnly})
        ::chmod(QFile::encodeName(f).constData(), 0755);
}

// What an interrupted save leaves behind goes at the next save; a copy of the user's stays.
TEST(FailedWrite, AStrayTemporaryFileGoesAtTheNextSave) {
    QTemporaryDir dir;
    for (const char* kind : {"registry", "bag"}) {
        SCOPED_TRACE(kind);
        const QString path = dir.filePath(QStringLiteral("%1.txt").arg(QLatin1String(kind)));
        // Both strays are the file's name, a dot and six letters of mixed case. The names in kept
        // each miss that shape in one way: all lower case, all upper case, five letters, or a
        // seventh character.
        const QStringList strays = {path + QStringLiteral(".aBcDeF"),
                                    path + QStringLiteral(".QxZpLm")};
        const QStringList kept = {path + QStringLiteral(".backup"),
                                  path + QStringLiteral(".ABCDEF"), path + QStringLiteral(".aBcDe"),
                                  path + QStringLiteral(".aBcDeF1")};
        // The content is cut off inside a class header, so the save has to go by the names and not
        // depend on reading these files.
        for (const QString& f : strays + kept)
            writeBytes(f, "# half a file\n[class");
        if (QLatin1String(kind) == QLatin1String("registry")) {
            Registry::setPath(path);
            Registry::update([](RegistryData& d) { addClasses(d, 1); });
        } else {
            // Even an empty bag counts as a save and must clear the strays.
            PropertyBag().save(path);
        }
        for (const QString& f : strays)
            EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
        for (const QString& f : kept)
            EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    }
}

} // namespace
