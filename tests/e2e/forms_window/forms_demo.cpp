// The example window on a real display, for the window test: a frameless, topmost window out of
// the taskbar, centred, moved by its background, beside an ordinary window.
//
// FORMS_DEMO_LAMP names the lamp's class (the test server's by default). A design that cannot
// be built ends the program with status 3 and the message on standard error.

#include "example_form.h"

#include "platform/component/error.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString lamp = qEnvironmentVariable("FORMS_DEMO_LAMP", QStringLiteral("TestServer.Lamp"));
    platform::registerForm(QStringLiteral("Example"),
                           [lamp] { return new example::ExampleForm(lamp); });

    QLabel ordinary(QStringLiteral("An ordinary window"));
    ordinary.setWindowTitle(QStringLiteral("forms-demo-ordinary"));
    ordinary.setAlignment(Qt::AlignCenter);
    ordinary.resize(500, 400);
    ordinary.move(100, 100);
    ordinary.show();
    try {
        platform::showForm(QStringLiteral("Example"));
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "forms_demo: %s\n", e.message().toUtf8().constData());
        return 3;
    }
    return QApplication::exec();
}
