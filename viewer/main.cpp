// tilvo: one law at log-on.
#include "main_window.h"
#include "outside_controls.h"

#include "platform/component/error.h"
#include "platform/forms/services.h"
#include "platform/forms/window_system.h"

#include <QApplication>

int main(int argc, char** argv) {
    platform::windowsystem::choosePlatform(); // X11 through XWayland where there is one
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tilvo"));
    QApplication::setQuitOnLastWindowClosed(false); // only the main window ends the program
    registerOutsideControls();
    registerViewerForms();
    try {
        platform::showForm(QStringLiteral("Form1"));
    } catch (const platform::Error& e) {
        platform::messageBox({.prompt = QStringLiteral("tilvo cannot start: %1\n\nRegister the "
                                                       "control library with: regsvr Sevlit.ocx")
                                            .arg(e.message()),
                              .icon = platform::MessageIcon::Warning,
                              .title = QStringLiteral("tilvo"),
                              .appTitle = QStringLiteral("tilvo")});
        return 1;
    }
    return app.exec();
}
