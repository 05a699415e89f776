// quick-clock: Main.qml in a window. "--quit-after N" ends it after N seconds (for a
// screenshot or a check).
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTimer>
#include <QUrl>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    // A build tree or an install prefix: qml/ beside bin/.
    engine.addImportPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../qml")));
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--quit-after"));
        at >= 0 && at + 1 < args.size())
        QTimer::singleShot(args.at(at + 1).toInt() * 1000, &app, &QCoreApplication::quit);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Main.qml")));
    return app.exec();
}
