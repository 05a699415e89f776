// Hosting a component control on a form: creation from the design, the host calls in their
// order, the extender properties, events and notifications, arrays of hosted controls, errors.

#include "../forms/forms_fixture.h"
#include "probe.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include "platform/component/error.h"
#include "platform/forms/eventloop.h"
#include "platform/forms/form.h"
#include "platform/hosting/controlsite.h"
#include "support/input.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <limits>

using namespace platform;
using formstest::FormsTest;
namespace input = testsupport;

namespace {

// Each test builds its form through make() and then looks controls up by name with site(). The
// probe control writes the calls it gets from the host to a shared log, which the tests compare as
// an ordered list.
class Hosting : public FormsTest {
protected:
    // The log and pinnedSize are static and outlive a test, so they are reset here; otherwise a
    // size pinned by one test would carry over to the next one's controls.
    void SetUp() override {
        FormsTest::SetUp();
        probe::registerClasses();
        probe::log().clear();
        probe::Control::pinnedSize = {};
    }
    // The pointer is set only once the constructor has returned, so when the design is refused and
    // Form throws, form keeps its earlier value. With show false the window stays unshown, for
    // tests that watch the first show.
    Form& make(std::vector<ControlDesign> controls, bool show = true) {
        form = new Form({.name = "Host",
                         .backColor = 0x00000000,
                         .clientWidth = 6000,
                         .clientHeight = 4500,
                         .controls = std::move(controls)});
        if (show)
            form->showModeless();
        return *form;
    }
    // No settings and an empty bag are different cases: nullopt makes the control initialise
    // itself, while an empty bag is still read. Places and sizes are in twips, 15 to a pixel here.
    static ControlDesign probeDesign(std::optional<PropertyBag> settings = {},
                                     QString classId = QString::fromLatin1(probe::progId)) {
        return {.kind = ControlKind::Hosted,
                .name = "Probe1",
                .left = 300,
                .top = 450,
                .width = 1500,
                .height = 750,
                .classId = classId,
                .settings = std::move(settings)};
    }
    // The cast to a reference throws std::bad_cast if the site holds another kind of control.
    static probe::Control& probeOf(ControlSite& site) {
        return dynamic_cast<probe::Control&>(site.control());
    }
    Form* form = nullptr;
};

TEST_F(Hosting, TheControlInitialisesOrReadsItsSettingsThenIsSizedThenShown) {
    struct Case {
        const char* what;
        QString classId;
        std::optional<PropertyBag> settings;
        QStringList calls;
        QString caption;
    };
    // The class is named in three ways: by programmatic id, by class id, and by class id in lower
    // case. The empty bag still gives "read", and the caption then falls back to the control's
    // default, "Probe".
    const Case cases[] = {
        {"no settings",
         QString::fromLatin1(probe::progId),
         std::nullopt,
         {"init", "resize", "show"},
         "Probe"},
        {"settings",
         probe::controlId().toString(),
         settingsBag({{"caption", "Лампа"}, {"LEVEL", 7}}),
         {"read", "resize", "show"},
         "Лампа"},
        {"an empty bag",
         probe::controlId().toString().toLower(),
         PropertyBag(),
         {"read", "resize", "show"},
         "Probe"},
    };
    for (const Case& c : cases) {
        // Cleared before make(), because the calls under test come while the form is built and
        // shown.
        probe::log().clear();
        make({probeDesign(c.settings, c.classId)});
        ControlSite& site = platform::site(*form, u"Probe1");
        EXPECT_EQ(probe::log(), c.calls) << c.what;
        EXPECT_EQ(probeOf(site).caption, c.caption) << c.what;
        EXPECT_EQ(site.widget()->parentWidget(), form);
        // At 15 twips to the pixel, 300, 450, 1500 and 750 become 20, 30, 100 and 50.
        EXPECT_EQ(site.widget()->geometry(), QRect(20, 30, 100, 50));
        EXPECT_NE(site.control().site(), nullptr);
        // The next case builds another form named Host, so this one is unloaded and its pending
        // deletes are run first.
        form->unload();
        formstest::flushDeletes();
    }
}

// The running count checks that "show" follows the control really becoming visible, not the
// setting of its Visible property.
TEST_F(Hosting, ShowComesEachTimeTheHostShowsTheControl) {
    make({probeDesign(),
          {.kind = ControlKind::Hosted,
           .name = "Hidden",
           .visible = false,
           .classId = probe::progId}},
         false);
    auto shows = [] { return probe::log().count(QStringLiteral("show")); };
    EXPECT_EQ(shows(), 0); // not before the window is shown
    form->showModeless();
    EXPECT_EQ(shows(), 1); // Probe1 only
    form->hide();
    form->showModeless();
    EXPECT_EQ(shows(), 2);
    ControlSite& site = platform::site(*form, u"Probe1");
    site.setVisible(false);
    site.setVisible(true);
    EXPECT_EQ(shows(), 3);
    form->hide();
    site.setVisible(false);
    site.setVisible(true);
    EXPECT_EQ(shows(), 3); // made visible while the window is hidden: shown with it
    form->showModeless();
    EXPECT_EQ(shows(), 4);
    // Hidden was passed over by all the earlier window shows; its first "show" comes now, with the
    // window already up.
    platform::site(*form, u"Hidden").set(DispIdVisible, true);
    EXPECT_EQ(shows(), 5);
}

TEST_F(Hosting, ResizeComesWhenTheHostSetsTheSizeAndTheControlMayKeepItsOwn) {
    // Must be set before make(), since the first resize already comes while the form is created.
    probe::Control::pinnedSize = QSizeF(480, 390);
    make({probeDesign()});
    ControlSite& site = platform::site(*form, u"Probe1");
    EXPECT_DOUBLE_EQ(site.widthTwips(), 480); // it undid the design's 1500 × 750
    EXPECT_DOUBLE_EQ(site.heightTwips(), 390);
    probe::log().clear();
    site.setWidthTwips(2000);
    site.set(DispIdHeight, 1000);
    site.setLeftTwips(600); // a move is no resize
    EXPECT_EQ(probe::log(), QStringList({"resize", "resize"}));
    // The site reports the size the control kept, not the 2000 that was asked for.
    EXPECT_DOUBLE_EQ(site.get(DispIdWidth).toDouble(), 480);
    EXPECT_DOUBLE_EQ(site.get(DispIdLeft).toDouble(), 600);
}

// Names are looked up without regard to case, and the host's own members win over members of the
// control with the same name.
TEST_F(Hosting, TheExtenderPropertiesComeBeforeTheControlsOwn) {
    make({probeDesign()});
    ControlSite& site = platform::site(*form, u"Probe1");
    probe::Control& control = probeOf(site);
    struct Case {
        std::int32_t id;
        const char16_t* name;
        double value;
    };
    // The values are multiples of 15, so they turn into whole pixels: 750, 900, 2250 and 1200 give
    // 50, 60, 150 and 80.
    const Case places[] = {{DispIdLeft, u"left", 750},
                           {DispIdTop, u"Top", 900},
                           {DispIdWidth, u"WIDTH", 2250},
                           {DispIdHeight, u"Height", 1200}};
    for (const Case& c : places) {
        site.setByName(c.name, Variant(c.value));
        EXPECT_EQ(site.idOfName(c.name), c.id);
        EXPECT_FLOAT_EQ(site.get(c.id).toSingle(), static_cast<float>(c.value));
    }
    EXPECT_EQ(site.widget()->geometry(), QRect(50, 60, 150, 80));

    EXPECT_EQ(site.idOfName(u"visible"), DispIdVisible);
    site.setByName(u"Visible", Variant(false));
    EXPECT_FALSE(site.widget()->isVisible());
    EXPECT_FALSE(site.get(DispIdVisible).toBool());
    EXPECT_FALSE(site.visible());
    EXPECT_TRUE(control.ownVisible); // the control's own member of that name is hidden
    // The text "True" is converted to a Boolean on the way in.
    site.set(DispIdVisible, Variant(QStringLiteral("True")));
    EXPECT_TRUE(site.widget()->isVisible());

    // An id that is not one of the extender's goes on to the control itself.
    site.set(probe::IdCaption, Variant(QStringLiteral("через сайт")));
    EXPECT_EQ(control.caption, QStringLiteral("через сайт"));
    // Text is converted to the property's type, and the blanks around the number are ignored.
    site.setByName(u"level", Variant(QStringLiteral(" 12 ")));
    EXPECT_EQ(control.level, 12);
    EXPECT_EQ(site.get(probe::IdCount).toInt32(), 42);
    try {
        site.set(probe::IdCount, 1);
        FAIL() << "a read-only property was written";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::ReadOnly);
    }
    // Neither the extender nor the control knows this id.
    EXPECT_THROW(site.get(999), Error);
    EXPECT_THROW(site.setByName(u"Level", Variant(QStringLiteral("x"))), Error);
}

TEST_F(Hosting, APlaceOrSizeBeyondWhatAWidgetCanTakeIsRefusedAndNothingMoves) {
    make({probeDesign()});
    ControlSite& site = platform::site(*form, u"Probe1");
    const QRect before = site.widget()->geometry();
    struct Case {
        std::int32_t id;
        Variant value;
    };
    // The first two values would still fit an int as pixels: 32212254000 / 15 is 2147483600 and
    // -3.0e10 / 15 is -2000000000. So a check for int overflow alone would let them through.
    // 16777216 is one more than the largest value accepted below.
    const Case cases[] = {
        {DispIdLeft, Variant(QStringLiteral("32212254000"))},
        {DispIdTop, Variant(-3.0e10)},
        {DispIdWidth, Variant(16777216.0)},
        {DispIdHeight, Variant(std::numeric_limits<double>::infinity())},
        {DispIdLeft, Variant(std::numeric_limits<double>::quiet_NaN())},
    };
    // Each refusal must name the control, and a value wrongly accepted is recorded without ending
    // the loop, so the other cases still run.
    for (const Case& c : cases) {
        try {
            site.set(c.id, c.value);
            ADD_FAILURE() << "accepted " << c.value.describe().toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::Code::Overflow);
            EXPECT_TRUE(e.message().contains(QStringLiteral("объекта Probe1: ")))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(site.widget()->geometry(), before);
    site.set(DispIdLeft, Variant(16777215.0)); // the limit itself is a place
    // 16777215 is 2^24 - 1, which a float holds exactly, so nothing is lost in the comparison.
    EXPECT_FLOAT_EQ(site.get(DispIdLeft).toSingle(), 16777215.0F);
}

TEST_F(Hosting, EventsAndNotificationsReachTheFormsHandlersWithArgumentsByReference) {
    make({probeDesign()});
    ControlSite& site = platform::site(*form, u"Probe1");
    std::vector<std::int32_t> events;
    QStringList changed;
    // The arguments are a span over the control's own variants, not copies. What the handler
    // writes into args[2] is therefore what the control reads after the event, as lastMouse.x
    // shows.
    site.onEvent = [&](std::int32_t id, std::span<Variant> args) {
        events.push_back(id);
        if (id == EventMouseDown) {
            EXPECT_EQ(args.size(), 4u);
            // Arguments 2 and 3 are the pointer's place in twips, the same 150 and 75 that the
            // click below is given.
            EXPECT_FLOAT_EQ(args[2].toSingle(), 150);
            EXPECT_FLOAT_EQ(args[3].toSingle(), 75);
            args[2] = Variant(1.5f); // a handler may change them
        }
    };
    site.onPropertyChanged = [&](const QString& name) { changed.push_back(name); };
    input::click(input::screenPoint(site, 150, 75));
    EXPECT_EQ(events, std::vector<std::int32_t>({EventMouseDown, EventClick}));
    EXPECT_FLOAT_EQ(probeOf(site).lastMouse.x, 1.5f);
    site.setByName(u"Color", Variant::color(0x0000FF00));
    site.setByName(u"Caption", Variant(QStringLiteral("x")));
    EXPECT_EQ(changed, QStringList({"Color", "Caption"}));

    testsupport::EndCatcher end;
    endProgram();
    // Set on the control directly, past the site, so this also covers a change that the control
    // announces by itself.
    probeOf(site).setByName(u"Caption", Variant(QStringLiteral("after")));
    EXPECT_EQ(changed.size(), 2); // no handler runs after the end
}

TEST_F(Hosting, ADesignThatCannotBeHostedFailsNamingTheFormTheControlAndTheClass) {
    struct Case {
        QString classId;
        std::optional<PropertyBag> settings;
        Error::Code code;
        QString mentions;
    };
    // The cases fail at different stages: two classes missing from the registry, a registered
    // class that is no control, an empty class name, and a control that is created but cannot read
    // "many" as its Level.
    const Case cases[] = {
        {QStringLiteral("Nobody.Nothing"), std::nullopt, Error::Code::NotRegistered,
         QStringLiteral("Nobody.Nothing")},
        {QStringLiteral("{00000000-1111-2222-3333-444444444444}"), std::nullopt,
         Error::Code::NotRegistered, QStringLiteral("{00000000-1111-2222-3333-444444444444}")},
        {QString::fromLatin1(probe::plainProgId), std::nullopt, Error::Code::BadDesign,
         QStringLiteral("not a control")},
        {QString(), std::nullopt, Error::Code::BadDesign, QStringLiteral("names no class")},
        {QString::fromLatin1(probe::progId), settingsBag({{"Level", "many"}}),
         Error::Code::TypeMismatch, QStringLiteral("many")},
    };
    for (const Case& c : cases) {
        try {
            make({probeDesign(c.settings, c.classId)});
            ADD_FAILURE() << "hosted " << c.classId.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), c.code) << e.message().toStdString();
            // The prefix comes from the host, so it must stand before the message whichever stage
            // failed.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Host: control Probe1: ")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.mentions)) << e.message().toStdString();
        }
        // A form whose constructor throws must not stay in the list of loaded forms.
        EXPECT_FALSE(isFormLoaded(u"Host"));
    }
}

// The error is raised while the window is being shown, where the caller of showModeless() does not
// get it as an exception; it becomes a message box instead.
TEST_F(Hosting, AnErrorInShowIsShownAndTheWindowGoesOn) {
    testsupport::MessageRecorder boxes;
    // Both the recorder and the failure text must be in place before make(), which shows the form
    // and so calls the control's show.
    probe::Control::failShow = QStringLiteral("overflow: Int32 -1 is refused");
    make({probeDesign()});
    // Stops the test when there is no box, because the next lines index the first one.
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].prompt, QStringLiteral("overflow: Int32 -1 is refused"));
    EXPECT_EQ(boxes.requests[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Hosting, ArraysOfHostedControlsCopyTheSettingsOfTheirFirstElement) {
    ControlDesign first = probeDesign(settingsBag({{"Caption", "первый"}, {"Level", 3}}));
    first.name = QStringLiteral("Ind1");
    // Having an index makes the control an element of an array, so it is looked up as Ind1 with
    // index 0.
    first.index = 0;
    make({first});
    ControlSite& zero = platform::site(*form, u"Ind1", 0);
    // Level goes from the design's 3 to 9. The new element must then start with 9, which proves
    // that the settings are saved from the living control when the element is loaded.
    zero.setByName(u"Level", Variant(std::int32_t(9))); // present settings, not the design's
    int events = 0;
    // Set before the element is loaded, since the handler is copied at that moment. Both copies
    // refer to the same counter.
    zero.onEvent = [&](std::int32_t, std::span<Variant>) { ++events; };
    probe::log().clear();

    // loadElement() returns the general control type; the cast holds because an element has the
    // kind of its array.
    auto& one = static_cast<ControlSite&>(form->controls().loadElement(u"Ind1", 1));
    EXPECT_EQ(probe::log(), QStringList({"read", "resize"})); // hidden, so no Show yet
    EXPECT_EQ(probeOf(one).caption, QStringLiteral("первый"));
    EXPECT_EQ(probeOf(one).level, 9);
    EXPECT_FALSE(one.visible());
    EXPECT_DOUBLE_EQ(one.topTwips(), zero.topTwips());
    EXPECT_DOUBLE_EQ(one.widthTwips(), zero.widthTwips());
    // The new element has the top and width of element 0, so it is moved clear of it, to 300 +
    // 1500 + 60 = 1860 twips. The click below then lands on element 1 alone.
    one.setLeftTwips(zero.leftTwips() + zero.widthTwips() + 60);
    one.setVisible(true);
    EXPECT_EQ(probe::log().last(), QStringLiteral("show"));
    input::click(input::screenPoint(one, 30, 30));
    EXPECT_EQ(events, 2); // MouseDown and Click, through the copied handler
    // The default passed is 0, so getting 9 shows that Level really was written to the bag.
    EXPECT_EQ(one.saveSettings().read(u"Level", Variant(std::int32_t(0))).toInt32(), 9);

    // QPointer turns null when the widget is destroyed, which makes the deletion visible without
    // touching freed memory.
    QPointer<QWidget> widget(one.widget());
    form->controls().unloadElement(u"Ind1", 1);
    EXPECT_EQ(form->controls().find(u"Ind1", 1), nullptr);
    // The element leaves the collection at once, but its widget is looked for only after the
    // pending deletes have run.
    formstest::flushDeletes();
    EXPECT_TRUE(widget.isNull());
}

TEST_F(Hosting, SiteFindsOnlyHostedControls) {
    ControlDesign element = probeDesign();
    element.name = QStringLiteral("Ind1");
    element.index = 0;
    make({probeDesign(), element, {.kind = ControlKind::TextBox, .name = "Text1"}});
    // Comparing addresses shows that both spellings lead to the same object, not to two equal
    // ones.
    EXPECT_EQ(&platform::site(*form, u"probe1").control(),
              &platform::site(*form, u"Probe1").control());
    EXPECT_EQ(&platform::site(form->controls(), u"Ind1", 0), &platform::site(*form, u"Ind1", 0));
    struct Case {
        const char16_t* name;
        int index;
        const char* message;
    };
    // An index of -1 stands for none, and the message then shows the bare name; with index 1 it
    // shows Ind1(1).
    const Case cases[] = {
        {u"Text1", -1, "Host has no hosted control Text1"}, // a control, but the form's own
        {u"Nothing", -1, "Host has no hosted control Nothing"},
        {u"Ind1", 1, "Host has no hosted control Ind1(1)"},
        {u"Ind1", -1, "Host has no hosted control Ind1"}, // the array, not an element of it
    };
    for (const Case& c : cases) {
        try {
            platform::site(*form, c.name, c.index);
            ADD_FAILURE() << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::Code::UnknownMember) << c.message;
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
}

// The test server library's control, found through the registry like any other.
class TestServerLamp : public Hosting {
protected:
    // The server is registered after the base set-up and before any form is built, since the
    // lamp's class is looked up while the form is created.
    void SetUp() override {
        Hosting::SetUp();
        testsupport::registerTestServer();
    }
    static constexpr const char* lampId = "{6C0A1D2E-3B4F-4A51-9C62-7D8E9FA0B1C2}";
};

TEST_F(TestServerLamp, IsHostedByProgrammaticIdOrClassIdWithItsStoredSettings) {
    // The programmatic id and the class id must lead to the same lamp, so the whole sequence runs
    // once for each.
    for (const char* id : {"TestServer.Lamp", lampId}) {
        make({{.kind = ControlKind::Hosted,
               .name = "Lamp1",
               .left = 600,
               .top = 600,
               .width = 1200,
               .height = 600,
               .classId = id,
               .settings = settingsBag({{"caption", "Лампа"}, {"Level", 3}})}});
        ControlSite& lamp = platform::site(*form, u"Lamp1");
        EXPECT_EQ(lamp.getByName(u"Caption").toString(), QStringLiteral("Лампа"));
        EXPECT_EQ(lamp.get(3).toInt32(), 3);
        // The bag holds no Color, so this is the lamp's own default: yellow, with red in the
        // lowest byte and green in the next.
        EXPECT_EQ(lamp.getByName(u"Color").toColor(), 0x0000FFFFu);
        std::vector<std::int32_t> events;
        lamp.onEvent = [&](std::int32_t eventId, std::span<Variant>) { events.push_back(eventId); };
        input::click(input::screenPoint(lamp, 300, 150));
        // Unlike the probe control above, the lamp also raises MouseUp, and it does so before
        // Click.
        EXPECT_EQ(events, std::vector<std::int32_t>({EventMouseDown, EventMouseUp, EventClick}));
        EXPECT_EQ(lamp.getByName(u"Clicks").toInt32(), 1);
        lamp.set(DispIdVisible, false);
        EXPECT_FALSE(lamp.widget()->isVisible());
        // The second pass uses the same form name, so the first form has to be gone by then.
        form->unload();
        formstest::flushDeletes();
    }
}

} // namespace
