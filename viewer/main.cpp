// tilvo: one law at log-on.
#include "startup.h"

#include "platform/forms/window_system.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Without a display Qt ends the program with a fatal message and an abort, core dump and all.
// While the application object is made, Qt's messages are held back: a fatal one becomes
// tilvo's own line on standard error and exit status 1; the others follow once it stands.
std::vector<std::pair<QtMsgType, QString>>& heldMessages() {
    static std::vector<std::pair<QtMsgType, QString>> held;
    return held;
}

void holdMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", noDisplayText().toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages().emplace_back(type, message);
}

void releaseMessages() {
    qInstallMessageHandler(nullptr);
    for (const auto& [type, message] : heldMessages())
        qt_message_output(type, QMessageLogContext(), message);
    heldMessages().clear();
}

} // namespace

int main(int argc, char** argv) {
    platform::windowsystem::choosePlatform(); // X11 through XWayland where there is one
    qInstallMessageHandler(holdMessage);
    QApplication app(argc, argv);
    releaseMessages();
    QApplication::setApplicationName(QStringLiteral("tilvo"));
    QApplication::setQuitOnLastWindowClosed(false); // only the main window ends the program
    if (const int status = startTilvo())
        return status;
    return app.exec();
}
