/*
 * Builds the property pages, small forms of labels and fields that edit a selected control through
 * its members' names. Each page supplies a design, from which the shared base makes the fields,
 * and a table of bindings that pairs a member with a field. A new selection fills the fields from
 * the first selected control, a user's edit marks the page changed, and applying writes the fields
 * back in the order of the table. The tables and the designs are joined by field names alone, so a
 * field renamed in one must be renamed in the other.
 */
#include "pages.h"

#include "digit.h"
#include "identity.h"
#include "kit.h"

#include "platform/component/guid.h"
#include "platform/forms/color.h"
#include "platform/forms/controls.h"
#include "platform/forms/messagebox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace sevlit {

using platform::ControlDesign;
using platform::ControlKind;
using platform::Variant;

namespace {

// The name serves three times: as the class name, as the caption and, after an underscore, as the
// interface name. Sizes are in twips, 1440 to the inch, so a width of 5625 is 375 pixels at 96
// dpi.
platform::ClassInfo pageInfo(const QString& name, const char16_t* clsid, const char16_t* iid,
                             int widthTwips, int heightTwips) {
    platform::ClassInfo i;
    i.name = name;
    i.kind = platform::ClassKind::PropertyPage;
    i.clsid = platform::Guid::fromString(clsid);
    i.interfaceName = QStringLiteral("_") + name;
    i.iid = platform::Guid::fromString(iid);
    i.pageCaption = name;
    i.pageWidthTwips = widthTwips;
    i.pageHeightTwips = heightTwips;
    return i;
}

// Name and caption are read as Latin-1, so a Cyrillic literal in UTF-8 would come out garbled
// here; the Russian page names go through QStringLiteral instead.
ControlDesign label(const char* name, const char* caption, double left, double top, double width,
                    double height, int tab) {
    return {.kind = ControlKind::Label,
            .name = QString::fromLatin1(name),
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .tabIndex = tab,
            .text = QString::fromLatin1(caption)};
}

// Has no text of its own: the field is filled when a selection arrives.
ControlDesign textBox(const char* name, double left, double top, double width, double height,
                      int tab) {
    return {.kind = ControlKind::TextBox,
            .name = QString::fromLatin1(name),
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .tabIndex = tab};
}

// Carries its own caption, so a check box needs no label beside it.
ControlDesign checkBox(const char* name, const char* caption, double left, double top, double width,
                       double height, int tab) {
    return {.kind = ControlKind::CheckBox,
            .name = QString::fromLatin1(name),
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .tabIndex = tab,
            .text = QString::fromLatin1(caption)};
}

// The fields are one-line boxes: no wrapping, and Enter goes on to the dialog (its default
// button) instead of starting a second line.
class OneLine : public QObject {
public:
    using QObject::QObject;

protected:
    // Takes only presses of Return and of the keypad's Enter; other keys and all other events go
    // on to the editor.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->parentWidget()) {
            // The copy is sent to the editor's parent, past the editor itself, and from there an
            // unaccepted key travels up to the dialog.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(w->parentWidget(), &copy);
        }
        // Stops the original press even when there was no parent to send a copy to, so the editor
        // never sees it and starts no new line.
        return true;
    }
};

// What each page reads and writes, in order.
const PageBinding indBindings[] = {{u"Number", u"txtNumber"}};
// Value is written first, so it is checked against the bounds held before the apply. With Max at
// 100, typing 150 for Value and 200 for Max gets 150 refused, then Max becomes 200; the field
// keeps 150, and a second apply takes it.
const PageBinding numBindings[] = {
    {u"Value", u"txtValue"}, {u"Max", u"txtMax"}, {u"Min", u"txtMin"}};
// The third item, fallsBack, lets a refused text be replaced in its field by the value that the
// control holds.
const PageBinding punctBindings[] = {{u"Entries", u"txtEntries", true}};
const PageBinding secBindings[] = {{u"StartTime", u"txtStartTime", true}, {u"SecOn", u"chkSecOn"}};

void makeOneLine(platform::TextBox& box) {
    QPlainTextEdit* edit = box.editor();
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->document()->setDocumentMargin(1);
    // The editor is the filter's parent and deletes it along with itself.
    edit->installEventFilter(new OneLine(edit));
}

} // namespace

// ---- The shared part

PropertyPageBase::PropertyPageBase(QWidget* parent, const platform::ClassInfo& info,
                                   const std::vector<ControlDesign>& design,
                                   std::span<const PageBinding> bindings)
    : QWidget(parent), counted_(serverModule()), fields_(this, info.name), bindings_(bindings) {
    setObjectName(info.name);
    // The surface of a page is the button face, as the labels on it are.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::toQColor(ButtonFace));
    setPalette(p);
    // Must come before the loop, which hooks up the fields made here.
    fields_.build(design);
    for (platform::FormControl* f : fields_.controls()) {
        if (auto* box = qobject_cast<platform::TextBox*>(f)) {
            makeOneLine(*box);
            box->onChange = [this] { setChanged(true); };
        } else if (auto* check = qobject_cast<platform::CheckBox*>(f)) {
            check->onClick = [this] { setChanged(true); };
        }
    }
}

PropertyPageBase::~PropertyPageBase() = default;

platform::Dispatch* PropertyPageBase::first() const {
    // Only the first selected control is read and written; without one there is nothing to do.
    return selection().empty() ? nullptr : selection().front();
}

// A check box gives a Boolean, true for the value 1 alone; a text box gives its text as typed, and
// turning that into a number is left to the control.
Variant PropertyPageBase::fieldValue(const PageBinding& b) {
    if (fields_.control(b.field).kind() == ControlKind::CheckBox)
        return Variant(fields_.checkBox(b.field).value() == 1);
    return Variant(fields_.textBox(b.field).text());
}

void PropertyPageBase::showValue(const PageBinding& b, const Variant& value) {
    if (fields_.control(b.field).kind() == ControlKind::CheckBox)
        fields_.checkBox(b.field).setValue(value.toBool() ? 1 : 0);
    else
        fields_.textBox(b.field).setText(value.toString());
}

// With nothing selected the fields keep what they showed.
void PropertyPageBase::selectionChanged() {
    if (platform::Dispatch* control = first())
        for (const PageBinding& b : bindings_)
            showValue(b, control->getByName(b.property));
    // Comes after the filling, so that a change mark set by the fields' own handlers meanwhile
    // does not outlast it.
    setChanged(false);
}

// Writes every bound field, changed or not. A refusal is recognised by the count of message boxes
// having grown during the write, not by a result.
void PropertyPageBase::applyChanges() {
    platform::Dispatch* control = first();
    if (!control)
        return;
    bool fellBack = false;
    for (const PageBinding& b : bindings_) {
        const Variant typed = fieldValue(b);
        // Counted afresh for each field and before its write, so a box shown for an earlier field
        // is not taken for this one's.
        const std::uint64_t boxes = platform::messageBoxesShown();
        control->setByName(b.property, typed);
        // The host may have destroyed the control while its box was up: the sheet then takes
        // it out of the selection, and there is nothing more to write.
        if (first() != control)
            return;
        // A refusal comes with the control's message box.
        if (!b.fallsBack || platform::messageBoxesShown() == boxes)
            continue;
        // A box alone does not prove that the text was lost: the field is replaced only when the
        // control holds something else.
        if (const Variant held = control->getByName(b.property); held != typed) {
            showValue(b, held);
            fellBack = true;
        }
    }
    // With no field replaced, the page's changed mark is left as it is.
    if (!fellBack)
        return;
    // The control has answered the refused text with its own value, which the field now shows:
    // unless another field still holds what the control did not take, there is nothing to apply
    // again until the user edits the page.
    for (const PageBinding& b : bindings_)
        if (fieldValue(b) != control->getByName(b.property))
            return;
    setChanged(false);
}

// ---- Индикатор

const platform::ClassInfo& IndPage::info() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const platform::ClassInfo c =
        pageInfo(QStringLiteral("Индикатор"), ids::IndPageClass, ids::IndPageInterface, 5625, 1515);
    return c;
}

std::vector<ControlDesign> IndPage::design() {
    return {label("lblNumber", "Number:", 150, 240, 840, 240, 0),
            textBox("txtNumber", 150, 495, 840, 330, 1)};
}

// info() and design() run before the base is constructed, so neither may use the state of the
// page.
IndPage::IndPage(QWidget* parent) : PropertyPageBase(parent, info(), design(), indBindings) {}

// ---- Число

const platform::ClassInfo& NumPage::info() {
    static const platform::ClassInfo c =
        pageInfo(QStringLiteral("Число"), ids::NumPageClass, ids::NumPageInterface, 5925, 3495);
    return c;
}

// The tab order runs Min, Max, Value, and does not affect the order of the writes, which
// numBindings sets.
std::vector<ControlDesign> NumPage::design() {
    // Min and Max one above the other on the left, Value on the right at the height of Min.
    return {label("lblMin", "Min:", 90, 120, 1140, 240, 0),
            textBox("txtMin", 90, 370, 1140, 330, 1),
            label("lblMax", "Max:", 90, 770, 1140, 240, 2),
            textBox("txtMax", 90, 1020, 1140, 330, 3),
            label("lblValue", "Value:", 2010, 105, 1140, 240, 4),
            textBox("txtValue", 2010, 345, 1140, 330, 5)};
}

NumPage::NumPage(QWidget* parent) : PropertyPageBase(parent, info(), design(), numBindings) {}

// ---- Пунктуация

const platform::ClassInfo& PunctPage::info() {
    static const platform::ClassInfo c = pageInfo(QStringLiteral("Пунктуация"), ids::PunctPageClass,
                                                  ids::PunctPageInterface, 5625, 1515);
    return c;
}

std::vector<ControlDesign> PunctPage::design() {
    return {label("lblEntries", "Entries:", 210, 300, 960, 240, 0),
            textBox("txtEntries", 210, 555, 960, 330, 1)};
}

PunctPage::PunctPage(QWidget* parent) : PropertyPageBase(parent, info(), design(), punctBindings) {}

// ---- Секундомер

const platform::ClassInfo& SecPage::info() {
    static const platform::ClassInfo c = pageInfo(QStringLiteral("Секундомер"), ids::SecPageClass,
                                                  ids::SecPageInterface, 5625, 1515);
    return c;
}

std::vector<ControlDesign> SecPage::design() {
    // The check box ends at 90 + 1380 = 1470, left of the text box at 1830. It is first in the tab
    // order, yet StartTime is written before SecOn.
    return {checkBox("chkSecOn", "SecOn", 90, 240, 1380, 285, 0),
            label("lblStartTime", "StartTime:", 1830, 225, 1380, 240, 1),
            textBox("txtStartTime", 1830, 480, 1380, 330, 2)};
}

SecPage::SecPage(QWidget* parent) : PropertyPageBase(parent, info(), design(), secBindings) {}

} // namespace sevlit
