// The Qt face of every control of the library against its member table: each Q_PROPERTY is a
// member of the table (the same name, writable exactly when the member is), each member has its
// Q_PROPERTY, and both faces read the same values, also after writes through the Qt one. The Qt
// types (QColor, the enumeration constTraffic), the NOTIFY signals against the host's
// notifications, clicked() and doubleClicked(), and a control with no host that shows itself.
#include "sevlit/digit.h"
#include "sevlit/frame.h"
#include "sevlit/number.h"
#include "sevlit/punct.h"
#include "sevlit/stopwatch.h"
#include "sevlit/surface.h"

#include "platform/component/dispatch.h"
#include "platform/component/server.h"
#include "platform/forms/color.h"

#include "support/fixtures.h"

#include <QApplication>
#include <QColor>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using platform::MemberInfo;
using platform::MemberKind;
using platform::Variant;
using platform::VarType;
using namespace testsupport;

// Records the NOTIFY signals of an object's Qt properties, in the order they come, by the
// property's name.
class NotifyLog : public QObject {
    Q_OBJECT
public:
    explicit NotifyLog(QObject& object) {
        const QMetaObject* meta = object.metaObject();
        const int fired = metaObject()->indexOfSlot("fired()");
        for (int i = sevlit::SurfaceControl::staticMetaObject.propertyCount();
             i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (!p.hasNotifySignal())
                continue;
            names_[p.notifySignalIndex()] = QString::fromLatin1(p.name());
            QMetaObject::connect(&object, p.notifySignalIndex(), this, fired);
        }
    }
    QStringList signals_;

public slots:
    void fired() { signals_ << names_.value(senderSignalIndex()); }

private:
    QHash<int, QString> names_;
};

namespace {

// A Qt property's value as the dispatch side holds it. A colour is the one that the Qt face
// shows: a system colour as the palette gives it.
Variant fromQt(const QVariant& value, VarType type) {
    switch (type) {
    case VarType::Color:
        return Variant::color(platform::fromQColor(value.value<QColor>()));
    case VarType::Bool:
        return Variant(value.toBool());
    case VarType::String:
        return Variant(value.toString());
    default:
        return Variant(static_cast<std::int32_t>(value.toInt())).convertedTo(type);
    }
}

// A value that a write of this type may take (or refuse, which is a write all the same).
QVariant sampleFor(VarType type) {
    switch (type) {
    case VarType::Color:
        return QVariant(0x00123456u);
    case VarType::Bool:
        return QVariant(true);
    case VarType::String:
        return QVariant(QStringLiteral(":"));
    default:
        return QVariant(7);
    }
}

TEST(QtProperties, EveryQtPropertyIsAMemberOfTheTableAndReadsTheSame) {
    MessageRecorder messages;
    int classes = 0;
    for (const platform::ServedClass& c : sevlit::servedClasses()) {
        if (c.info->kind != platform::ClassKind::Control)
            continue;
        ++classes;
        SCOPED_TRACE(c.info->name.toStdString());
        std::unique_ptr<platform::Dispatch> object(c.factory->createInstance(nullptr));
        auto* control = dynamic_cast<sevlit::SurfaceControl*>(object.get());
        ASSERT_NE(control, nullptr);
        QObject* qt = control;
        control->initProperties();
        const QMetaObject* meta = control->metaObject();

        std::vector<const MemberInfo*> faced;
        for (int i = sevlit::SurfaceControl::staticMetaObject.propertyCount();
             i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            const QString name = QString::fromLatin1(p.name());
            SCOPED_TRACE(name.toStdString());
            const MemberInfo* m = c.info->member(name);
            ASSERT_NE(m, nullptr) << "a Qt property that the table does not hold";
            EXPECT_EQ(m->name, name);
            EXPECT_EQ(p.isWritable(), m->kind == MemberKind::Property);
            faced.push_back(m);
        }
        for (const MemberInfo& m : c.info->members) {
            if (m.kind == MemberKind::Method)
                continue;
            EXPECT_NE(std::find(faced.begin(), faced.end(), &m), faced.end())
                << m.name.toStdString() << " has no Qt property";
        }

        auto sameOnBothFaces = [&] {
            for (const MemberInfo* m : faced) {
                Variant dispatched = object->get(m->id);
                if (m->type == VarType::Color)
                    dispatched = Variant::color(
                        platform::fromQColor(platform::toQColor(dispatched.toColor())));
                EXPECT_EQ(fromQt(qt->property(m->name.toLatin1().constData()), m->type), dispatched)
                    << m->name.toStdString();
            }
        };
        sameOnBothFaces();
        for (const MemberInfo* m : faced) {
            if (m->kind != MemberKind::Property)
                continue;
            SCOPED_TRACE("after a Qt write of " + m->name.toStdString());
            EXPECT_TRUE(qt->setProperty(m->name.toLatin1().constData(), sampleFor(m->type)));
            sameOnBothFaces();
        }
    }
    EXPECT_EQ(classes, 4);
}

// Every control made by its class's factory, with a site that records.
struct Made {
    std::unique_ptr<platform::Dispatch> object;
    sevlit::SurfaceControl* control = nullptr;
    const platform::ClassInfo* info = nullptr;
};
std::vector<Made> everyControl(platform::Site* site) {
    std::vector<Made> made;
    for (const platform::ServedClass& c : sevlit::servedClasses()) {
        if (c.info->kind != platform::ClassKind::Control)
            continue;
        Made m{std::unique_ptr<platform::Dispatch>(c.factory->createInstance(nullptr)), nullptr,
               c.info};
        m.control = dynamic_cast<sevlit::SurfaceControl*>(m.object.get());
        m.control->setSite(site);
        m.control->initProperties();
        made.push_back(std::move(m));
    }
    return made;
}

TEST(QtProperties, ColoursAreQColorsAndTrafficRouteIsTheEnumerationConstTraffic) {
    MessageRecorder messages;
    RecordingSite site;
    for (Made& m : everyControl(&site)) {
        SCOPED_TRACE(m.info->name.toStdString());
        const QMetaObject* meta = m.control->metaObject();
        for (const MemberInfo& member : m.info->members) {
            if (member.kind == MemberKind::Method)
                continue;
            const QMetaProperty p = meta->property(meta->indexOfProperty(member.name.toLatin1()));
            SCOPED_TRACE(member.name.toStdString());
            if (member.type == VarType::Color) {
                EXPECT_EQ(p.metaType(), QMetaType::fromType<QColor>());
            }
            EXPECT_EQ(p.isEnumType(), member.typeName == QStringLiteral("constTraffic"));
            EXPECT_TRUE(p.hasNotifySignal()) << "every Qt property has its NOTIFY signal";
        }
    }
    const QMetaProperty route = sevlit::Sec::staticMetaObject.property(
        sevlit::Sec::staticMetaObject.indexOfProperty("TrafficRoute"));
    const QMetaEnum e = route.enumerator();
    EXPECT_STREQ(e.name(), "constTraffic");
    ASSERT_EQ(e.keyCount(), 2);
    EXPECT_STREQ(e.key(0), "Forvard");
    EXPECT_EQ(e.value(0), 0);
    EXPECT_STREQ(e.key(1), "Back");
    EXPECT_EQ(e.value(1), 1);
}

// The colour on the Qt face is what is drawn: a system colour as the palette gives it, which
// the dispatch side and the saved settings keep as the 32-bit value it is.
TEST(QtProperties, SystemColoursResolveOnTheQtFaceOnlyAndOldWholeNumbersStillWrite) {
    sevlit::Num num;
    num.initProperties();
    QObject& qt = num;
    EXPECT_EQ(num.get(sevlit::Num::IdBackColor).toColor(), 0x8000000Fu);
    EXPECT_EQ(qt.property("BackColor").value<QColor>(),
              QApplication::palette().color(QPalette::Active, QPalette::Button));
    num.setByName(u"numcolor", Variant::color(0x80000012)); // button text
    EXPECT_EQ(num.getByName(u"NumColor").toColor(), 0x80000012u);
    EXPECT_EQ(qt.property("NumColor").value<QColor>(),
              QApplication::palette().color(QPalette::Active, QPalette::ButtonText));
    platform::PropertyBag bag;
    num.writeProperties(bag);
    EXPECT_EQ(bag.read(QStringLiteral("NumColor"), Variant(0)).toInt32(),
              static_cast<std::int32_t>(0x80000012u));

    // A QColor in, 0x00BBGGRR on the dispatch side; alpha is not kept.
    EXPECT_TRUE(qt.setProperty("NumColor", QColor(0x12, 0x34, 0x56, 0x80)));
    EXPECT_EQ(num.numColorValue(), 0x00563412u);
    EXPECT_EQ(qt.property("NumColor").value<QColor>(), QColor(0x12, 0x34, 0x56));
    // The whole numbers of an older release's .ui files: 0x00BBGGRR.
    EXPECT_TRUE(qt.setProperty("NumColor", QVariant(0x000000FFu)));
    EXPECT_EQ(qt.property("NumColor").value<QColor>(), QColor(255, 0, 0));
    // And in C++: the colour value, a QColor, a Qt colour name.
    num.setNumColor(0x0000FF00u);
    EXPECT_EQ(num.numColor(), QColor(0, 255, 0));
    num.setNumColor(Qt::blue);
    EXPECT_EQ(num.numColorValue(), 0x00FF0000u);

    // An invalid QColor is refused: nothing changes, nothing is notified.
    RecordingSite site;
    num.setSite(&site);
    QSignalSpy spy(&num, &sevlit::Num::numColorChanged);
    EXPECT_TRUE(qt.setProperty("NumColor", QColor()));
    EXPECT_EQ(num.numColorValue(), 0x00FF0000u);
    EXPECT_TRUE(site.changes.isEmpty());
    EXPECT_EQ(spy.count(), 0);
}

// A value other than the one a member holds, that the member takes.
QVariant anotherValue(const MemberInfo& member, const QVariant& held) {
    switch (member.type) {
    case VarType::Color:
        return QVariant(0x00123456u);
    case VarType::Bool:
        return QVariant(!held.toBool());
    case VarType::String:
        return QVariant(member.name == QStringLiteral("Entries") ? QStringLiteral(":")
                                                                 : QStringLiteral("12:34:56"));
    default:
        return QVariant(held.toInt() + 7);
    }
}

// The host's site hears of every write, refused or not, also of the value held; each NOTIFY
// signal goes out where the site is told of a write that changed the property, and only there
// (as Qt's own change signals), by a write through dispatch, through the Qt face, in C++, and
// at Show.
TEST(QtProperties, NotifySignalsComeWithTheHostsNotificationsOfRealChanges) {
    MessageRecorder messages;
    RecordingSite site;
    for (Made& m : everyControl(&site)) {
        SCOPED_TRACE(m.info->name.toStdString());
        NotifyLog log(*m.control);
        auto expect = [&](const QStringList& signalled, const std::string& what) {
            QStringList fired = log.signals_;
            // Sec's Value has no notification of the host's (its signal follows the digits).
            if (m.info->name == QStringLiteral("Sec"))
                fired.removeAll(QStringLiteral("Value"));
            EXPECT_EQ(fired, signalled) << what;
            EXPECT_FALSE(site.changes.isEmpty()) << what;
            log.signals_.clear();
            site.clear();
        };
        m.control->onShow();
        expect({}, "Show of the values held");
        QObject* qt = m.control;
        for (const MemberInfo& member : m.info->members) {
            if (member.kind != MemberKind::Property)
                continue;
            SCOPED_TRACE(member.name.toStdString());
            const QByteArray name = member.name.toLatin1();
            m.object->set(member.id, m.object->get(member.id));
            expect({}, "a write by id of the value held");
            m.object->setByName(member.name, m.object->get(member.id));
            expect({}, "a write by name of the value held");
            qt->setProperty(name, qt->property(name));
            expect({}, "a write through the Qt face of the value held");

            const QVariant before = qt->property(name);
            qt->setProperty(name, anotherValue(member, before));
            ASSERT_NE(qt->property(name), before) << "a write that changes the property";
            const QStringList told = site.changes;
            expect(told, "a write through the Qt face that changes the property");
            m.object->set(member.id, Variant(fromQt(before, member.type)));
            EXPECT_EQ(qt->property(name), before);
            expect(site.changes, "a write by id that changes the property");
        }
        // The writes that each control refuses: the value stays, and so the signal stays away.
        const std::map<QString, std::pair<const char*, QVariant>> refused = {
            {QStringLiteral("Num"), {"Value", QVariant(1000)}},
            {QStringLiteral("Punct"), {"Entries", QVariant(QStringLiteral("x"))}},
            {QStringLiteral("Sec"), {"StartTime", QVariant(QStringLiteral("25:00:00"))}},
        };
        if (const auto r = refused.find(m.info->name); r != refused.end()) {
            const int before = static_cast<int>(messages.requests.size());
            qt->setProperty(r->second.first, r->second.second);
            expect({}, "a refused write");
            EXPECT_EQ(static_cast<int>(messages.requests.size()), before + 1) << "refused";
        }
    }
}

TEST(QtProperties, SignalsCarryTheNewValueAndARefusedWriteSendsNone) {
    MessageRecorder messages;
    sevlit::Num num;
    num.initProperties();
    num.onShow();
    QSignalSpy value(&num, &sevlit::Num::valueChanged);
    num.setMax(20);
    num.setValue(7);
    num.setValue(21);
    num.setValue(7);
    ASSERT_EQ(value.count(), 1) << "Max is no write of Value; 21 is refused; 7 is held";
    EXPECT_EQ(value.at(0).at(0).toInt(), 7);
    EXPECT_EQ(messages.prompts().size(), 1);

    sevlit::Sec sec;
    sec.initProperties();
    QSignalSpy route(&sec, &sevlit::Sec::trafficRouteChanged);
    QSignalSpy shown(&sec, &sevlit::Sec::valueChanged);
    sec.setTrafficRoute(sevlit::Back);
    sec.setProperty("TrafficRoute", QStringLiteral("Forvard"));
    ASSERT_EQ(route.count(), 2);
    EXPECT_EQ(route.at(0).at(0).value<sevlit::Sec::constTraffic>(), sevlit::Sec::Back);
    EXPECT_EQ(sec.trafficRoute(), sevlit::Sec::Forvard);
    sec.setTrafficRoute(2);
    EXPECT_EQ(sec.get(sevlit::Sec::IdTrafficRoute).toInt32(), 2) << "any value, kept";
    sec.setStartTime(QStringLiteral("12:34:56"));
    sec.setStartTime(QStringLiteral("12:34:56"));
    sec.onShow();
    sec.setTrafficRoute(sevlit::Forvard);
    sec.setSecOn(true);
    sec.timer1().fire();
    sec.setSecOn(false);
    ASSERT_EQ(shown.count(), 2) << "only when the time shown is another";
    EXPECT_EQ(shown.at(0).at(0).toString(), QStringLiteral("12:34:56"));
    EXPECT_EQ(shown.at(1).at(0).toString(), QStringLiteral("12:34:57"));
}

// Two controls whose property is bound both ways, each change signal connected to the other's
// setter, as Qt programs bind two widgets: a write settles, with one signal from each.
TEST(QtProperties, TwoNumsBoundBothWaysSettle) {
    MessageRecorder messages;
    sevlit::Num a;
    sevlit::Num b;
    for (sevlit::Num* n : {&a, &b}) {
        n->initProperties();
        n->onShow();
    }
    QObject::connect(&a, &sevlit::Num::valueChanged, &b, [&](int v) { b.setValue(v); });
    QObject::connect(&b, &sevlit::Num::valueChanged, &a, [&](int v) { a.setValue(v); });
    QObject::connect(&a, &sevlit::Num::numColorChanged, &b,
                     [&](const QColor& c) { b.setNumColor(c); });
    QObject::connect(&b, &sevlit::Num::numColorChanged, &a,
                     [&](const QColor& c) { a.setNumColor(c); });
    QSignalSpy aValue(&a, &sevlit::Num::valueChanged);
    QSignalSpy bValue(&b, &sevlit::Num::valueChanged);
    QSignalSpy aColor(&a, &sevlit::Num::numColorChanged);
    QSignalSpy bColor(&b, &sevlit::Num::numColorChanged);

    a.setValue(42);
    EXPECT_EQ(a.value(), 42);
    EXPECT_EQ(b.value(), 42);
    EXPECT_EQ(b.shownText(), QStringLiteral("42"));
    EXPECT_EQ(aValue.count(), 1);
    EXPECT_EQ(bValue.count(), 1);
    b.setValue(7);
    EXPECT_EQ(a.value(), 7);
    EXPECT_EQ(aValue.count(), 2);
    EXPECT_EQ(bValue.count(), 2);

    // A value that one of them refuses: the other keeps it, the refusing one its own.
    b.setMax(20);
    a.setValue(50);
    EXPECT_EQ(a.value(), 50);
    EXPECT_EQ(b.value(), 7);
    EXPECT_EQ(messages.prompts(),
              QStringList{QStringLiteral("Максимальное значение установлено в 20")});
    EXPECT_EQ(aValue.count(), 3);
    EXPECT_EQ(bValue.count(), 2);

    a.setNumColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(b.numColorValue(), 0x00563412u);
    EXPECT_EQ(aColor.count(), 1);
    EXPECT_EQ(bColor.count(), 1);
    // A system colour on one side: the other takes it as the palette gives it (a QColor), and
    // the first takes that back from it, the same colour on the Qt face: no signal more.
    const QColor face = platform::toQColor(sevlit::ButtonFace);
    b.setNumColor(sevlit::ButtonFace);
    EXPECT_EQ(a.numColor(), face);
    EXPECT_EQ(b.numColor(), face);
    EXPECT_EQ(a.numColorValue(), platform::fromQColor(face));
    EXPECT_EQ(b.numColorValue(), platform::fromQColor(face));
    EXPECT_EQ(aColor.count(), 2);
    EXPECT_EQ(bColor.count(), 2);
}

// The same for every NOTIFY property of the four controls, bound through the Qt face by name.
class Binder : public QObject {
    Q_OBJECT
public:
    Binder(QObject& from, QObject& to, const char* property) : to_(to), property_(property) {
        const QMetaProperty p =
            from.metaObject()->property(from.metaObject()->indexOfProperty(property));
        QMetaObject::connect(&from, p.notifySignalIndex(), this,
                             metaObject()->indexOfSlot("relay()"));
    }
    int relayed = 0;

public slots:
    void relay() {
        ++relayed;
        to_.setProperty(property_, sender()->property(property_));
    }

private:
    QObject& to_;
    const char* property_;
};

TEST(QtProperties, EveryPropertyBoundBothWaysSettles) {
    MessageRecorder messages;
    for (const platform::ServedClass& c : sevlit::servedClasses()) {
        if (c.info->kind != platform::ClassKind::Control)
            continue;
        for (const MemberInfo& member : c.info->members) {
            if (member.kind != MemberKind::Property)
                continue;
            SCOPED_TRACE(c.info->name.toStdString() + "." + member.name.toStdString());
            std::unique_ptr<platform::Dispatch> a(c.factory->createInstance(nullptr));
            std::unique_ptr<platform::Dispatch> b(c.factory->createInstance(nullptr));
            auto* ca = dynamic_cast<sevlit::SurfaceControl*>(a.get());
            auto* cb = dynamic_cast<sevlit::SurfaceControl*>(b.get());
            for (sevlit::SurfaceControl* q : {ca, cb}) {
                q->initProperties();
                q->onShow();
            }
            QObject* qa = ca;
            QObject* qb = cb;
            const QByteArray name = member.name.toLatin1();
            Binder ab(*qa, *qb, name.constData());
            Binder ba(*qb, *qa, name.constData());
            const QVariant v = anotherValue(member, qa->property(name.constData()));
            qa->setProperty(name.constData(), v);
            EXPECT_EQ(qa->property(name.constData()), qb->property(name.constData()));
            EXPECT_NE(qa->property(name.constData()), QVariant()) << "held";
            EXPECT_EQ(ab.relayed, 1);
            EXPECT_EQ(ba.relayed, 1);
            if (member.name == QStringLiteral("SecOn"))
                for (QObject* q : {qa, qb})
                    q->setProperty("SecOn", false);
        }
    }
    EXPECT_TRUE(messages.requests.empty());
}

TEST(QtProperties, ClickedAndDoubleClickedComeAfterTheHostsEvents) {
    FixedDpi dpi;
    RecordingSite site;
    sevlit::Num num;
    num.setSite(&site);
    num.initProperties();
    num.onShow();
    std::vector<std::int32_t> order;
    site.onEvent = [&](std::int32_t id, std::span<Variant>) { order.push_back(id); };
    QObject::connect(&num, &sevlit::Num::clicked, [&] { order.push_back(-1); });
    QObject::connect(&num, &sevlit::Num::doubleClicked, [&] { order.push_back(-2); });
    QTest::mouseClick(&num, Qt::LeftButton, {}, num.digitRect(1).topLeft() + QPoint(10, 10));
    QTest::mouseDClick(&num, Qt::LeftButton, {}, QPoint(1, 1));
    // QTest's double click is the one event.
    const std::vector<std::int32_t> want = {platform::EventMouseDown, platform::EventMouseUp,
                                            platform::EventClick,     -1,
                                            platform::EventDblClick,  -2};
    EXPECT_EQ(order, want);
}

// A control made by plain Qt code (a form compiled by uic) has no host: it runs its Show itself
// whenever Qt shows it, once Qt is done showing.
TEST(QtProperties, AControlWithNoHostRunsItsShowWhenQtShowsIt) {
    MessageRecorder messages;
    QWidget form;
    auto* num = new sevlit::Num(&form);
    auto* sec = new sevlit::Sec(&form);
    auto* ind = new sevlit::Ind(&form);
    sec->setStartTime(QStringLiteral("23:59:58"));
    sec->setSecOn(true);
    EXPECT_EQ(num->digitCount(), 0) << "no row before its Show";
    EXPECT_EQ(ind->shownDigit(), 8) << "all seven segments, before its Show";
    form.show();
    EXPECT_EQ(num->digitCount(), 0) << "not while Qt shows the widgets";
    QCoreApplication::processEvents();
    EXPECT_EQ(num->digitCount(), 3) << "Max 100";
    EXPECT_EQ(num->shownText(), QStringLiteral("0"));
    EXPECT_EQ(ind->shownDigit(), 0);
    sec->timer1().fire();
    EXPECT_EQ(sec->value(), QStringLiteral("23:59:59")) << "counting from its start time";
    sec->setSecOn(false);
    EXPECT_TRUE(messages.requests.empty());

    // Hidden and shown again: Show again, as with a host.
    num->setValue(50);
    num->setMax(20);
    num->hide();
    num->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.prompts(),
              QStringList{QStringLiteral("Максимальное значение установлено в 20")});

    // A host's site calls Show itself: none of the control's own.
    RecordingSite site;
    auto* hosted = new sevlit::Num(&form);
    hosted->setSite(&site);
    hosted->initProperties();
    hosted->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(hosted->digitCount(), 0);
    EXPECT_TRUE(site.changes.isEmpty());
}

} // namespace

#include "qt_properties_test.moc"
