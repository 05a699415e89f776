// The controls of a design: text box, label, check box, picture, line, timer, control arrays,
// and what they share (names, visibility, place, tab and stacking order).

#include "forms_fixture.h"

#include "platform/component/error.h"
#include "platform/forms/color.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "support/input.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using formstest::FormsTest;
namespace input = testsupport;

namespace {

// Builds forms from design lists, drives them with real key and mouse events, and checks each
// result both on the control and on the Qt widget under it. Most tests go through make(), which
// shows the form and waits until it is active, because typing and focus need an active window; the
// tests of a text box before showing build the form themselves. Places and sizes are in twips, 15
// to a pixel here, and colours are blue-green-red. Presses that reach the form's own background
// are counted, so a test can tell whether a control took the mouse or let it through.
class Controls : public FormsTest {
protected:
    // Takes the list by value and moves it into the design. The new form replaces whatever the
    // member pointed to, so a test that calls this more than once must unload the earlier form
    // first.
    Form& make(std::vector<ControlDesign> controls) {
        form = new Form({.name = "Probe",
                         .backColor = 0x00000000,
                         .clientWidth = 6000,
                         .clientHeight = 4500,
                         .controls = std::move(controls)});
        // Set before the form is shown, so that no press can be missed. Zero later means that
        // every press went to a control.
        form->onMouseDown = [this](MouseArgs&) { ++backgroundPresses; };
        form->showModeless();
        form->activateWindow();
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to
        // return the form.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return *form;
    }
    Form* form = nullptr;
    int backgroundPresses = 0;
};

// ---- Text box

class TextBoxChange : public Controls {
protected:
    // The base fixture is set up first, then a form with one empty text box, then the handler,
    // then the focus. The handler comes after the form is built, so the list starts empty in every
    // test.
    void SetUp() override {
        Controls::SetUp();
        make({{.kind = ControlKind::TextBox,
               .name = "Text1",
               .left = 120,
               .top = 480,
               .width = 5535,
               .height = 2055}});
        box = &form->textBox(u"Text1");
        // Reads the text back from the control instead of taking an argument, so the list also
        // proves that the new content is already in place when Change is called.
        box->onChange = [this] { seen.push_back(box->text()); };
        box->editor()->setFocus();
    }
    TextBox* box = nullptr;
    QStringList seen;
};

// Five letters give five changes, each with the text so far, and not one change for the word.
// Return adds a line break as the sixth, which shows that the box takes several lines.
TEST_F(TextBoxChange, EveryTypedCharacterIsAChange) {
    QTest::keyClicks(box->editor(), QStringLiteral("about"));
    EXPECT_EQ(seen, QStringList({"a", "ab", "abo", "abou", "about"}));
    QTest::keyClick(box->editor(), Qt::Key_Return);
    // Stops the test if the count is wrong, before the last entry is read.
    ASSERT_EQ(seen.size(), 6);
    EXPECT_EQ(seen.last(), QStringLiteral("about\n"));
    QTest::keyClick(box->editor(), Qt::Key_Backspace);
    EXPECT_EQ(seen.last(), QStringLiteral("about"));
}

TEST_F(TextBoxChange, PastingOverTheWholeContentIsOneChangeWithTheNewContent) {
    box->setText(QStringLiteral("a law about laws"));
    // Filling the box by code was a change of its own, so it is dropped to leave only what the
    // paste does.
    seen.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("expand"));
    box->editor()->selectAll();
    box->editor()->paste();
    // Replacing a selection removes the old text and inserts the new. An entry with empty content
    // before "expand" would mean that the two halves were announced separately.
    EXPECT_EQ(seen, QStringList({"expand"}));
    box->editor()->selectAll();
    // Cutting everything is a change too, and its content is the empty string.
    box->editor()->cut();
    EXPECT_EQ(seen, QStringList({"expand", ""}));
}

// What the window system hands over when nobody owns the selection or the clipboard: data with
// no format at all. Pasting it pastes nothing (Qt 6.4 alone would crash); real text is pasted.
TEST_F(TextBoxChange, PastingNothingPastesNothingAndTextIsPasted) {
    box->setText(QStringLiteral("a law"));
    seen.clear();
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    // Both key bindings for paste are tried, as each has to reach the same check for empty data.
    QTest::keyClick(box->editor(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box->editor(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(box->text(), QStringLiteral("a law"));
    EXPECT_TRUE(seen.isEmpty());
    // Asked while the clipboard still holds the data without formats, so the editor must refuse in
    // advance as well as when the key comes.
    EXPECT_FALSE(box->editor()->canPaste());
    QGuiApplication::clipboard()->setText(QStringLiteral(" of laws"));
    // A paste goes in at the cursor, so the cursor is moved behind "a law" first; otherwise the
    // joined text would depend on where setText left it.
    box->editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(box->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("a law of laws"));
    EXPECT_EQ(seen, QStringList({"a law of laws"}));
}

TEST_F(TextBoxChange, SettingTheTextByCodeIsOneChangeUnlessItIsTheSame) {
    // A long run of Cyrillic letters, so content cut short or put through a narrow encoding would
    // not compare equal.
    const QString law = QString(602, QChar(u'ж'));
    box->setText(law);
    // The same text again must add nothing to the list: three calls, two entries.
    box->setText(law);
    box->setText(QStringLiteral("about"));
    EXPECT_EQ(seen, QStringList({law, "about"}));
    EXPECT_EQ(box->text(), QStringLiteral("about"));
}

// On a window not shown yet the editor comes as the window is mapped: the content set before
// reaches it whole and unannounced, and it takes the design's place, state and stacking.
TEST_F(Controls, ATextBoxOnAWindowNotShownYetMakesItsEditorAsTheWindowIsMapped) {
    // Built by hand and not shown, because make() would show the form and the editor would exist
    // before anything could be checked. The label lies over the text box's corner, so their
    // stacking matters.
    form = new Form({.name = "Probe",
                     .clientWidth = 6000,
                     .clientHeight = 4500,
                     .controls = {{.kind = ControlKind::TextBox,
                                   .name = "Text1",
                                   .left = 120,
                                   .top = 480,
                                   .width = 5535,
                                   .height = 2055,
                                   .text = "design",
                                   .foreColor = 0x0000FF00,
                                   .font = {.family = "Arial", .pointSize = 12},
                                   .scrollBars = ScrollBars::Vertical,
                                   .mousePointer = MousePointer::Arrow},
                                  {.kind = ControlKind::Label,
                                   .name = "Cover",
                                   .left = 120,
                                   .top = 480,
                                   .width = 600,
                                   .height = 300,
                                   .text = "over"}}});
    TextBox& box = form->textBox(u"Text1");
    QStringList seen;
    box.onChange = [&] { seen << box.text(); };
    // madeWidget() only reports the editor and gives null while there is none. Calling editor() or
    // widget() here could create it and spoil the test.
    EXPECT_EQ(box.madeWidget(), nullptr);
    EXPECT_EQ(form->findChild<QPlainTextEdit*>(), nullptr);
    EXPECT_EQ(box.text(), QStringLiteral("design"));
    const QString law = QString(602, QChar(u'ж'));
    // With no editor yet, the control itself has to hold the text, compare it with the old one and
    // call Change: once for the two equal calls.
    box.setText(law);
    box.setText(law);
    EXPECT_EQ(seen, QStringList({law}));
    // Also set before there is an editor, so it has to be remembered and applied when the editor
    // is made.
    box.setLocked(true);

    form->showModeless();
    // Looked up through Qt's object tree and then compared with the control's own pointer, so an
    // editor that is made but not known to the control would be noticed.
    QPlainTextEdit* edit = form->findChild<QPlainTextEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(box.madeWidget(), edit);
    EXPECT_EQ(edit->toPlainText(), law);
    EXPECT_EQ(seen, QStringList({law})) << "making the editor is no change of content";
    EXPECT_TRUE(edit->isVisible());
    // The design's twips divided by 15: 120 is 8, 480 is 32, 5535 is 369 and 2055 is 137.
    EXPECT_EQ(edit->geometry(), QRect(8, 32, 369, 137));
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(edit->font().pointSizeF(), 12);
    // The pointer is read from the viewport, the inner widget of the editor that the mouse is
    // actually over.
    EXPECT_EQ(edit->viewport()->cursor().shape(), Qt::ArrowCursor);
    // Below the label made after it, as the design has it, and nothing left in its place.
    const QObjectList children = form->children();
    // Qt keeps child widgets in stacking order, the last one in front. An editor made late would
    // normally be appended and so cover the label; it has to be put back under it.
    EXPECT_LT(children.indexOf(edit), children.indexOf(form->label(u"Cover").widget()));
    // Searches by object name for any widget, so a placeholder left behind under the control's
    // name would make the list longer than one.
    EXPECT_EQ(form->findChildren<QWidget*>(QStringLiteral("Text1")), QList<QWidget*>({edit}));
    // Once the editor exists, changes by code go through it and must still be announced once.
    box.setText(QStringLiteral("about"));
    EXPECT_EQ(seen, QStringList({law, "about"}));
}

// Whatever needs the editor before the window is shown gets it at once.
TEST_F(Controls, ATextBoxMakesItsEditorWhenItIsNeededBeforeTheWindowIsShown) {
    form = new Form({.name = "Probe",
                     .controls = {{.kind = ControlKind::TextBox,
                                   .name = "Text1",
                                   .width = 2000,
                                   .height = 1000,
                                   .text = "design"}}});
    TextBox& box = form->textBox(u"Text1");
    EXPECT_EQ(box.madeWidget(), nullptr);
    // Changing the width is what calls for the editor here. It has to appear during this call,
    // with the design's text already in it.
    box.setWidthTwips(3000);
    ASSERT_NE(box.madeWidget(), nullptr);
    EXPECT_EQ(box.editor()->toPlainText(), QStringLiteral("design"));
    // 3000 twips are 200 pixels, so the new width is applied and not the design's 2000.
    EXPECT_EQ(box.editor()->width(), 200);
    // Making the editor early must not show it: it is visible only once its window is.
    EXPECT_FALSE(box.editor()->isVisible());
    form->showModeless();
    EXPECT_TRUE(box.editor()->isVisible());
    // Showing the form normally makes the missing editor, so it has to notice that this one exists
    // and not make a second.
    EXPECT_EQ(form->findChildren<QPlainTextEdit*>().size(), 1);
}

TEST_F(Controls, ALockedTextBoxTakesNoTypingButCanBeSelectedAndScrolled) {
    make({{.kind = ControlKind::TextBox,
           .name = "Text1",
           .width = 3375,
           .height = 1335,
           .text = "Информация о программе.",
           .locked = true,
           .scrollBars = ScrollBars::Vertical}});
    TextBox& box = form->textBox(u"Text1");
    int changes = 0;
    box.onChange = [&] { ++changes; };
    box.editor()->setFocus();
    // The keys are sent straight to the editor, so it is the lock that stops them and not a
    // missing focus.
    QTest::keyClicks(box.editor(), QStringLiteral("xyz"));
    EXPECT_EQ(box.text(), QStringLiteral("Информация о программе."));
    EXPECT_EQ(changes, 0);
    // Read-only in Qt can be had by switching off all interaction, which would also stop selecting
    // and copying. These flags show that only editing is gone.
    EXPECT_TRUE(box.editor()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(box.editor()->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    EXPECT_EQ(box.editor()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box.editor()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The lock is for the user alone: text set by code goes in and is announced as usual.
    box.setText(QStringLiteral("by code")); // the program still can
    EXPECT_EQ(changes, 1);
}

TEST_F(Controls, TextBoxScrollBarsAndWrapping) {
    struct Case {
        ScrollBars bars;
        Qt::ScrollBarPolicy vertical, horizontal;
        QPlainTextEdit::LineWrapMode wrap;
    };
    // Lines wrap at the widget's edge exactly when there is no horizontal bar, since wrapped text
    // has nothing to scroll sideways to.
    const Case cases[] = {
        {ScrollBars::None, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff,
         QPlainTextEdit::WidgetWidth},
        {ScrollBars::Vertical, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff,
         QPlainTextEdit::WidgetWidth},
        {ScrollBars::Horizontal, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOn,
         QPlainTextEdit::NoWrap},
        {ScrollBars::Both, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOn, QPlainTextEdit::NoWrap}};
    make({{.kind = ControlKind::TextBox, .name = "Text1", .width = 3000, .height = 1000}});
    TextBox& box = form->textBox(u"Text1");
    // One box goes through all cases in turn, so each step must also undo the one before:
    // Horizontal has to switch off the vertical bar that Vertical switched on.
    for (const Case& c : cases) {
        box.setScrollBars(c.bars);
        EXPECT_EQ(box.editor()->verticalScrollBarPolicy(), c.vertical);
        EXPECT_EQ(box.editor()->horizontalScrollBarPolicy(), c.horizontal);
        EXPECT_EQ(box.editor()->lineWrapMode(), c.wrap);
    }
}

TEST_F(Controls, TextBoxMousePointers) {
    QTemporaryDir dir;
    const QString icon = dir.filePath(QStringLiteral("pointer.png"));
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The picture has to be on disk before the form is built, because a custom pointer is read
    // from its file while the control is made.
    ASSERT_TRUE(picture.save(icon));
    make({{.kind = ControlKind::TextBox, .name = "Default", .width = 1000, .height = 500},
          {.kind = ControlKind::TextBox,
           .name = "Arrow",
           .top = 600,
           .width = 1000,
           .height = 500,
           .mousePointer = MousePointer::Arrow},
          {.kind = ControlKind::TextBox,
           .name = "Custom",
           .top = 1200,
           .width = 1000,
           .height = 500,
           .locked = true,
           .mousePointer = MousePointer::Custom,
           .mouseIcon = icon}});
    auto shape = [&](const char16_t* name) {
        return form->textBox(name).editor()->viewport()->cursor().shape();
    };
    EXPECT_EQ(shape(u"Default"), Qt::IBeamCursor);
    EXPECT_EQ(shape(u"Arrow"), Qt::ArrowCursor);
    EXPECT_EQ(shape(u"Custom"), Qt::BitmapCursor);
    // The size is that of the saved picture, so the cursor really holds it and not some fallback
    // bitmap.
    EXPECT_EQ(form->textBox(u"Custom").editor()->viewport()->cursor().pixmap().size(),
              QSize(32, 32));
    // Locking and unlocking, and the mouse going over it, keep the design's pointer.
    form->textBox(u"Arrow").setLocked(true);
    // Locking changes how the editor deals with the mouse, and the editor picks its own pointer
    // from that. The design's pointer has to survive both directions and a real move over the box.
    form->textBox(u"Arrow").setLocked(false);
    input::mouseMove(input::screenPoint(form->textBox(u"Arrow"), 200, 200));
    EXPECT_EQ(shape(u"Arrow"), Qt::ArrowCursor);

    // A pointer picture that cannot be read is a fault of the design, not a quiet arrow.
    const QString missing = dir.filePath(QStringLiteral("no-such-pointer.png"));
    // Caught by hand because EXPECT_THROW could check the type only, and here the code and the
    // path in the message count as well.
    try {
        form->textBox(u"Custom").setMousePointer(MousePointer::Custom, missing);
        ADD_FAILURE() << "a missing pointer picture was taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::BadDesign);
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
    }
    try {
        // The same fault while a whole form is being built: the constructor throws, so no form
        // comes into being. The message must now name the control too, since the caller sees only
        // the design and not the box at fault.
        Form broken({.name = "Broken",
                     .controls = {{.kind = ControlKind::TextBox,
                                   .name = "Text1",
                                   .width = 1000,
                                   .height = 500,
                                   .mousePointer = MousePointer::Custom,
                                   .mouseIcon = missing}}});
        ADD_FAILURE() << "a design with a missing pointer picture was built";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::BadDesign);
        EXPECT_TRUE(e.message().contains(QStringLiteral("Text1"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
    }
}

TEST_F(Controls, TextBoxColoursAndClicks) {
    make({{.kind = ControlKind::TextBox,
           .name = "Text1",
           .left = 120,
           .top = 480,
           .width = 5535,
           .height = 2055,
           .backColor = 0x00000000,
           .foreColor = 0x0000FF00}});
    TextBox& box = form->textBox(u"Text1");
    EXPECT_EQ(box.editor()->palette().color(QPalette::Base), QColor(0, 0, 0));
    EXPECT_EQ(box.editor()->palette().color(QPalette::Text), QColor(0, 255, 0));
    // A system colour given at run time is resolved through the palette, so the editor's base
    // becomes the button face colour.
    box.setBackColor(0x8000000F);
    EXPECT_EQ(box.editor()->palette().color(QPalette::Base), toQColor(0x8000000F));
    int clicks = 0;
    std::vector<MouseArgs> downs;
    box.onClick = [&] { ++clicks; };
    // Copies the arguments, since the reference is only good during the call.
    box.onMouseDown = [&](MouseArgs& a) { downs.push_back(a); };
    // The points are whole pixels (300 twips are 20, 150 are 10), so the way to screen pixels and
    // back loses nothing and the same twips can be expected in the handler.
    input::click(input::screenPoint(box, 300, 150), Qt::LeftButton, Qt::ShiftModifier);
    input::click(input::screenPoint(box, 600, 450), Qt::MiddleButton);
    EXPECT_EQ(clicks, 1); // Click is the left button's
    ASSERT_EQ(downs.size(), 2u);
    // Buttons are numbered as bits, left 1 and middle 4, and Shift is 1 in the shift state.
    EXPECT_EQ(downs[0].button, 1);
    EXPECT_EQ(downs[0].shift, 1);
    EXPECT_FLOAT_EQ(downs[0].x, 300);
    EXPECT_FLOAT_EQ(downs[0].y, 150);
    EXPECT_EQ(downs[1].button, 4);
    EXPECT_FLOAT_EQ(downs[1].x, 600);
    // The box took both presses. Had the editor passed them on to its parent, the form would have
    // counted them.
    EXPECT_EQ(backgroundPresses, 0);
}

// ---- Label, check box, picture, line

TEST_F(Controls, LabelsSizeThemselvesToTheirTextWhenAutosized) {
    // Two labels with the same text and size, one with autoSize and a transparent background, the
    // other with neither, so the differences below come from those settings.
    make({{.kind = ControlKind::Label,
           .name = "lblVersion",
           .left = 1050,
           .top = 780,
           .width = 825,
           .height = 195,
           .text = "Версия 1.1",
           .foreColor = 0x00FFFF00,
           .autoSize = true,
           .transparent = true},
          {.kind = ControlKind::Label,
           .name = "lblFixed",
           .left = 100,
           .top = 100,
           .width = 825,
           .height = 195,
           .text = "Версия 1.1"}});
    Label& autosized = form->label(u"lblVersion");
    QLabel* w = static_cast<QLabel*>(autosized.widget());
    // The design's size of 825 by 195 is overruled at once by autoSize, not only after the next
    // change of text.
    EXPECT_EQ(w->size(), w->sizeHint());
    const int shortWidth = w->width();
    autosized.setText(QStringLiteral("Версия 1.1, а дальше ещё длиннее"));
    EXPECT_GT(w->width(), shortWidth);
    EXPECT_EQ(w->size(), w->sizeHint());
    EXPECT_FALSE(w->autoFillBackground());
    EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    // Growing goes to the right: the left edge stays where the design put it.
    EXPECT_DOUBLE_EQ(autosized.leftTwips(), 1050);

    Label& fixed = form->label(u"lblFixed");
    fixed.setText(QStringLiteral("Гораздо более длинный текст, чем помещается"));
    // 825 and 195 twips are 55 and 13 pixels. Without autoSize a longer text leaves them alone.
    EXPECT_EQ(fixed.widget()->size(), QSize(55, 13));
    EXPECT_TRUE(fixed.widget()->autoFillBackground());
    // No colour was given for this label, so it has the button face colour and, not being
    // transparent, fills its background with it.
    EXPECT_EQ(fixed.widget()->palette().color(QPalette::Window), toQColor(0x8000000F));
}

TEST_F(Controls, LabelFontsAndClicks) {
    make({{.kind = ControlKind::Label,
           .name = "lblTitle",
           .left = 1020,
           .top = 210,
           .width = 2400,
           .height = 540,
           .text = "Индикатор",
           .foreColor = 0x00C000C0,
           .font = {.family = "Times New Roman", .pointSize = 24, .bold = true, .charset = 204},
           .autoSize = true,
           .transparent = true}});
    Label& label = form->label(u"lblTitle");
    // The widget's font is the one Qt draws with, while label.font() is what the design asked for.
    // The two are allowed to differ in family, and both are checked.
    const QFont f = label.widget()->font();
    // The classic face comes as its metric-compatible substitute; the design keeps its name.
    EXPECT_EQ(f.families().value(0), QStringLiteral("Liberation Serif"));
    // QFontInfo tells which font was really matched, so this fails where the substitute is not
    // installed, even if it was asked for correctly.
    EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(label.font().family, QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 24);
    EXPECT_TRUE(f.bold());
    EXPECT_EQ(label.font().charset, 204);
    int clicks = 0;
    label.onClick = [&] { ++clicks; };
    input::click(input::screenPoint(label, 30, 30));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(backgroundPresses, 0); // the label takes it; the background never sees it
}

TEST_F(Controls, CheckBoxValueAndClick) {
    make({{.kind = ControlKind::CheckBox,
           .name = "chkSecOn",
           .left = 90,
           .top = 240,
           .width = 1380,
           .height = 285,
           .text = "SecOn"}});
    CheckBox& box = form->checkBox(u"chkSecOn");
    std::vector<int> clicks;
    // Records the value as the handler sees it, so the box must have its new value before Click is
    // called.
    box.onClick = [&] { clicks.push_back(box.value()); };
    EXPECT_EQ(box.value(), 0);
    box.setValue(1);
    // Setting the value it already has calls nothing, just as with the text of a text box.
    box.setValue(1);
    EXPECT_EQ(clicks, std::vector<int>({1}));
    // A real click turns the box from 1 to 0 and is reported once, although both the mouse and the
    // value change could lead to Click.
    input::click(input::screenPoint(box, 100, 140));
    EXPECT_EQ(box.value(), 0);
    EXPECT_EQ(clicks, std::vector<int>({1, 0}));
    // The third state can be set by code and appears as Qt's partly checked state.
    box.setValue(2);
    EXPECT_EQ(box.value(), 2);
    EXPECT_EQ(static_cast<QCheckBox*>(box.widget())->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(box.text(), QStringLiteral("SecOn"));
}

TEST_F(Controls, CheckBoxesAreDrawnInTheirColours) {
    make({{.kind = ControlKind::CheckBox,
           .name = "chkTopmost",
           .left = 1500,
           .top = 1500,
           .width = 1800,
           .height = 315,
           .text = "Поверх всех",
           .backColor = 0x00000000,
           .foreColor = 0x0000FF00,
           .value = 1}});
    QWidget* w = form->checkBox(u"chkTopmost").widget();
    const QImage shot = w->grab().toImage();
    // Two pixels from the right edge and half way down lies beyond the caption, so only the
    // background can be there.
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() / 2), QColor(0, 0, 0));
    bool green = false;
    // Looks for one pixel in the exact text colour. Smoothed edges mix both colours, so no fixed
    // place is asked for, and the search ends at the first hit.
    for (int x = 0; x < shot.width() && !green; ++x)
        for (int y = 0; y < shot.height() && !green; ++y)
            green = shot.pixelColor(x, y) == QColor(0, 255, 0);
    EXPECT_TRUE(green);
}

// The text box, label and check box share one look: the kind's own colours where the design
// leaves them out, then colours and font set at run time, each on the palette roles and font
// of the kind's widget and in the control's snapshot.
TEST_F(Controls, TextBoxesLabelsAndCheckBoxesShowTheirLook) {
    struct Case {
        ControlKind kind;
        const char* name;
        Color back, fore;
        QPalette::ColorRole backRole, foreRole;
    };
    // Each kind draws its background and text from different palette roles: a text box from Base
    // and Text, a label from Window and WindowText, a check box from Button and ButtonText.
    // Setting the wrong role would leave the colour unseen.
    const Case cases[] = {{ControlKind::TextBox, "Text1", syscolors::Window, syscolors::WindowText,
                           QPalette::Base, QPalette::Text},
                          {ControlKind::Label, "Label1", syscolors::ButtonFace,
                           syscolors::ButtonText, QPalette::Window, QPalette::WindowText},
                          {ControlKind::CheckBox, "Check1", syscolors::ButtonFace,
                           syscolors::ButtonText, QPalette::Button, QPalette::ButtonText}};
    std::vector<ControlDesign> designs;
    for (const Case& c : cases)
        designs.push_back({.kind = c.kind,
                           .name = c.name,
                           .width = 1500,
                           .height = 400,
                           .text = "Индикатор",
                           .autoSize = true});
    make(designs);
    const FontSpec font{.family = "Courier New", .pointSize = 14, .italic = true};
    for (const Case& c : cases) {
        // The cast is sound because the table holds only kinds that have a look; a line or a timer
        // must not be added to it.
        auto& control = static_cast<ControlWithLook&>(form->control(QString::fromUtf8(c.name)));
        // This pointer is used again after the setters, so they have to change the same widget and
        // not make a new one.
        const QWidget* w = control.widget();
        EXPECT_EQ(control.backColor(), c.back) << c.name;
        EXPECT_EQ(control.foreColor(), c.fore) << c.name;
        EXPECT_EQ(w->palette().color(c.backRole), toQColor(c.back)) << c.name;
        EXPECT_EQ(w->palette().color(c.foreRole), toQColor(c.fore)) << c.name;

        control.setBackColor(0x00000000);
        control.setForeColor(0x0000FF00);
        control.setFont(font);
        EXPECT_EQ(w->palette().color(c.backRole), QColor(0, 0, 0)) << c.name;
        EXPECT_EQ(w->palette().color(c.foreRole), QColor(0, 255, 0)) << c.name;
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 14) << c.name;
        EXPECT_TRUE(w->font().italic()) << c.name;
        // The snapshot is a design again, so it has to carry the colours and font set at run time
        // and not those the control was made with.
        const ControlDesign d = control.snapshot();
        EXPECT_EQ(d.backColor, Color(0x00000000)) << c.name;
        EXPECT_EQ(d.foreColor, Color(0x0000FF00)) << c.name;
        EXPECT_EQ(d.font, font) << c.name;
    }
    // An autosized label fits its caption in the new font.
    const QWidget* label = form->label(u"Label1").widget();
    // Setting the font alone has to measure the label again, since its text did not change.
    EXPECT_EQ(label->size(), label->sizeHint());
}

TEST_F(Controls, PicturesStretchAndHaveAThinBorder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("num.png"));
    QImage image(16, 15, QImage::Format_RGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    // Written to a temporary directory first, because the design names its picture by path.
    ASSERT_TRUE(image.save(path));
    make({{.kind = ControlKind::Picture,
           .name = "Image1",
           .left = 180,
           .top = 240,
           .width = 540,
           .height = 525,
           .picture = path,
           .stretch = true,
           .border = true}});
    Picture& picture = form->picture(u"Image1");
    auto* w = static_cast<QLabel*>(picture.widget());
    EXPECT_TRUE(w->hasScaledContents());
    EXPECT_EQ(w->frameShape(), QFrame::Box);
    EXPECT_EQ(w->lineWidth(), 1);
    // Stretching is left to the widget: the picture keeps its 16 by 15 pixels while the widget is
    // 36 by 35, so switching stretch off later needs no second reading of the file.
    EXPECT_EQ(w->pixmap().size(), QSize(16, 15));
    // 180, 240, 540 and 525 twips are 12, 16, 36 and 35 pixels; the border does not enlarge the
    // control.
    EXPECT_EQ(w->geometry(), QRect(12, 16, 36, 35));
    picture.setStretch(false);
    picture.setBorder(false);
    EXPECT_FALSE(w->hasScaledContents());
    EXPECT_EQ(w->frameShape(), QFrame::NoFrame);
}

TEST_F(Controls, LinesCoverTheirPointsAndLetTheMouseThrough) {
    make({{.kind = ControlKind::Line,
           .name = "Line1",
           .index = 0,
           .x1 = 105,
           .y1 = 1500,
           .x2 = 3500,
           .y2 = 1500,
           .foreColor = 0x00FFFFFF,
           .lineWidth = 2},
          {.kind = ControlKind::Line,
           .name = "Line1",
           .index = 1,
           .x1 = 90,
           .y1 = 1485,
           .x2 = 3500,
           .y2 = 1485,
           .foreColor = 0x00808080}});
    Line& white = form->line(u"Line1", 0);
    const QRect r = white.widget()->geometry();
    // The end points in pixels: 105 twips are 7, 3500 are 233 and 1500 are 100. A level line has
    // no height of its own, so its widget must still be tall enough to hold the stroke.
    EXPECT_TRUE(r.contains(QPoint(7, 100)));
    EXPECT_TRUE(r.contains(QPoint(233, 100)));
    EXPECT_EQ(white.lineWidth(), 2);
    EXPECT_EQ(white.color(), 0x00FFFFFFu);
    EXPECT_DOUBLE_EQ(form->line(u"Line1", 1).y1(), 1485);
    // Pixel 100, 100 lies right on the white line, so the press is counted only if the line's
    // widget lets the mouse through to the form.
    input::click(input::screenPoint(form, 1500, 1500));
    EXPECT_EQ(backgroundPresses, 1);
    // Drawn: the white line shows in the window's picture.
    const QImage shot = form->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 100), QColor(255, 255, 255));
    // 1485 twips are row 99, next to the white line's row 100, so neither line may paint over the
    // other's row. Row 110 shows that the rest stays background.
    EXPECT_EQ(shot.pixelColor(100, 99), QColor(128, 128, 128));
    EXPECT_EQ(shot.pixelColor(100, 110), QColor(0, 0, 0));
}

// ---- Arrays, names, visibility, order

TEST_F(Controls, ArrayElementsAreFoundByIndexAndMadeAndDestroyedAtRunTime) {
    make({{.kind = ControlKind::Label,
           .name = "lblTitle",
           .index = 0,
           .left = 1050,
           .top = 240,
           .width = 2400,
           .height = 540,
           .text = "Индикатор",
           .foreColor = 0x0000FFFF},
          {.kind = ControlKind::Label,
           .name = "lblTitle",
           .index = 1,
           .left = 1020,
           .top = 210,
           .width = 2400,
           .height = 540,
           .text = "Индикатор",
           .foreColor = 0x00C000C0}});
    ControlContainer& c = form->controls();
    // The indices come in rising order, and the new one joins them below without filling the gap
    // from 2 to 4.
    EXPECT_EQ(c.indices(u"lblTitle"), std::vector<int>({0, 1}));
    // Names are found whatever their case.
    EXPECT_EQ(form->label(u"lbltitle", 1).foreColor(), 0x00C000C0u);
    EXPECT_EQ(form->label(u"lblTitle", 1).displayName(), QStringLiteral("lblTitle(1)"));
    int clicks = 0;
    // Set on element 0 before the new element is loaded, since that is the element whose
    // properties the new one is given.
    form->label(u"lblTitle", 0).onClick = [&] { ++clicks; };

    FormControl& made = c.loadElement(u"lblTitle", 5);
    auto& label = static_cast<Label&>(made);
    // The place and colour are those of element 0 (left 1050, not 1020), so the first element is
    // the model. Visibility is not copied: a new element starts hidden until the program has
    // placed it.
    EXPECT_EQ(made.index(), 5);
    EXPECT_FALSE(made.visible());
    EXPECT_FALSE(made.widget()->isVisible());
    EXPECT_DOUBLE_EQ(made.leftTwips(), 1050);
    EXPECT_DOUBLE_EQ(made.topTwips(), 240);
    EXPECT_DOUBLE_EQ(made.widthTwips(), 2400);
    EXPECT_EQ(label.text(), QStringLiteral("Индикатор"));
    EXPECT_EQ(label.foreColor(), 0x0000FFFFu);
    // The tab index is the exception to the copying: it comes after those in use, so that the
    // order already there does not move.
    EXPECT_GT(made.tabIndex(), form->label(u"lblTitle", 1).tabIndex());
    EXPECT_EQ(c.indices(u"lblTitle"), std::vector<int>({0, 1, 5}));
    made.setLeftTwips(3000);
    made.setVisible(true);
    input::click(input::screenPoint(made, 30, 30));
    EXPECT_EQ(clicks, 1); // the handlers came with it

    // Only an element loaded at run time can be unloaded. Its index is free afterwards, as the
    // second load shows.
    c.unloadElement(u"lblTitle", 5);
    EXPECT_EQ(c.find(u"lblTitle", 5), nullptr);
    EXPECT_EQ(c.indices(u"lblTitle"), std::vector<int>({0, 1}));
    c.loadElement(u"lblTitle", 5); // and again
    EXPECT_NE(c.find(u"lblTitle", 5), nullptr);
}

TEST_F(Controls, ArrayMisuseFails) {
    make({{.kind = ControlKind::Label, .name = "lblTitle", .index = 0},
          {.kind = ControlKind::Label, .name = "Label1"}});
    ControlContainer& c = form->controls();
    EXPECT_THROW(c.loadElement(u"lblTitle", 0), Error); // loaded already
    EXPECT_THROW(c.loadElement(u"Label1", 1), Error);   // not an array
    EXPECT_THROW(c.loadElement(u"Nothing", 1), Error);
    EXPECT_THROW(c.unloadElement(u"lblTitle", 0), Error); // part of the design
    EXPECT_THROW(c.unloadElement(u"lblTitle", 3), Error); // not there
    // The refused calls must leave the design's own element where it was.
    EXPECT_NE(c.find(u"lblTitle", 0), nullptr);
}

TEST_F(Controls, LookupsByNameAndKind) {
    make({{.kind = ControlKind::Label, .name = "Label1"},
          {.kind = ControlKind::TextBox, .name = "Text1"},
          {.kind = ControlKind::Timer, .name = "Timer1", .enabled = false, .interval = 250}});
    // The addresses are compared, so both lookups lead to the same object and not just to equal
    // ones.
    EXPECT_EQ(&form->control(u"TEXT1"), &form->textBox(u"text1"));
    EXPECT_EQ(form->timer(u"timer1").interval(), 250);
    EXPECT_FALSE(form->timer(u"Timer1").isEnabled());
    try {
        // The name exists but the kind is wrong, and the message is worded as if no such text box
        // existed, with the form's name, the kind and the name asked for.
        form->textBox(u"Label1");
        FAIL() << "a label was taken for a text box";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::UnknownMember);
        EXPECT_EQ(e.message(), QStringLiteral("Probe has no text box Label1"));
    }
    // An index on a control outside any array is an error, even index 0.
    EXPECT_THROW(form->label(u"Label1", 0), Error);
    EXPECT_THROW(form->timer(u"Timer2"), Error);
    // find() is the quiet lookup: it gives null where the others throw.
    EXPECT_EQ(form->controls().find(u"Label2"), nullptr);
}

TEST_F(Controls, VisibilityIsTheControlsOwnWhetherOrNotTheWindowIsShown) {
    make(
        {{.kind = ControlKind::TextBox,
          .name = "Text1",
          .width = 1000,
          .height = 500,
          .visible = false},
         {.kind = ControlKind::Label, .name = "Label1", .top = 600, .width = 1000, .height = 300}});
    // visible() is the control's own setting, while Qt's isVisible() is also false whenever the
    // window is hidden. The two are compared in each state of the window.
    EXPECT_FALSE(form->control(u"Text1").visible());
    EXPECT_FALSE(form->control(u"Text1").widget()->isVisible());
    form->hide();
    // With the window hidden Qt shows nothing, so the setting has to be kept and take effect when
    // the form comes back.
    form->control(u"Text1").setVisible(true);
    form->control(u"Label1").setVisible(false);
    EXPECT_TRUE(form->control(u"Text1").visible());
    form->showModeless();
    EXPECT_TRUE(form->control(u"Text1").widget()->isVisible());
    EXPECT_FALSE(form->control(u"Label1").widget()->isVisible());
}

TEST_F(Controls, TabOrderFollowsTheDesign) {
    // The list order differs from the tab indexes on purpose: by index the order is Second, Third,
    // First.
    make({{.kind = ControlKind::TextBox,
           .name = "First",
           .width = 500,
           .height = 300,
           .tabIndex = 2},
          {.kind = ControlKind::TextBox,
           .name = "Second",
           .top = 400,
           .width = 500,
           .height = 300,
           .tabIndex = 0},
          {.kind = ControlKind::CheckBox,
           .name = "Third",
           .top = 800,
           .width = 500,
           .height = 300,
           .tabIndex = 1}});
    QWidget* second = form->control(u"Second").widget();
    QWidget* third = form->control(u"Third").widget();
    QWidget* first = form->control(u"First").widget();
    second->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), second);
    // Each Tab goes to the widget that should have the focus by now, so the keys follow the same
    // path as a user's.
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), third);
    QTest::keyClick(third, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(form->control(u"Second").tabIndex(), 0);
}

// Controls added one at a time take their place in the tab order at once: after the last, or
// by their own tab index; one deleted from outside leaves its name and its place free.
TEST_F(Controls, AddedControlsKeepTheTabOrderAndTheNames) {
    make({{.kind = ControlKind::CheckBox, .name = "A", .width = 500, .height = 300}});
    ControlContainer& c = form->controls();
    // Adds one check box and gives its widget. A tab index of -1 stands for none of its own, which
    // puts the control last.
    auto box = [&](const char* name, double top, int tab = -1) {
        return c
            .add({.kind = ControlKind::CheckBox,
                  .name = QString::fromLatin1(name),
                  .top = top,
                  .width = 500,
                  .height = 300,
                  .tabIndex = tab})
            ->widget();
    };
    QWidget* a = form->control(u"A").widget();
    QWidget* b = box("B", 400);
    QWidget* d = box("D", 800);
    // Deleted directly and not through the container, which has to notice by itself and forget
    // both the name and the place in the order.
    delete c.find(u"D");
    QWidget* e = box("E", 1200);
    QWidget* f = box("F", 1600, 0); // before B, after A (the earlier of two zeros)
    // The order is now A, F, B, E: E was joined to B across the gap left by D, and F went in front
    // with its index 0.
    EXPECT_EQ(a->nextInFocusChain(), f);
    EXPECT_EQ(f->nextInFocusChain(), b);
    EXPECT_EQ(b->nextInFocusChain(), e);
    (void)d;
    // The name of the deleted control is free again, and an array's name once its elements
    // are gone.
    EXPECT_NE(box("D", 2000), nullptr);
    ASSERT_NE(c.add({.kind = ControlKind::Label, .name = "Arr", .index = 3}), nullptr);
    // A name is either a single control or an array, never both at once, and case makes no
    // difference.
    EXPECT_THROW(c.add({.kind = ControlKind::Label, .name = "arr"}), Error);
    EXPECT_EQ(c.indices(u"ARR"), std::vector<int>{3});
    // This was the only element, so the array is gone and its name may be given to a single label.
    delete c.find(u"Arr", 3);
    EXPECT_TRUE(c.indices(u"Arr").empty());
    EXPECT_NE(c.add({.kind = ControlKind::Label, .name = "Arr"}), nullptr);
    // The same rule the other way round: an array cannot start under the name of a single control.
    EXPECT_THROW(c.add({.kind = ControlKind::Label, .name = "arr", .index = 0}), Error);
    // Names are shared by all kinds, so even a timer, which is nothing to look at, cannot take the
    // name of check box B.
    EXPECT_THROW(c.add({.kind = ControlKind::Timer, .name = "b"}), Error);
}

TEST_F(Controls, StackingFollowsZOrderThenTheList) {
    // The first control in the list has the zOrder, so it can only come to the front by that and
    // not by its place in the list. The other two have none, and of them the later one is in
    // front.
    make({{.kind = ControlKind::Label, .name = "lblTitle", .index = 1, .zOrder = 1},
          {.kind = ControlKind::Label, .name = "lblTitle", .index = 0},
          {.kind = ControlKind::Label, .name = "Label1"}});
    // The index among the form's children is the height in the stack, a greater one being nearer
    // the front.
    auto place = [&](FormControl& c) { return form->children().indexOf(c.widget()); };
    FormControl& front = form->control(u"lblTitle", 1);
    FormControl& back = form->control(u"lblTitle", 0);
    FormControl& other = form->control(u"Label1");
    EXPECT_GT(place(front), place(back));
    EXPECT_GT(place(front), place(other));
    EXPECT_GT(place(other), place(back));
    front.sendToBack();
    EXPECT_LT(place(front), place(back));
    front.bringToFront();
    EXPECT_GT(place(front), place(other));
}

TEST_F(Controls, PlacesAndSizesAreKeptAsSet) {
    make({{.kind = ControlKind::TextBox,
           .name = "Text1",
           .left = 120,
           .top = 480,
           .width = 5535,
           .height = 2055}});
    FormControl& c = form->control(u"Text1");
    // Seven twips are less than half a pixel. If the width were read back from the widget, 5528
    // would round to 369 pixels, which is 5535 again, and the control would never shrink.
    for (int i = 0; i < 20; ++i)
        c.setWidthTwips(c.widthTwips() - 7);
    EXPECT_DOUBLE_EQ(c.widthTwips(), 5535 - 140);
    EXPECT_EQ(c.widget()->width(), twipsToPixelsX(5535 - 140));
    c.moveTwips(7.5, 22.5);
    EXPECT_DOUBLE_EQ(c.leftTwips(), 7.5);
    EXPECT_DOUBLE_EQ(c.topTwips(), 22.5);
    // The place is kept exactly and only the widget is rounded, halves upwards: 7.5 twips are 0.5
    // pixel and give 1, 22.5 are 1.5 and give 2.
    EXPECT_EQ(c.widget()->pos(), QPoint(1, 2));
}

} // namespace

// A handler that destroys the control it was called for, as a host may: the window lives on,
// and nothing more comes from the control. A text box's Change comes from typing into it.
TEST_F(Controls, AHandlerMayDestroyItsOwnControl) {
    enum Trigger { Down, Up, Click, DblClick, Change };
    // Lines of the table differ in the event and in the widget that delivers it, since each kind
    // has its own path from Qt's event to the handler.
    const std::pair<ControlKind, Trigger> rows[] = {
        {ControlKind::Label, Down},     {ControlKind::Label, Up},
        {ControlKind::Label, Click},    {ControlKind::Label, DblClick},
        {ControlKind::TextBox, Down},   {ControlKind::TextBox, Up},
        {ControlKind::TextBox, Click},  {ControlKind::TextBox, DblClick},
        {ControlKind::TextBox, Change}, {ControlKind::CheckBox, Down},
        {ControlKind::CheckBox, Up},    {ControlKind::CheckBox, Click}, // its value change
    };
    // Each round has its own form, which is unloaded at the end, so a victim's name is free for
    // the next one.
    for (const auto& [kind, t] : rows) {
        SCOPED_TRACE(::testing::Message() << "kind " << int(kind) << ", trigger " << t);
        make({{.kind = kind,
               .name = "Victim",
               .left = 600,
               .top = 600,
               .width = 1800,
               .height = 600,
               .text = "Удалить"}});
        // Both pointers turn null by themselves when their object is destroyed, so the checks
        // below can ask for that without touching freed memory.
        QPointer<FormControl> victim = &form->controls().control(u"Victim");
        QPointer<QWidget> widget = victim->widget();
        int calls = 0;
        // Deletes the control while its own handler is still running, so the code that called the
        // handler must not use the control once it returns. The count goes first, as it tells
        // later whether the handler was called again.
        auto destroy = [&] {
            ++calls;
            delete victim.data();
        };
        if (t == Down)
            victim->onMouseDown = [&](MouseArgs&) { destroy(); };
        else if (t == Up)
            victim->onMouseUp = [&](MouseArgs&) { destroy(); };
        else if (t == Click)
            victim->onClick = destroy;
        else if (t == DblClick)
            victim->onDblClick = destroy;
        else
            static_cast<TextBox*>(victim.data())->onChange = destroy;
        if (t == Change) {
            widget->setFocus();
            // The first letter already destroys the control. The second must not lead to another
            // Change, whatever is left of the editor by then.
            QTest::keyClicks(widget, QStringLiteral("ab"));
        } else if (t == DblClick) {
            // On the element under the point, then the button comes up.
            const QPoint at = input::screenPoint(widget, 150, 300);
            // Finds the innermost widget at that point, which for a text box is the editor's
            // viewport and not the editor; a double click sent to the outer widget would take
            // another path.
            const QPointer<QWidget> target = QApplication::widgetAt(at);
            ASSERT_NE(target, nullptr);
            QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFromGlobal(at));
            // The double click may already have destroyed the target, so the release is sent only
            // if it is still there.
            if (target)
                QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFromGlobal(at));
        } else {
            // A full press and release. With Down as the trigger the control is gone before the
            // button comes up, and that release must do no harm.
            input::click(input::screenPoint(widget, 150, 300));
        }
        // Lets late events arrive and deferred deletions run before anything is checked, so a
        // second call that comes late is counted too.
        QTest::qWait(20);
        formstest::flushDeletes();
        // Exactly one: zero would mean that the trigger never reached the handler, and two that
        // the control still spoke after its end.
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(victim.isNull());
        EXPECT_TRUE(widget.isNull());
        // The container has to forget a control that was deleted from outside, or this lookup
        // would give a dangling pointer.
        EXPECT_EQ(form->controls().find(u"Victim"), nullptr);
        // The form must still be whole enough to unload in the usual way after losing a control in
        // the middle of an event.
        form->unload();
        formstest::flushDeletes();
    }
}
