// Qt's own texts in the user's language.

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

namespace platform {

namespace {
// Qt's standard texts (a text box's context menu, the standard buttons of boxes and pages) come
// from Qt's translations in the user's language, loaded once as a program that uses the runtime
// starts. A host that has loaded them itself (Designer) keeps its own; the runtime's own texts
// are not Qt's and stay as they are.
void loadQtTranslations() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // A host may load the runtime on a thread of its own (the QML engine loads its plugins so);
    // the translation belongs to the application's thread.
    if (QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, &loadQtTranslations, Qt::QueuedConnection);
        return;
    }
    if (QCoreApplication::translate("QPlatformTheme", "Cancel") != u"Cancel")
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(app);
    for (const char* catalogue : {"qt", "qtbase"})
        if (translator->load(QLocale(), QString::fromLatin1(catalogue), QStringLiteral("_"),
                             folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
    delete translator;
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(loadQtTranslations)
} // namespace platform
