/*
 * Finds the built files, registers servers, and sets up conditions that a normal run does not
 * meet: a capped file size, a small or full disk, a process without root's rights. Paths come from
 * environment variables. Each register helper for a fixed server first switches to a new registry
 * file, then hands its path to the regsvr program. runOnSmallDisk() and asOrdinaryUser() run code
 * in child processes and bring its text back; TEST_SMALL_DISK tells the repeated test where its
 * disk is.
 */
#include "test_support.h"

#include "platform/component/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace testsupport {

QString binaryDir() {
    return qEnvironmentVariable("TEST_BINARY_DIR");
}
QString sourceDir() {
    return qEnvironmentVariable("TEST_SOURCE_DIR");
}
QString testServerPath() {
    return binaryDir() + QStringLiteral("/lib/testserver.so");
}
QString sevlitPath() {
    return binaryDir() + QStringLiteral("/lib/Sevlit.ocx");
}

bool copySevlit(const QString& path) {
    const QString widgets = QStringLiteral("libsevlitwidgets.so.2");
    // For path /t/lib/sevlit/Sevlit.ocx this is /t/lib, where the widget library is linked. A link
    // already there is kept, so several copies can share it, but QFile::copy() does not overwrite
    // an existing file at path.
    const QString up = QFileInfo(path).absoluteDir().absoluteFilePath(QStringLiteral(".."));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !QFile::copy(sevlitPath(), path))
        return false;
    const QString beside = QDir(up).absoluteFilePath(widgets);
    return QFileInfo::exists(beside) ||
           QFile::link(binaryDir() + QStringLiteral("/lib/") + widgets, beside);
}

QString useFreshRegistry() {
    // Static, so the folder lasts until the process exits. The counter gives registry-1.txt,
    // registry-2.txt and so on, so no call gets an earlier call's entries.
    static QTemporaryDir dir;
    static int n = 0;
    const QString path = dir.filePath(QStringLiteral("registry-%1.txt").arg(++n));
    platform::Registry::setPath(path);
    return path;
}

} // namespace testsupport

#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {

void registerServer(const QString& path) {
    QProcess p;
    // The child does not share this process's Registry::setPath(), so it is told the path.
    p.start(binaryDir() + QStringLiteral("/bin/regsvr"),
            {QStringLiteral("--registry"), platform::Registry::path(), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        ADD_FAILURE() << "regsvr " << path.toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
}

void registerTestServer() {
    useFreshRegistry();
    registerServer(testServerPath());
}

void registerSevlit() {
    useFreshRegistry();
    registerServer(sevlitPath());
}

} // namespace testsupport

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>

#include <csignal>
#include <grp.h>
#include <iostream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {
void limitFileSize(long long bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes. The hard one stays, which lets the destructor raise the soft
    // limit again without privileges.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
}
} // namespace

FileSizeLimit::FileSizeLimit(long long bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Read before limitFileSize() overwrites it.
    soft_ = limit.rlim_cur;
    limitFileSize(bytes);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(soft_);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
}

std::function<void()> fileSizeLimitForChild(long long bytes) {
    // bytes is captured by value because the function runs later, in the child. Both the limit and
    // the ignored signal survive exec.
    return [bytes] { limitFileSize(bytes); };
}

QString smallDisk() {
    return qEnvironmentVariable("TEST_SMALL_DISK");
}

std::optional<QString> runOnSmallDisk(const QString& test, int kib, bool* passed) {
    QTemporaryDir mountPoint;
    // The echoed line marks that namespace and mount both worked, which separates a failing test
    // from a way that is not available here. exec replaces the shell, so the exit code is the test
    // program's own.
    const QString script = QStringLiteral("mount -t tmpfs -o size=%1k tmpfs \"$TEST_SMALL_DISK\" "
                                          "2>/dev/null || exit 97\n"
                                          "echo 'small disk mounted'\n"
                                          "exec \"$@\"")
                               .arg(kib);
    // Root needs a mount namespace only; an ordinary user needs a user namespace as well (in
    // which files of users that it does not map, root's among them, belong to nobody).
    QList<QStringList> ways = {
        {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount")}};
    // Root tries the plain mount namespace first and falls back to the user namespace.
    if (geteuid() == 0)
        ways.prepend({QStringLiteral("--mount")});
    for (const QStringList& way : ways) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TEST_SMALL_DISK"), mountPoint.path());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("unshare"),
                way + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script,
                                  QStringLiteral("sh"), QCoreApplication::applicationFilePath(),
                                  QStringLiteral("--gtest_filter=") + test});
        // Without the unshare program the other way cannot work either.
        if (!p.waitForStarted(10000))
            return std::nullopt;
        p.waitForFinished(300000);
        const QString out = QString::fromUtf8(p.readAll());
        // No marker means the test never ran, so the next way is tried.
        if (!out.contains(QStringLiteral("small disk mounted")))
            continue;
        *passed = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        for (const QString& line : out.split(u'\n'))
            if (line.startsWith(QStringLiteral("SKIP:")))
                std::cout << line.toStdString() << '\n';
        return out;
    }
    return std::nullopt;
}

void fillDisk(const QString& folder, long long keepFree) {
    QFile filler(folder + QStringLiteral("/filler"));
    // Unbuffered, so that a full disk shows in write() itself and not at a later flush.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    // A filler of 1,048,576 bytes with keepFree 8192 is cut to 1,040,384. A keepFree larger than
    // the filler empties it.
    if (keepFree > 0)
        filler.resize(std::max<qint64>(0, filler.size() - keepFree));
}

std::optional<QString> asOrdinaryUser(const std::function<QString()>& body, QString* why) {
    if (geteuid() != 0)
        return body();
    int fds[2];
    if (pipe(fds) != 0) {
        *why = QStringLiteral("no pipe");
        return std::nullopt;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        *why = QStringLiteral("no fork");
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(fds[0]);
        const gid_t nogroup = 65534;
        // The order matters: after setuid() the process no longer has the right to change its
        // groups.
        if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(65534) != 0)
            _exit(3);
        QByteArray out;
        // An exception must not unwind into the forked copy of the test program, so its text is
        // sent as the result.
        try {
            out = body().toUtf8();
        } catch (const std::exception& e) {
            out = QByteArray("exception: ") + e.what();
        }
        // A pipe may take only part of the data at once, so the rest is offered again.
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.constData() + done, out.size() - done);
            if (n <= 0)
                break;
            done += n;
        }
        // _exit() skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be written twice.
        _exit(0);
    }
    ::close(fds[1]);
    // The parent's write end has to be closed by now, or read() would never see the end. Reading
    // comes before waitpid() because a child with more output than the pipe holds blocks until
    // someone reads.
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Covers a child killed by a signal as well as exit code 3, when the rights could not be
    // dropped.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = QStringLiteral("the child as user nobody did not finish (status %1)").arg(status);
        return std::nullopt;
    }
    return QString::fromUtf8(out);
}

} // namespace testsupport
