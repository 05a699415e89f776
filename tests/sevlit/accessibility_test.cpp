// The controls to assistive technology: each answers QAccessible as an indicator whose value is
// what it shows as a person reads it (Punct with its mark's name), and announces a change of it.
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

TEST(Accessibility, EachControlIsAnIndicatorOfWhatItShows) {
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
        {&ind, QAccessible::Indicator, u"7", u""},
        {&num, QAccessible::Indicator, u"20", u""},
        {&padded, QAccessible::Indicator, u"7", u""},
        {&sec, QAccessible::Indicator, u"12:34:56", u""},
        {&punct, QAccessible::StaticText, u"двоеточие", u"двоеточие"},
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
        if (QAccessibleValueInterface* v = a->valueInterface()) {
            EXPECT_EQ(v->currentValue().toString(), QString::fromUtf16(r.value));
        }
        if (QAccessibleTextInterface* t = a->textInterface()) {
            EXPECT_EQ(t->text(0, t->characterCount()), QString::fromUtf16(r.value));
            EXPECT_EQ(t->selectionCount(), 0);
        }
    }
    EXPECT_NE(QAccessible::queryAccessibleInterface(&num)->valueInterface(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&num)->valueInterface()->maximumValue(), 20);
    EXPECT_NE(QAccessible::queryAccessibleInterface(&sec)->textInterface(), nullptr);

    // A name of the host's own goes first; Punct's then stays, whatever the mark.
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
        EXPECT_EQ(a->text(QAccessible::Name), face.namedByShown ? control->shownText() : QString());
        EXPECT_EQ(a->valueInterface() != nullptr, face.number);
        EXPECT_EQ(a->textInterface() != nullptr, !face.number);
        if (QAccessibleValueInterface* v = a->valueInterface()) {
            EXPECT_EQ(v->minimumValue(), face.min);
            EXPECT_EQ(v->maximumValue(), face.max);
            EXPECT_LE(face.min, face.max);
        }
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
    listener.events.clear();
    for (int v = 19; v >= 17; --v)
        num.setValue(v);
    num.setValue(21);          // refused: nothing changes on the screen
    num.setValue(17);          // the same again
    num.setDigitNumber(0, 2);  // a digit's own write: what Num shows is 27
    num.setDigitNumber(0, 12); // keeps its figure
    EXPECT_EQ(listener.values(&num), (std::vector<QVariant>{19, 18, 17, 27}));
    for (const AccessibilityListener::Event& e : listener.events)
        EXPECT_EQ(e.object, &num) << "a digit of Num says nothing of its own";

    sevlit::Ind ind;
    load(ind, {});
    listener.events.clear();
    ind.setNumber(std::int16_t(5));
    ind.setNumber(std::int16_t(40));
    EXPECT_EQ(listener.values(&ind), (std::vector<QVariant>{5}));

    sevlit::Sec sec;
    load(sec, {{"StartTime", Variant(QStringLiteral("23:59:59"))}});
    listener.events.clear();
    sec.setSecOn(true);
    sec.timer1().fire();
    sec.setSecOn(false);
    EXPECT_EQ(listener.texts(&sec), QStringList{QStringLiteral("00:00:00")});
    ASSERT_EQ(listener.of(&sec, QAccessible::TextUpdated).size(), 1u);
    EXPECT_EQ(listener.of(&sec, QAccessible::TextUpdated)[0].removed, QStringLiteral("23:59:59"));

    sevlit::Punct punct;
    load(punct, {});
    listener.events.clear();
    punct.setEntries(QStringLiteral(","));
    punct.setEntries(QStringLiteral("!")); // refused: the dash
    EXPECT_EQ(listener.texts(&punct),
              (QStringList{QStringLiteral("запятая"), QStringLiteral("тире")}));
    const auto named = listener.of(&punct, QAccessible::NameChanged);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].name, QStringLiteral("запятая"));
}

} // namespace
