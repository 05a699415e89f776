// tilvo's start when it cannot show its main window: one message box in its own words, with the
// one command that mends it (run here, after which tilvo starts), exit status 1 and the registry
// left as it was; and, without any display, one line on standard error and exit status 1.
#include "platform/component/registry.h"
#include "platform/forms/form.h"
#include "platform/forms/messagebox.h"
#include "support/fixtures.h"
#include "support/test_support.h"
#include "viewer/startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs a command line as a user's shell would, with bin/ on the path.
int runShell(const QString& command, QString* output) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), testsupport::binaryDir() + QStringLiteral("/bin:") +
                                           env.value(QStringLiteral("PATH")));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    p.waitForFinished(30000);
    *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry of the environment, as for a user: the command shown must mend that one.
        registry = dir.filePath(QStringLiteral("registry.txt"));
        qputenv("COMPONENT_REGISTRY", registry.toLocal8Bit());
        platform::Registry::setPath({});
    }
    void TearDown() override {
        platform::closeAllForms();
        QApplication::processEvents();
        qunsetenv("COMPONENT_REGISTRY");
    }

    // A copy of Sevlit.ocx, registered from where it lies.
    QString registeredCopy(const char* name) {
        const QString copy = dir.filePath(QStringLiteral("sevlit/") + QString::fromLatin1(name));
        EXPECT_TRUE(testsupport::copySevlit(copy));
        testsupport::registerServer(copy);
        return copy;
    }

    // tilvo cannot start: one box, the registry untouched, exit status 1; the box's last line,
    // run, mends it, and tilvo then starts. Returns the box's text.
    QString expectMendedStart() {
        const QByteArray before = contents(registry);
        boxes.requests.clear();
        EXPECT_EQ(startTilvo(), 1);
        EXPECT_FALSE(platform::isFormLoaded(u"Form1"));
        EXPECT_EQ(contents(registry), before) << "tilvo writes nothing";
        if (boxes.requests.size() != 1) {
            ADD_FAILURE() << boxes.requests.size() << " message boxes";
            return {};
        }
        const platform::MessageBoxRequest box = boxes.requests.front();
        EXPECT_EQ(box.shownTitle(), QStringLiteral("tilvo"));
        EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
        EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("tilvo не может запуститься: ")))
            << box.prompt.toStdString();
        EXPECT_FALSE(box.prompt.contains(u'{')) << "no class id: " << box.prompt.toStdString();

        // The command stands apart from the prompt, which leads to it.
        const QString command = box.command;
        EXPECT_FALSE(command.isEmpty()) << box.prompt.toStdString();
        EXPECT_FALSE(command.contains(u'\n'));
        EXPECT_TRUE(box.prompt.endsWith(u':')) << box.prompt.toStdString();
        QString output;
        EXPECT_EQ(runShell(command, &output), 0) << command.toStdString() << "\n"
                                                 << output.toStdString();
        boxes.requests.clear();
        EXPECT_EQ(startTilvo(), 0) << "after: " << command.toStdString();
        EXPECT_TRUE(platform::isFormLoaded(u"Form1"));
        EXPECT_TRUE(boxes.requests.empty());
        platform::closeAllForms();
        QApplication::processEvents();
        return box.prompt + u'\n' + box.command;
    }

    QTemporaryDir dir;
    QString registry;
    testsupport::MessageRecorder boxes;
    testsupport::EndCatcher end;
};

TEST_F(Startup, TheLibraryIsNotRegistered) {
    const QString text = expectMendedStart();
    EXPECT_TRUE(text.contains(QStringLiteral("библиотека индикаторов Sevlit не зарегистрирована")))
        << text.toStdString();
    EXPECT_TRUE(text.section(u'\n', -1).endsWith(testsupport::sevlitPath()));
}

TEST_F(Startup, TheRegisteredFileIsGone) {
    const QString copy = registeredCopy("Sevlit-gone.ocx");
    ASSERT_TRUE(QFile::remove(copy));
    const QString text = expectMendedStart();
    EXPECT_TRUE(text.contains(QStringLiteral("её файла нет на месте:\n") + copy))
        << text.toStdString();
}

TEST_F(Startup, TheRegisteredFileIsDamaged) {
    const QString copy = registeredCopy("Sevlit-damaged.ocx");
    write(copy, contents(copy).left(4096));
    const QString text = expectMendedStart();
    EXPECT_TRUE(
        text.contains(QStringLiteral("файл библиотеки индикаторов Sevlit повреждён:\n") + copy))
        << text.toStdString();
}

TEST_F(Startup, TheRegistryIsDamaged) {
    registeredCopy("Sevlit.ocx");
    QByteArray damaged = contents(registry);
    const int line = static_cast<int>(damaged.count('\n')) + 1;
    damaged += "garbage line\n";
    write(registry, damaged);
    const QString text = expectMendedStart();
    EXPECT_TRUE(text.contains(
        QStringLiteral("повреждён реестр компонентов (ошибка в строке %1):\n").arg(line) +
        registry))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("tilvo оставил этот файл как был")));
    EXPECT_EQ(contents(registry + QStringLiteral(".damaged")), damaged)
        << "the command keeps the damaged file aside";
}

// Something that is no file where the registry should be: named, never opened (a pipe would
// hang a reader), and mended by putting it aside.
TEST_F(Startup, TheRegistryIsNoFile) {
    registeredCopy("Sevlit.ocx");
    ASSERT_TRUE(QFile::remove(registry));
    ASSERT_TRUE(QDir().mkdir(registry));
    const QString text = expectMendedStart();
    EXPECT_TRUE(text.contains(QStringLiteral("на месте реестра компонентов не файл, а папка:\n") +
                              registry))
        << text.toStdString();
    EXPECT_TRUE(QFileInfo(registry + QStringLiteral(".aside")).isDir());

    ASSERT_TRUE(QFile::remove(registry));
    ASSERT_EQ(::mkfifo(QFile::encodeName(registry).constData(), 0600), 0);
    boxes.requests.clear();
    EXPECT_EQ(startTilvo(), 1);
    ASSERT_EQ(boxes.requests.size(), 1U);
    EXPECT_TRUE(boxes.requests.front().prompt.contains(QStringLiteral("не файл, а особый файл")))
        << boxes.requests.front().prompt.toStdString();
    EXPECT_TRUE(boxes.requests.front().command.startsWith(QStringLiteral("mv ")));
}

// tilvo installed where lookups find a system registry (its share/ a folder of XDG_DATA_DIRS, as
// /usr is for a package): what is broken is mended in the system registry, by root; the same
// install seen by a user whose XDG_DATA_DIRS does not name it is mended in the user's.
TEST_F(Startup, ASystemInstallIsMendedInTheSystemRegistry) {
    qunsetenv("COMPONENT_REGISTRY");
    const QString prefix = dir.filePath(QStringLiteral("prefix"));
    const QString library = prefix + QStringLiteral("/" TILVO_LIBDIR "/sevlit/Sevlit.ocx");
    const QString regsvr = prefix + QStringLiteral("/bin/regsvr");
    const QString share = prefix + QStringLiteral("/share");
    const QString system = share + QStringLiteral("/component-registry/registry.txt");
    const QString user = dir.filePath(QStringLiteral("home/component-registry/registry.txt"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(library).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/bin")));
    ASSERT_TRUE(QFile::link(testsupport::binaryDir() + QStringLiteral("/bin/regsvr"), regsvr));
    ASSERT_TRUE(testsupport::copySevlit(library));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    const QString binDir = prefix + QStringLiteral("/bin");
    const QString root = geteuid() == 0 ? QString() : QStringLiteral("sudo ");
    const QString systemCommand =
        root + QStringLiteral("env XDG_DATA_DIRS=%1 %2 --system %3").arg(share, regsvr, library);
    auto failure = [&] {
        try {
            platform::showForm(QStringLiteral("Form1"));
        } catch (const platform::Error& e) {
            return startFailureText(e, binDir);
        }
        platform::closeAllForms();
        QApplication::processEvents();
        return QString();
    };
    qputenv("XDG_DATA_DIRS", "/nonexistent/share");
    EXPECT_EQ(startTilvo(), 1) << "registers the viewer's forms and controls, and cannot start";
    EXPECT_EQ(failure().section(u'\n', -1), regsvr + u' ' + library)
        << "an install that lookups do not see as the system's";

    qputenv("XDG_DATA_DIRS", QFile::encodeName(QStringLiteral("/usr/share:") + share));
    const QString text = failure();
    EXPECT_TRUE(text.contains(QStringLiteral("не зарегистрирована"))) << text.toStdString();
    EXPECT_EQ(text.section(u'\n', -1), systemCommand);
    if (!root.isEmpty())
        GTEST_SKIP() << "SKIP: the system registry is written by root";
    QString output;
    ASSERT_EQ(runShell(systemCommand, &output), 0) << output.toStdString();
    EXPECT_TRUE(QFile::exists(system));
    EXPECT_FALSE(QFile::exists(user)) << "the user's registry is not touched";
    EXPECT_EQ(failure(), QString()) << "it starts";

    // A damaged system registry: put aside and registered again, by root.
    QByteArray damaged = contents(system) + "garbage line\n";
    write(system, damaged);
    const QString aside = failure();
    EXPECT_TRUE(
        aside.contains(QStringLiteral("повреждён реестр компонентов (ошибка в строке %1):\n%2")
                           .arg(damaged.count('\n'))
                           .arg(system)))
        << aside.toStdString();
    EXPECT_EQ(aside.section(u'\n', -1),
              QStringLiteral("mv %1 %1.damaged && ").arg(system) + systemCommand);
    ASSERT_EQ(runShell(aside.section(u'\n', -1), &output), 0) << output.toStdString();
    EXPECT_EQ(contents(system + QStringLiteral(".damaged")), damaged);
    EXPECT_EQ(failure(), QString());

    // The system's entry names a file that is gone: the system registry again.
    const QString away = library + QStringLiteral(".away");
    write(system, contents(system).replace(QFile::encodeName(library), QFile::encodeName(away)));
    const QString gone = failure();
    EXPECT_TRUE(gone.contains(QStringLiteral("её файла нет на месте:\n") + away))
        << gone.toStdString();
    EXPECT_EQ(gone.section(u'\n', -1), systemCommand);
    ASSERT_EQ(runShell(systemCommand, &output), 0) << output.toStdString();
    EXPECT_EQ(failure(), QString());
    EXPECT_FALSE(QFile::exists(user));

    // One that every user can write is not used, and the box says why.
    ASSERT_EQ(::chmod(QFile::encodeName(system).constData(), 0666), 0);
    const QString open = failure();
    EXPECT_TRUE(
        open.contains(QStringLiteral("системный реестр компонентов не используется:\n") + system))
        << open.toStdString();
    EXPECT_TRUE(open.contains(QStringLiteral("(it can be written by every user (mode 0666)")))
        << open.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(system).constData(), 0644), 0);
    EXPECT_EQ(failure(), QString());
    qunsetenv("XDG_DATA_DIRS");
}

TEST(StartupWithoutDisplay, OneLineOnStandardErrorAndStatus1) {
    const QString absent = [] {
        for (int n = 917;; ++n)
            if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                return QStringLiteral(":%1").arg(n);
    }();
    const struct {
        const char* what;
        QString display;
        const char* says;
    } cases[] = {
        {"no DISPLAY", {}, "нет дисплея (переменная DISPLAY не задана)"},
        {"a DISPLAY with no server", absent, "не открывается"},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (!c.display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), c.display);
        QProcess tilvo;
        tilvo.setProcessEnvironment(env);
        tilvo.start(testsupport::binaryDir() + QStringLiteral("/bin/tilvo"), QStringList());
        ASSERT_TRUE(tilvo.waitForFinished(30000)) << c.what;
        EXPECT_EQ(tilvo.exitStatus(), QProcess::NormalExit) << c.what << ": no abort, no core";
        EXPECT_EQ(tilvo.exitCode(), 1) << c.what;
        const QString err = QString::fromLocal8Bit(tilvo.readAllStandardError());
        EXPECT_EQ(err.count(u'\n'), 1) << c.what << ": one line: " << err.toStdString();
        EXPECT_TRUE(err.startsWith(QStringLiteral("tilvo: окно показать негде: ")))
            << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << err.toStdString();
        EXPECT_TRUE(tilvo.readAllStandardOutput().isEmpty());
    }
}

} // namespace
