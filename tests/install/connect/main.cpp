// The form of connect.ui offscreen, wired as a Qt program wires it: the spin box drives Num1
// through the connection that the form holds (setValue(int), compiled by uic) and Ind1 through
// one of the new syntax; a colour dialog colours Num1 and Sec1 through theirs. Num1 takes its
// refusals in code: a value beyond Max brings no box, Num1 keeps its value, and refused() says
// why. Ind1 keeps the box, which a watcher sees come up and closes, so that the watcher is
// known to see one. Prints a line for each check ("ok: ..." or "FAIL: ...") and ends with
// status 1 when one failed.
#include "ui_connect.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QTimer>

#include <cstdio>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    failures += ok ? 0 : 1;
}

// Counts the modal boxes that come up while it lives, and closes each.
class BoxWatch {
public:
    BoxWatch() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++seen;
                box->reject();
            }
        });
        timer_.start();
    }
    int seen = 0;

private:
    QTimer timer_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget form;
    Ui::ConnectWindow ui;
    ui.setupUi(&form);
    form.show();
    QApplication::processEvents(); // the controls' own Show

    QColorDialog dialog;
    QObject::connect(&dialog, &QColorDialog::currentColorChanged, ui.Num1,
                     &sevlit::Num::setNumColor);
    QObject::connect(&dialog, &QColorDialog::currentColorChanged, ui.Sec1,
                     &sevlit::Sec::setSecColor);
    QObject::connect(ui.spin, &QSpinBox::valueChanged, ui.Ind1, &sevlit::Ind::display);
    QStringList refusals;
    int valueAtRefusal = -1;
    QObject::connect(ui.Num1, &sevlit::Num::refused, [&](const QString& message) {
        refusals << message;
        valueAtRefusal = ui.Num1->value();
    });

    dialog.setCurrentColor(QColor(255, 128, 0));
    check(ui.Num1->numColor() == QColor(255, 128, 0) && ui.Num1->numColorValue() == 0x000080FFu,
          "the dialog's colour on Num1 (0x000080FF)");
    check(ui.Sec1->secColor() == QColor(255, 128, 0), "and on Sec1");

    ui.spin->setValue(7);
    check(ui.Num1->value() == 7 && ui.Num1->shownText() == QStringLiteral("7"),
          "the spin box's 7 on Num1, through the form's connection");
    check(ui.Ind1->number() == 7, "and on Ind1, through display(int)");

    BoxWatch watch;
    check(!ui.Num1->refusalsInCode(), "Num1 shows the box at first");
    ui.Num1->setRefusalsInCode(true);
    ui.spin->setValue(30);
    QApplication::processEvents();
    check(watch.seen == 0, "30 beyond Max 20: no box");
    check(ui.Num1->value() == 7, "Num1 keeps 7");
    check(refusals == QStringList{QStringLiteral("Максимальное значение установлено в 20")},
          "refused(\"Максимальное значение установлено в 20\")");
    check(valueAtRefusal == 7, "after the value fell back");

    // The spin box's 30 went to Ind1 too: kept, and its figure still shows 7.
    check(ui.Ind1->number() == 30 && ui.Ind1->shownDigit() == 7, "Ind1 holds 30 and shows 7");
    ui.Ind1->setNumber(100000); // Ind1 keeps the box: the watcher closes it
    QApplication::processEvents();
    check(watch.seen == 1, "Ind1's box for 100000 came up, and the watcher saw it");
    check(ui.Ind1->number() == 30, "Ind1 keeps 30");
    return failures == 0 ? 0 : 1;
}
