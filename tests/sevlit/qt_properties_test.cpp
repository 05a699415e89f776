// The Qt face of every control of the library against its member table: each Q_PROPERTY is a
// member of the table (the same name, writable exactly when the member is), each member has its
// Q_PROPERTY, and both faces read the same values, also after writes through the Qt one.
#include "sevlit/frame.h"
#include "sevlit/surface.h"

#include "platform/component/dispatch.h"
#include "platform/component/server.h"

#include "support/fixtures.h"

#include <QMetaProperty>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>

using platform::MemberInfo;
using platform::MemberKind;
using platform::Variant;
using platform::VarType;
using namespace testsupport;

namespace {

// A Qt property's value as the dispatch side holds it.
Variant fromQt(const QVariant& value, VarType type) {
    switch (type) {
    case VarType::Color:
        return Variant::color(value.toUInt());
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
            for (const MemberInfo* m : faced)
                EXPECT_EQ(fromQt(qt->property(m->name.toLatin1().constData()), m->type),
                          object->get(m->id))
                    << m->name.toStdString();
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

} // namespace
