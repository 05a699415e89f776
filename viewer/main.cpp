// tilvo: one law at log-on.
#include "designs.h"
#include "startup.h"

#include "platform/component/objects.h"
#include "platform/forms/window_system.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Without a display Qt ends the program with a fatal message and an abort, core dump and all.
// While the application object is made, Qt's messages are held back: a fatal one becomes
// tilvo's own line on standard error and exit status 1; the others follow once it stands.
// (Messages may come from the thread that loads the library meanwhile too.)
std::vector<std::pair<QtMsgType, QString>>& heldMessages() {
    static std::vector<std::pair<QtMsgType, QString>> held;
    return held;
}

std::mutex& heldMutex() {
    static std::mutex m;
    return m;
}

void holdMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", noDisplayText().toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    const std::lock_guard lock(heldMutex());
    heldMessages().emplace_back(type, message);
}

void releaseMessages() {
    qInstallMessageHandler(nullptr);
    const std::lock_guard lock(heldMutex());
    for (const auto& [type, message] : heldMessages())
        qt_message_output(type, QMessageLogContext(), message);
    heldMessages().clear();
}

} // namespace

int main(int argc, char** argv) {
    platform::windowsystem::choosePlatform(); // X11 through XWayland where there is one
    qInstallMessageHandler(holdMessage);
    // The library of the countdown's number loads, with all its checks, while the application
    // object connects to the display: the main window creates the number as it is built.
    platform::ServerPreload numLibrary(platform::Guid::fromString(designs::NumClassId));
    QApplication app(argc, argv);
    numLibrary.wait();
    releaseMessages();
    QApplication::setApplicationName(QStringLiteral("tilvo"));
    QApplication::setQuitOnLastWindowClosed(false); // only the main window ends the program
    if (const int status = startTilvo())
        return status;
    return app.exec();
}
