// The form of form.ui, as Qt Designer wrote it, shown offscreen: each control with the settings
// that the form gives it, showing them, at the size of its figure. Prints a line for each check
// ("ok: ..." or "FAIL: ...") and ends with status 1 when one failed.
#include "ui_form.h"

#include "platform/forms/twips.h"

#include <QApplication>

#include <cstdio>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    failures += ok ? 0 : 1;
}

// The control is as large as its figure in twips, at this screen's dpi.
bool figureSized(const QWidget* control, int widthTwips, int heightTwips) {
    return control->size() ==
           QSize(platform::twipsToPixelsX(widthTwips), platform::twipsToPixelsY(heightTwips));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget form;
    Ui::SevlitWindow ui;
    ui.setupUi(&form);
    form.show();
    // The controls run their own Show once Qt has shown them.
    QApplication::processEvents();

    check(ui.Ind1->number() == 7 && ui.Ind1->shownText() == QStringLiteral("7"), "Ind1 shows 7");
    check(ui.Ind1->indColor() == QColor(255, 0, 0), "Ind1 in red");
    check(ui.Ind1->backColor() == QColor(0, 0, 0), "Ind1 on black");
    check(figureSized(ui.Ind1, 210, 390), "Ind1 210 x 390 twips");

    check(ui.Num1->max() == 20 && ui.Num1->value() == 20, "Num1 Max 20, Value 20");
    check(ui.Num1->shownText() == QStringLiteral("20") && ui.Num1->digitCount() == 2,
          "Num1 shows 20 on two digits");
    check(ui.Num1->numColorValue() == 0x0000FF00u, "Num1 in green (0x0000FF00)");
    check(figureSized(ui.Num1, 480, 390), "Num1 480 x 390 twips");

    check(ui.Punct1->entries() == QStringLiteral(":") &&
              ui.Punct1->shownText() == QStringLiteral("двоеточие"),
          "Punct1 shows the colon");
    check(ui.Punct1->punctColor() == QColor(255, 255, 0), "Punct1 in yellow");
    check(figureSized(ui.Punct1, 210, 390), "Punct1 210 x 390 twips");

    check(ui.Sec1->startTime() == QStringLiteral("12:34:56") &&
              ui.Sec1->value() == QStringLiteral("12:34:56"),
          "Sec1 shows 12:34:56");
    check(ui.Sec1->trafficRoute() == sevlit::Sec::Back, "Sec1 counts back");
    check(ui.Sec1->secColor() == QColor(0, 255, 255), "Sec1 in cyan");
    check(figureSized(ui.Sec1, 1770, 390), "Sec1 1770 x 390 twips");
    ui.Sec1->setSecOn(true);
    ui.Sec1->timer1().fire();
    ui.Sec1->setSecOn(false);
    check(ui.Sec1->value() == QStringLiteral("12:34:55"), "Sec1 counts back from its start time");
    return failures == 0 ? 0 : 1;
}
