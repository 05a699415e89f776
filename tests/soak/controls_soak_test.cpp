// Every Sevlit control created and destroyed 10,000 times through the registry, as a host does:
// memory stays flat and the library can be unloaded afterwards.
#include "soak_support.h"

#include "platform/component/control.h"
#include "platform/component/objects.h"
#include "platform/component/registry.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

constexpr int Cycles = 10000;
constexpr int WarmUp = 300;

// One host's life of a control: made, given its defaults, shown on a host window, destroyed.
void cycle(const QString& progId, QWidget& host) {
    auto object = platform::createObject(progId, &host);
    auto* control = dynamic_cast<platform::Control*>(object.get());
    ASSERT_NE(control, nullptr) << progId.toStdString();
    control->initProperties();
    control->onShow();
    control->onResize();
    control->widget()->show();
}

TEST(ControlsSoak, EachControlMadeAndDestroyed10000TimesLeavesMemoryFlatAndTheLibraryFree) {
    testsupport::registerSevlit();
    testsupport::MessageRecorder messages(testsupport::MessageRecorder::KeepLast);
    const platform::RegistryData registry = platform::Registry::load();
    QStringList present;
    for (const char* id : {"Sevlit.Ind", "Sevlit.Num", "Sevlit.Punct", "Sevlit.Sec"})
        if (registry.classByProgId(QString::fromLatin1(id)))
            present << QString::fromLatin1(id);
    // Ind and Num are there from the first release on; the others as they are built.
    ASSERT_TRUE(present.contains(QStringLiteral("Sevlit.Ind")) &&
                present.contains(QStringLiteral("Sevlit.Num")))
        << present.join(u' ').toStdString();

    QWidget host;
    for (const QString& progId : present) {
        for (int i = 0; i < WarmUp; ++i)
            cycle(progId, host);
        soak::runDeferredDeletes();
        const long before = soak::residentKb();
        for (int i = 1; i <= Cycles; ++i) {
            cycle(progId, host);
            if (HasFatalFailure())
                return;
            if (i % 500 == 0)
                soak::runDeferredDeletes();
        }
        soak::runDeferredDeletes();
        const long after = soak::residentKb();
        EXPECT_TRUE(host.children().isEmpty()) << progId.toStdString() << " left widgets behind";
        soak::report((QStringLiteral("controls soak: %1 made and destroyed %2 times: ") +
                      soak::residentMeasure() +
                      QStringLiteral(" %3 kB after the warm-up, %4 kB at the end (%5%6 kB)"))
                         .arg(progId)
                         .arg(Cycles)
                         .arg(before)
                         .arg(after)
                         .arg(after >= before ? QStringLiteral("+") : QString())
                         .arg(after - before));
        EXPECT_LE(after - before, soak::SlackKb) << progId.toStdString();
    }
    EXPECT_EQ(messages.count, 0);

    // With no object left, DllCanUnloadNow says yes and the library goes.
    EXPECT_EQ(platform::loadedLibraryCount(), 1);
    EXPECT_EQ(platform::freeUnusedLibraries(), 1);
    EXPECT_EQ(platform::loadedLibraryCount(), 0);
    soak::report(QStringLiteral("controls soak: after the last destruction Sevlit.ocx unloaded "
                                "(loaded libraries: %1)")
                     .arg(platform::loadedLibraryCount()));
}

} // namespace
