// The test container driven as a developer drives it, with the control library registered:
// insert, select, move, read and write properties, events in the log, the property sheet, and
// the arrangement saved and loaded.
#include "container/arrangement.h"
#include "container/main_window.h"
#include "container/toolbox.h"
#include "container/workbench.h"

#include "sevlit/identity.h"

#include "platform/component/error.h"
#include "platform/component/registry.h"
#include "platform/hosting/controlsite.h"
#include "platform/hosting/propertysheet.h"
#include "support/fixtures.h"
#include "support/input.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <optional>

using platform::ControlSite;
using platform::Error;
using platform::Variant;
using testcontainer::MainWindow;
using testcontainer::Workbench;

namespace platform {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in Variant's own
// namespace. With it a failed comparison prints the variant's description instead of its raw
// bytes.
inline void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.describe().toStdString();
}
} // namespace platform

namespace input = testsupport;

namespace {

// GoogleTest builds a new fixture object for each test, so the fixed resolution and the list of
// recorded messages start afresh every time. The registered control library does not: it is shared
// by the whole suite, and a test that changes the registry or its path has to put it back.
class Container : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the ProgIDs used below are known to every
    // test.
    static void SetUpTestSuite() { testsupport::registerSevlit(); }

    // A workbench whose surface is a shown window of its own.
    std::unique_ptr<Workbench> shownBench() {
        // The bench owns what is inserted into it, so the ControlSite references the tests hold
        // are good only while the bench lives and the control has not been removed.
        auto bench = std::make_unique<Workbench>();
        bench->surface()->resize(900, 600);
        bench->surface()->show();
        bench->surface()->activateWindow();
        return bench;
    }

    // Takes x and y in twips from the control's corner and gives a screen position for the
    // simulated mouse. At 10 twips a pixel, (50, 100) is 5 pixels right and 10 down.
    static QPoint inside(ControlSite& site, double x, double y) {
        return input::screenPoint(site, x, y);
    }

    // Counts every message since the fixture was built or since boxes.requests was last cleared. A
    // test that checks several cases in a loop clears it before each one.
    QStringList prompts() const { return boxes.prompts(); }

    // An inch is 1440 twips, and 1440 / 144 = 10, so the twip positions in the tests fall on whole
    // pixels and can be compared exactly.
    testsupport::FixedDpi dpi{144}; // 10 twips a pixel
    // Collects the texts of the message boxes, so a test can check both what was said and that
    // nothing was said.
    testsupport::MessageRecorder boxes;
};

TEST_F(Container, InsertsAnyRegisteredControlByItsIds) {
    const auto bench = shownBench();
    // The four insertions use the three ways to name a class: its ProgID, the ProgID in another
    // case, and its class id. "sevlit.num" must reach the same class as "Sevlit.Num", which is why
    // it is numbered Num2.
    ControlSite& num1 = bench->insert(QStringLiteral("Sevlit.Num"));
    ControlSite& num2 = bench->insert(QStringLiteral("sevlit.num"));
    ControlSite& ind = bench->insert(QString::fromUtf16(sevlit::ids::IndClass));
    ControlSite& sec = bench->insert(QStringLiteral("Sevlit.Sec"));
    EXPECT_EQ(num1.name(), QStringLiteral("Num1"));
    EXPECT_EQ(num2.name(), QStringLiteral("Num2"));
    EXPECT_EQ(ind.name(), QStringLiteral("Ind1"));
    EXPECT_EQ(sec.name(), QStringLiteral("Sec1"));
    EXPECT_EQ(bench->selection(), std::vector<ControlSite*>{&sec}) << "the new one is selected";
    // Each at a place of its own.
    const std::vector<ControlSite*> all = bench->sites();
    ASSERT_EQ(all.size(), 4u);
    // Compares every ordered pair. A control overlaps itself, so the pair of a control with itself
    // is let through first.
    for (ControlSite* a : all)
        for (ControlSite* b : all)
            EXPECT_TRUE(a == b || !a->widget()->geometry().intersects(b->widget()->geometry()))
                << a->name().toStdString() << " " << b->name().toStdString();

    // A well-formed id that nobody registered must fail just as an unknown ProgID does, with an
    // Error and not with a half-made control.
    for (const char* missing : {"Sevlit.Nothing", "{00000000-0000-0000-0000-000000000001}", ""}) {
        SCOPED_TRACE(missing);
        EXPECT_THROW(bench->insert(QLatin1String(missing)), Error);
    }
    EXPECT_EQ(bench->sites().size(), 4u) << "a failed insertion leaves nothing behind";
    // The log runs from oldest to newest, so its first line belongs to the first insertion,
    // whatever the later ones and the failures added.
    EXPECT_EQ(bench->log().first(), QStringLiteral("Num1: inserted (Sevlit.Num)"));

    // Selecting the control first makes the removal take it out of the selection too; otherwise
    // the selection would keep a pointer to a site that is gone. It also shows that select()
    // replaces: Sec1 was selected until now and is not afterwards.
    bench->select(&num2);
    // The reference num2 is dead after this call, so the check that follows looks the control up
    // by name.
    bench->remove(&num2);
    EXPECT_TRUE(bench->selection().empty());
    EXPECT_EQ(bench->find(u"Num2"), nullptr);
    EXPECT_EQ(bench->insert(QStringLiteral("Sevlit.Num")).name(), QStringLiteral("Num2"))
        << "a free name is used again";
}

// However the controls came and went, moved or grew, a new one takes the lowest free number of
// its class and the first free place, row by row, overlapping none.
TEST_F(Container, AnInsertionTakesTheFirstFreeNameAndPlace) {
    const auto bench = shownBench();
    // Returns the names of the first overlapping pair, or an empty string if there is none, so a
    // failed comparison shows which two controls collided.
    auto noOverlap = [&] {
        const std::vector<ControlSite*> all = bench->sites();
        for (ControlSite* a : all)
            for (ControlSite* b : all)
                if (a != b && a->widget()->geometry().intersects(b->widget()->geometry()))
                    return a->name() + u' ' + b->name();
        return QString();
    };
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(bench->insert(QStringLiteral("Sevlit.Ind")).name(),
                  QStringLiteral("Ind%1").arg(i));
    EXPECT_EQ(noOverlap(), QString());
    ControlSite* third = bench->find(u"Ind3");
    // The position is copied out before the removal, because third cannot be read afterwards.
    const QPointF thirdAt(third->leftTwips(), third->topTwips());
    bench->remove(third);
    // Ind1, Ind2 and Ind4 to Ind20 are still there, so the lowest free number is 3, and the only
    // gap in the rows is where the old Ind3 stood.
    ControlSite& again = bench->insert(QStringLiteral("Sevlit.Ind"));
    EXPECT_EQ(again.name(), QStringLiteral("Ind3"));
    EXPECT_EQ(QPointF(again.leftTwips(), again.topTwips()), thirdAt) << "the freed place";

    ControlSite* fifth = bench->find(u"Ind5");
    const QPointF fifthAt(fifth->leftTwips(), fifth->topTwips());
    bench->select(fifth);
    // 20000 twips are 2000 pixels, far below the 600-pixel surface, so the place of Ind5 falls
    // free while its name stays taken. The next insertion therefore gets a new number, 21, but the
    // old place of Ind5: name and place are found independently.
    bench->moveSelection(0, 20000);
    ControlSite& next = bench->insert(QStringLiteral("Sevlit.Ind"));
    EXPECT_EQ(next.name(), QStringLiteral("Ind21"));
    EXPECT_EQ(QPointF(next.leftTwips(), next.topTwips()), fifthAt) << "the place moved from";

    // A control that grows with its properties keeps its place: the next one goes around it.
    ControlSite& num = bench->insert(QStringLiteral("Sevlit.Num"));
    const double narrow = num.widthTwips();
    // Nine digits need more room than the default range, so the control widens without anyone
    // having moved it. Placement has to work from the present geometry, not from the size a
    // control had when it was inserted.
    EXPECT_TRUE(bench->writeProperty(num, QStringLiteral("Max"), QStringLiteral("999999999")));
    EXPECT_GT(num.widthTwips(), narrow);
    // Several more of the same class, so that at least some of them are placed with the widened
    // control in the way.
    for (int i = 0; i < 3; ++i)
        bench->insert(QStringLiteral("Sevlit.Num"));
    EXPECT_EQ(noOverlap(), QString());
}

TEST_F(Container, LogsTheShowOfAControlItHasJustInserted) {
    const auto bench = shownBench();
    // The expected log is the complete one for a single insertion: the insertion itself, then the
    // change notices that the first show brings, in order.
    struct Row {
        const char* classId;
        QStringList log;
    };
    const Row rows[] = {
        {"Sevlit.Punct",
         {"Punct1: inserted (Sevlit.Punct)", "Punct1: PunctColor changed",
          "Punct1: Entries changed"}},
        {"Sevlit.Num",
         {"Num1: inserted (Sevlit.Num)", "Num1: Max changed", "Num1: Min changed",
          "Num1: NumColor changed", "Num1: BackColor changed", "Num1: Value changed"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.classId);
        // The bench is shared by both rows, so the log is emptied to leave only the lines of the
        // insertion under test.
        bench->clearLog();
        bench->insert(QLatin1String(r.classId));
        // Compares the whole list, so an extra notice, a missing one or another order fails as
        // well.
        EXPECT_EQ(bench->log(), r.log);
    }

    // An arrangement's control too, its refusal at Show among them.
    bench->clearLog();
    // This overload takes the name and place as given instead of looking for free ones: the
    // control becomes Punct7 although only Punct1 exists. "x" is an entry the control refuses, and
    // the refusal comes when it is shown.
    bench->insert(
        testcontainer::ArrangedControl{.classId = QStringLiteral("Sevlit.Punct"),
                                       .name = QStringLiteral("Punct7"),
                                       .place = QRectF(0, 0, 210, 390),
                                       .settings = platform::settingsBag({{"Entries", "x"}})});
    // The refused setting leaves the same three lines as an insertion with default settings; the
    // refusal itself appears only as a message.
    EXPECT_EQ(bench->log(), (QStringList{"Punct7: inserted (Sevlit.Punct)",
                                         "Punct7: PunctColor changed", "Punct7: Entries changed"}));
    // The recorder has not been cleared since the test began, so this also proves that the two
    // plain insertions above showed no message.
    EXPECT_EQ(prompts().size(), 1);
}

TEST_F(Container, ListsThePropertiesOfTheClassWithTheHostsFirst) {
    const auto bench = shownBench();
    ControlSite& sec = bench->insert(QStringLiteral("Sevlit.Sec"));
    // Gives Left a known value, so that its text can be checked below.
    sec.moveTwips(1200, 240);
    const auto rows = bench->properties(sec);
    QStringList names;
    for (const auto& r : rows)
        names << r.name;
    // The first five belong to the host and are the same for any control; the rest are the members
    // of the class. The comparison is exact, so a property added to the class has to be added here
    // in its place.
    EXPECT_EQ(names, (QStringList{"Visible", "Left", "Top", "Width", "Height", "SecOn", "SecColor",
                                  "BackColor", "StartTime", "TrafficRoute", "Value"}));
    // Finds a row by its exact name and returns a copy. The name must be one of those in the list
    // checked above, since the result of the search is dereferenced directly.
    auto row = [&](const char* name) {
        return *std::find_if(rows.begin(), rows.end(),
                             [&](const auto& r) { return r.name == QLatin1String(name); });
    };
    EXPECT_TRUE(row("Value").readOnly);
    EXPECT_FALSE(row("StartTime").readOnly);
    EXPECT_EQ(row("Left").value, QStringLiteral("1200")) << "written as a person writes it";
    // A colour is shown as 0x and eight hexadecimal digits, while an ordinary number such as Left
    // is shown in decimal.
    EXPECT_EQ(row("BackColor").value, QStringLiteral("0x8000000F"));
    EXPECT_EQ(row("SecOn").value, QStringLiteral("False"));
    // The type shown is the enumeration's own name, although the value is read and written as a
    // plain integer.
    EXPECT_EQ(row("TrafficRoute").typeName, QStringLiteral("constTraffic"));
}

TEST_F(Container, WritesPropertiesByNameAndShowsWhatFails) {
    const auto bench = shownBench();
    ControlSite& num = bench->insert(QStringLiteral("Sevlit.Num"));
    ControlSite& ind = bench->insert(QStringLiteral("Sevlit.Ind"));
    ControlSite& sec = bench->insert(QStringLiteral("Sevlit.Sec"));
    // One write and what must follow from it. The property read back need not be the one written:
    // the row for the unknown name "Nothing" reads StartTime, to show that the control was left
    // alone.
    struct Row {
        ControlSite* site;
        const char* name;
        const char* text;
        // What writeProperty returns, which is not the same as whether the value was taken.
        // Writing 900 to Num1.Value counts as written, because the control itself showed the
        // message about its maximum and kept 42. False means the write failed, and the container
        // showed why.
        bool written;
        QStringList shown; // what the message boxes said, in part
        const char16_t* property;
        Variant after;
    };
    // The rows run in order on the same three controls and build on each other: Max becomes 500,
    // Value 42, and the refused 900 must leave that 42. "value" and " 42 " show that the case of
    // the name and blanks around a number do not matter. 70000 is a number but exceeds the Int16
    // limit of 32767. The message for the last row says 999999995904 because positions are
    // single-precision floats, and that is the float nearest to 1000000000000.
    const Row rows[] = {
        {&num, "Max", "500", true, {}, u"Max", Variant(500)},
        {&num, "value", " 42 ", true, {}, u"Value", Variant(42)},
        {&num,
         "Value",
         "900",
         true,
         {"Максимальное значение установлено в 500"},
         u"Value",
         Variant(42)},
        {&ind,
         "Number",
         "abc",
         false,
         {"Ind1.Number = \"abc\"",
          "Number объекта Ind: несовместимый тип: String \"abc\" не преобразуется в Int16"},
         u"Number",
         Variant(std::int16_t(0))},
        {&ind,
         "Number",
         "70000",
         false,
         {"Ind1.Number = \"70000\"",
          "Number объекта Ind: переполнение: String \"70000\" вне диапазона Int16"},
         u"Number",
         Variant(std::int16_t(0))},
        {&sec,
         "Value",
         "01:00:00",
         false,
         {"Sec1.Value = \"01:00:00\"",
          "Value объекта Sec только для чтения: String \"01:00:00\" не записано"},
         u"Value",
         Variant("00:00:00")},
        {&sec,
         "Nothing",
         "1",
         false,
         {"Sec1.Nothing = \"1\"", "у объекта Sevlit.Sec нет свойства или метода Nothing"},
         u"StartTime",
         Variant("00:00:00")},
        {&num, "Left", "3000", true, {}, u"Left", Variant(3000.0f)},
        {&num,
         "Left",
         "1000000000000",
         false,
         {"Num1.Left = \"1000000000000\"", "Left объекта Num1: 999999995904 твипов вне диапазона"},
         u"Left",
         Variant(3000.0f)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.name << " " << r.text);
        // Without this the count of messages below would include those of earlier rows.
        boxes.requests.clear();
        EXPECT_EQ(bench->writeProperty(*r.site, QLatin1String(r.name), QString::fromUtf8(r.text)),
                  r.written);
        if (r.shown.isEmpty()) {
            EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
        } else {
            // One failure must give one box, and every expected part must be in that same box. The
            // count is asserted because prompts()[0] is read next.
            ASSERT_EQ(prompts().size(), 1) << prompts().join(u'|').toStdString();
            for (const QString& part : r.shown)
                EXPECT_TRUE(prompts()[0].contains(part)) << prompts()[0].toStdString();
        }
        // Checked for every row, so a failed write must also be shown to have left the old value.
        EXPECT_EQ(r.site->getByName(r.property), r.after);
    }
}

TEST_F(Container, LogsEventsWithTheirArgumentsAndSelectsByClicks) {
    const auto bench = shownBench();
    ControlSite& num = bench->insert(QStringLiteral("Sevlit.Num"));
    ControlSite& ind = bench->insert(QStringLiteral("Sevlit.Ind"));
    // The control inserted last is the current one, so the click on Num1 below has a selection to
    // change.
    ASSERT_EQ(bench->current(), &ind);
    bench->clearLog();

    // Over the first digit of Num1, 50 twips right and 100 down from its corner.
    input::click(inside(num, 50, 100));
    // A plain click replaces the selection: Ind1, selected until now, is dropped.
    EXPECT_EQ(bench->selection(), std::vector<ControlSite*>{&num});
    const QStringList log = bench->log();
    // A click gives at least a press, a release and a Click. Other events may be logged between
    // them, so the lines are looked for one by one and not compared as a list.
    ASSERT_GE(log.size(), 3) << log.join(u'\n').toStdString();
    // The arguments are in twips relative to the control, the same numbers the click was made
    // with. Button=1 is the left button, and Shift=0 means that no modifier key was held.
    EXPECT_TRUE(log.contains(QStringLiteral("Num1.MouseDown(Button=1, Shift=0, X=50, Y=100)")))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Num1.MouseUp(Button=1, Shift=0, X=50, Y=100)")));
    EXPECT_TRUE(log.contains(QStringLiteral("Num1.Click()")));

    // A click with Ctrl adds to the selection at its end, so Num1 stays first. The control still
    // gets the event, and Ctrl arrives there as Shift=2.
    input::click(inside(ind, 20, 20), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(bench->selection(), (std::vector<ControlSite*>{&num, &ind}));
    EXPECT_TRUE(
        bench->log().contains(QStringLiteral("Ind1.MouseDown(Button=1, Shift=2, X=20, Y=20)")));
    input::click(inside(ind, 20, 20), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(bench->selection(), std::vector<ControlSite*>{&num}) << "Ctrl+click takes it out";

    // 6000 and 4500 twips are pixel (600, 450): inside the 900 by 600 surface and clear of the two
    // controls in its first row.
    const QPoint empty = input::screenPoint(bench->surface(), 6000, 4500);
    input::click(empty);
    EXPECT_TRUE(bench->selection().empty()) << "a click on the surface selects nothing";

    // Change notices are logged in the same way as events, here for a write through the container
    // rather than for the mouse.
    bench->clearLog();
    bench->writeProperty(num, QStringLiteral("Max"), QStringLiteral("5000"));
    EXPECT_TRUE(bench->log().contains(QStringLiteral("Num1: Max changed")));
}

// A handler of the host's that removes the control it was called for, selected and framed as
// it is: the container logs the event and the removal, and goes on.
TEST_F(Container, AControlRemovedByItsOwnEventHandlerIsGoneAndTheContainerGoesOn) {
    const auto bench = shownBench();
    // The two events lie on either side of a click's end. Removal at MouseUp has to stop the Click
    // that would follow, and removal at Click comes after everything has been sent.
    for (std::int32_t event : {platform::EventMouseUp, platform::EventClick}) {
        SCOPED_TRACE(event);
        // The previous pass removed its control, so the name is free again and each pass works
        // with a Sec1.
        ControlSite& sec = bench->insert(QStringLiteral("Sevlit.Sec"));
        ASSERT_EQ(bench->current(), &sec);
        // A QPointer turns null when its widget is destroyed, so the check below tells a deleted
        // widget from one that is merely hidden.
        const QPointer<QWidget> widget = sec.widget();
        const QPoint over = inside(sec, 1400, 100); // over one of its digits
        // The container's own handler does the logging. It is copied and called from the new one,
        // because assigning onEvent replaces it.
        const auto logged = sec.onEvent;
        // The original handler and the event id are captured by value, the control and the bench
        // by reference. The event is logged before the removal, and nothing touches the control
        // after remove(), when the reference is no longer good.
        sec.onEvent = [&, logged, event](std::int32_t id, std::span<Variant> args) {
            logged(id, args);
            if (id == event)
                bench->remove(&sec);
        };
        bench->clearLog();
        input::click(over);
        // Runs the event loop briefly, so that deletions put off until control returns to it have
        // happened before the checks.
        QTest::qWait(20);
        EXPECT_TRUE(widget.isNull());
        EXPECT_TRUE(bench->sites().empty());
        EXPECT_TRUE(bench->selection().empty());
        const QStringList log = bench->log();
        EXPECT_TRUE(log.contains(QStringLiteral("Sec1: removed"))) << log.join(u'\n').toStdString();
        // Removal at MouseUp must leave no Click in the log. Removal at Click must leave exactly
        // one, logged before the control went.
        EXPECT_EQ(log.filter(QStringLiteral("Sec1.Click()")).size(),
                  event == platform::EventClick ? 1 : 0);
    }
}

TEST_F(Container, ADragOnTheFrameMovesTheSelection) {
    const auto bench = shownBench();
    ControlSite& num = bench->insert(QStringLiteral("Sevlit.Num"));
    ControlSite& ind = bench->insert(QStringLiteral("Sevlit.Ind"));
    num.moveTwips(1000, 1000);
    ind.moveTwips(3000, 1000);
    // select() replaces the selection and toggleSelected() adds to it, so both controls are
    // selected, with Num1 first.
    bench->select(&num);
    bench->toggleSelected(&ind);
    // A selected control's frame is a separate child widget of the surface, found by the object
    // name "frame:" followed by the control's name.
    auto* frame = bench->surface()->findChild<QWidget*>(QStringLiteral("frame:Num1"));
    ASSERT_NE(frame, nullptr);
    // The frame reaches 5 pixels beyond the control on every side, and that border is what can be
    // grabbed.
    EXPECT_EQ(frame->geometry(), num.widget()->geometry().adjusted(-5, -5, 5, 5));
    int moves = 0;
    // Counts the notices of moved places; each of the two mouse moves below must give at least
    // one.
    QObject::connect(bench.get(), &Workbench::placesChanged, [&] { ++moves; });

    // Two pixels in from the frame's corner lies within the 5-pixel border, so the press reaches
    // the frame and not the control under it.
    const QPoint from = frame->mapToGlobal(QPoint(2, 2));
    input::mousePress(from);
    // Both positions are measured from the press, not from each other. The total is 30 by 20
    // pixels, or 300 by 200 twips, which takes Num1 from 1000, 1000 to 1300, 1200. Adding up the
    // offsets of the steps would give 40 by 25 pixels and end at 1400, 1250.
    input::mouseMove(from + QPoint(10, 5));
    input::mouseMove(from + QPoint(30, 20));
    input::mouseRelease(from + QPoint(30, 20));
    EXPECT_EQ(num.leftTwips(), 1300);
    EXPECT_EQ(num.topTwips(), 1200);
    EXPECT_EQ(ind.leftTwips(), 3300) << "every selected control goes along";
    EXPECT_EQ(ind.topTwips(), 1200);
    EXPECT_GE(moves, 2);
    EXPECT_EQ(frame->geometry(), num.widget()->geometry().adjusted(-5, -5, 5, 5))
        << "the frame follows";
    EXPECT_EQ(bench->selection().size(), 2u) << "a drag on the frame keeps the selection";

    // A press inside the control is the control's own: it selects, it does not move.
    input::mousePress(inside(num, 50, 50));
    input::mouseMove(inside(num, 50, 50) + QPoint(40, 40));
    input::mouseRelease(inside(num, 50, 50) + QPoint(40, 40));
    // A drag of 40 pixels would have added 400 twips. Left is unchanged, and the press has reduced
    // the selection to this one control.
    EXPECT_EQ(num.leftTwips(), 1300);
    EXPECT_EQ(bench->selection(), std::vector<ControlSite*>{&num});
}

TEST_F(Container, SavesAndLoadsEverySetting) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("arrangement.txt"));
    {
        // The inner block destroys the first bench before the file is loaded, so everything
        // checked afterwards comes from the file.
        const auto bench = shownBench();
        ControlSite& num = bench->insert(QStringLiteral("Sevlit.Num"));
        ControlSite& sec = bench->insert(QStringLiteral("Sevlit.Sec"));
        ControlSite& punct = bench->insert(QStringLiteral("Sevlit.Punct"));
        // The first row names std::tuple, and the braced rows take its type. The values go in as
        // text through writeProperty, as a person would enter them, and each has to be accepted
        // before the save.
        for (auto [site, name, text] : {std::tuple{&num, "Max", "500"},
                                        {&num, "Min", "5"},
                                        {&num, "Value", "42"},
                                        {&num, "NumColor", "0x0000FF00"},
                                        {&num, "BackColor", "0"},
                                        {&sec, "StartTime", "12:34:56"},
                                        {&sec, "TrafficRoute", "1"},
                                        {&sec, "SecColor", "0x00FF00FF"},
                                        {&punct, "Entries", ";"}})
            ASSERT_TRUE(bench->writeProperty(*site, QLatin1String(name), QLatin1String(text)));
        // Moved off its automatic place, so that the position read back can only come from the
        // file.
        num.moveTwips(600, 1500);
        testcontainer::saveArrangement(path, bench->arrangement());
    }
    const auto loaded = Workbench::fromArrangement(testcontainer::loadArrangement(path), path);
    loaded->surface()->show();
    // Runs the shows that are still waiting, so that the settings are read after the controls have
    // been shown with them.
    platform::runPendingShows();
    ASSERT_EQ(loaded->sites().size(), 3u);
    ControlSite* num = loaded->find(u"Num1");
    ControlSite* sec = loaded->find(u"Sec1");
    ControlSite* punct = loaded->find(u"Punct1");
    ASSERT_TRUE(num && sec && punct);
    EXPECT_EQ(num->getByName(u"Max"), Variant(500));
    EXPECT_EQ(num->getByName(u"Min"), Variant(5));
    EXPECT_EQ(num->getByName(u"Value"), Variant(42));
    // Colours come back as colour variants, not as plain integers, so the kind of value survives
    // the text file too.
    EXPECT_EQ(num->getByName(u"NumColor"), Variant::color(0x0000FF00));
    EXPECT_EQ(num->getByName(u"BackColor"), Variant::color(0));
    EXPECT_EQ(num->leftTwips(), 600);
    EXPECT_EQ(num->topTwips(), 1500);
    EXPECT_EQ(sec->getByName(u"StartTime"), Variant("12:34:56"));
    EXPECT_EQ(sec->getByName(u"TrafficRoute"), Variant(1));
    EXPECT_EQ(sec->getByName(u"SecColor"), Variant::color(0x00FF00FF));
    EXPECT_EQ(punct->getByName(u"Entries"), Variant(";"));
    // Covers the whole round trip, the writes included: no control refused or complained about a
    // setting.
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();

    // Saved again, it is the same file.
    QFile first(path);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // Formatting the loaded arrangement must give exactly the saved text. This also catches what
    // the single checks above do not look at, such as the order of the controls or a setting added
    // on loading.
    EXPECT_EQ(testcontainer::formatArrangement(loaded->arrangement()),
              QString::fromUtf8(first.readAll()));
}

TEST_F(Container, AFileThatCannotBeLoadedLosesNothingOfWhatIsOpen) {
    QTemporaryDir dir;
    MainWindow window;
    window.show();
    ControlSite* num = window.insertControl(QStringLiteral("Sevlit.Num"));
    ASSERT_NE(num, nullptr);
    // Marks the open control with a value of its own, so that it can be told from anything a
    // failed load might leave.
    ASSERT_TRUE(window.workbench().writeProperty(*num, QStringLiteral("Max"), QStringLiteral("7")));
    const QString good = dir.filePath(QStringLiteral("good.txt"));
    ASSERT_TRUE(window.saveFile(good));
    EXPECT_EQ(window.fileName(), good);

    struct Row {
        const char* file;
        QString text;
        // The line the message must name, counted from 1.
        int line;
    };
    const QString head = QStringLiteral("[control]\nclass = \"Sevlit.Ind\"\nname = \"Ind1\"\n"
                                        "place = 0, 0, 210, 390\n");
    const Row rows[] = {
        {"syntax.txt", head + "Number 3\n", 5},
        {"unknown.txt",
         head + "\n[control]\nclass = \"Sevlit.Nothing\"\nname = \"X1\"\n"
                "place = 0, 0, 1, 1\n",
         6},
        // A setting that the control cannot take: the line of its key.
        {"refused.txt",
         head + "\n[control]\nclass = \"Sevlit.Num\"\nname = \"Num1\"\n"
                "place = 0, 0, 1, 1\nmin = 5\nMax = \"many\"\n",
         11},
        // A setting that the control does not read would be gone after the next save.
        {"unknown-key.txt", head + "Number = 3\nColour = 5\n", 6},
        {"far.txt",
         "[control]\nclass = \"Sevlit.Ind\"\nname = \"Ind1\"\nplace = 32212254000, 0, 1, 1\n", 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        const QString path = dir.filePath(QLatin1String(r.file));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r.text.toUtf8());
        f.close();
        boxes.requests.clear();
        EXPECT_FALSE(window.openFile(path));
        ASSERT_EQ(prompts().size(), 1);
        // The message starts with the file and the line, so the place can be found without reading
        // the rest.
        EXPECT_TRUE(prompts()[0].startsWith(QStringLiteral("%1:%2: ").arg(path).arg(r.line)))
            << prompts()[0].toStdString();
        // Compares the pointer, not only the count: the control must be the very one that was
        // open, not a copy put back after the failure.
        EXPECT_EQ(window.workbench().sites(), std::vector<ControlSite*>{num}) << "still open";
        EXPECT_EQ(num->getByName(u"Max"), Variant(7));
        EXPECT_EQ(window.fileName(), good) << "Save still writes the file that is open";
    }
    // A file that does not exist fails in the same way, before there is any line to report.
    EXPECT_FALSE(window.openFile(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_EQ(window.workbench().sites(), std::vector<ControlSite*>{num});

    // A load that succeeds replaces what was open, so there is still one control, not two. The
    // pointer num belongs to the replaced arrangement and is not used from here on.
    ASSERT_TRUE(window.openFile(dir.filePath(QStringLiteral("good.txt"))));
    ASSERT_EQ(window.workbench().sites().size(), 1u);
    EXPECT_EQ(window.workbench().sites()[0]->getByName(u"Max"), Variant(7));
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("good.txt")));
}

// A save that cannot be written whole says why in a message and leaves the file as it was: past
// the file-size limit, and on a full disk (a small tmpfs, where one can be mounted). Without the
// fixture, which needs a registered library: the save of an empty surface fails as well.
TEST(ContainerSave, ASaveThatFailsSaysWhyAndKeepsTheFile) {
    // Empty in the ordinary run. When this test is run again on a small disk, it is that disk's
    // path, and it decides below which of the two failures is provoked.
    const QString disk = testsupport::smallDisk();
    if (disk.isEmpty()) {
        bool passed = false;
        // Runs this same test again by its full name, so the string must be changed together with
        // the test's name. The second run finds a disk and does not start another.
        const auto out = testsupport::runOnSmallDisk(
            QStringLiteral("ContainerSave.ASaveThatFailsSaysWhyAndKeepsTheFile"), 256, &passed);
        // Having no result means that the disk could not be set up here. That is reported but is
        // not a failure, and the limit case below runs either way.
        if (!out)
            std::cout << "SKIP: the full-disk case (no small tmpfs can be mounted here); the "
                         "file-size limit case runs\n";
        else
            EXPECT_TRUE(passed) << out->toStdString();
    }
    testsupport::MessageRecorder boxes;
    QTemporaryDir dir;
    const QString path = (disk.isEmpty() ? dir.path() : disk) + QStringLiteral("/arrangement.txt");
    // Written before the limit is set or the disk is filled, so the old file is complete. It is
    // longer than 16 bytes, so a file cut off at the limit could not pass for it.
    const QByteArray old = "# An arrangement saved before\n\n[control]\nclass = \"Sevlit.Ind\"\n"
                           "name = \"Ind1\"\nplace = 0, 0, 210, 390\n";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
    f.close();
    MainWindow window;
    window.show();
    {
        // The limit is made in one of the two cases only. As an optional in its own block it lasts
        // just for the save and is lifted before the results are read.
        std::optional<testsupport::FileSizeLimit> limit;
        if (disk.isEmpty())
            limit.emplace(16);
        else
            testsupport::fillDisk(disk, 0);
        EXPECT_FALSE(window.saveFile(path));
    }
    const QStringList prompts = boxes.prompts();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].startsWith(path + QStringLiteral(": cannot write: ")))
        << prompts[0].toStdString();
    // The reason must be the one that was provoked: the size limit with its number, or the full
    // disk.
    EXPECT_TRUE(prompts[0].contains(disk.isEmpty() ? QStringLiteral("file-size limit (16 bytes)")
                                                   : QStringLiteral("the disk is full")))
        << prompts[0].toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Opening the target for writing and failing halfway would already have emptied or shortened
    // it, so the comparison covers the whole content.
    EXPECT_TRUE(f.readAll() == old) << "the old file, byte for byte";
}

// A file from another machine, with CR line ends: opened with its controls, saved whole.
TEST_F(Container, AFileWithCRLineEndsOpensAndSavesWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old-machine.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // There is no line feed in the text. A reader that did not take CR as a line end would see a
    // single line starting with #, a comment, and would open an empty arrangement without any
    // error. The check for one control catches that.
    f.write("# from an old machine\r[control]\rclass = \"Sevlit.Num\"\rname = \"Num1\"\r"
            "place = 0, 0, 750, 390\rMax = 500\rValue = 42\r");
    f.close();
    MainWindow window;
    ASSERT_TRUE(window.openFile(path)) << prompts().join(u'|').toStdString();
    ASSERT_EQ(window.workbench().sites().size(), 1u);
    EXPECT_EQ(window.workbench().sites()[0]->getByName(u"Value"), Variant(42));
    // Saves over the file just opened, then reads it back without a window, so the settings are
    // checked as they stand in the file.
    ASSERT_TRUE(window.saveFile(path));
    const auto back = testcontainer::loadArrangement(path);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].settings.value(u"Max"), Variant(500));
    EXPECT_EQ(back[0].settings.value(u"Value"), Variant(42));
}

TEST_F(Container, ThePropertyGridReadsWritesAndGreysTheReadOnly) {
    MainWindow window;
    window.show();
    ControlSite* sec = window.insertControl(QStringLiteral("Sevlit.Sec"));
    ASSERT_NE(sec, nullptr);
    QTableWidget* grid = window.propertyGrid();
    // Column 0 holds the property names and column 1 the values. Returns the row, or -1 if the
    // name is not listed.
    auto rowOf = [&](const char* name) {
        for (int i = 0; i < grid->rowCount(); ++i)
            if (grid->item(i, 0)->text() == QLatin1String(name))
                return i;
        return -1;
    };
    ASSERT_GE(rowOf("Value"), 0);
    // The row numbers are looked up once and used after the edits, so the test counts on the
    // properties keeping their order when the grid is refreshed. The items are fetched again each
    // time.
    const int value = rowOf("Value");
    const int start = rowOf("StartTime");
    EXPECT_FALSE(grid->item(value, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->item(start, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_NE(grid->item(value, 1)->foreground().color(),
              grid->item(start, 1)->foreground().color())
        << "the read-only one is greyed";

    // setText on the item raises the same change signal as an edit by hand. The events are then
    // processed, so that anything the window put off is done before the results are read.
    grid->item(start, 1)->setText(QStringLiteral("08:15:00"));
    QApplication::processEvents();
    EXPECT_EQ(sec->getByName(u"StartTime"), Variant("08:15:00"));
    EXPECT_EQ(grid->item(start, 1)->text(), QStringLiteral("08:15:00"));

    // The control refuses with its own message; the grid shows what it holds then.
    grid->item(start, 1)->setText(QStringLiteral("late"));
    QApplication::processEvents();
    EXPECT_EQ(prompts(), QStringList{"Введите в формате '00:00:00'"});
    // The control falls back to 00:00:00 after a refusal, not to the 08:15:00 it held before. The
    // grid must show that value, neither the rejected text nor the earlier one.
    EXPECT_EQ(grid->item(start, 1)->text(), QStringLiteral("00:00:00"));

    boxes.requests.clear();
    const int route = rowOf("TrafficRoute");
    // "back" cannot be turned into the property's number, so the write fails and the message is
    // the container's, beginning with the control, the property and the text. The refused time
    // above was reported in the control's own words.
    grid->item(route, 1)->setText(QStringLiteral("back"));
    QApplication::processEvents();
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].startsWith(QStringLiteral("Sec1.TrafficRoute = \"back\": ")));
    // The failed write left the old value, and the grid goes back to it.
    EXPECT_EQ(grid->item(route, 1)->text(), QStringLiteral("0"));
    EXPECT_TRUE(window.isVisible()) << "the container goes on";
}

TEST_F(Container, OpensThePropertySheetOfTheFirstSelectedControl) {
    const auto bench = shownBench();
    // An empty bench has nothing a sheet could be for, and that is an Error, not an empty sheet.
    EXPECT_THROW(bench->propertySheet(nullptr), Error) << "nothing selected";
    ControlSite& a = bench->insert(QStringLiteral("Sevlit.Num"));
    ControlSite& b = bench->insert(QStringLiteral("Sevlit.Num"));
    // Num2 was inserted last and is the current one. Selecting Num1 first and then adding Num2
    // makes the order of the selection differ from that.
    bench->select(&a);
    bench->toggleSelected(&b);
    const auto sheet = bench->propertySheet(nullptr);
    ASSERT_EQ(sheet->pageCount(), 2);
    EXPECT_EQ(sheet->caption(0), QStringLiteral("Число"));
    // The page gets the sites themselves in the order of the selection, so a change on it reaches
    // both controls, and the first one is the control the sheet was opened for.
    EXPECT_EQ(sheet->page(0).selection(), (std::vector<platform::Dispatch*>{&a, &b}));
    EXPECT_EQ(sheet->page(0).selection().front(), &a);
}

TEST_F(Container, APageThatAControlRefusedIsAppliedOnce) {
    const auto bench = shownBench();
    bench->insert(QStringLiteral("Sevlit.Punct"));
    const auto sheet = bench->propertySheet(nullptr);
    // Found by its object name on the page, so this name has to stay in step with the page.
    auto* entries = sheet->findChild<QPlainTextEdit*>(QStringLiteral("txtEntries"));
    ASSERT_NE(entries, nullptr);
    // Selecting everything makes the typed text replace the old entries instead of being added to
    // them.
    entries->selectAll();
    QTest::keyClicks(entries, QStringLiteral("x"));
    bench->clearLog();
    boxes.requests.clear();
    // The control refuses "x" with a message and puts "-" in its place. The page reads that back
    // and counts as applied, which is why the button is disabled.
    sheet->applyButton()->click();
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    EXPECT_EQ(entries->toPlainText(), QStringLiteral("-"));
    // OK applies only pages with pending changes. If the refused page still counted as changed,
    // this would apply it again and bring a second message or a second line in the log.
    sheet->okButton()->click();
    EXPECT_EQ(prompts().size(), 1) << prompts().join(u'|').toStdString();
    EXPECT_EQ(bench->log(), QStringList{"Punct1: Entries changed"});
}

TEST_F(Container, CallsAboutAndReturnsWhenTheBoxIsClosed) {
    const auto bench = shownBench();
    ControlSite& punct = bench->insert(QStringLiteral("Sevlit.Punct"));
    testsupport::ClosedModal box;
    // Has to be arranged before about(), which does not return until its box is closed. The title
    // is noted in box, which therefore has to outlive the call.
    testsupport::closeNextModal(box);
    EXPECT_TRUE(bench->about(punct));
    EXPECT_EQ(box.title, QStringLiteral("Гливер"));
}

// A system registry that cannot be used costs only itself: the toolbox lists what the user's
// registry holds and says once which registry it is, where, and what is wrong with it.
TEST_F(Container, TheToolboxListsWhatTheReadableRegistriesHold) {
    // One way in which the system's registry file can be unusable: how to bring it about, and the
    // part of the message that must name it.
    struct SystemRow {
        const char* what;
        std::function<void(const QString& file)> make;
        QString says; // %1: the file
    };
    // The file object closes at the end of the lambda, so the content is on disk before the
    // registry is read. A failed assertion here leaves only the lambda, not the test.
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Where the content is at fault, the message gives the line: 3 for the garbage, 1 for the
    // bytes that are not UTF-8. The other rows have a path that leads to no readable file, or a
    // file whose permissions rule it out.
    const SystemRow rows[] = {
        {"damaged",
         [&](const QString& f) {
             write(f, "# the system's\n[class {11111111-2222-3333-4444-555555555555}]\ngarbage\n");
         },
         QStringLiteral("registry damaged: %1:3")},
        {"not UTF-8", [&](const QString& f) { write(f, "# \xff\xfe\n"); },
         QStringLiteral("%1:1: not UTF-8 text")},
        {"a folder in its place", [](const QString& f) { ASSERT_TRUE(QDir().mkpath(f)); },
         QStringLiteral("registry not readable: %1: ")},
        {"a link that leads nowhere",
         [](const QString& f) { ASSERT_TRUE(QFile::link(f + QStringLiteral(".gone"), f)); },
         QStringLiteral("system registry not readable: %1: it is a symbolic link")},
        {"writable by others",
         [&](const QString& f) {
             write(f, "# the system's\n");
             // The content is harmless here, so the mode alone must be what rules the file out. An
             // explicit chmod is not reduced by the process's umask, as a mode given on creation
             // would be.
             ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0666), 0);
         },
         QStringLiteral("system registry not used: %1: it ")},
    };
    // Kept for the end of the test, because the registry path is shared by the whole process.
    const QString before = platform::Registry::path();
    for (const SystemRow& r : rows) {
        SCOPED_TRACE(r.what);
        boxes.requests.clear();
        QTemporaryDir dir;
        const QString share = dir.filePath(QStringLiteral("share"));
        const QString system = share + QStringLiteral("/component-registry/registry.txt");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(system).absolutePath()));
        r.make(system);
        // Each row gets a home and a system folder of its own under a new temporary folder. Both
        // variables have to be set before the path is reset and the library registered, since they
        // decide where the two registries are.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(share));
        // Drops the path used by the other tests, so that the registries are found through the two
        // variables.
        platform::Registry::setPath({});
        // Goes into the user's registry, so the four controls listed below come from there and not
        // from the unusable one.
        testsupport::registerServer(testsupport::sevlitPath());
        {
            MainWindow window;
            window.refreshToolbox();
            QStringList listed;
            for (int i = 0; i < window.toolbox()->count(); ++i)
                listed << window.toolbox()->item(i)->text();
            EXPECT_EQ(listed,
                      (QStringList{"Sevlit.Ind", "Sevlit.Num", "Sevlit.Punct", "Sevlit.Sec"}));
            // The registry is read a second time and is still unusable, but the message must not
            // be repeated.
            window.refreshToolbox();
            const QStringList told = prompts();
            ASSERT_EQ(told.size(), 1) << "once: " << told.join(u'\n').toStdString();
            EXPECT_TRUE(told[0].contains(r.says.arg(system))) << told[0].toStdString();
            // Inserting has to work as well as listing: the class is found in the user's registry
            // despite the other one.
            EXPECT_NE(window.insertControl(QStringLiteral("Sevlit.Num")), nullptr);
        }
    }
    // Without this, later tests would look for their classes in a temporary folder that has been
    // deleted.
    platform::Registry::setPath(before);
}

TEST_F(Container, TheToolboxShowsEveryRegisteredControlWithItsPicture) {
    // A class whose server file is gone is listed with the reason, and the others still are.
    platform::Registry::update([](platform::RegistryData& data) {
        // The entry is put straight into the registry data, since there is no server that could
        // register itself.
        platform::ClassEntry broken;
        broken.clsid = platform::Guid::fromString(u"{0D3A5C44-0000-4000-8000-00000000B0B0}");
        broken.name = QStringLiteral("Gone");
        broken.progId = QStringLiteral("Broken.Gone");
        broken.server = QStringLiteral("/nonexistent/gone.so");
        broken.control = true;
        data.classes[broken.clsid] = broken;
    });
    const auto entries = testcontainer::registeredControls();
    QStringList ids;
    for (const auto& e : entries)
        ids << e.progId;
    // Sorted by ProgID, which puts the broken class first; entries[0] below relies on that.
    EXPECT_EQ(ids, (QStringList{"Broken.Gone", "Sevlit.Ind", "Sevlit.Num", "Sevlit.Punct",
                                "Sevlit.Sec"}));
    for (const auto& e : entries) {
        SCOPED_TRACE(e.progId.toStdString());
        EXPECT_FALSE(e.picture.isNull());
        // A reason is given exactly for the broken class: it must have one, and the working ones
        // must not.
        EXPECT_EQ(e.problem.isEmpty(), e.progId != QLatin1String("Broken.Gone"));
    }
    EXPECT_EQ(entries[0].picture.toImage(), testcontainer::placeholderPicture().toImage());
    // The registry is shared by the suite, so the broken class is taken out again before other
    // tests list the controls.
    platform::Registry::update([](platform::RegistryData& data) {
        data.classes.erase(platform::Guid::fromString(u"{0D3A5C44-0000-4000-8000-00000000B0B0}"));
    });

    // A class's own picture, or the placeholder when it names none or none is there.
    QTemporaryDir dir;
    QImage red(16, 15, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("red.png"))));
    platform::ClassInfo info;
    info.toolboxResourcePath = dir.filePath(QStringLiteral("red.png"));
    // A pixmap may give back its image in another pixel format than the one it was loaded from.
    // Converting to the format of red leaves only the picture itself to compare.
    EXPECT_EQ(testcontainer::toolboxPicture(info).toImage().convertToFormat(QImage::Format_RGB32),
              red);
    // The path is given but there is no file, which must end in the same placeholder as having no
    // path at all, checked next.
    info.toolboxResourcePath = dir.filePath(QStringLiteral("none.png"));
    EXPECT_EQ(testcontainer::toolboxPicture(info).toImage(),
              testcontainer::placeholderPicture().toImage());
    info.toolboxResourcePath.clear();
    EXPECT_EQ(testcontainer::toolboxPicture(info).toImage(),
              testcontainer::placeholderPicture().toImage());
}

} // namespace
