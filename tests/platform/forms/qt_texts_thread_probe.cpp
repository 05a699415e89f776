// A host that loads the runtime on a thread of its own, as the QML engine loads its plugins: the
// library given as the argument is opened on a second thread once the application stands. Says
// Qt's text for Undo, one line "undo: ...", and each warning of Qt's on a line "warning: ...".
#include <QApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <dlfcn.h>

namespace {
void report(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::printf("warning: %s\n", message.simplified().toUtf8().constData());
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    qInstallMessageHandler(report);
    const QByteArray library = argv[1];
    QThread* loader = QThread::create([&] {
        if (!dlopen(library.constData(), RTLD_NOW | RTLD_GLOBAL))
            std::printf("warning: %s\n", dlerror());
    });
    loader->start();
    loader->wait();
    delete loader;
    QTimer::singleShot(0, [] {
        std::printf(
            "undo: %s\n",
            QCoreApplication::translate("QWidgetTextControl", "&Undo").toUtf8().constData());
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
