// Sevlit.ocx loaded through the registry, each of its controls made, driven through all of its
// properties, saved and reloaded, painted and clicked, destroyed, and the library unloaded:
// LeakSanitizer finds nothing unreachable, with the library loaded and after it is gone. Built
// in the sanitizer build only (TILVO_SANITIZE); what Qt and the system libraries keep for good
// is in lsan.supp.
#include "soak_support.h"

#include "platform/component/control.h"
#include "platform/component/objects.h"
#include "platform/component/propertybag.h"
#include "platform/component/registry.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

namespace {

void use(const QString& progId, QWidget& host) {
    auto object = platform::createObject(progId, &host);
    auto* control = dynamic_cast<platform::Control*>(object.get());
    ASSERT_NE(control, nullptr) << progId.toStdString();
    control->initProperties();
    control->onShow();
    // Every property read, and the writable ones written back as read.
    for (const platform::MemberInfo& m : object->classInfo().members) {
        if (m.kind == platform::MemberKind::Method)
            continue;
        const platform::Variant v = object->get(m.id);
        if (m.kind == platform::MemberKind::Property)
            object->set(m.id, v);
    }
    platform::PropertyBag bag;
    control->writeProperties(bag);
    control->readProperties(platform::PropertyBag::fromText(bag.toText()));
    control->onShow();
    control->onResize();
    QWidget* widget = control->widget();
    widget->show();
    widget->grab();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
}

TEST(Leaks, EveryControlUsedAndDestroyedAndTheLibraryUnloadedLeaveNothingUnreachable) {
    testsupport::registerSevlit();
    testsupport::MessageRecorder messages(testsupport::MessageRecorder::KeepLast);
    const platform::RegistryData registry = platform::Registry::load();
    QStringList used;
    {
        QWidget host;
        host.resize(800, 600);
        host.show();
        for (const char* id : {"Sevlit.Ind", "Sevlit.Num", "Sevlit.Punct", "Sevlit.Sec"}) {
            const QString progId = QString::fromLatin1(id);
            if (!registry.classByProgId(progId))
                continue;
            use(progId, host);
            if (HasFatalFailure())
                return;
            used << progId;
        }
        soak::runDeferredDeletes();
    }
    soak::runDeferredDeletes();
    ASSERT_TRUE(used.contains(QStringLiteral("Sevlit.Num"))) << used.join(u' ').toStdString();
    EXPECT_EQ(messages.count, 0);

    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0)
        << "leaks with Sevlit.ocx loaded; LeakSanitizer's report is above";
    EXPECT_EQ(platform::freeUnusedLibraries(), 1);
    EXPECT_EQ(platform::loadedLibraryCount(), 0);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0)
        << "leaks once Sevlit.ocx is unloaded; LeakSanitizer's report is above";
    soak::report(QStringLiteral("leak test: %1 used, destroyed and unloaded; leak checks done")
                     .arg(used.join(QStringLiteral(", "))));
}

} // namespace
