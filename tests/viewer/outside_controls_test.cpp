// The ticker line and the button registered in-process: created by programmatic id and class id,
// with the members and events that the windows call by number.
#include "viewer/button.h"
#include "viewer/outside_controls.h"
#include "viewer/ticker.h"

#include "platform/component/objects.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace outside;

namespace {

TEST(OutsideControls, CreatedByProgrammaticIdAndClassId) {
    registerOutsideControls();
    registerOutsideControls(); // a second call changes nothing
    struct Case {
        const char* progId;
        const platform::ClassInfo& info;
        std::function<bool(platform::Dispatch*)> isRightClass;
    };
    const Case cases[] = {
        {"CooLinePrj.CooLine", cooLineClassInfo(),
         [](platform::Dispatch* d) { return dynamic_cast<CooLine*>(d) != nullptr; }},
        {"axbuttoncontrol.AXBUTTON", axButtonClassInfo(),
         [](platform::Dispatch* d) { return dynamic_cast<AxButton*>(d) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progId);
        QWidget parent;
        EXPECT_EQ(platform::classIdFromProgId(QString::fromLatin1(c.progId)), c.info.clsid);
        auto byName = platform::createObject(QString::fromLatin1(c.progId), &parent);
        auto byId = platform::createObject(c.info.clsid, &parent);
        EXPECT_TRUE(c.isRightClass(byName.get()));
        EXPECT_TRUE(c.isRightClass(byId.get()));
        EXPECT_EQ(dynamic_cast<platform::Control*>(byName.get())->widget()->parentWidget(),
                  &parent);
    }
    // What the windows call by number: the display text, and the button's click event.
    const platform::MemberInfo* display = cooLineClassInfo().member(0x68030004);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->name, QStringLiteral("Display"));
    EXPECT_EQ(display->kind, platform::MemberKind::Property);
    const platform::EventInfo* click = axButtonClassInfo().event(1);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name, QStringLiteral("Click"));
    EXPECT_TRUE(click->args.empty());
}

} // namespace
