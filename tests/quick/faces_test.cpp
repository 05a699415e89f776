// Both faces of every control held to one reference: the member tables, the pixels and the mouse
// events.
//
// Members: each member of a control's table has its Qt property on the widget and its property
// on the QML type, of the type the mapping below gives, writable exactly when the member is,
// with its change signal; and neither face declares a property of its own that the table lacks
// (QWidget's and QQuickItem's own properties are theirs, not the control's).
//
// Pixels and events: what both faces draw and send today, kept as fixtures in
// tests/quick/fixtures and compared pixel for pixel and event for event. After a deliberate
// change of what the controls draw or send, write the fixtures again and look at the difference
// before committing it:
//
//     SEVLIT_UPDATE_FIXTURES=1 ctest --test-dir build -R '^faces_test'
//
// which writes them into the source tree (pixels-<face>-<dpi>dpi[-dpr2].png, events.txt). A
// failed comparison leaves the picture as drawn in the test's working directory.
#include "sevlit/digit.h"
#include "sevlit/number.h"
#include "sevlit/punct.h"
#include "sevlit/stopwatch.h"

#include "support/fixtures.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using platform::MemberInfo;
using platform::MemberKind;
using platform::Variant;
using platform::VarType;
using namespace testsupport;

namespace {

bool updating() {
    return qEnvironmentVariableIntValue("SEVLIT_UPDATE_FIXTURES") != 0;
}

QString fixturePath(const QString& name) {
    return QString::fromLocal8Bit(qgetenv("TEST_SOURCE_DIR")) + "/tests/quick/fixtures/" + name;
}

// ---- The two faces of one control

struct Control {
    const char* name; // the QML type's and the class's
    const QMetaObject* widgetMeta;
    std::vector<MemberInfo> members;
    std::function<std::unique_ptr<QWidget>(RecordingSite*)> make;
};

template <class T> std::unique_ptr<QWidget> makeWidget(RecordingSite* site) {
    auto w = std::make_unique<T>();
    if (site)
        w->setSite(site);
    w->initProperties();
    w->onResize();
    w->onShow();
    return w;
}

template <class T> Control control(const char* name) {
    return {name, &T::staticMetaObject, T::members().info(), &makeWidget<T>};
}

const std::vector<Control>& controls() {
    static const std::vector<Control> c = {control<sevlit::Ind>("Ind"), control<sevlit::Num>("Num"),
                                           control<sevlit::Punct>("Punct"),
                                           control<sevlit::Sec>("Sec")};
    return c;
}

const Control& controlNamed(const QString& name) {
    for (const Control& c : controls())
        if (name == QLatin1String(c.name))
            return c;
    throw std::invalid_argument("no control " + name.toStdString());
}

// A member's name on the QML face: its first letter in lower case (IndColor, indColor).
QString qmlName(const QString& member) {
    return member.left(1).toLower() + member.mid(1);
}

// One element of a QML document that imports Sevlit, in a window of its own size.
class QuickScene {
public:
    QuickScene(QQmlEngine& engine, const QString& qml) {
        QQmlComponent component(&engine);
        component.setData(("import Sevlit\n" + qml).toUtf8(), QUrl());
        item_.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!item_) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        item_->setParentItem(window_.contentItem());
        window_.resize(QSize(qRound(item_->width()), qRound(item_->height())));
        window_.show();
    }
    QQuickItem* item() const { return item_.get(); }
    QQuickWindow& window() { return window_; }

private:
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> item_;
};

// One engine for every scene of the run, which the application deletes as it ends.
QQmlEngine& engine() {
    static QQmlEngine* e = [] {
        auto* made = new QQmlEngine(qApp);
        made->addImportPath(QString::fromLocal8Bit(qgetenv("SEVLIT_QML_DIR")));
        return made;
    }();
    return *e;
}

// ---- Members

// The Qt type of a member on each face. The widget keeps the table's integers as int and a
// named type as its enumeration; the QML face takes every number as a double, so that it can
// refuse a value beyond the member's range instead of QML's wrapping it into 32 bits; colours
// are QColor on both.
struct TypeOnFaces {
    VarType type;
    bool named;         // the member has a typeName (an enumeration)
    const char* widget; // nullptr: the enumeration of the member's typeName
    const char* qml;
};
const TypeOnFaces typeMapping[] = {
    {VarType::Int16, false, "int", "double"},       {VarType::Int32, false, "int", "double"},
    {VarType::Int32, true, nullptr, "double"},      {VarType::Bool, false, "bool", "bool"},
    {VarType::String, false, "QString", "QString"}, {VarType::Color, false, "QColor", "QColor"},
};

const TypeOnFaces* mappingOf(const MemberInfo& m) {
    for (const TypeOnFaces& t : typeMapping)
        if (t.type == m.type && t.named == !m.typeName.isEmpty())
            return &t;
    return nullptr;
}

// The properties that the face's classes declare above the toolkit's own (QWidget's,
// QQuickItem's), by name.
std::map<QString, QMetaProperty> ownProperties(const QMetaObject* meta, const QMetaObject& above) {
    std::map<QString, QMetaProperty> props;
    for (int i = above.propertyCount(); i < meta->propertyCount(); ++i)
        props[QString::fromLatin1(meta->property(i).name())] = meta->property(i);
    return props;
}

void expectProperty(const std::map<QString, QMetaProperty>& props, const QString& name,
                    const QString& type, bool writable, const char* face) {
    SCOPED_TRACE(face);
    const auto found = props.find(name);
    ASSERT_NE(found, props.end()) << "no property " << name.toStdString();
    const QMetaProperty& p = found->second;
    // An enumeration by its own name, whichever class declares it.
    const QString got = p.isEnumType() ? QString::fromLatin1(p.enumerator().enumName())
                                       : QString::fromLatin1(p.typeName());
    EXPECT_EQ(got.toStdString(), type.toStdString()) << name.toStdString();
    EXPECT_EQ(p.isWritable(), writable) << name.toStdString();
    ASSERT_TRUE(p.hasNotifySignal()) << name.toStdString() << " has no change signal";
    const QString signal = QString::fromLatin1(p.notifySignal().name());
    EXPECT_EQ(signal.toStdString(), (qmlName(name) + "Changed").toStdString());
}

TEST(Members, EachMemberOfTheTableOnBothFaces) {
    for (const Control& c : controls()) {
        SCOPED_TRACE(c.name);
        const auto widget = ownProperties(c.widgetMeta, QWidget::staticMetaObject);
        QuickScene quick(engine(), QString::fromLatin1(c.name) + " {}");
        ASSERT_TRUE(quick.item());
        const auto qml = ownProperties(quick.item()->metaObject(), QQuickItem::staticMetaObject);
        std::set<QString> widgetNames, qmlNames;
        for (const MemberInfo& m : c.members) {
            if (m.kind != MemberKind::Property && m.kind != MemberKind::ReadOnlyProperty)
                continue;
            SCOPED_TRACE(m.name.toStdString());
            const TypeOnFaces* t = mappingOf(m);
            ASSERT_TRUE(t) << "no mapping for the member's type " << varTypeName(m.type);
            const bool writable = m.kind == MemberKind::Property;
            expectProperty(widget, m.name, t->widget ? QString::fromLatin1(t->widget) : m.typeName,
                           writable, "widget");
            expectProperty(qml, qmlName(m.name), QString::fromLatin1(t->qml), writable, "QML");
            widgetNames.insert(m.name);
            qmlNames.insert(qmlName(m.name));
        }
        // The faces' own, which no host's table has: whether changes are announced to
        // assistive technology, a bool on both.
        for (const char* own : {"announcesChanges"}) {
            const QString name = QString::fromLatin1(own);
            for (const auto* props : {&widget, &qml}) {
                const auto found = props->find(name);
                ASSERT_NE(found, props->end()) << "no property " << own;
                EXPECT_EQ(found->second.metaType(), QMetaType::fromType<bool>()) << own;
                EXPECT_TRUE(found->second.isWritable()) << own;
            }
            widgetNames.insert(name);
            qmlNames.insert(name);
        }
        // The widget face's own setting, which the other faces have no use for: whether a
        // program takes the refusals instead of the box (the Qt Quick types show none).
        const std::set<QString> widgetOwn = {QStringLiteral("refusalsInCode")};
        for (const auto& [name, p] : widget)
            EXPECT_TRUE(widgetNames.count(name) || widgetOwn.count(name))
                << "the widget's " << name.toStdString() << " is no member of the table";
        for (const auto& [name, p] : qml)
            EXPECT_TRUE(qmlNames.count(name))
                << "the QML type's " << name.toStdString() << " is no member of the table";
    }
}

// ---- Pixels

// A state of a control: its members' values, written in this order on both faces once the
// control is shown.
struct State {
    const char* control;
    std::vector<std::pair<const char*, QVariant>> values;
};

std::vector<State> states() {
    const QColor lime(0, 255, 0), black(0, 0, 0), orange(255, 165, 0), navy(0, 0, 128),
        red(255, 0, 0), yellow(255, 255, 0), maroon(128, 0, 0);
    std::vector<State> s;
    s.push_back({"Ind", {}});
    for (int n = 0; n <= 9; ++n)
        s.push_back({"Ind", {{"Number", n}, {"IndColor", lime}, {"BackColor", black}}});
    s.push_back({"Num", {}});
    s.push_back({"Num", {{"Max", 20}, {"Value", 7}, {"NumColor", lime}, {"BackColor", black}}});
    s.push_back({"Num", {{"Max", 1000}, {"Value", 815}, {"NumColor", orange}}});
    s.push_back({"Num", {{"Min", -10}, {"Max", -5}, {"Value", -5}}});
    s.push_back({"Num", {{"Min", -999}, {"Max", 999}, {"Value", -123}, {"BackColor", navy}}});
    s.push_back({"Punct", {}});
    for (const char* mark : {"-", ":", ";", ".", ","})
        s.push_back(
            {"Punct", {{"PunctColor", red}, {"BackColor", navy}, {"Entries", QString(mark)}}});
    s.push_back({"Sec", {}});
    s.push_back({"Sec", {{"SecColor", lime}, {"BackColor", black}, {"StartTime", "12:34:56"}}});
    s.push_back({"Sec", {{"SecColor", yellow}, {"BackColor", maroon}, {"StartTime", "12:34:56"}}});
    return s;
}

QImage asImage(const QImage& image) {
    QImage i = image.convertToFormat(QImage::Format_RGB32);
    i.setDevicePixelRatio(1);
    return i;
}

QImage widgetPicture(const State& s) {
    std::unique_ptr<QWidget> w = controlNamed(QString::fromLatin1(s.control)).make(nullptr);
    for (const auto& [name, value] : s.values)
        EXPECT_TRUE(w->setProperty(name, value)) << name;
    return asImage(w->grab().toImage());
}

QImage quickPicture(const State& s) {
    QuickScene quick(engine(), QString::fromLatin1(s.control) + " {}");
    if (!quick.item())
        return {};
    for (const auto& [name, value] : s.values)
        EXPECT_TRUE(quick.item()->setProperty(qmlName(QString::fromLatin1(name)).toLatin1(), value))
            << name;
    quick.window().resize(QSize(qRound(quick.item()->width()), qRound(quick.item()->height())));
    return asImage(quick.window().grabWindow());
}

// The pictures one under the other, each band's top left at x 0, with a grey rule of 2 pixels
// between them; the tops of the bands in tops.
QImage stacked(const std::vector<QImage>& pictures, std::vector<int>& tops) {
    int width = 0, height = 0;
    for (const QImage& p : pictures) {
        width = std::max(width, p.width());
        height += p.height() + 2;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(qRgb(128, 128, 128));
    int top = 0;
    for (const QImage& p : pictures) {
        tops.push_back(top);
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                sheet.setPixel(x, top + y, p.pixel(x, y));
        top += p.height() + 2;
    }
    return sheet;
}

// The system colours (a control's default surface is ButtonFace) from a palette of the test's
// own while it lives, not from whatever theme the machine has.
class FixedPalette {
public:
    FixedPalette() { QApplication::setPalette(QPalette(QColor(239, 239, 239))); }
    ~FixedPalette() { QApplication::setPalette(before_); }
    FixedPalette(const FixedPalette&) = delete;
    FixedPalette& operator=(const FixedPalette&) = delete;

private:
    QPalette before_ = QApplication::palette();
};

class Pixels : public ::testing::TestWithParam<int> {};

TEST_P(Pixels, AsCapturedOnBothFaces) {
    FixedDpi dpi(GetParam());
    FixedPalette palette;
    MessageRecorder boxes;
    const std::vector<State> all = states();
    const double dpr = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QString config = QStringLiteral("%1dpi%2")
                               .arg(GetParam())
                               .arg(dpr == 1 ? QString() : QStringLiteral("-dpr%1").arg(dpr));
    for (const char* face : {"widget", "quick"}) {
        SCOPED_TRACE(face);
        std::vector<QImage> pictures;
        for (const State& s : all)
            pictures.push_back(QLatin1String(face) == QLatin1String("widget") ? widgetPicture(s)
                                                                              : quickPicture(s));
        std::vector<int> tops;
        const QImage sheet = stacked(pictures, tops);
        const QString name = QStringLiteral("pixels-%1-%2.png").arg(QLatin1String(face), config);
        if (updating()) {
            ASSERT_TRUE(sheet.save(fixturePath(name)));
            continue;
        }
        QImage want(fixturePath(name));
        ASSERT_FALSE(want.isNull()) << "no fixture " << name.toStdString();
        want = want.convertToFormat(QImage::Format_RGB32);
        if (want.size() != sheet.size()) {
            sheet.save(name);
            ADD_FAILURE() << name.toStdString() << ": " << sheet.width() << "x" << sheet.height()
                          << " drawn, " << want.width() << "x" << want.height() << " kept";
            continue;
        }
        int differ = 0;
        QPoint first;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x)
                if (sheet.pixel(x, y) != want.pixel(x, y) && differ++ == 0)
                    first = QPoint(x, y);
        if (differ) {
            std::size_t band = 0;
            while (band + 1 < tops.size() && tops[band + 1] <= first.y())
                ++band;
            sheet.save(name);
            ADD_FAILURE() << name.toStdString() << ": " << differ << " pixels differ, the first at "
                          << first.x() << "," << first.y() << ", in state " << band << " ("
                          << all[band].control << ")";
        }
    }
    EXPECT_EQ(boxes.count, 0);
}

INSTANTIATE_TEST_SUITE_P(Dpi, Pixels, ::testing::Values(96, 120, 144));

// ---- Events

// The buttons and keys of a click, by the number that the fixture gives it.
struct Press {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
};
const Press presses[] = {{Qt::LeftButton, Qt::NoModifier},
                         {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier},
                         {Qt::MiddleButton, Qt::AltModifier}};

// The controls as the events meet them; by this name in the fixture.
struct Target {
    const char* name;
    State state;
};
const std::vector<Target>& targets() {
    static const std::vector<Target> t = {
        {"Ind8", {"Ind", {{"Number", 8}}}},
        {"Ind1", {"Ind", {{"Number", 1}}}},
        {"Num", {"Num", {{"Max", 20}, {"Value", 11}}}},
        {"Num-", {"Num", {{"Min", -99}, {"Max", 0}, {"Value", -7}}}},
        {"Punct:", {"Punct", {{"Entries", ":"}}}},
        {"Punct;", {"Punct", {{"Entries", ";"}}}},
        {"Punct-", {"Punct", {{"Entries", "-"}}}},
        {"Sec", {"Sec", {{"StartTime", "12:34:56"}}}},
    };
    return t;
}

void sendMouse(QWindow* window, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    QMouseEvent e(type, QPointF(at), QPointF(at), QPointF(window->mapToGlobal(at)), button, buttons,
                  modifiers);
    QCoreApplication::sendEvent(window, &e);
}

// Press, move with the button down, release, at one point of the window; what the control's
// events carried.
void clickAt(QWindow* window, QPoint at, const Press& p) {
    sendMouse(window, QEvent::MouseButtonPress, at, p.button, p.button, p.modifiers);
    sendMouse(window, QEvent::MouseMove, at, Qt::NoButton, p.button, p.modifiers);
    sendMouse(window, QEvent::MouseButtonRelease, at, p.button, Qt::NoButton, p.modifiers);
}

// Both faces of one control, shown, each with what it sends recorded.
class EventFaces {
public:
    explicit EventFaces(const State& s)
        : widget_(controlNamed(QString::fromLatin1(s.control)).make(&site_)),
          quick_(engine(), QString::fromLatin1(s.control) + " {}") {
        for (const auto& [name, value] : s.values) {
            widget_->setProperty(name, value);
            quick_.item()->setProperty(qmlName(QString::fromLatin1(name)).toLatin1(), value);
        }
        quick_.window().resize(
            QSize(qRound(quick_.item()->width()), qRound(quick_.item()->height())));
        widget_->show();
        for (const char* signal :
             {SIGNAL(pressed(int, int, qreal, qreal)), SIGNAL(released(int, int, qreal, qreal)),
              SIGNAL(clicked(int, int, qreal, qreal)),
              SIGNAL(doubleClicked(int, int, qreal, qreal))})
            spies_.push_back(std::make_unique<QSignalSpy>(quick_.item(), signal));
    }
    QSize size() const { return widget_->size(); }

    // The events of a click at a pixel of the control on each face, as a line of the fixture:
    // the widget's by member id (3 MouseDown, 4 MouseMove, 5 MouseUp, 1 Click), the QML type's
    // by signal.
    QString click(QPoint at, int press) {
        site_.clear();
        for (auto& spy : spies_)
            spy->clear();
        clickAt(widget_->windowHandle(), at, presses[press]);
        clickAt(&quick_.window(), at, presses[press]);
        QString line = QStringLiteral("widget");
        for (const RecordedEvent& e : site_.events) {
            QStringList args;
            for (const Variant& a : e.args)
                args << a.toString();
            line += QStringLiteral(" %1(%2)").arg(e.id).arg(args.join(u','));
        }
        line += QStringLiteral(" | quick");
        static const char* names[] = {"pressed", "released", "clicked", "doubleClicked"};
        for (std::size_t i = 0; i < spies_.size(); ++i)
            for (const QList<QVariant>& args : *spies_[i]) {
                QStringList text;
                for (const QVariant& a : args)
                    text << a.toString();
                line += QStringLiteral(" %1(%2)").arg(QLatin1String(names[i]), text.join(u','));
            }
        return line;
    }

private:
    RecordingSite site_;
    std::unique_ptr<QWidget> widget_;
    QuickScene quick_;
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

// Where a pixel's events land on a face: the corner of the element under it, from X and Y of
// the event that opens with `event` (" 3(" MouseDown, " pressed("), or none.
QString elementKey(const QString& line, QLatin1String event, QPoint at) {
    const int open = line.indexOf(event);
    if (open < 0)
        return QStringLiteral("none");
    const int from = open + event.size();
    const QStringList args = line.mid(from, line.indexOf(u')', from) - from).split(u',');
    return QStringLiteral("%1,%2")
        .arg(at.x() * 10 - args.value(2).toDouble())
        .arg(at.y() * 10 - args.value(3).toDouble());
}

// The rows across which new fixtures are taken, in pixels at 144 dpi: through the corners, each
// row of segments, the openings between them, the marks of Punct and the colon dots of Sec.
const int scanRows[] = {0, 1, 7, 10, 14, 18, 19, 20, 25, 28, 31, 37, 38};

// The fixture: for each target, one point at the first pixel of each run of one element
// (segment, mark, digit's surface, control's surface) along each scan row, and the last pixel of
// the row; the buttons of its click taken in turn.
QStringList takeFixture() {
    QStringList lines;
    int turn = 0;
    for (const Target& t : targets()) {
        EventFaces faces(t.state);
        for (int y : scanRows) {
            if (y >= faces.size().height())
                continue;
            QString last;
            for (int x = 0; x < faces.size().width(); ++x) {
                const QString line = faces.click({x, y}, 0);
                const QString key = elementKey(line, QLatin1String(" 3("), {x, y}) + u' ' +
                                    elementKey(line, QLatin1String(" pressed("), {x, y});
                if (key == last && x + 1 < faces.size().width())
                    continue;
                last = key;
                const int press = turn++ % 3;
                lines << QStringLiteral("%1 %2 %3 %4 : %5")
                             .arg(QLatin1String(t.name))
                             .arg(x)
                             .arg(y)
                             .arg(press)
                             .arg(faces.click({x, y}, press));
            }
        }
    }
    return lines;
}

TEST(Events, AsCapturedOnBothFaces) {
    FixedDpi dpi(144);
    MessageRecorder boxes;
    QFile file(fixturePath(QStringLiteral("events.txt")));
    if (updating()) {
        const QStringList lines = takeFixture();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write("# target x y buttons : what each face sent (see faces_test.cpp)\n");
        file.write((lines.join(u'\n') + u'\n').toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << "no fixture events.txt";
    std::map<QString, std::unique_ptr<EventFaces>> faces;
    int checked = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList head = line.section(QLatin1String(" : "), 0, 0).split(u' ');
        ASSERT_EQ(head.size(), 4) << line.toStdString();
        auto& f = faces[head[0]];
        if (!f) {
            const Target* target = nullptr;
            for (const Target& t : targets())
                if (head[0] == QLatin1String(t.name))
                    target = &t;
            ASSERT_TRUE(target) << "no target " << head[0].toStdString();
            f = std::make_unique<EventFaces>(target->state);
        }
        const QString got = f->click({head[1].toInt(), head[2].toInt()}, head[3].toInt());
        EXPECT_EQ(line.section(QLatin1String(" : "), 1).toStdString(), got.toStdString())
            << line.section(QLatin1String(" : "), 0, 0).toStdString();
        ++checked;
    }
    EXPECT_EQ(faces.size(), targets().size()) << "the fixture names a target the test lacks, or "
                                                 "lacks one that the test has";
    EXPECT_GT(checked, 0);
    EXPECT_EQ(boxes.count, 0);
}

} // namespace
