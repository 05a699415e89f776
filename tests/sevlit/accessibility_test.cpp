// The controls to assistive technology: each answers QAccessible as a label named by what it is,
// whose text (and value) is what it shows as a person reads it, with no value interface and no
// action; a change of it is announced as a text change while the control announces its changes.
#include "sevlit/digit.h"
#include "sevlit/frame.h"
#include "sevlit/number.h"
#include "sevlit/punct.h"
#include "sevlit/stopwatch.h"

#include "support/accessibility.h"
#include "support/fixtures.h"

#include <QAccessible>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

using platform::PropertyBag;
using platform::Variant;
using namespace testsupport;
using namespace Qt::StringLiterals;

namespace {

// A control loaded from settings and shown, as a host does.
template <class C>
void load(C& c, std::initializer_list<std::pair<const char*, Variant>> settings) {
    PropertyBag bag;
    for (const auto& [key, value] : settings)
        bag.set(QString::fromLatin1(key), value);
    c.readProperties(bag);
    c.onShow();
}

TEST(Accessibility, EachControlIsALabelOfWhatItShows) {
    MessageRecorder messages;
    sevlit::Ind ind;
    load(ind, {{"Number", Variant(std::int16_t(7))}});
    sevlit::Num num;
    load(num, {{"Max", Variant(std::int32_t(20))}, {"Value", Variant(std::int32_t(20))}});
    sevlit::Num padded;
    load(padded, {{"Value", Variant(std::int32_t(7))}}); // Max 100: 007
    sevlit::Sec sec;
    load(sec, {{"StartTime", Variant(QStringLiteral("12:34:56"))}});
    sevlit::Punct punct;
    load(punct, {{"Entries", Variant(QStringLiteral(":"))}});

    struct Row {
        QWidget* control;
        QAccessible::Role role;
        const char16_t* value;
        const char16_t* name;
    };
    const Row rows[] = {
        {&ind, QAccessible::StaticText, u"7", u"Индикатор"},
        {&num, QAccessible::StaticText, u"20", u"Число"},
        {&padded, QAccessible::StaticText, u"7", u"Число"},
        {&sec, QAccessible::StaticText, u"12:34:56", u"Секундомер"},
        {&punct, QAccessible::StaticText, u"двоеточие", u"Знак"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.value).toStdString());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(r.control);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), r.role);
        EXPECT_EQ(a->text(QAccessible::Value), QString::fromUtf16(r.value));
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf16(r.name));
        EXPECT_TRUE(a->state().readOnly);
        EXPECT_EQ(a->childCount(), 0) << "the digits are the control's own parts";
        // No value to set: Qt's bridge would offer Increase and Decrease on a value interface.
        EXPECT_EQ(a->valueInterface(), nullptr);
        if (QAccessibleActionInterface* act = a->actionInterface()) {
            EXPECT_TRUE(act->actionNames().isEmpty())
                << act->actionNames().join(u',').toStdString();
        }
        QAccessibleTextInterface* t = a->textInterface();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text(0, t->characterCount()), QString::fromUtf16(r.value));
        EXPECT_EQ(t->text(0, -1), QString::fromUtf16(r.value)) << "to the end, as a client asks";
        EXPECT_EQ(t->selectionCount(), 0);
    }

    // A name of the host's own goes first.
    num.setAccessibleName(QStringLiteral("Отсчёт"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&num)->text(QAccessible::Name),
              QStringLiteral("Отсчёт"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&num)->text(QAccessible::Value),
              QStringLiteral("20"));
    EXPECT_TRUE(messages.requests.empty());
}

// Every control that the library serves says what it is itself: the base class leaves it to
// each (a control that does not say cannot be made), and what Qt is told follows what it says,
// with no list of the classes anywhere. Walks the served classes, so a fifth control is in it.
static_assert(std::is_abstract_v<sevlit::SurfaceControl>);

TEST(Accessibility, EachServedControlAnswersAsItSaysItIs) {
    MessageRecorder messages;
    int controls = 0;
    for (const platform::ServedClass& c : sevlit::servedClasses()) {
        if (c.info->kind != platform::ClassKind::Control)
            continue;
        SCOPED_TRACE(c.info->name.toStdString());
        ++controls;
        std::unique_ptr<platform::Dispatch> object(c.factory->createInstance(nullptr));
        auto* control = dynamic_cast<sevlit::SurfaceControl*>(object.get());
        ASSERT_NE(control, nullptr);
        control->initProperties();
        control->onShow();
        const sevlit::SurfaceControl::AccessibleFace face = control->accessibleFace();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), face.role);
        EXPECT_EQ(a->text(QAccessible::Value), control->shownText());
        EXPECT_EQ(a->text(QAccessible::Name), face.name);
        EXPECT_FALSE(face.name.isEmpty());
        EXPECT_EQ(a->valueInterface(), nullptr);
        ASSERT_NE(a->textInterface(), nullptr);
        EXPECT_EQ(a->textInterface()->text(0, -1), control->shownText());
    }
    EXPECT_EQ(controls, 4);
    EXPECT_TRUE(messages.requests.empty());
}

// What is read is what the figure shows, not what was last written.
TEST(Accessibility, TheValueIsTheFigureOnTheScreen) {
    MessageRecorder messages;
    sevlit::Ind ind;
    ind.initProperties();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&ind);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("8")) << "a new digit: all seven lit";
    ind.onShow();
    ind.setNumber(std::int16_t(3));
    ind.setNumber(std::int16_t(12)); // keeps its figure
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("3"));

    sevlit::Num num;
    load(num, {{"Min", Variant(std::int32_t(-10))}, {"Value", Variant(std::int32_t(42))}});
    num.setValue(-7); // digits 0, 0 and -7: the last keeps its 2
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&num)->text(QAccessible::Value),
              QStringLiteral("2"));
}

TEST(Accessibility, ChangesOfWhatTheControlsShowAreAnnounced) {
    MessageRecorder messages;
    BeepCounter beeps;
    AccessibilityListener listener;
    ASSERT_TRUE(QAccessible::isActive());

    sevlit::Num num;
    load(num, {{"Max", Variant(std::int32_t(20))}, {"Value", Variant(std::int32_t(20))}});
    num.setAnnouncesChanges(true);
    listener.events.clear();
    for (int v = 19; v >= 17; --v)
        num.setValue(v);
    num.setValue(21);          // refused: nothing changes on the screen
    num.setValue(17);          // the same again
    num.setDigitNumber(0, 2);  // a digit's own write: what Num shows is 27
    num.setDigitNumber(0, 12); // keeps its figure
    EXPECT_EQ(listener.texts(&num), (QStringList{u"19"_s, u"18"_s, u"17"_s, u"27"_s}));
    EXPECT_TRUE(listener.values(&num).empty()) << "a text, not a value";
    for (const AccessibilityListener::Event& e : listener.events)
        EXPECT_EQ(e.object, &num) << "a digit of Num says nothing of its own";

    sevlit::Ind ind;
    load(ind, {});
    ind.setAnnouncesChanges(true);
    listener.events.clear();
    ind.setNumber(std::int16_t(5));
    ind.setNumber(std::int16_t(40));
    EXPECT_EQ(listener.texts(&ind), QStringList{u"5"_s});

    sevlit::Sec sec;
    load(sec, {{"StartTime", Variant(QStringLiteral("23:59:59"))}});
    sec.setAnnouncesChanges(true);
    listener.events.clear();
    sec.setSecOn(true);
    sec.timer1().fire();
    sec.setSecOn(false);
    EXPECT_EQ(listener.texts(&sec), QStringList{QStringLiteral("00:00:00")});
    ASSERT_EQ(listener.of(&sec, QAccessible::TextUpdated).size(), 1u);
    EXPECT_EQ(listener.of(&sec, QAccessible::TextUpdated)[0].removed, QStringLiteral("23:59:59"));

    sevlit::Punct punct;
    load(punct, {});
    punct.setAnnouncesChanges(true);
    listener.events.clear();
    punct.setEntries(QStringLiteral(","));
    punct.setEntries(QStringLiteral("!")); // refused: the dash
    EXPECT_EQ(listener.texts(&punct),
              (QStringList{QStringLiteral("запятая"), QStringLiteral("тире")}));
    EXPECT_TRUE(listener.of(&punct, QAccessible::NameChanged).empty()) << "named by what it is";
}

// Off by default: a control that changes every second (Sec, a countdown in a Num) is read when
// the user asks, and says nothing at each change; the program turns it on.
TEST(Accessibility, ChangesAreAnnouncedOnlyWhenTheProgramAsks) {
    MessageRecorder messages;
    AccessibilityListener listener;
    sevlit::Sec sec;
    load(sec, {{"StartTime", Variant(QStringLiteral("00:00:00"))}});
    sevlit::Num num;
    load(num, {{"Max", Variant(std::int32_t(59))}, {"Value", Variant(std::int32_t(59))}});
    EXPECT_FALSE(sec.announcesChanges());
    EXPECT_FALSE(num.announcesChanges());
    listener.events.clear();
    sec.setSecOn(true);
    for (int tick = 0; tick < 3; ++tick) {
        sec.timer1().fire();
        num.setValue(num.value() - 1);
    }
    EXPECT_TRUE(listener.events.empty()) << listener.events.size() << " events";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&sec)->textInterface()->text(0, -1),
              u"00:00:03"_s);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&num)->textInterface()->text(0, -1), u"56"_s);

    // As a property, so that a form designed in Qt Designer can turn it on.
    ASSERT_TRUE(num.setProperty("announcesChanges", true));
    num.setValue(55);
    EXPECT_EQ(listener.texts(&num), QStringList{u"55"_s});
}

} // namespace
