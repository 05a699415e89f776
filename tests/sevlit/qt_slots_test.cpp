// The Qt face of the controls as a Qt program wires it: every writable property's setter a slot
// of one signature, for the new connect syntax, for string connections and for Designer's
// signal and slot editor; display() as QLCDNumber has it; every refusal as refused(), with the
// box or (refusalsInCode) without it; the figure's size in a layout.
#include "sevlit/digit.h"
#include "sevlit/number.h"
#include "sevlit/punct.h"
#include "sevlit/stopwatch.h"

#include "platform/forms/twips.h"

#include "support/fixtures.h"

#include <QApplication>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace testsupport;

namespace {

// Gives every control type a factory with the same signature, so that the table below can hold
// plain function pointers returning the base type.
template <class T> std::unique_ptr<sevlit::SurfaceControl> make() {
    return std::make_unique<T>();
}

// Holds factories and not controls: the array is initialised before main(), and a QWidget cannot
// be built until a QApplication exists. The names serve only to label a failure.
const std::pair<const char*, std::unique_ptr<sevlit::SurfaceControl> (*)()> controls[] = {
    {"Ind", &make<sevlit::Ind>},
    {"Num", &make<sevlit::Num>},
    {"Punct", &make<sevlit::Punct>},
    {"Sec", &make<sevlit::Sec>},
};

// The type that a property's setter slot takes: the property's own, or for an enumeration the
// int that any signal of a number carries.
QByteArray slotType(const QMetaProperty& p) {
    // typeName() of an enumeration property is the enumeration's name, which would not match the
    // int parameter expected of its setter.
    return p.isEnumType() ? QByteArray("int") : QByteArray(p.typeName());
}

} // namespace

TEST(QtSlots, EveryWritablePropertysSetterIsOnePublicSlotOfItsType) {
    for (const auto& [name, makeControl] : controls) {
        SCOPED_TRACE(name);
        const auto control = makeControl();
        const QMetaObject* meta = control->metaObject();
        int writable = 0;
        // A meta-object numbers inherited properties first, so starting at QWidget's count leaves
        // only those that the control and its bases below QWidget declare.
        for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (!p.isWritable())
                continue;
            ++writable;
            QByteArray setter = p.name();
            // Derives the setter's name from the property's: refusalsInCode becomes
            // RefusalsInCode, then setRefusalsInCode.
            setter[0] = static_cast<char>(std::toupper(setter[0]));
            setter = "set" + setter;
            SCOPED_TRACE(setter.constData());
            int found = 0;
            // Runs over all methods, inherited ones too. The meta-object lists each overload, and
            // each shortened form that a default argument allows, as a method of its own, so a
            // second signature shows up in the count.
            for (int m = 0; m < meta->methodCount(); ++m) {
                const QMetaMethod method = meta->method(m);
                if (method.name() != setter)
                    continue;
                ++found;
                EXPECT_EQ(method.methodType(), QMetaMethod::Slot);
                EXPECT_EQ(method.access(), QMetaMethod::Public);
                // Must stop the test here, since front() on an empty parameter list is undefined.
                ASSERT_EQ(method.parameterCount(), 1);
                EXPECT_EQ(method.parameterTypes().front(), slotType(p));
            }
            // 0 means that the property has no setter known to the meta-object; 2 or more means an
            // overload, which would make &Class::setX ambiguous in connect().
            EXPECT_EQ(found, 1) << "one signature";
        }
        // Keeps the test from passing on nothing when the loop above finds no writable property.
        EXPECT_GE(writable, 4); // its members and refusalsInCode
    }
}

TEST(QtSlots, ADialogAndASpinBoxConnectWithTheNewSyntax) {
    sevlit::Num num;
    sevlit::Ind ind;
    sevlit::Sec sec;
    QColorDialog dialog;
    QSpinBox spin;
    // A spin box clamps what it is given to its range, so the values sent below must lie inside
    // it.
    spin.setRange(-10, 200);
    QObject::connect(&dialog, &QColorDialog::currentColorChanged, &num, &sevlit::Num::setNumColor);
    QObject::connect(&dialog, &QColorDialog::currentColorChanged, &ind, &sevlit::Ind::setBackColor);
    QObject::connect(&dialog, &QColorDialog::currentColorChanged, &sec, &sevlit::Sec::setSecColor);
    QObject::connect(&spin, &QSpinBox::valueChanged, &num, &sevlit::Num::setValue);
    // Passing &Ind::display without a cast compiles only while display() has a single overload in
    // Ind; the same goes for each setter connected here.
    QObject::connect(&spin, &QSpinBox::valueChanged, &ind, &sevlit::Ind::display);
    QObject::connect(&spin, &QSpinBox::valueChanged, &sec, &sevlit::Sec::setTrafficRoute);

    // The connections are direct, as everything lives in one thread, so the slots have run by the
    // time setCurrentColor() returns.
    dialog.setCurrentColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(num.numColor(), QColor(0x12, 0x34, 0x56));
    // A colour value keeps red in the low byte: 0x12 stays, 0x34 moves up 8 bits and 0x56 moves up
    // 16, which gives 0x00563412.
    EXPECT_EQ(num.numColorValue(), 0x00563412u);
    EXPECT_EQ(ind.backColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(sec.secColor(), QColor(0x12, 0x34, 0x56));
    spin.setValue(7);
    EXPECT_EQ(num.value(), 7);
    EXPECT_EQ(ind.number(), 7);
    // 7 is held just as it was sent, and the 1 sent next reads back as Back.
    EXPECT_EQ(sec.trafficRoute(), 7);
    spin.setValue(1);
    EXPECT_EQ(sec.trafficRoute(), sevlit::Back);

    // A colour value, a Qt colour name and a QColor through the one setter.
    num.setNumColor(0x000000FFu);
    // The low byte 0xFF is red, so the number gives (255, 0, 0). Qt::blue below goes the other way
    // and fills the third byte.
    EXPECT_EQ(num.numColor(), QColor(255, 0, 0));
    num.setNumColor(Qt::blue);
    EXPECT_EQ(num.numColorValue(), 0x00FF0000u);
    num.setNumColor(QColor()); // no colour: ignored
    EXPECT_EQ(num.numColorValue(), 0x00FF0000u);
}

TEST(QtSlots, StringConnectionsReachTheSlotsAsDesignerMakesThem) {
    sevlit::Punct punct;
    QColorDialog dialog;
    // A string connection is resolved at run time: a misspelt name or a parameter type that
    // differs still compiles, and only the returned connection tells. Without the assertion, the
    // colour check below would fail with no hint of the cause.
    ASSERT_TRUE(QObject::connect(&dialog, SIGNAL(currentColorChanged(QColor)), &punct,
                                 SLOT(setPunctColor(QColor))));
    dialog.setCurrentColor(QColor(0, 255, 0));
    EXPECT_EQ(punct.punctColorValue(), 0x0000FF00u);
    sevlit::Sec sec;
    QSpinBox spin;
    // The signal's int has to match the slot's parameter by name, which is why the setter must be
    // registered with int.
    ASSERT_TRUE(
        QObject::connect(&spin, SIGNAL(valueChanged(int)), &sec, SLOT(setTrafficRoute(int))));
    spin.setValue(1);
    EXPECT_EQ(sec.trafficRoute(), sevlit::Back);
}

TEST(QtSlots, DisplayTakesWholeNumbersAndRefusesWhatIsNone) {
    MessageRecorder boxes;
    sevlit::Num num;
    // With bounds of -1000 and 1000 the first four writes fit, while 5000 is a whole number that
    // only the bounds can refuse.
    num.setMax(1000);
    num.setMin(-1000);
    struct Case {
        // A std::function, since the NaN and infinity rows capture a value and so cannot be plain
        // function pointers.
        std::function<void(sevlit::Num&)> write;
        int value;           // what Value then holds
        const char* refusal; // nullptr: none
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The rows run in order on one Num, and each refused row expects the -7 left by the last
    // accepted write, so moving or adding an accepted row changes what later rows must expect.
    // 4294967296 is 2^32: cut to 32 bits it would become 0, which lies within the bounds and would
    // be taken without a word.
    const Case cases[] = {
        {[](sevlit::Num& n) { n.display(12); }, 12, nullptr},
        {[](sevlit::Num& n) { n.display(-3.0); }, -3, nullptr},
        {[](sevlit::Num& n) { n.display(QStringLiteral("250")); }, 250, nullptr},
        {[](sevlit::Num& n) { n.display(QStringLiteral(" -7 ")); }, -7, nullptr},
        {[](sevlit::Num& n) { n.display(1.5); }, -7,
         "Значение 1.5 не является целым числом от -2147483648 до 2147483647"},
        {[nan](sevlit::Num& n) { n.display(nan); }, -7,
         "Значение NaN не является целым числом от -2147483648 до 2147483647"},
        {[inf](sevlit::Num& n) { n.display(-inf); }, -7,
         "Значение -Infinity не является целым числом от -2147483648 до 2147483647"},
        {[](sevlit::Num& n) { n.display(4294967296.0); }, -7,
         "Значение 4294967296 не является целым числом от -2147483648 до 2147483647"},
        {[](sevlit::Num& n) { n.display(QStringLiteral("12:30")); }, -7,
         "Значение 12:30 не является целым числом от -2147483648 до 2147483647"},
        {[](sevlit::Num& n) { n.display(QString()); }, -7,
         "Значение  не является целым числом от -2147483648 до 2147483647"},
        // A whole number, then the bounds' own check.
        {[](sevlit::Num& n) { n.display(5000.0); }, -7, "Максимальное значение установлено в 1000"},
    };
    for (const Case& c : cases) {
        // Drops the boxes of earlier rows, so that prompts() below speaks for this write alone.
        boxes.requests.clear();
        c.write(num);
        EXPECT_EQ(num.value(), c.value);
        // A row without a refusal compares with an empty list, so an accepted write that raises a
        // box fails too.
        EXPECT_EQ(boxes.prompts(),
                  c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList());
    }
}

// ---- Refusals

namespace {

// A refusal: a write that a control refuses, its text, and what the control holds afterwards
// (its fallback), asked again from a slot of refused().
struct RefusalCase {
    const char* name;
    // Called anew for each run, so no case sees a control that an earlier write has changed.
    std::function<std::unique_ptr<sevlit::SurfaceControl>()> make; // set up before the write
    std::function<void(sevlit::SurfaceControl&)> write;
    const char* message;
    // Asked twice: inside the slot of refused(), and again once the write has returned.
    std::function<bool(const sevlit::SurfaceControl&)> fallback;
};

// The cast is unchecked, so the type named in a case's write and fallback must be the one that its
// make builds.
template <class T> T& as(sevlit::SurfaceControl& c) {
    return static_cast<T&>(c);
}
// The const overload lets the fallback predicates read a control that they receive by const
// reference.
template <class T> const T& as(const sevlit::SurfaceControl& c) {
    return static_cast<const T&>(c);
}

// Sets the bounds before the value, so that the value is checked against the final ones. Mind the
// argument order: Max, Min, Value.
std::unique_ptr<sevlit::SurfaceControl> numOf(int max, int min, int value) {
    auto n = std::make_unique<sevlit::Num>();
    n->setMax(max);
    n->setMin(min);
    n->setValue(value);
    return n;
}

std::vector<RefusalCase> refusalCases() {
    auto ind = [] {
        auto i = std::make_unique<sevlit::Ind>();
        i->setNumber(5);
        return std::unique_ptr<sevlit::SurfaceControl>(std::move(i));
    };
    // Checks the stored number and the digit shown, since a refused write could leave the two
    // apart.
    auto indKept = [](const sevlit::SurfaceControl& c) {
        return as<sevlit::Ind>(c).number() == 5 && as<sevlit::Ind>(c).shownDigit() == 5;
    };
    // Fits only cases that start from numOf(..., 9): the refused write must leave both the value
    // and the shown text at 9.
    auto numKept = [](const sevlit::SurfaceControl& c) {
        return as<sevlit::Num>(c).value() == 9 && as<sevlit::Num>(c).shownText() == u"9";
    };
    // Starts from a colon, which differs from the dash of the fallback, so the check proves that
    // the refusal replaced the old entry and did not just keep it.
    auto punct = [] {
        auto p = std::make_unique<sevlit::Punct>();
        p->setEntries(QStringLiteral(":"));
        return std::unique_ptr<sevlit::SurfaceControl>(std::move(p));
    };
    auto dash = [](const sevlit::SurfaceControl& c) {
        return as<sevlit::Punct>(c).entries() == u"-" &&
               as<sevlit::Punct>(c).shownText() == u"тире";
    };
    // Starts away from midnight for the same reason: 00:00:00 afterwards can only come from the
    // fallback.
    auto sec = [] {
        auto s = std::make_unique<sevlit::Sec>();
        s->setStartTime(QStringLiteral("12:34:56"));
        return std::unique_ptr<sevlit::SurfaceControl>(std::move(s));
    };
    auto midnight = [](const sevlit::SurfaceControl& c) {
        return as<sevlit::Sec>(c).startTime() == u"00:00:00" &&
               as<sevlit::Sec>(c).value() == u"00:00:00";
    };
    // The numbers are chosen so that a silent cut or a wrong check would show. Cut to 16 bits,
    // 100000 would become -31072 and -40000 would become 25536. -4000000 lies within its bounds of
    // -5000000 and 20, so only the check that the row can show it is left to refuse it.
    return {
        {"Ind Number beyond 16 bits", ind,
         [](sevlit::SurfaceControl& c) { as<sevlit::Ind>(c).setNumber(100000); },
         "Значение 100000 не является целым числом от -32768 до 32767", indKept},
        {"Ind display() beyond 16 bits", ind,
         [](sevlit::SurfaceControl& c) { as<sevlit::Ind>(c).display(-40000); },
         "Значение -40000 не является целым числом от -32768 до 32767", indKept},
        {"Num Value above Max", [] { return numOf(20, 0, 9); },
         [](sevlit::SurfaceControl& c) { as<sevlit::Num>(c).setValue(21); },
         "Максимальное значение установлено в 20", numKept},
        {"Num Value below Min", [] { return numOf(20, 0, 9); },
         [](sevlit::SurfaceControl& c) { as<sevlit::Num>(c).setValue(-1); },
         "Минимальное значение установлено в 0", numKept},
        {"Num Value that the row cannot show", [] { return numOf(20, -5000000, 9); },
         [](sevlit::SurfaceControl& c) { as<sevlit::Num>(c).setValue(-4000000); },
         "Значение -4000000 не помещается на индикаторе", numKept},
        {"Num Value written by a host", [] { return numOf(20, 0, 9); },
         [](sevlit::SurfaceControl& c) {
             // Writes through the property id and a Variant in place of the setter, and must meet
             // the same bound with the same text.
             c.set(sevlit::Num::IdValue, platform::Variant(std::int32_t(30)));
         },
         "Максимальное значение установлено в 20", numKept},
        {"Num display() of no whole number", [] { return numOf(20, 0, 9); },
         [](sevlit::SurfaceControl& c) { as<sevlit::Num>(c).display(2.5); },
         "Значение 2.5 не является целым числом от -2147483648 до 2147483647", numKept},
        {"Num Value out of bounds at Show",
         [] {
             // The value has to go in while Max is still 100; under a Max of 5 the set-up itself
             // would be refused.
             auto n = numOf(100, 0, 9);
             as<sevlit::Num>(*n).setMax(5); // Value 9 stays, unchecked until Show
             return n;
         },
         [](sevlit::SurfaceControl& c) { c.onShow(); }, "Максимальное значение установлено в 5",
         [](const sevlit::SurfaceControl& c) { return as<sevlit::Num>(c).value() == 9; }},
        {"Punct Entries that is no mark", punct,
         [](sevlit::SurfaceControl& c) { as<sevlit::Punct>(c).setEntries(QStringLiteral("x")); },
         "Разрешается только введение 'тире, двоеточие, точка с запятой, точка, запятая'", dash},
        {"Sec StartTime that is no time", sec,
         [](sevlit::SurfaceControl& c) {
             as<sevlit::Sec>(c).setStartTime(QStringLiteral("25:00:00"));
         },
         "Введите в формате '00:00:00'", midnight},
        {"Sec display() of no time", sec,
         [](sevlit::SurfaceControl& c) { as<sevlit::Sec>(c).display(QStringLiteral("12.30")); },
         "Введите в формате '00:00:00'", midnight},
    };
}

} // namespace

TEST(Refusals, EachComesAsRefusedAfterItsFallbackWithTheBoxOrInCode) {
    for (const bool inCode : {false, true}) {
        // The list is built afresh for each mode, and the temporary vector lives until the loop
        // over it ends.
        for (const RefusalCase& c : refusalCases()) {
            SCOPED_TRACE(std::string(c.name) + (inCode ? ", in code" : ", with the box"));
            // The control is built and its mode set before the recorder and the site exist, so
            // nothing from the set-up counts as a box or a change.
            const auto control = c.make();
            control->setRefusalsInCode(inCode);
            EXPECT_EQ(control->refusalsInCode(), inCode);
            MessageRecorder boxes;
            RecordingSite site;
            control->setSite(&site);
            QStringList messages;
            bool fellBackFirst = true;
            // -1 stands for a refused() that never came, which neither 0 nor 1 box could be
            // mistaken for.
            int boxesBefore = -1;
            QObject::connect(control.get(), &sevlit::SurfaceControl::refused, control.get(),
                             [&](const QString& message) {
                                 messages << message;
                                 // Once false it stays false, so a later signal cannot hide an
                                 // early one that came before the fallback.
                                 fellBackFirst = fellBackFirst && c.fallback(*control);
                                 // Takes the count at the moment of the signal; 1 there means that
                                 // the box had already been raised.
                                 boxesBefore = boxes.count;
                             });
            // Catches the error here so that one throwing case is reported under its own trace and
            // the remaining cases still run.
            try {
                c.write(*control);
            } catch (const platform::Error&) {
                ADD_FAILURE() << "the write threw";
            }
            const QString message = QString::fromUtf8(c.message);
            // Comparing whole lists also fails on a refusal sent twice.
            EXPECT_EQ(messages, QStringList{message});
            EXPECT_TRUE(c.fallback(*control));
            EXPECT_TRUE(fellBackFirst) << "refused() came before the fallback was in place";
            EXPECT_FALSE(site.changes.isEmpty()) << "the site hears of the write either way";
            if (inCode) {
                EXPECT_EQ(boxes.count, 0);
            } else {
                EXPECT_EQ(boxes.prompts(), QStringList{message});
                EXPECT_EQ(boxesBefore, 1) << "refused() after the box";
            }
            // The site is declared after the control and so is destroyed first; detaching it keeps
            // the control from holding a dangling pointer while it is itself destroyed.
            control->setSite(nullptr);
        }
    }
}

TEST(Refusals, OffAtFirstAndAWriteThatIsTakenSendsNone) {
    for (const auto& [name, makeControl] : controls) {
        SCOPED_TRACE(name);
        const auto control = makeControl();
        EXPECT_FALSE(control->refusalsInCode());
        EXPECT_FALSE(control->property("refusalsInCode").toBool());
    }
    sevlit::Num num;
    int refusals = 0;
    QObject::connect(&num, &sevlit::Num::refused, [&] { ++refusals; });
    // No bounds are set here, so 50 and 60 must lie within those of a new Num.
    num.setValue(50);
    num.display(QStringLiteral("60"));
    EXPECT_EQ(refusals, 0);
    EXPECT_EQ(num.value(), 60);
}

TEST(Refusals, ASlotThatDestroysTheControlEndsTheWrite) {
    MessageRecorder boxes;
    // On the heap and without an owner, because the slot deletes it; a local or a unique_ptr would
    // destroy it a second time.
    auto* num = new sevlit::Num;
    num->setMax(20);
    num->setRefusalsInCode(true);
    // Captures the pointer by reference, so that the slot can clear the test's own variable after
    // the delete.
    QObject::connect(num, &sevlit::Num::refused, [&num] {
        delete num;
        num = nullptr;
    });
    // 30 is above the Max of 20, so refused() is sent from inside this call and the object is gone
    // when the signal returns. From there on setValue() and its callers within the control must
    // not touch a member.
    num->setValue(30);
    // A null pointer proves that the slot ran, so the test cannot pass merely because no refusal
    // was sent.
    EXPECT_EQ(num, nullptr);
    EXPECT_EQ(boxes.count, 0);
}

// ---- Sizes

TEST(QtSizes, InAHorizontalLayoutEachControlHasItsFiguresSize) {
    // Fixes the scale for the whole test. A twip is 1/1440 inch, so at 96 dpi 15 twips make a
    // pixel: 210 by 390 twips is 14 by 26 pixels.
    FixedDpi dpi(96);
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    // Created without a parent: addWidget() below hands them to the window, which deletes them.
    auto* ind = new sevlit::Ind;
    auto* num = new sevlit::Num;
    auto* punct = new sevlit::Punct;
    auto* sec = new sevlit::Sec;
    // A Max of 20 gives the row two places, hence the width of 480 twips expected below: 2 * 270 -
    // 60.
    num->setMax(20);
    for (QWidget* w : {static_cast<QWidget*>(ind), static_cast<QWidget*>(num),
                       static_cast<QWidget*>(punct), static_cast<QWidget*>(sec)})
        row->addWidget(w);
    // Far wider and higher than the four figures together, so a control that let the layout
    // stretch it would miss its expected size.
    window.resize(800, 300);
    window.show();
    // Lets the pending show and layout events run, since the sizes are read right after.
    QApplication::processEvents();
    const auto pixels = [](int w, int h) {
        return QSize(platform::twipsToPixelsX(w), platform::twipsToPixelsY(h));
    };
    const std::pair<sevlit::SurfaceControl*, QSize> expected[] = {
        {ind, pixels(210, 390)},
        {num, pixels(480, 390)},
        {punct, pixels(210, 390)},
        {sec, pixels(1770, 390)},
    };
    for (const auto& [control, size] : expected) {
        SCOPED_TRACE(control->metaObject()->className());
        EXPECT_EQ(control->size(), size);
        EXPECT_EQ(control->sizeHint(), size);
        EXPECT_EQ(control->minimumSizeHint(), size);
        EXPECT_EQ(control->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(control->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
    // A rebuilt row: the layout gives the new size.
    num->setMax(-1000);
    // A changed size hint reaches the layout through a posted event, so the new width is in force
    // only after the events have run.
    QApplication::processEvents();
    // -1000 takes five places, the minus sign included: 5 * 270 - 60 = 1290 twips, or 86 pixels,
    // where two places took 32.
    EXPECT_EQ(num->size(), pixels(5 * 270 - 60, 390));
}
