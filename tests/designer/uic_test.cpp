// Forms with the four controls compiled by uic into the program, linked with Sevlit::Widgets:
// one as Qt Designer writes it now (colours as <color>, TrafficRoute as <enum>), one of an older
// release (colours as whole numbers 0x00BBGGRR, TrafficRoute as a number).
#include "sevlit/digit.h"
#include "sevlit/number.h"
#include "sevlit/punct.h"
#include "sevlit/stopwatch.h"

#include "support/fixtures.h"
#include "ui_connect.h"
#include "ui_form.h"
#include "ui_num_overflow_form.h"
#include "ui_sevlit_form.h"

#include <QApplication>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

template <class Ui> void expectTheFormsSettings(Ui& ui, QWidget& form) {
    EXPECT_EQ(ui.Ind1->number(), 7);
    EXPECT_EQ(ui.Ind1->indColor(), QColor(255, 0, 0));
    EXPECT_EQ(ui.Ind1->backColorValue(), 0u);
    EXPECT_EQ(ui.Num1->max(), 20);
    EXPECT_EQ(ui.Num1->value(), 20);
    EXPECT_EQ(ui.Num1->numColorValue(), 0x0000FF00u);
    EXPECT_EQ(ui.Punct1->entries(), QStringLiteral(":"));
    EXPECT_EQ(ui.Punct1->punctColor(), QColor(255, 255, 0));
    EXPECT_EQ(ui.Sec1->startTime(), QStringLiteral("12:34:56"));
    EXPECT_EQ(ui.Sec1->trafficRoute(), sevlit::Sec::Back);
    EXPECT_EQ(ui.Sec1->secColorValue(), 0x00FFFF00u);

    form.show();
    QApplication::processEvents(); // the controls' own Show
    // As they show it, and the size of each figure (10 twips a pixel).
    EXPECT_EQ(ui.Ind1->shownText(), QStringLiteral("7"));
    EXPECT_EQ(ui.Num1->shownText(), QStringLiteral("20"));
    EXPECT_EQ(ui.Punct1->shownText(), QStringLiteral("двоеточие"));
    EXPECT_EQ(ui.Sec1->shownText(), QStringLiteral("12:34:56"));
    EXPECT_EQ(ui.Ind1->size(), QSize(21, 39));
    EXPECT_EQ(ui.Num1->size(), QSize(48, 39));
    EXPECT_EQ(ui.Punct1->size(), QSize(21, 39));
    EXPECT_EQ(ui.Sec1->size(), QSize(177, 39));
    // The stopwatch counts back from its start time.
    ui.Sec1->setSecOn(true);
    ui.Sec1->timer1().fire();
    ui.Sec1->setSecOn(false);
    EXPECT_EQ(ui.Sec1->value(), QStringLiteral("12:34:55"));
}

TEST(Uic, AFormAsDesignerWritesItNow) {
    FixedDpi dpi;
    MessageRecorder messages;
    QWidget form;
    Ui::SevlitWindow ui;
    ui.setupUi(&form);
    expectTheFormsSettings(ui, form);
    EXPECT_TRUE(messages.requests.empty());
}

TEST(Uic, AFormOfAnOlderReleaseWithWholeNumberColours) {
    FixedDpi dpi;
    MessageRecorder messages;
    QWidget form;
    Ui::SevlitForm ui;
    ui.setupUi(&form);
    expectTheFormsSettings(ui, form);
    EXPECT_TRUE(messages.requests.empty());
}

// Values that the component face answers with an overflow (a row of 11 digits under a Max of
// -10^9; a negative value with more digits than the row has), as a form sets them: refused as a
// value out of bounds is, with the message box, not thrown through Qt's property system.
TEST(Uic, ValuesThatDoNotFitTheRowAreRefusedNotThrown) {
    FixedDpi dpi;
    MessageRecorder messages;
    QWidget form;
    Ui::NumOverflowForm ui;
    ui.setupUi(&form);
    EXPECT_EQ(messages.prompts(),
              (QStringList{QStringLiteral("Значение -1000000000 не помещается на индикаторе"),
                           QStringLiteral("Значение -4000000 не помещается на индикаторе")}));
    EXPECT_EQ(ui.Num1->value(), 0) << "nothing stored";
    EXPECT_EQ(ui.Num2->value(), 0);
    EXPECT_EQ(ui.Num1->digitCount(), 11);
    EXPECT_EQ(ui.Num2->digitCount(), 3);
    messages.requests.clear();

    form.show();
    QApplication::processEvents(); // the controls' own Show
    EXPECT_EQ(messages.prompts(),
              QStringList{QStringLiteral("Максимальное значение установлено в -1000000000")});
    EXPECT_EQ(ui.Num1->value(), 0);
    EXPECT_EQ(ui.Num2->shownText(), QStringLiteral("0"));
    // The row of 11 shows no value at all: the same refusal, at every write.
    messages.requests.clear();
    ui.Num1->setValue(-1000000000);
    EXPECT_EQ(ui.Num1->value(), 0);
    EXPECT_EQ(messages.prompts(),
              QStringList{QStringLiteral("Значение -1000000000 не помещается на индикаторе")});
    ui.Num2->setValue(-42);
    EXPECT_EQ(ui.Num2->value(), -42);
}

// A connection that the form holds, to a setter slot (the install test's form): uic makes it.
TEST(Uic, AFormsConnectionToASetterSlotCarriesTheValue) {
    MessageRecorder messages;
    QWidget form;
    Ui::ConnectWindow ui;
    ui.setupUi(&form);
    ui.spin->setValue(12);
    EXPECT_EQ(ui.Num1->value(), 12);
    ui.spin->setValue(21); // beyond Max 20: refused, with the box
    EXPECT_EQ(ui.Num1->value(), 12);
    EXPECT_EQ(messages.prompts(),
              QStringList{QStringLiteral("Максимальное значение установлено в 20")});
}

} // namespace
