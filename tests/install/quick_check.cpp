// Loads a QML file that uses the module Sevlit (quick_check.qml), from an import folder: the
// second argument, or the one that find_package(Sevlit) gave when it was built
// (SEVLIT_QML_IMPORT_DIR), or else Qt's own import path only. Prints what the file found wrong,
// then checks the colours at the points it names on the frame, grabbed offscreen, and says where
// the module's plugin was loaded from. Exit status 0 when all is well.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

namespace {

QString loadedPlugin() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromLocal8Bit(maps.readAll()).split(u'\n');
    for (const QString& line : lines)
        if (line.contains(QLatin1String("/Sevlit/libsevlit_quick.so")))
            return line.section(u' ', -1);
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quick_check FILE.qml [IMPORT-FOLDER]\n");
        return 2;
    }
    QQmlEngine engine;
    // Only the folder given, or Qt's own: nothing from the environment.
    QStringList paths;
    for (const QString& p : engine.importPathList())
        if (p.startsWith(QLatin1String("qrc:")) ||
            p == QLibraryInfo::path(QLibraryInfo::QmlImportsPath))
            paths << p;
    if (argc > 2)
        paths.prepend(QString::fromLocal8Bit(argv[2]));
#ifdef SEVLIT_QML_IMPORT_DIR
    else
        paths.prepend(QStringLiteral(SEVLIT_QML_IMPORT_DIR));
#endif
    engine.setImportPathList(paths);

    QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    if (!root) {
        std::fprintf(stderr, "quick_check: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    std::printf("plugin %s\n", qPrintable(loadedPlugin()));
    int failures = 0;
    for (const QVariant& f : root->property("failures").toList()) {
        std::printf("FAIL: %s\n", qPrintable(f.toString()));
        ++failures;
    }

    QQuickWindow window;
    root->setParentItem(window.contentItem());
    window.resize(QSize(qRound(root->width()), qRound(root->height())));
    window.show();
    const QImage frame = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    int probes = 0;
    for (const QVariant& v : root->property("probes").toList()) {
        const QVariantMap p = v.toMap();
        const QPoint at(p.value(QStringLiteral("x")).toInt(), p.value(QStringLiteral("y")).toInt());
        const QColor want(p.value(QStringLiteral("color")).toString());
        const QColor got = frame.pixelColor(at);
        ++probes;
        if (got.rgb() != want.rgb()) {
            std::printf("FAIL: at %d,%d %s, not %s\n", at.x(), at.y(), qPrintable(got.name()),
                        qPrintable(want.name()));
            ++failures;
        }
    }
    std::printf("%d probes on a %dx%d frame\n", probes, frame.width(), frame.height());
    if (probes == 0)
        ++failures;
    std::printf(failures == 0 ? "ok\n" : "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
