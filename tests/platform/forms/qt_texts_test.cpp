// Qt's own texts in a program on the runtime follow the user's locale: under ru_RU.UTF-8 (made
// here, in a folder of the test's own) the text box's context menu and the standard buttons are
// in Qt's Russian; under C they are Qt's English.
#include "support/test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Compares the texts that child programs show with the ones Qt's own Russian translation holds, so
// the test spells out no Russian itself. A locale is compiled into a temporary folder, and each
// case then builds an environment in which LANG alone picks the language. The helper starts a new
// process for each key asked, since a program takes its locale as it starts, and returns what
// follows the key on the first line that has it. Failures come back as bracketed text, so a
// comparison fails with its reason in view.
QString probeSays(const QProcessEnvironment& env, const QString& key,
                  const char* probeName = "qt_texts_probe", const QStringList& args = {}) {
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(testsupport::binaryDir() + QStringLiteral("/tests/") +
                    QString::fromLatin1(probeName),
                args);
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return QStringLiteral("(the probe failed: %1)")
            .arg(QString::fromLocal8Bit(probe.readAllStandardError()));
    // The 2 skips the colon and the space: "menu: &Undo" with the key "menu" is cut at 4 + 2 = 6,
    // which leaves "&Undo".
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(key + QStringLiteral(": ")))
            return line.mid(key.size() + 2);
    // The test relies on this form too: "(no warning)" is the answer it expects when Qt stayed
    // quiet.
    return QStringLiteral("(no %1)").arg(key);
}

TEST(QtTexts, FollowTheUsersLocale) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QTranslator russian;
    if (!russian.load(QStringLiteral("qtbase_ru"), folder))
        GTEST_SKIP() << "SKIP: Qt's translations are not installed (run scripts/setup.sh)";
    if (!QFile::exists(QStringLiteral("/usr/share/i18n/locales/ru_RU")))
        GTEST_SKIP() << "SKIP: the locale sources are not installed (run scripts/setup.sh)";
    QTemporaryDir locales;
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), locales.filePath(QStringLiteral("ru_RU.UTF-8"))});
    ASSERT_TRUE(localedef.waitForFinished(60000));
    ASSERT_EQ(localedef.exitCode(), 0) << localedef.readAllStandardError().toStdString();

    // A translator returns an empty string for a text it lacks, so the checks below stop the test
    // before it compares against nothing.
    const QString undo = russian.translate("QWidgetTextControl", "&Undo");
    const QString cancel = russian.translate("QPlatformTheme", "Cancel");
    ASSERT_FALSE(undo.isEmpty());
    ASSERT_NE(undo, QStringLiteral("&Undo"));
    const struct {
        const char* lang;
        QString menu, cancel;
    } cases[] = {
        {"ru_RU.UTF-8", undo, cancel},
        {"C", QStringLiteral("&Undo"), QStringLiteral("Cancel")},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each of these would win over LANG in its own area, so one inherited from the tester's
        // shell could hide the case's language.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        // The C library looks for compiled locales in this folder, which is how the child finds
        // ru_RU.UTF-8 without its being installed.
        env.insert(QStringLiteral("LOCPATH"), locales.path());
        // Asked first: if the C library had refused the locale, the probe would name another one
        // here, which explains the failures that follow.
        EXPECT_EQ(probeSays(env, QStringLiteral("locale")).toStdString(), c.lang);
        EXPECT_EQ(probeSays(env, QStringLiteral("menu")).toStdString(), c.menu.toStdString())
            << c.lang;
        EXPECT_EQ(probeSays(env, QStringLiteral("cancel")).toStdString(), c.cancel.toStdString())
            << c.lang;
        // A host that loads the runtime on a thread of its own gets them too, without a word
        // from Qt.
        const QStringList library{qEnvironmentVariable("PLATFORM_LIBRARY")};
        EXPECT_EQ(
            probeSays(env, QStringLiteral("undo"), "qt_texts_thread_probe", library).toStdString(),
            c.menu.toStdString())
            << c.lang;
        EXPECT_EQ(probeSays(env, QStringLiteral("warning"), "qt_texts_thread_probe", library)
                      .toStdString(),
                  "(no warning)")
            << c.lang;
    }
}

} // namespace
