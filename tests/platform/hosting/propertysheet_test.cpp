// The property sheet and the standard colour page.

#include "../forms/forms_fixture.h"
#include "probe.h"
#include "support/fixtures.h"

#include "platform/component/error.h"
#include "platform/forms/color.h"
#include "platform/forms/controls.h"
#include "platform/hosting/propertysheet.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;
using formstest::FormsTest;

namespace {

// Gives each test two parentless probes with default values. The sheets receive raw pointers to
// them; a sheet local to a test body is destroyed before the fixture's members, so the pointers
// stay valid throughout.
class Sheet : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        // Has to come before any sheet is built, because the sheet makes its pages from the class
        // ids listed by the selected objects.
        probe::registerClasses();
        for (auto& p : probes) {
            p = std::make_unique<probe::Control>(nullptr);
            // No host is there to initialise the probes, so the fixture does it; without this the
            // caption would be empty and not "Probe".
            p->initProperties();
        }
    }
    probe::Page& probePage(PropertySheet& sheet) {
        // Index 0 follows from the order of propertyPages in the probe's class info. The cast to a
        // reference throws std::bad_cast if another kind of page stands there.
        return dynamic_cast<probe::Page&>(sheet.page(0));
    }
    std::unique_ptr<probe::Control> probes[2];
};

TEST_F(Sheet, ShowsTheClassesPagesInOrderFilledFromTheSelection) {
    probes[0]->caption = QStringLiteral("первый");
    PropertySheet sheet({probes[0].get(), probes[1].get()});
    ASSERT_EQ(sheet.pageCount(), 2);
    EXPECT_EQ(sheet.caption(0), QStringLiteral("Пробник"));
    EXPECT_EQ(sheet.caption(1), QStringLiteral("Цвет"));
    auto* tabs = static_cast<QTabWidget*>(sheet.tabs());
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Цвет"));
    probe::Page& page = probePage(sheet);
    EXPECT_EQ(page.selection(), (std::vector<Dispatch*>{probes[0].get(), probes[1].get()}));
    // Building the sheet fills the page once, however many objects are selected.
    EXPECT_EQ(page.selectionChanges, 1);
    EXPECT_EQ(page.fields.textBox(u"txtCaption").text(), QStringLiteral("первый"));
    // Filling the fields raised no flag.
    EXPECT_FALSE(page.changed());
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    // The largest page fits.
    EXPECT_GE(tabs->minimumWidth(), twipsToPixelsX(5925));
}

TEST_F(Sheet, ApplyRunsTheChangedPagesOnlyAndClearsTheirFlags) {
    PropertySheet sheet({probes[0].get()});
    probe::Page& page = probePage(sheet);
    // Setting the text from code fires onChange just as typing does, which marks the page and
    // enables Apply.
    page.fields.textBox(u"txtCaption").setText(QStringLiteral("новый"));
    EXPECT_TRUE(page.changed());
    EXPECT_TRUE(sheet.applyButton()->isEnabled());
    QTest::mouseClick(sheet.applyButton(), Qt::LeftButton);
    EXPECT_EQ(page.applies, 1);
    EXPECT_EQ(probes[0]->caption, QStringLiteral("новый"));
    EXPECT_FALSE(page.changed());
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    EXPECT_EQ(probes[0]->color, 0x00C00000u); // the colour page was not applied
    // With no page changed, applyAll() still reports success, and the count of 1 below shows that
    // the page was not called again.
    EXPECT_TRUE(sheet.applyAll());
    EXPECT_EQ(page.applies, 1); // nothing changed since
}

TEST_F(Sheet, CancelAppliesNothingAndOkAppliesAndCloses) {
    {
        PropertySheet sheet({probes[0].get()});
        probePage(sheet).fields.textBox(u"txtCaption").setText(QStringLiteral("отменено"));
        // exec() blocks in its own event loop, so the click is queued beforehand and arrives once
        // that loop runs. Clicking directly would come before the dialog has started, and exec()
        // would then wait for a user.
        QTimer::singleShot(0, [&] { sheet.cancelButton()->click(); });
        EXPECT_EQ(sheet.exec(), QDialog::Rejected);
        EXPECT_EQ(probes[0]->caption, QStringLiteral("Probe"));
    }
    PropertySheet sheet({probes[0].get()});
    probePage(sheet).fields.textBox(u"txtCaption").setText(QStringLiteral("принято"));
    // Queued for the same reason as the Cancel click above.
    QTimer::singleShot(0, [&] { sheet.okButton()->click(); });
    EXPECT_EQ(sheet.exec(), QDialog::Accepted);
    EXPECT_EQ(probes[0]->caption, QStringLiteral("принято"));
}

TEST_F(Sheet, AnErrorOfAPageIsShownOnceAndTheSheetKeepsWorking) {
    // Records the message requests, so the test can inspect the error's text and icon and count
    // how often it was shown.
    testsupport::MessageRecorder boxes;
    PropertySheet sheet({probes[0].get()});
    probe::Page& page = probePage(sheet);
    page.fields.textBox(u"txtCaption").setText(QStringLiteral("до ошибки"));
    // The caption is valid and the level is not. The page writes Caption first, so the failure
    // comes halfway through applyChanges().
    page.fields.textBox(u"txtLevel").setText(QStringLiteral("abc"));
    bool accepted = false;
    // This sheet is never run with exec(), so there is no result code to look at; the signal tells
    // whether OK went through.
    QObject::connect(&sheet, &QDialog::accepted, [&] { accepted = true; });
    sheet.okButton()->click();
    EXPECT_FALSE(accepted); // it stays open
    ASSERT_EQ(boxes.requests.size(), 1u);
    // The prompt opens with the caption of the page that failed, so that the user can tell which
    // tab to correct.
    EXPECT_TRUE(boxes.requests[0].prompt.startsWith(QStringLiteral("Пробник: ")))
        << boxes.requests[0].prompt.toStdString();
    EXPECT_TRUE(boxes.requests[0].prompt.contains(QStringLiteral("abc")));
    EXPECT_EQ(boxes.requests[0].icon, MessageIcon::Warning);
    EXPECT_EQ(probes[0]->caption, QStringLiteral("до ошибки")); // the writes before it stay
    // The same text would fail the same way: the page waits for an edit.
    EXPECT_FALSE(page.changed());
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    // An Apply for another page does not bring the error up again.
    sheet.page(1).setChanged(true);
    sheet.applyButton()->click();
    // The single attempt is the one that failed. A second would make this 2, since the page counts
    // before it writes.
    EXPECT_EQ(page.applies, 1);
    EXPECT_EQ(boxes.requests.size(), 1u);
    // Edited, it is applied again.
    page.fields.textBox(u"txtLevel").setText(QStringLiteral("7"));
    EXPECT_TRUE(sheet.applyButton()->isEnabled());
    sheet.applyButton()->click();
    EXPECT_EQ(probes[0]->level, 7);
    EXPECT_FALSE(page.changed());
    EXPECT_EQ(boxes.requests.size(), 1u);
    // With the error corrected and nothing left to apply, OK now closes the sheet.
    sheet.okButton()->click();
    EXPECT_TRUE(accepted);
}

TEST_F(Sheet, ANewSelectionFillsEveryPageAgain) {
    PropertySheet sheet({probes[0].get()});
    probes[1]->caption = QStringLiteral("второй");
    // An edit that is pending when the selection changes. It is replaced by the new object's
    // caption, and the flag goes down with it.
    probePage(sheet).fields.textBox(u"txtCaption").setText(QStringLiteral("правка"));
    sheet.setSelection({probes[1].get()});
    // One fill from the constructor and one from setSelection().
    EXPECT_EQ(probePage(sheet).selectionChanges, 2);
    EXPECT_EQ(probePage(sheet).fields.textBox(u"txtCaption").text(), QStringLiteral("второй"));
    EXPECT_FALSE(probePage(sheet).changed());
}

TEST_F(Sheet, APageClassThatIsNoPageOrAnEmptySelectionFails) {
    probe::BadPages bad;
    try {
        // The constructor itself has to throw; FAIL() is reached only if it does not.
        PropertySheet sheet({&bad});
        FAIL() << "made a sheet";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::BadDesign);
        // The message must name both the class that is no page and the class that lists it, or the
        // faulty declaration would be hard to find.
        EXPECT_TRUE(e.message().contains(QStringLiteral("Plain"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("BadPages")));
    }
    EXPECT_THROW(PropertySheet(std::vector<Dispatch*>{}), Error);
}

// ---- The standard colour page

class ColorPage : public Sheet {
protected:
    // Finds the list by its object name inside the colour page, at index 1. The result is null if
    // no such child exists, so renaming a widget there breaks these helpers.
    QListWidget* list(PropertySheet& sheet, const char* name) {
        return sheet.page(1).widget()->findChild<QListWidget*>(QString::fromLatin1(name));
    }
    QComboBox* colorSet(PropertySheet& sheet) {
        return sheet.page(1).widget()->findChild<QComboBox*>(QStringLiteral("cboColorSet"));
    }
    // Chooses a colour with a real mouse click, so the test takes the same path as a user. The
    // colour set must be chosen first, since the name has to be in the list at that moment.
    void pick(PropertySheet& sheet, const QString& colorName) {
        QListWidget* colors = list(sheet, "lstColors");
        const auto found = colors->findItems(colorName, Qt::MatchExactly);
        // Inside a helper a failed ASSERT leaves only the helper; the calling test goes on.
        ASSERT_EQ(found.size(), 1) << colorName.toStdString();
        const QRect r = colors->visualItemRect(found[0]);
        colors->scrollToItem(found[0]);
        // Item views take mouse events on their viewport, in its coordinates. The rectangle is
        // asked for again after scrolling because scrolling moves the item.
        QTest::mouseClick(colors->viewport(), Qt::LeftButton, {},
                          colors->visualItemRect(found[0]).center());
        (void)r;
    }
};

TEST_F(ColorPage, ListsTheColourPropertiesOfTheClassInOrder) {
    PropertySheet sheet({probes[0].get()});
    QListWidget* properties = list(sheet, "lstProperties");
    ASSERT_NE(properties, nullptr);
    QStringList names;
    for (int i = 0; i < properties->count(); ++i)
        names.push_back(properties->item(i)->text());
    // Level and Caption are absent because their types are not Color.
    EXPECT_EQ(names, QStringList({"Color", "Tint"}));
    EXPECT_EQ(properties->currentRow(), 0);
}

TEST_F(ColorPage, ChoosesPlainAndSystemColoursAndAppliesThemToTheSelection) {
    PropertySheet sheet({probes[0].get(), probes[1].get()});
    PropertyPage& page = sheet.page(1);
    colorSet(sheet)->setCurrentIndex(1); // system colours
    pick(sheet, systemColorName(SysButtonFace));
    EXPECT_TRUE(page.changed());
    // Moving to another property must not lose the colour just chosen for the first one: both are
    // checked after a single apply.
    list(sheet, "lstProperties")->setCurrentRow(1); // Tint
    colorSet(sheet)->setCurrentIndex(0);            // plain colours
    pick(sheet, QStringLiteral("Зелёный"));
    EXPECT_EQ(probes[0]->color, 0x00C00000u); // nothing written before Apply
    ASSERT_TRUE(sheet.applyAll());
    // Both selected objects change here, whereas the probe's own page writes to the first one
    // alone.
    for (auto& p : probes) {
        // A system colour is stored as a reference with the top bit set and is not resolved to the
        // RGB value of the moment.
        EXPECT_EQ(p->color, 0x8000000Fu);
        EXPECT_EQ(p->tint, 0x0000FF00u);
    }
    EXPECT_FALSE(page.changed());
}

TEST_F(ColorPage, OffersEverySystemColourOfTheTable) {
    PropertySheet sheet({probes[0].get()});
    colorSet(sheet)->setCurrentIndex(1);
    QListWidget* colors = list(sheet, "lstColors");
    int offered = 0;
    for (int i = 0; i < SysColorCount; ++i) {
        // Indexes without a name are not expected in the list, so they are left out of the count
        // too.
        if (systemColorName(i).isEmpty())
            continue;
        ++offered;
        const auto found = colors->findItems(systemColorName(i), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << i;
        // Names may repeat nowhere: each stands for its own index.
        EXPECT_EQ(found[0]->data(Qt::UserRole).toUInt(), systemColor(i));
    }
    // The loop proves that no named colour is missing; equal counts prove that the list holds
    // nothing more.
    EXPECT_EQ(colors->count(), offered);
}

} // namespace
