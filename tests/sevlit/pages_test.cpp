// The property pages, as a host meets them: created by class id through the registry, given a
// selection of controls hosted on a surface, filled, edited through their fields and applied.
#include "sevlit/identity.h"

#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/component/registry.h"
#include "platform/forms/container.h"
#include "platform/forms/controls.h"
#include "platform/forms/design.h"
#include "platform/hosting/controlsite.h"
#include "platform/hosting/propertypage.h"
#include "platform/hosting/propertysheet.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

using platform::ControlKind;
using platform::Dispatch;
using platform::Error;
using platform::Guid;
using platform::PropertyPage;
using platform::Variant;
using namespace testsupport;

namespace {

// A host's view of one control that records every read and write by name, in order, and passes
// them on. Writes that the by-name access cannot convert never get here: they fail before.
class Recorder : public Dispatch {
public:
    // Keeps a reference and owns nothing, so the wrapped control has to outlive the recorder. The
    // tests get this by wrapping a site of the fixture's container in a local variable.
    explicit Recorder(Dispatch& inner) : inner_(inner) {}
    // Passes on the real control's class info, so a lookup by name resolves to the same ids as on
    // the control itself, and those ids can be forwarded unchanged to inner_.
    const platform::ClassInfo& classInfo() const override { return inner_.classInfo(); }
    QStringList log;

protected:
    // The name is logged before the read is forwarded, so the log keeps the order of the attempts.
    Variant getProperty(std::int32_t id) override {
        log << QStringLiteral("get ") + nameOf(id);
        return inner_.get(id);
    }
    // Logged before the control has its say, so a write that the control refuses is in the log
    // too: "set Value=300" is recorded although Num with a maximum of 100 keeps its old value. The
    // text is the value after conversion to the member's type, hence "set SecOn=True".
    void setProperty(std::int32_t id, const Variant& value) override {
        log << QStringLiteral("set %1=%2").arg(nameOf(id), value.toString());
        inner_.set(id, value);
    }

private:
    // Needs an id that the wrapped class knows, since the result of member() is dereferenced
    // directly.
    QString nameOf(std::int32_t id) const { return classInfo().member(id)->name; }
    Dispatch& inner_;
};

// A property page seen from two sides: object owns it through its Dispatch face, page is the same
// object as a PropertyPage. A test that takes a page from a PropertySheet leaves object null,
// because the sheet owns the page and only the field helpers are wanted.
struct PageObject {
    std::unique_ptr<Dispatch> object;
    PropertyPage* page = nullptr;

    QWidget* widget() const { return page->widget(); }
    // Fields are found by object name. The result is null when the page has no text box of that
    // name.
    QPlainTextEdit* text(const char* name) const {
        return widget()->findChild<QPlainTextEdit*>(QLatin1String(name));
    }
    // Null when the name belongs to no check box, which EveryEditRaisesTheChangedFlag uses to tell
    // whether to click or to type.
    QCheckBox* check(const char* name) const {
        return widget()->findChild<QCheckBox*>(QLatin1String(name));
    }
    // As the user types: the old content goes, the new one comes in.
    void type(const char* field, const QString& content) const {
        // Goes through key events rather than setPlainText(), so the field changes the way an edit
        // by the user changes it. With empty content no key follows the Delete, and the field is
        // left empty.
        QPlainTextEdit* edit = text(field);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, content);
    }
    // The objects are handed over first, because selectionChanged() makes the page look at the
    // selection it holds at that moment. An empty vector stands for no selection.
    void select(std::vector<Dispatch*> objects) const {
        page->setSelection(std::move(objects));
        page->selectionChanged();
    }
};

// The page pointer comes from a cross-cast of the created object and is null if the object is no
// property page. Returning the struct by value keeps the pointer good, since moving the unique_ptr
// does not move the object.
PageObject createPage(const char16_t* clsid) {
    PageObject p;
    p.object = platform::createObject(Guid::fromString(clsid));
    p.page = dynamic_cast<PropertyPage*>(p.object.get());
    return p;
}

class Pages : public ::testing::Test {
protected:
    // Once for the whole suite and before the first fixture is built, because the tests create
    // pages and controls by ids that are looked up in the registry.
    static void SetUpTestSuite() { testsupport::registerSevlit(); }

    void SetUp() override {
        surface_.resize(800, 400);
        surface_.show();
    }

    // A control of the library on the host's surface, made from its stored settings and shown.
    platform::ControlSite& host(const QString& name, const QString& progId,
                                platform::PropertyBag settings = {}) {
        // The size is read before the new control is added, so the first control stands at 120
        // twips, the second at 1320 and the third at 2520. They do not share a position when one
        // test hosts several.
        controls_.add({.kind = ControlKind::Hosted,
                       .name = name,
                       .left = 120.0 + 1200 * controls_.controls().size(),
                       .top = 120,
                       .classId = progId,
                       .settings = settings});
        // Tests hold this reference while they host further controls, as
        // OnlyTheFirstSelectedControlIsReadAndWritten does, so adding a control must not move the
        // sites already there.
        return platform::site(controls_, name);
    }

    // The order of these members matters. The container is built on surface_ and so comes after
    // it, and destruction runs backwards: controls first, then the surface, then the DPI setting
    // and the message recorder, which therefore still catches a box raised during teardown.
    MessageRecorder messages_;
    FixedDpi dpi_;
    QWidget surface_;
    platform::ControlContainer controls_{&surface_, QStringLiteral("Host")};
};

// Sizes are in twips. The last member is the class of the control that must list this page as its
// first one.
struct PageRow {
    const char16_t* clsid;
    const char16_t* iid;
    const char* name;
    int width;
    int height;
    const char16_t* control;
};
// Names are UTF-8 literals, so they go through QString::fromUtf8() before any comparison.
const PageRow pageRows[] = {
    {sevlit::ids::IndPageClass, sevlit::ids::IndPageInterface, "Индикатор", 5625, 1515,
     sevlit::ids::IndClass},
    {sevlit::ids::NumPageClass, sevlit::ids::NumPageInterface, "Число", 5925, 3495,
     sevlit::ids::NumClass},
    {sevlit::ids::PunctPageClass, sevlit::ids::PunctPageInterface, "Пунктуация", 5625, 1515,
     sevlit::ids::PunctClass},
    {sevlit::ids::SecPageClass, sevlit::ids::SecPageInterface, "Секундомер", 5625, 1515,
     sevlit::ids::SecClass},
};

// Follows a page from its registry entry through the class info of a created instance to the
// control that lists it and the sheet that shows it, so an id that differs in one of these places
// fails here.
TEST_F(Pages, AreRegisteredClassesOfTheLibraryListedByTheirControls) {
    const platform::RegistryData registry = platform::Registry::load();
    // Both paths are made canonical before they are compared, so a symbolic link or a relative
    // part in one of them makes no difference.
    const QString file = QFileInfo(testsupport::sevlitPath()).canonicalFilePath();
    for (const PageRow& r : pageRows) {
        const QString name = QString::fromUtf8(r.name);
        SCOPED_TRACE(r.name);
        const platform::ClassEntry* entry = registry.classById(Guid::fromString(r.clsid));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(QFileInfo(entry->server).canonicalFilePath(), file);
        // A page has no ProgID and is not marked as a control, which is why createPage() works
        // from a class id while host() takes a ProgID.
        EXPECT_TRUE(entry->progId.isEmpty());
        EXPECT_FALSE(entry->control);

        const PageObject p = createPage(r.clsid);
        ASSERT_NE(p.page, nullptr) << "a property page";
        const platform::ClassInfo& info = p.object->classInfo();
        EXPECT_EQ(info.name, name);
        EXPECT_EQ(info.kind, platform::ClassKind::PropertyPage);
        EXPECT_EQ(info.clsid, Guid::fromString(r.clsid));
        EXPECT_EQ(info.interfaceName, QStringLiteral("_") + name);
        EXPECT_EQ(info.iid, Guid::fromString(r.iid));
        EXPECT_TRUE(info.members.empty());
        EXPECT_TRUE(info.events.empty());
        EXPECT_EQ(info.pageCaption, name);
        EXPECT_EQ(info.pageWidthTwips, r.width);
        EXPECT_EQ(info.pageHeightTwips, r.height);

        // The control lists its own page, then the standard colour page, and the platform's
        // property sheet shows the two in that order.
        auto control = platform::createObject(Guid::fromString(r.control), &surface_);
        EXPECT_EQ(control->classInfo().propertyPages,
                  (std::vector<Guid>{Guid::fromString(r.clsid), platform::standardColorPageId()}));
        // The sheet gets a raw pointer. The control is declared before it and so is destroyed
        // after it.
        platform::PropertySheet sheet({control.get()});
        ASSERT_EQ(sheet.pageCount(), 2);
        EXPECT_EQ(sheet.caption(0), name);
        // The sheet hands out PropertyPage references, and the class info belongs to the Dispatch
        // side of the same object. The cast to a reference throws std::bad_cast if there is no
        // such side, which fails the test.
        EXPECT_EQ(dynamic_cast<Dispatch&>(sheet.page(0)).classInfo().clsid,
                  Guid::fromString(r.clsid));
        EXPECT_EQ(dynamic_cast<Dispatch&>(sheet.page(1)).classInfo().clsid,
                  platform::standardColorPageId());
    }
}

TEST_F(Pages, KeepTheLibraryLoadedWhileOneLives) {
    // Unloads what earlier tests left behind, so that the counts below depend on this one page
    // alone.
    platform::freeUnusedLibraries();
    auto page = createPage(sevlit::ids::PunctPageClass);
    const int loaded = platform::loadedLibraryCount();
    ASSERT_GE(loaded, 1);
    EXPECT_EQ(platform::freeUnusedLibraries(), 0) << "its code is in use";
    // Destroys the object through its owner, after which page.page dangles and must not be used.
    // With the last object gone the library can be unloaded: one library freed, and the count one
    // lower than before.
    page.object.reset();
    EXPECT_EQ(platform::freeUnusedLibraries(), 1);
    EXPECT_EQ(platform::loadedLibraryCount(), loaded - 1);
}

TEST_F(Pages, FieldsStandWhereTheDesignPutsThemInTheirTabOrder) {
    // Positions and sizes are in twips. The tab index counts the labels as well, so txtMax has
    // index 3 although it is the second field of its page that takes the focus.
    struct FieldRow {
        const char* field;
        ControlKind kind;
        const char* caption;
        int left, top, width, height, tab;
    };
    // One-letter names keep the table below readable as a table.
    const auto L = ControlKind::Label;
    const auto T = ControlKind::TextBox;
    const auto C = ControlKind::CheckBox;
    const std::vector<std::pair<const char16_t*, std::vector<FieldRow>>> pages = {
        {sevlit::ids::IndPageClass,
         {{"lblNumber", L, "Number:", 150, 240, 840, 240, 0},
          {"txtNumber", T, "", 150, 495, 840, 330, 1}}},
        {sevlit::ids::NumPageClass,
         {{"lblMin", L, "Min:", 90, 120, 1140, 240, 0},
          {"txtMin", T, "", 90, 370, 1140, 330, 1},
          {"lblMax", L, "Max:", 90, 770, 1140, 240, 2},
          {"txtMax", T, "", 90, 1020, 1140, 330, 3},
          {"lblValue", L, "Value:", 2010, 105, 1140, 240, 4},
          {"txtValue", T, "", 2010, 345, 1140, 330, 5}}},
        {sevlit::ids::PunctPageClass,
         {{"lblEntries", L, "Entries:", 210, 300, 960, 240, 0},
          {"txtEntries", T, "", 210, 555, 960, 330, 1}}},
        {sevlit::ids::SecPageClass,
         {{"chkSecOn", C, "SecOn", 90, 240, 1380, 285, 0},
          {"lblStartTime", L, "StartTime:", 1830, 225, 1380, 240, 1},
          {"txtStartTime", T, "", 1830, 480, 1380, 330, 2}}},
    };
    for (const auto& [clsid, rows] : pages) {
        const PageObject p = createPage(clsid);
        SCOPED_TRACE(p.object->classInfo().name.toStdString());
        const auto fields = p.widget()->findChildren<platform::FormControl*>();
        // With the count fixed here and every row looked up by name below, a field that the table
        // does not list fails the test as surely as a missing one.
        ASSERT_EQ(fields.size(), static_cast<qsizetype>(rows.size()));
        // The rows of a page are in the order of their tab index, so this list ends up in the
        // order in which Tab should visit the fields: txtMin, txtMax, txtValue for the Num page.
        std::vector<QWidget*> focusOrder;
        for (const FieldRow& r : rows) {
            SCOPED_TRACE(r.field);
            platform::FormControl* f = nullptr;
            for (platform::FormControl* c : fields)
                if (c->name() == QLatin1String(r.field))
                    f = c;
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->kind(), r.kind);
            EXPECT_EQ(f->tabIndex(), r.tab);
            // 10 twips a pixel.
            const auto px = [](int twips) { return static_cast<int>(std::lround(twips / 10.0)); };
            EXPECT_EQ(f->widget()->geometry(),
                      QRect(px(r.left), px(r.top), px(r.width), px(r.height)));
            // The three casts pick the checks by the widget's real class; for a field of another
            // kind the cast gives null and the block is skipped.
            if (auto* label = qobject_cast<QLabel*>(f->widget())) {
                EXPECT_EQ(label->text(), QString::fromUtf8(r.caption));
            }
            if (auto* box = qobject_cast<QCheckBox*>(f->widget())) {
                EXPECT_EQ(box->text(), QString::fromUtf8(r.caption));
                EXPECT_FALSE(box->isChecked());
            }
            if (auto* edit = qobject_cast<QPlainTextEdit*>(f->widget())) {
                EXPECT_TRUE(edit->toPlainText().isEmpty()) << "text boxes start empty";
            }
            // A widget that Tab does not reach, as is usual for a label, stays out of the expected
            // order.
            if (f->widget()->focusPolicy() & Qt::TabFocus)
                focusOrder.push_back(f->widget());
        }
        // Tab goes from each field that takes the focus to the next one in the table.
        for (std::size_t i = 1; i < focusOrder.size(); ++i) {
            // Qt's focus chain holds widgets that take no Tab focus too, so they are stepped over.
            // The chain is a ring that contains the starting field, which itself takes Tab, so the
            // loop ends.
            QWidget* next = focusOrder[i - 1]->nextInFocusChain();
            while (next && !(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            EXPECT_EQ(next, focusOrder[i]) << focusOrder[i]->objectName().toStdString();
        }
    }
}

TEST_F(Pages, SelectionChangedReadsTheFirstControlByNameInOrder) {
    // checked is empty for a page without a check box. reads is the whole log expected, in order,
    // so an extra read or a write made while filling fails as well.
    struct ReadRow {
        const char* progId;
        platform::PropertyBag settings;
        const char16_t* page;
        std::vector<std::pair<const char*, QString>> texts;
        std::optional<bool> checked;
        QStringList reads;
    };
    // The Num row reads Value, Max, Min, neither the order of the settings nor that of the fields
    // on the page. The second Sec row stores no SecOn and expects a cleared box, which covers the
    // default.
    const ReadRow rows[] = {
        {"Sevlit.Ind",
         platform::settingsBag({{"Number", -3}}),
         sevlit::ids::IndPageClass,
         {{"txtNumber", "-3"}},
         {},
         {"get Number"}},
        {"Sevlit.Num",
         platform::settingsBag({{"Max", 500}, {"Min", -20}, {"Value", -5}}),
         sevlit::ids::NumPageClass,
         {{"txtValue", "-5"}, {"txtMax", "500"}, {"txtMin", "-20"}},
         {},
         {"get Value", "get Max", "get Min"}},
        {"Sevlit.Punct",
         platform::settingsBag({{"Entries", ";"}}),
         sevlit::ids::PunctPageClass,
         {{"txtEntries", ";"}},
         {},
         {"get Entries"}},
        {"Sevlit.Sec",
         platform::settingsBag({{"StartTime", "12:34:56"}, {"SecOn", true}}),
         sevlit::ids::SecPageClass,
         {{"txtStartTime", "12:34:56"}},
         true,
         {"get StartTime", "get SecOn"}},
        {"Sevlit.Sec",
         platform::settingsBag({{"StartTime", "01:02:03"}}),
         sevlit::ids::SecPageClass,
         {{"txtStartTime", "01:02:03"}},
         false,
         {"get StartTime", "get SecOn"}},
    };
    // Makes the control names unique, since all rows share the fixture's one container.
    int n = 0;
    for (const ReadRow& r : rows) {
        SCOPED_TRACE(r.progId);
        platform::ControlSite& site =
            host(QStringLiteral("C%1").arg(++n), QLatin1String(r.progId), r.settings);
        // Stands between page and control, so the log shows the page's own accesses and not those
        // made while the control was hosted.
        Recorder recorder(site);
        const PageObject p = createPage(r.page);
        std::vector<bool> flags;
        p.page->onChangedFlag = [&](bool on) { flags.push_back(on); };
        p.select({&recorder});
        EXPECT_EQ(recorder.log, r.reads);
        for (const auto& [field, text] : r.texts)
            EXPECT_EQ(p.text(field)->toPlainText(), text) << field;
        if (r.checked) {
            EXPECT_EQ(p.check("chkSecOn")->checkState(), *r.checked ? Qt::Checked : Qt::Unchecked);
        }
        // Putting text into the fields changes them just as typing does, so the page has to tell
        // its own filling from an edit. Otherwise a sheet would offer Apply as soon as it opens.
        EXPECT_FALSE(p.page->changed()) << "filling the fields is no edit";
        EXPECT_TRUE(messages_.requests.empty());
    }
}

TEST_F(Pages, EveryEditRaisesTheChangedFlag) {
    // Each field gets a fresh page, so the flag raised by one field cannot hide that another fails
    // to raise it. No selection is set: the flag depends on the edit alone.
    const std::vector<std::pair<const char16_t*, std::vector<const char*>>> fields = {
        {sevlit::ids::IndPageClass, {"txtNumber"}},
        {sevlit::ids::NumPageClass, {"txtMin", "txtMax", "txtValue"}},
        {sevlit::ids::PunctPageClass, {"txtEntries"}},
        {sevlit::ids::SecPageClass, {"txtStartTime", "chkSecOn"}},
    };
    for (const auto& [clsid, names] : fields) {
        for (const char* field : names) {
            SCOPED_TRACE(field);
            const PageObject p = createPage(clsid);
            p.widget()->show();
            std::vector<bool> flags;
            p.page->onChangedFlag = [&](bool on) { flags.push_back(on); };
            ASSERT_FALSE(p.page->changed());
            // check() is null for a text box, which gets one typed character instead. The click
            // lands 6 pixels from the left at half the height, on the box itself and not on the
            // empty area beside the caption.
            if (p.check(field))
                QTest::mouseClick(p.check(field), Qt::LeftButton, {},
                                  QPoint(6, p.check(field)->height() / 2));
            else
                QTest::keyClicks(p.text(field), QStringLiteral("1"));
            EXPECT_TRUE(p.page->changed());
            // One edit gives exactly one notification, with true.
            EXPECT_EQ(flags, std::vector<bool>{true});
        }
    }
}

TEST_F(Pages, NumberWritesValueAgainstTheOldBoundsThenMaxThenMin) {
    platform::ControlSite& num =
        host(QStringLiteral("Num1"), QStringLiteral("Sevlit.Num"), platform::settingsBag({}));
    // The refusal expected below depends on these defaults, so they are asserted first.
    ASSERT_EQ(num.getByName(u"Max"), Variant(100));
    ASSERT_EQ(num.getByName(u"Min"), Variant(0));
    Recorder recorder(num);
    const PageObject p = createPage(sevlit::ids::NumPageClass);
    p.select({&recorder});
    // Drops the three reads made by the selection, leaving the log to the writes of the apply.
    recorder.log.clear();

    // Max is typed before Value on purpose: the order of the writes belongs to the page and does
    // not follow the order of the edits.
    p.type("txtMax", QStringLiteral("500"));
    p.type("txtValue", QStringLiteral("300"));
    ASSERT_TRUE(p.page->changed());
    p.page->applyChanges();
    // All three properties are written, Min too, although nobody edited it. A refused value does
    // not stop the later writes, because Num answers with a message and throws nothing.
    EXPECT_EQ(recorder.log, (QStringList{"set Value=300", "set Max=500", "set Min=0"}));
    EXPECT_EQ(messages_.prompts(), QStringList{"Максимальное значение установлено в 100"})
        << "Num refuses the value against the maximum it held before this apply";
    EXPECT_EQ(num.getByName(u"Value"), Variant(0));
    EXPECT_EQ(num.getByName(u"Max"), Variant(500)) << "the new bounds are applied all the same";
    EXPECT_EQ(num.getByName(u"Min"), Variant(0));
    // The field keeps 300 while the control still holds 0. That is what lets the next apply
    // succeed without retyping.
    EXPECT_EQ(p.text("txtValue")->toPlainText(), QStringLiteral("300")) << "no read-back";

    messages_.requests.clear();
    recorder.log.clear();
    // Value is again written first, but the control now has Max 500 from the first apply, so 300
    // fits.
    p.page->applyChanges();
    EXPECT_TRUE(messages_.requests.empty());
    EXPECT_EQ(num.getByName(u"Value"), Variant(300)) << "a second apply sets the value";
    EXPECT_EQ(recorder.log, (QStringList{"set Value=300", "set Max=500", "set Min=0"}));
}

// A conversion error differs from a refusal by the control: it is thrown, the writes after it are
// not made, and those before it are not undone.
TEST_F(Pages, AFailedConversionEndsTheApplyAtThatWrite) {
    struct FailRow {
        const char* progId;
        const char16_t* page;
        std::vector<std::pair<const char*, QString>> typed;
        Error::Code code;
        QStringList writes; // made before the failing one
        std::vector<std::pair<const char16_t*, Variant>> after;
    };
    // "1e3" is a type mismatch and not 1000. 99999999999 is a number but beyond 32 bits, and 40000
    // is beyond the 32767 that the 16-bit Number can hold, so these two are overflows. The failing
    // field is the first, second and third write of the Num page in turn, which gives zero, one
    // and two completed writes.
    const FailRow rows[] = {
        {"Sevlit.Num",
         sevlit::ids::NumPageClass,
         {{"txtValue", "abc"}, {"txtMax", "500"}, {"txtMin", "7"}},
         Error::Code::TypeMismatch,
         {},
         {{u"Value", Variant(0)}, {u"Max", Variant(100)}, {u"Min", Variant(0)}}},
        {"Sevlit.Num",
         sevlit::ids::NumPageClass,
         {{"txtValue", "5"}, {"txtMax", "1e3"}, {"txtMin", "2"}},
         Error::Code::TypeMismatch,
         {"set Value=5"},
         {{u"Value", Variant(5)}, {u"Max", Variant(100)}, {u"Min", Variant(0)}}},
        {"Sevlit.Num",
         sevlit::ids::NumPageClass,
         {{"txtValue", "5"}, {"txtMax", "50"}, {"txtMin", "99999999999"}},
         Error::Code::Overflow,
         {"set Value=5", "set Max=50"},
         {{u"Value", Variant(5)}, {u"Max", Variant(50)}, {u"Min", Variant(0)}}},
        {"Sevlit.Ind",
         sevlit::ids::IndPageClass,
         {{"txtNumber", "sieben"}},
         Error::Code::TypeMismatch,
         {},
         {{u"Number", Variant(std::int16_t(0))}}},
        {"Sevlit.Ind",
         sevlit::ids::IndPageClass,
         {{"txtNumber", "40000"}},
         Error::Code::Overflow,
         {},
         {{u"Number", Variant(std::int16_t(0))}}},
    };
    int n = 0;
    for (const FailRow& r : rows) {
        SCOPED_TRACE(testing::Message() << r.progId << " " << r.typed.front().second.toStdString());
        platform::ControlSite& site = host(QStringLiteral("C%1").arg(++n), QLatin1String(r.progId),
                                           platform::settingsBag({}));
        Recorder recorder(site);
        const PageObject p = createPage(r.page);
        p.select({&recorder});
        recorder.log.clear();
        for (const auto& [field, text] : r.typed)
            p.type(field, text);
        try {
            // Called on the page directly, with no sheet around it to catch the error, so the
            // exception arrives here. The next line is reached only if nothing was thrown.
            p.page->applyChanges();
            ADD_FAILURE() << "the apply went through";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), r.code) << e.message().toStdString();
        }
        EXPECT_EQ(recorder.log, r.writes);
        // Shows where the apply stopped: in the third row Value and Max have their new values 5
        // and 50, and Min keeps its default 0.
        for (const auto& [property, value] : r.after)
            EXPECT_EQ(site.getByName(property), value)
                << QString::fromUtf16(property).toStdString();
        EXPECT_TRUE(messages_.requests.empty()) << "the page shows no message of its own";
    }
}

// The same failure as above, now with a sheet in between: the sheet catches the error, shows it in
// a box headed by the page's name and returns false from applyAll().
TEST_F(Pages, AFailedConversionReachesTheHostsPropertySheet) {
    platform::ControlSite& num =
        host(QStringLiteral("Num1"), QStringLiteral("Sevlit.Num"), platform::settingsBag({}));
    platform::PropertySheet sheet({&num});
    ASSERT_EQ(sheet.caption(0), QStringLiteral("Число"));
    // The object is left null because the sheet owns its pages. The struct serves only for finding
    // and typing into fields, and must not be used once the sheet is gone.
    PageObject p{nullptr, &sheet.page(0)};
    p.type("txtValue", QStringLiteral("5"));
    p.type("txtMax", QStringLiteral("fifty"));
    EXPECT_FALSE(sheet.applyAll());
    // A single box: Value 5 is accepted silently, and the failed conversion of Max ends the apply
    // before Min.
    ASSERT_EQ(messages_.requests.size(), 1u);
    // In Russian, as the rest of the interface, naming the property and the value.
    EXPECT_EQ(messages_.prompts()[0],
              QStringLiteral("Число: Max объекта Num: несовместимый тип: String \"fifty\" не "
                             "преобразуется в Int32"));
    // Here the flag is cleared although the apply failed, unlike a page that the control refused
    // in part, which the next test covers. The same text would fail again, so a new edit is
    // awaited.
    EXPECT_FALSE(sheet.page(0).changed()) << "applied again once it is edited";
    EXPECT_EQ(num.getByName(u"Value"), Variant(5)) << "the write before it stays made";
    EXPECT_EQ(num.getByName(u"Max"), Variant(100));
}

TEST_F(Pages, TheSheetAppliesAPartlyRefusedPageAgain) {
    // The second step is done once with Apply and once with OK. Both controls live in the same
    // container until the test ends, hence the two names.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Apply");
        platform::ControlSite& num = host(ok ? QStringLiteral("Num2") : QStringLiteral("Num1"),
                                          QStringLiteral("Sevlit.Num"), platform::settingsBag({}));
        platform::PropertySheet sheet({&num});
        bool accepted = false;
        QObject::connect(&sheet, &QDialog::accepted, [&] { accepted = true; });
        PageObject p{nullptr, &sheet.page(0)};
        p.type("txtMax", QStringLiteral("500"));
        p.type("txtValue", QStringLiteral("300"));
        messages_.requests.clear();
        // The first step uses Apply in both runs. Value 300 is refused against the old maximum of
        // 100, then Max becomes 500.
        sheet.applyButton()->click();
        EXPECT_EQ(messages_.prompts(), QStringList{"Максимальное значение установлено в 100"});
        EXPECT_EQ(num.getByName(u"Max"), Variant(500));
        EXPECT_EQ(num.getByName(u"Value"), Variant(0));
        // The control still holds 0 where the field says 300, so the page counts as changed and
        // the buttons can send it once more.
        EXPECT_TRUE(sheet.page(0).changed()) << "refused in part, it is still to be applied";
        EXPECT_TRUE(sheet.applyButton()->isEnabled());

        // Cleared so that the check below proves that the second attempt, with 300 now under the
        // maximum of 500, raises no box.
        messages_.requests.clear();
        (ok ? sheet.okButton() : sheet.applyButton())->click();
        EXPECT_TRUE(messages_.requests.empty());
        EXPECT_EQ(num.getByName(u"Value"), Variant(300)) << "applied again, nothing retyped";
        // Apply leaves the sheet open; only the run that ends with OK reports it as accepted.
        EXPECT_EQ(accepted, ok);
        EXPECT_FALSE(sheet.page(0).changed());
        EXPECT_FALSE(sheet.applyButton()->isEnabled());
    }
}

TEST_F(Pages, AfterARefusalThePageShowsWhatTheControlTookAndIsClean) {
    // before is set on the control first, so that the fallback can be told from a value that was
    // simply kept.
    struct FallbackRow {
        const char* progId;
        std::vector<std::pair<const char16_t*, Variant>> before;
        const char* field;
        QString refused;
        QString fallback;
        const char16_t* property;
        QString accepted; // typed after the refusal
    };
    // These controls do not keep their old value as Num does. Punct holding ":" goes to "-" when
    // given "x" or nothing, and Sec holding 12:00:00 goes to 00:00:00. The page must therefore
    // read the control again: neither the typed text nor the earlier value is right.
    const FallbackRow rows[] = {
        {"Sevlit.Punct", {{u"Entries", Variant(":")}}, "txtEntries", "x", "-", u"Entries", ";"},
        {"Sevlit.Punct", {{u"Entries", Variant(":")}}, "txtEntries", "", "-", u"Entries", "."},
        {"Sevlit.Sec",
         {{u"StartTime", Variant("12:00:00")}, {u"SecOn", Variant(true)}},
         "txtStartTime",
         "00:00:002",
         "00:00:00",
         u"StartTime",
         "07:30:00"},
    };
    int n = 0;
    for (const FallbackRow& r : rows) {
        SCOPED_TRACE(testing::Message() << r.progId << " " << r.refused.toStdString());
        platform::ControlSite& site = host(QStringLiteral("C%1").arg(++n), QLatin1String(r.progId));
        for (const auto& [property, value] : r.before)
            site.setByName(property, value);
        QStringList notified;
        // Attached after the starting values are written, so those do not count as notifications.
        site.onPropertyChanged = [&](const QString& name) { notified << name; };
        platform::PropertySheet sheet({&site});
        bool accepted = false;
        QObject::connect(&sheet, &QDialog::accepted, [&] { accepted = true; });
        PageObject p{nullptr, &sheet.page(0)};
        p.type(r.field, r.refused);
        ASSERT_TRUE(sheet.applyButton()->isEnabled());
        messages_.requests.clear();
        notified.clear();

        sheet.applyButton()->click();
        // requests is not cleared again in this row, so the later checks for 1 also prove that
        // neither OK nor the accepted edit brings up a second box.
        EXPECT_EQ(messages_.requests.size(), 1u);
        EXPECT_EQ(site.getByName(r.property), Variant(r.fallback));
        EXPECT_EQ(p.text(r.field)->toPlainText(), r.fallback) << "the page shows what it holds";
        EXPECT_FALSE(sheet.page(0).changed()) << "nothing to apply until the next edit";
        EXPECT_FALSE(sheet.applyButton()->isEnabled());
        // Exactly one notification means that showing the fallback in the field does not write it
        // back to the control.
        EXPECT_EQ(notified.count(QString::fromUtf16(r.property)), 1)
            << notified.join(u',').toStdString();

        // OK after it: no second box, no second write.
        sheet.okButton()->click();
        EXPECT_TRUE(accepted);
        EXPECT_EQ(messages_.requests.size(), 1u);
        EXPECT_EQ(notified.count(QString::fromUtf16(r.property)), 1)
            << notified.join(u',').toStdString();

        // The next edit is applied as any other.
        p.type(r.field, r.accepted);
        EXPECT_TRUE(sheet.applyButton()->isEnabled());
        sheet.applyButton()->click();
        EXPECT_EQ(messages_.requests.size(), 1u);
        EXPECT_EQ(site.getByName(r.property), Variant(r.accepted));
        EXPECT_FALSE(sheet.page(0).changed());
    }
}

// Each row destroys something that the running sheet still refers to, from inside its event loop
// or from deeper down, inside the message that an apply has raised. The sheet has to notice, close
// and return from showPropertySheet().
TEST_F(Pages, AHostMayDestroyTheWindowOrTheControlWhileTheSheetIsUp) {
    // A host's timer destroys the sheet's window (and the control on it) or the control alone,
    // while the sheet is up or while its page's refusal box is.
    struct GoneRow {
        const char* what;
        bool controlOnly;
        bool inBox;
    };
    const GoneRow rows[] = {
        {"the window, the sheet up", false, false},
        {"the window, the refusal box up", false, true},
        {"the control, the sheet up", true, false},
        {"the control, the refusal box up", true, true},
    };
    for (const GoneRow& r : rows) {
        SCOPED_TRACE(r.what);
        // A plain pointer, because the test itself deletes the window while the sheet is up. The
        // QPointer below turns null at that moment and is what the checks after the sheet rely on.
        auto* window = new QWidget;
        window->resize(400, 300);
        window->show();
        const QPointer<QWidget> windowAlive(window);
        // Ownership passes to the window as the parent. Keeping the unique_ptr as well would
        // delete the control twice in the rows that destroy the window.
        Dispatch* control =
            platform::createObject(Guid::fromString(sevlit::ids::PunctClass), window).release();
        const QPointer<QObject> controlAlive(dynamic_cast<QObject*>(control));
        const auto destroy = [&] {
            if (r.controlOnly)
                delete control;
            else
                delete window;
        };
        messages_.requests.clear();
        // Runs while the refusal is being shown, so the code that raised the message is still on
        // the stack when the window or the control goes. The rows with the sheet alone raise no
        // message and never get here.
        messages_.whileShown = [&](const platform::MessageBoxRequest&) { destroy(); };
        bool stuck = false;
        // showPropertySheet() does not return until the sheet closes, so the steps are queued
        // beforehand and run in the sheet's own event loop.
        QTimer::singleShot(0, [&] {
            auto* sheet = window->findChild<platform::PropertySheet*>();
            // A failed ASSERT leaves only this lambda, not the test.
            ASSERT_NE(sheet, nullptr);
            // Should the sheet not close by itself, the test ends it.
            QTimer::singleShot(3000, sheet, [&stuck, sheet] {
                // The sheet is the timer's context object, so if it is destroyed within the three
                // seconds this is not called and the captured pointer is not used.
                stuck = true;
                sheet->reject();
            });
            if (!r.inBox) {
                destroy();
                return;
            }
            PageObject p{nullptr, &sheet->page(0)};
            p.type("txtEntries", QStringLiteral("x"));
            // The click raises the box, and the box destroys the window or the control. The sheet
            // may be gone when the call returns, so nothing after it may touch the sheet or the
            // page.
            sheet->applyButton()->click();
        });
        platform::showPropertySheet({control}, window);
        // The handler refers to locals of this iteration, while the recorder belongs to the
        // fixture and lives on.
        messages_.whileShown = nullptr;
        EXPECT_EQ(messages_.requests.size(), r.inBox ? 1u : 0u);
        EXPECT_TRUE(controlAlive.isNull());
        EXPECT_EQ(windowAlive.isNull(), !r.controlOnly);
        EXPECT_FALSE(stuck) << "with nothing left to edit, the sheet closes";
        if (windowAlive) {
            EXPECT_TRUE(windowAlive->findChildren<platform::PropertySheet*>().empty());
        }
        // Removes the window in the rows that destroyed only the control. In the others the
        // pointer is null, and deleting null does nothing.
        delete windowAlive.data();
    }
}

// The order matters for a stopwatch: the start time has to be in place before SecOn switches it
// on.
TEST_F(Pages, StopwatchWritesTheStartTimeBeforeSwitching) {
    struct SwitchRow {
        bool on;              // in the control before
        Qt::CheckState state; // of chkSecOn when applied
        bool expected;        // SecOn afterwards
    };
    // A partly checked box counts as off: only the fully checked state writes True.
    const SwitchRow rows[] = {
        {true, Qt::Unchecked, false},
        {false, Qt::Checked, true},
        {true, Qt::PartiallyChecked, false},
    };
    int n = 0;
    for (const SwitchRow& r : rows) {
        SCOPED_TRACE(testing::Message() << r.on << " " << r.state);
        platform::ControlSite& sec =
            host(QStringLiteral("Sec%1").arg(++n), QStringLiteral("Sevlit.Sec"),
                 platform::settingsBag({{"StartTime", "23:59:58"}, {"SecOn", r.on}}));
        Recorder recorder(sec);
        const PageObject p = createPage(sevlit::ids::SecPageClass);
        p.select({&recorder});
        ASSERT_EQ(p.check("chkSecOn")->checkState(), r.on ? Qt::Checked : Qt::Unchecked);
        recorder.log.clear();
        p.type("txtStartTime", QStringLiteral("10:20:30"));
        p.check("chkSecOn")->setTristate(r.state == Qt::PartiallyChecked);
        p.check("chkSecOn")->setCheckState(r.state);
        EXPECT_TRUE(p.page->changed());
        p.page->applyChanges();
        // The start time comes first in every row, also when the stopwatch is being switched off,
        // and both properties are written once.
        EXPECT_EQ(recorder.log, (QStringList{"set StartTime=10:20:30",
                                             r.expected ? "set SecOn=True" : "set SecOn=False"}));
        EXPECT_EQ(sec.getByName(u"SecOn"), Variant(r.expected));
        EXPECT_EQ(sec.getByName(u"StartTime"), Variant("10:20:30"));
        // The control lives on in the container until the test ends, so it is switched off here
        // and does not run during the later rows.
        sec.setByName(u"SecOn", false);
    }
}

TEST_F(Pages, OnlyTheFirstSelectedControlIsReadAndWritten) {
    platform::ControlSite& first = host(QStringLiteral("Ind1"), QStringLiteral("Sevlit.Ind"),
                                        platform::settingsBag({{"Number", 3}}));
    platform::ControlSite& second = host(QStringLiteral("Ind2"), QStringLiteral("Sevlit.Ind"),
                                         platform::settingsBag({{"Number", 4}}));
    // The second control gets a recorder too. Its empty log proves that it was not even read,
    // which its unchanged number alone would not show.
    Recorder one(first), two(second);
    const PageObject p = createPage(sevlit::ids::IndPageClass);
    p.select({&one, &two});
    EXPECT_EQ(p.text("txtNumber")->toPlainText(), QStringLiteral("3"));
    p.type("txtNumber", QStringLiteral("7"));
    p.page->applyChanges();
    // Number is a 16-bit property, so the expected value is built as int16_t to match the type of
    // the Variant.
    EXPECT_EQ(first.getByName(u"Number"), Variant(std::int16_t(7)));
    EXPECT_EQ(second.getByName(u"Number"), Variant(std::int16_t(4)));
    EXPECT_TRUE(two.log.isEmpty()) << two.log.join(u',').toStdString();
}

TEST_F(Pages, IndicatorStoresANumberBeyondOneDigitAndKeepsItsFigure) {
    platform::ControlSite& ind = host(QStringLiteral("Ind1"), QStringLiteral("Sevlit.Ind"),
                                      platform::settingsBag({{"Number", 5}}));
    // The picture is taken while the control shows 5. Comparing it with one taken after the apply
    // proves that the stored 12 left the figure as it was.
    const QImage before = ind.widget()->grab().toImage();
    const PageObject p = createPage(sevlit::ids::IndPageClass);
    p.select({&ind});
    p.type("txtNumber", QStringLiteral("12"));
    p.page->applyChanges();
    EXPECT_EQ(ind.getByName(u"Number"), Variant(std::int16_t(12)));
    EXPECT_EQ(ind.widget()->grab().toImage(), before) << "the figure still shows 5";
    EXPECT_TRUE(messages_.requests.empty());
}

// An empty selection gives the page no control to read or write, so both calls must pass quietly
// on all four pages, without taking a first element that is not there.
TEST_F(Pages, WithoutASelectionDoNothing) {
    for (const PageRow& r : pageRows) {
        SCOPED_TRACE(r.name);
        const PageObject p = createPage(r.clsid);
        p.select({});
        EXPECT_NO_THROW(p.page->applyChanges());
        EXPECT_FALSE(p.page->changed());
    }
}

} // namespace
