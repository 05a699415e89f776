// A window from Qt Designer: the day of the week, a stopwatch that counts the time of day on from
// now, and a number that counts down the seconds to the next minute. The controls are ordinary Qt
// widgets here, with Qt properties and signals; the .ui file sets their colours and ranges.
//
//     sevlit_form            the window, until it is closed
//     sevlit_form --print    the controls' settings and sizes once it is shown, then the end
#include "ui_clock.h"

#include <QApplication>
#include <QDate>
#include <QTime>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    Ui::Clock ui;
    ui.setupUi(&window);

    ui.Ind1->setNumber(QDate::currentDate().dayOfWeek());
    const QTime now = QTime::currentTime();
    ui.Sec1->setStartTime(now.toString(QStringLiteral("hh:mm:ss")));
    ui.Sec1->setSecOn(true);
    ui.Num1->setValue(59 - now.second());
    // Each second of the stopwatch's is one down on the number, which starts again at 59.
    QObject::connect(ui.Sec1, &sevlit::Sec::valueChanged, ui.Num1, [&ui] {
        ui.Num1->setValue(ui.Num1->value() > 0 ? ui.Num1->value() - 1 : 59);
    });
    // A click on the number holds the stopwatch, or lets it go on.
    QObject::connect(ui.Num1, &sevlit::Num::clicked, ui.Sec1,
                     [&ui] { ui.Sec1->setSecOn(!ui.Sec1->secOn()); });

    window.show();
    if (argc > 1 && QByteArray(argv[1]) == "--print") {
        // Once the controls have shown themselves (their Show runs after Qt's).
        QTimer::singleShot(0, &app, [&] {
            for (QWidget* w : {static_cast<QWidget*>(ui.Ind1), static_cast<QWidget*>(ui.Num1),
                               static_cast<QWidget*>(ui.Punct1), static_cast<QWidget*>(ui.Sec1)})
                std::printf("%s %dx%d\n", qPrintable(w->objectName()), w->width(), w->height());
            std::printf("Num1 Max %d NumColor %s\n", ui.Num1->max(),
                        qPrintable(ui.Num1->numColor().name()));
            std::printf("Sec1 running %d\n", ui.Sec1->secOn());
            app.quit();
        });
    }
    return QApplication::exec();
}
