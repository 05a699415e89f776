// tilvo's start when it cannot show its main window: one message box in its own words, with the
// one command that mends it (run here, after which tilvo starts), exit status 1 and the registry
// left as it was; and, without any display, one line on standard error and exit status 1.
#include "platform/component/registry.h"
#include "platform/forms/form.h"
#include "platform/forms/services.h"
#include "support/fixtures.h"
#include "support/test_support.h"
#include "viewer/startup.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>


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
        const QString copy = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QFile::copy(testsupport::sevlitPath(), copy));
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

        const QString command = box.prompt.section(u'\n', -1);
        QString output;
        EXPECT_EQ(runShell(command, &output), 0) << command.toStdString() << "\n"
                                                 << output.toStdString();
        boxes.requests.clear();
        EXPECT_EQ(startTilvo(), 0) << "after: " << command.toStdString();
        EXPECT_TRUE(platform::isFormLoaded(u"Form1"));
        EXPECT_TRUE(boxes.requests.empty());
        platform::closeAllForms();
        QApplication::processEvents();
        return box.prompt;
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
