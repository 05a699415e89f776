// The Qt Quick types beside the widgets: the same pixels for the same settings at the same size;
// crisp edges at any scale and device pixel ratio; the accessible role, name and value.
#include "sevlit/digit.h"
#include "sevlit/number.h"
#include "sevlit/punct.h"
#include "sevlit/stopwatch.h"

#include "support/fixtures.h"

#include <QAccessible>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

using namespace testsupport;

namespace {

// One QML element in a window of its own size (of `size`, when given).
class QuickScene {
public:
    // Loads `qml` as a document whose one import line is Sevlit and shows its root item in a
    // window. When the text doesn't load, or its root is no QQuickItem, a test failure with the
    // component's errors is recorded and item() stays null. A test that goes on to use the item
    // has to check it first.
    explicit QuickScene(const QString& qml, QSize size = {}) {
        // Set before the component is given its text, since the import is resolved through the
        // engine's paths.
        engine_.addImportPath(QString::fromLocal8Bit(qgetenv("SEVLIT_QML_DIR")));
        QQmlComponent component(&engine_);
        component.setData(("import Sevlit\n" + qml).toUtf8(), QUrl());
        // create() hands the object to its caller, and item_ keeps it from here on. The cast gives
        // null both for a failed load and for a root that is not an item.
        item_.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!item_) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        // Sets the visual parent, without which the window would draw nothing. It doesn't pass
        // ownership, so item_ still deletes the item.
        item_->setParentItem(window_.contentItem());
        // A default QSize is -1 by -1 and so not valid: the item then keeps the size it gives
        // itself, which the comparison with the widget relies on.
        if (size.isValid())
            item_->setSize(size);
        // A window has a whole number of pixels, while an item's size may be fractional.
        window_.resize(QSize(qRound(item_->width()), qRound(item_->height())));
        window_.show();
    }
    // Null when the QML didn't load.
    QQuickItem* item() const { return item_.get(); }
    QQuickWindow& window() { return window_; }
    // RGB32 has no alpha, so pixel() gives opaque colours here as in grabWidget, and the two
    // pictures can be compared value by value.
    QImage grab() { return window_.grabWindow().convertToFormat(QImage::Format_RGB32); }
    // A stopwatch's tick, as its timer would run it.
    void tick() {
        // Searches the item's QObject children at any depth, by type and object name. A timer
        // under another name is not found.
        auto* timer = item_->findChild<platform::Timer*>(QStringLiteral("Timer1"));
        // A failed ASSERT leaves tick() alone and not the test that called it: the failure is
        // recorded and the test runs on.
        ASSERT_TRUE(timer);
        // Run directly, with no event loop and no second of waiting, so a test decides how many
        // ticks there are.
        timer->fire();
    }

private:
    // The order of these three matters: members are destroyed from the last to the first, so the
    // item goes before its window, and both before the engine that made the item.
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> item_;
};

// Renders the widget into a picture without its being on screen, in the same format as
// QuickScene::grab.
QImage grabWidget(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How two pictures differ: nothing, or their sizes, or the first pixel that differs and how
// many do.
std::string difference(const QImage& quick, const QImage& widget) {
    // Sizes come first because the loop below reads both pictures at the coordinates of `quick`,
    // which must exist in `widget` too.
    if (quick.size() != widget.size())
        return "sizes " + std::to_string(quick.width()) + "x" + std::to_string(quick.height()) +
               " and " + std::to_string(widget.width()) + "x" + std::to_string(widget.height());
    // Pixels are walked row by row. count++ is reached for a differing pixel alone, so `first` is
    // set once, at the topmost difference and the leftmost in its row.
    int count = 0;
    QPoint first;
    for (int y = 0; y < quick.height(); ++y)
        for (int x = 0; x < quick.width(); ++x)
            if (quick.pixel(x, y) != widget.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
    // An empty string means the pictures are the same; the tests compare the result with "".
    if (count == 0)
        return {};
    return std::to_string(count) + " pixels, the first at " + std::to_string(first.x()) + "," +
           std::to_string(first.y());
}

// One figure described twice, as QML and as a widget. The two descriptions must set the same
// properties to the same values, or the pictures differ for a reason that is not in the drawing.
struct Case {
    const char* name;
    const char* qml;
    // Builds a new widget at each call, ready to be grabbed, and gives it to the caller.
    std::function<std::unique_ptr<QWidget>()> widget;
    // The test applies this count to the Quick item alone. The widget's own ticks are run inside
    // its factory, so the two numbers have to agree.
    int ticks = 0; // of a stopwatch, on both
};

// A widget with its initial properties. The cases call their setters after this, so that their
// values stand over the initial ones.
template <class T> std::unique_ptr<T> made() {
    auto w = std::make_unique<T>();
    w->initProperties();
    return w;
}

// Calls the resize and show handlers by hand, as nothing here puts the widget on screen. It comes
// last, once the properties are set. The result is a plain QWidget, so a case that still needs the
// type's own methods can't go through here.
template <class T> std::unique_ptr<QWidget> shown(std::unique_ptr<T> w) {
    w->onResize();
    w->onShow();
    return w;
}

// Case holds bare pointers for name and QML, so these must be string literals, which outlive the
// list. The factories run after this function has returned and therefore capture by value.
std::vector<Case> cases() {
    std::vector<Case> c;
    for (int n = 0; n <= 9; ++n) {
        static const char* names[] = {"Ind 0", "Ind 1", "Ind 2", "Ind 3", "Ind 4",
                                      "Ind 5", "Ind 6", "Ind 7", "Ind 8", "Ind 9"};
        static const char* qml[] = {"Ind { number: 0; indColor: '#00ff00'; backColor: 'black' }",
                                    "Ind { number: 1; indColor: '#00ff00'; backColor: 'black' }",
                                    "Ind { number: 2; indColor: '#00ff00'; backColor: 'black' }",
                                    "Ind { number: 3; indColor: '#00ff00'; backColor: 'black' }",
                                    "Ind { number: 4; indColor: '#00ff00'; backColor: 'black' }",
                                    "Ind { number: 5; indColor: '#00ff00'; backColor: 'black' }",
                                    "Ind { number: 6; indColor: '#00ff00'; backColor: 'black' }",
                                    "Ind { number: 7; indColor: '#00ff00'; backColor: 'black' }",
                                    "Ind { number: 8; indColor: '#00ff00'; backColor: 'black' }",
                                    "Ind { number: 9; indColor: '#00ff00'; backColor: 'black' }"};
        // `n` is copied into the lambda: the loop is long over when the test calls it.
        c.push_back({names[n], qml[n], [n] {
                         auto w = made<sevlit::Ind>();
                         w->setIndColor(0x0000FF00);
                         w->setBackColor(0);
                         w->setNumber(static_cast<std::int16_t>(n));
                         return shown(std::move(w));
                     }});
    }
    // No property is set on either side, so this compares the defaults of the two types as well as
    // their drawing.
    c.push_back({"Ind, defaults", "Ind {}", [] { return shown(made<sevlit::Ind>()); }});
    c.push_back({"Num, the viewer's countdown at 7",
                 "Num { max: 20; value: 7; numColor: '#00ff00'; backColor: 'black' }", [] {
                     auto w = made<sevlit::Num>();
                     // The limit goes before the value, because a value above the maximum is
                     // refused.
                     w->setMax(20);
                     w->setValue(7);
                     w->setNumColor(0x0000FF00);
                     w->setBackColor(0);
                     return shown(std::move(w));
                 }});
    c.push_back({"Num, defaults", "Num {}", [] { return shown(made<sevlit::Num>()); }});
    c.push_back({"Num, max 1000", "Num { max: 1000; value: 815; numColor: '#ffa500' }", [] {
                     auto w = made<sevlit::Num>();
                     w->setMax(1000);
                     w->setValue(815);
                     // The widgets take colours as 0x00BBGGRR, the reverse of QML's order: #ffa500
                     // has red ff, green a5 and blue 00, which makes 0x0000A5FF.
                     w->setNumColor(0x0000A5FF);
                     return shown(std::move(w));
                 }});
    c.push_back({"Num, max -5", "Num { max: -5; min: -10; value: -5 }", [] {
                     auto w = made<sevlit::Num>();
                     // Both limits are in place before the value, which equals the upper one: -5
                     // lies in the range -10 to -5.
                     w->setMin(-10);
                     w->setMax(-5);
                     w->setValue(-5);
                     return shown(std::move(w));
                 }});
    // marks, punctQml and punctNames are read with the same index, so a mark added to one needs
    // its entry at the same place in the others, and a higher loop bound.
    const char* marks[] = {"-", ":", ";", ".", ","};
    static const char* punctQml[] = {
        "Punct { entries: '-'; punctColor: 'red'; backColor: 'navy' }",
        "Punct { entries: ':'; punctColor: 'red'; backColor: 'navy' }",
        "Punct { entries: ';'; punctColor: 'red'; backColor: 'navy' }",
        "Punct { entries: '.'; punctColor: 'red'; backColor: 'navy' }",
        "Punct { entries: ','; punctColor: 'red'; backColor: 'navy' }"};
    static const char* punctNames[] = {"Punct -", "Punct :", "Punct ;", "Punct .", "Punct ,"};
    for (int i = 0; i < 5; ++i) {
        const QString mark = QString::fromLatin1(marks[i]);
        c.push_back({punctNames[i], punctQml[i], [mark] {
                         auto w = made<sevlit::Punct>();
                         w->setPunctColor(0x000000FF);
                         // Navy is #000080: its blue of 80 goes to the high byte, its red and
                         // green are 0.
                         w->setBackColor(0x00800000);
                         w->setEntries(mark);
                         return shown(std::move(w));
                     }});
    }
    c.push_back({"Punct, defaults", "Punct {}", [] { return shown(made<sevlit::Punct>()); }});
    // Returns a Sec that has not yet been through its resize and show handlers, and keeps its
    // type, so that a case can still reach the timer.
    auto sec = [](const QString& start, std::int32_t route) {
        auto w = made<sevlit::Sec>();
        w->setSecColor(0x0000FF00);
        w->setBackColor(0);
        w->setStartTime(start);
        w->setTrafficRoute(route);
        w->setSecOn(true);
        return w;
    };
    c.push_back({"Sec 12:34:56",
                 "Sec { startTime: '12:34:56'; secOn: true; secColor: '#00ff00'; backColor: "
                 "'black' }",
                 [sec] { return shown(sec(QStringLiteral("12:34:56"), sevlit::Forvard)); }});
    // One second back from 00:00:01 is zero, so the second and third ticks go past midnight. The 3
    // that ends this entry is for the Quick item and matches the loop in the factory.
    c.push_back({"Sec, 3 ticks back from 00:00:01",
                 "Sec { startTime: '00:00:01'; trafficRoute: Sec.Back; secOn: true; secColor: "
                 "'#00ff00'; backColor: 'black' }",
                 [sec] {
                     // The handlers are called here and not through shown(), whose QWidget has no
                     // timer1().
                     auto w = sec(QStringLiteral("00:00:01"), sevlit::Back);
                     w->onResize();
                     w->onShow();
                     for (int i = 0; i < 3; ++i)
                         w->timer1().fire();
                     return std::unique_ptr<QWidget>(std::move(w));
                 },
                 3});
    c.push_back({"Sec, defaults", "Sec {}", [] { return shown(made<sevlit::Sec>()); }});
    return c;
}

// The parameter is the logical dpi.
class SamePixels : public ::testing::TestWithParam<double> {};

// At 96, 144 and 120 dpi (15, 10 and 12 twips a pixel: places of 15 twips round to whole,
// half and quarter pixels).
TEST_P(SamePixels, EachTypeAsTheWidgetDrawsIt) {
    // In force before either side is built, so that both turn twips into pixels at the same scale.
    FixedDpi dpi(GetParam());
    MessageRecorder boxes;
    BeepCounter beeps;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Given no size, so the item's own size is under test too: difference() reports it when it
        // isn't the widget's.
        QuickScene quick(QString::fromLatin1(c.qml));
        ASSERT_TRUE(quick.item());
        for (int i = 0; i < c.ticks; ++i)
            quick.tick();
        // The factory has already run the widget's ticks, so both sides now stand at the same
        // time.
        std::unique_ptr<QWidget> widget = c.widget();
        const QImage q = quick.grab();
        const QImage w = grabWidget(*widget);
        const std::string diff = difference(q, w);
        // EXPECT lets the remaining cases run after a difference; the trace tells which case it
        // was.
        EXPECT_EQ(diff, "");
        // Both pictures go to the working directory, for example as "quick-Ind 0.png" and
        // "widget-Ind 0.png".
        if (!diff.empty()) {
            q.save(QStringLiteral("quick-%1.png").arg(QString::fromLatin1(c.name)));
            w.save(QStringLiteral("widget-%1.png").arg(QString::fromLatin1(c.name)));
        }
    }
    EXPECT_EQ(boxes.count, 0);
}

INSTANTIATE_TEST_SUITE_P(Dpi, SamePixels, ::testing::Values(96.0, 144.0, 120.0));

// Every pixel of a scaled figure is a segment's or the surface's colour (no edge blended
// between them), and each segment is as many device pixels wide as its twips give at that
// scale: the edges lie on device pixels, at the window's device pixel ratio too (the test runs
// a second time with QT_SCALE_FACTOR=2).
TEST(Crisp, ScaledFiguresHaveWholePixelEdges) {
    // At 144 dpi a pixel is 1440 / 144 = 10 twips, which the sizes and widths below are reckoned
    // from.
    FixedDpi dpi(144);
    for (double scale : {1.0, 2.0, 3.0, 2.5}) {
        SCOPED_TRACE(scale);
        // Scale 2.5 is the uneven one: 21 by 39 becomes 52.5 by 97.5, rounded to 53 by 98.
        QuickScene quick(QStringLiteral("Ind { number: 8; indColor: '#00ff00'; backColor: "
                                        "'black' }"),
                         QSize(qRound(21 * scale), qRound(39 * scale)));
        const double dpr = quick.window().effectiveDevicePixelRatio();
        const QImage image = quick.grab();
        // The picture is in device pixels: at scale 2.5 and a ratio of 2 it is 53 * 2 = 106 wide.
        ASSERT_EQ(image.width(), qRound(qRound(21 * scale) * dpr));
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        // Equality of the sets asks for both colours and no third one, which a single blended
        // pixel would add.
        EXPECT_EQ(colours, (std::set<QRgb>{qRgb(0, 0, 0), qRgb(0, 255, 0)}));
        // LT: 30 twips wide, 10 twips a pixel at scale 1.
        const double perTwip = 0.1 * scale * dpr;
        const int row = qRound(100 * perTwip); // halfway down LT
        // Counts the green pixels from the left edge of the picture up to the first that isn't
        // green, so LT has to start at column 0.
        int lit = 0;
        while (lit < image.width() && image.pixel(lit, row) == qRgb(0, 255, 0))
            ++lit;
        // With 0.5 pixels to a twip, 30 twips are 15 pixels. With 0.25 they are 7.5, which rounds
        // to 8.
        EXPECT_EQ(lit, qRound(30 * perTwip));
    }
}

// Frame after frame: each tick's frame repaints only what the tick changed over the last frame,
// and shows what the widget shows after as many ticks; so does a colour written between them.
TEST(SamePixelsFrameByFrame, SecAfterEachTick) {
    FixedDpi dpi(120);
    BeepCounter beeps;
    // One scene serves the whole test. A new one for each tick would draw its figure from nothing
    // and never show a part left over from the frame before.
    QuickScene quick(QStringLiteral("Sec { startTime: '09:59:58'; secOn: true; secColor: "
                                    "'#00ff00'; backColor: 'black' }"));
    ASSERT_TRUE(quick.item());
    auto w = made<sevlit::Sec>();
    w->setSecColor(0x0000FF00);
    w->setBackColor(0);
    w->setStartTime(QStringLiteral("09:59:58"));
    w->setSecOn(true);
    w->onResize();
    w->onShow();
    // 09:59:58, 09:59:59, 10:00:00 (five digits at once), 10:00:01.
    for (int tick = 0; tick < 4; ++tick) {
        SCOPED_TRACE(tick);
        // Compared before the tick, so the first round checks the starting time.
        EXPECT_EQ(difference(quick.grab(), grabWidget(*w)), "");
        quick.tick();
        w->timer1().fire();
    }
    // The fourth tick has been run but not yet grabbed, so the next frame carries two changes at
    // once: the time 10:00:02 and the new colour.
    quick.item()->setProperty("secColor", QColor(Qt::red));
    w->setSecColor(0x000000FF);
    EXPECT_EQ(difference(quick.grab(), grabWidget(*w)), "");
}

// ---- Accessibility

struct Accessible {
    QAccessible::Role role;
    QString name;
    QString value;
};

// An item without an interface gives NoRole and the name "(none)", so the expectations fail with a
// readable text where a null pointer would crash. The interface belongs to QAccessible and is not
// deleted here.
Accessible accessibleOf(QQuickItem* item) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(item);
    if (!i)
        return {QAccessible::NoRole, QStringLiteral("(none)"), {}};
    return {i->role(), i->text(QAccessible::Name), i->text(QAccessible::Value)};
}

TEST(Accessibility, AsAPersonReadsTheFigure) {
    struct Row {
        const char* qml;
        QAccessible::Role role;
        const char* name;
        const char* value;
    } rows[] = {
        // As the widgets answer: a label named by what it is, what it shows as its text.
        {"Ind { number: 7 }", QAccessible::StaticText, "Индикатор", "7"},
        {"Num { max: 20; value: 20 }", QAccessible::StaticText, "Число", "20"},
        // Shown as 007, read as 7.
        {"Num { value: 7 }", QAccessible::StaticText, "Число", "7"},
        {"Sec { startTime: '12:34:56' }", QAccessible::StaticText, "Секундомер", "12:34:56"},
        {"Punct { entries: ':' }", QAccessible::StaticText, "Знак", "двоеточие"},
        {"Punct { entries: ';' }", QAccessible::StaticText, "Знак", "точка с запятой"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.qml);
        QuickScene quick(QString::fromLatin1(r.qml));
        const Accessible a = accessibleOf(quick.item());
        EXPECT_EQ(a.role, r.role);
        EXPECT_EQ(a.name, QString::fromUtf8(r.name));
        EXPECT_EQ(a.value, QString::fromUtf8(r.value));
        // Found from the window, as a screen reader walks the tree.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&quick.window());
        ASSERT_TRUE(window);
        bool found = false;
        // Looks at the window's direct children, with no descent: the item has to be one of them.
        for (int i = 0; i < window->childCount(); ++i)
            found = found || window->child(i)->object() == quick.item();
        EXPECT_TRUE(found) << "among the window's " << window->childCount() << " children";
        QAccessibleInterface* self = QAccessible::queryAccessibleInterface(quick.item());
        // The tree must agree in both directions, child to parent as well as parent to child. Qt
        // keeps one interface for an object, so the pointers can be compared.
        EXPECT_EQ(self->parent(), window);
        EXPECT_TRUE(self->state().readOnly);
        EXPECT_TRUE(self->text(QAccessible::Description).startsWith(QLatin1String("Sevlit.")));
        // What it shows is its text; no value to set, no action (Qt's bridge would add
        // Increase and Decrease to a value interface).
        QAccessibleTextInterface* t = self->textInterface();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->text(0, -1), QString::fromUtf8(r.value));
        // Counted in QString's characters and not in UTF-8 bytes: "двоеточие" has 9 characters in
        // 18 bytes.
        EXPECT_EQ(t->characterCount(), QString::fromUtf8(r.value).size());
        EXPECT_EQ(self->valueInterface(), nullptr);
        EXPECT_EQ(self->actionInterface(), nullptr);
    }
    QuickScene sec(QStringLiteral("Sec {}"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sec.item())->text(QAccessible::Description),
              QStringLiteral("Sevlit.Sec"));
}

TEST(Accessibility, InsideOtherItemsAndNamedByTheDocument) {
    // Num lies two levels below the root and Sec one, so both depths are covered. Num is given a
    // name by the document, Sec is not.
    QuickScene quick(QStringLiteral(
        "Row { Item { width: 50; height: 40; Num { objectName: 'countdown'; max: 20; value: 19; "
        "Accessible.name: 'Обратный отсчёт' } } Sec { objectName: 'clock' } }"));
    auto* num = quick.item()->findChild<QQuickItem*>(QStringLiteral("countdown"));
    auto* sec = quick.item()->findChild<QQuickItem*>(QStringLiteral("clock"));
    ASSERT_TRUE(num && sec);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&quick.window());
    std::set<QObject*> children;
    for (int i = 0; i < window->childCount(); ++i)
        children.insert(window->child(i)->object());
    // The Row and the Item in between are no objects of the tree.
    EXPECT_EQ(children, (std::set<QObject*>{num, sec}));
    QAccessibleInterface* n = QAccessible::queryAccessibleInterface(num);
    EXPECT_EQ(n->parent(), window);
    EXPECT_EQ(n->text(QAccessible::Name), QStringLiteral("Обратный отсчёт"));
    EXPECT_EQ(n->text(QAccessible::Value), QStringLiteral("19"));
    // With no name from the document, the type's own one remains.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sec)->text(QAccessible::Name),
              QStringLiteral("Секундомер"));
}

// What a screen reader reads after each change (the change events themselves need an active
// accessibility bridge, which the offscreen platform does not have).
TEST(Accessibility, TheValueFollowsWhatIsShown) {
    BeepCounter beeps;
    // Asks for the text anew at each call, so it reads what the item shows at that moment.
    auto value = [](QuickScene& s) {
        return QAccessible::queryAccessibleInterface(s.item())->text(QAccessible::Value);
    };
    QuickScene num(QStringLiteral("Num { max: 20; value: 20 }"));
    num.item()->setProperty("value", 19);
    EXPECT_EQ(value(num), QStringLiteral("19"));
    num.item()->setProperty("value", 21); // refused: nothing changes
    EXPECT_EQ(value(num), QStringLiteral("19"));
    QuickScene sec(QStringLiteral("Sec { startTime: '23:59:59'; secOn: true }"));
    // One second after 23:59:59 the clock starts again from zero.
    sec.tick();
    EXPECT_EQ(value(sec), QStringLiteral("00:00:00"));
    QuickScene ind(QStringLiteral("Ind { number: 3 }"));
    ind.item()->setProperty("number", 12); // the figure stays 3
    EXPECT_EQ(value(ind), QStringLiteral("3"));
    // A refused number must not keep a later valid one from being taken.
    ind.item()->setProperty("number", 4);
    EXPECT_EQ(value(ind), QStringLiteral("4"));
    QuickScene punct(QStringLiteral("Punct { entries: ':' }"));
    punct.item()->setProperty("entries", QStringLiteral(","));
    QAccessibleInterface* p = QAccessible::queryAccessibleInterface(punct.item());
    // The name tells what the item is and stays the same when the mark changes; the value and the
    // text follow the mark together.
    EXPECT_EQ(p->text(QAccessible::Name), QStringLiteral("Знак"));
    EXPECT_EQ(p->text(QAccessible::Value), QStringLiteral("запятая"));
    EXPECT_EQ(p->textInterface()->text(0, -1), QStringLiteral("запятая"));
}

} // namespace
