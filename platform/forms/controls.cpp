/*
 * Implements the controls of a surface: each is a QObject that drives one Qt widget and turns its
 * events into handler calls. A ControlDesign goes in through the constructor, and snapshot() gives
 * the present state back as a design, each subclass adding its own fields to those of its base.
 * Mouse events run from the event filter that watchMouse() installs through handleMouse() to the
 * onMouse, onClick and onDblClick handlers. A handler may destroy its own control, so code that
 * goes on after calling one first checks a QPointer or uses only locals. A text box may put off
 * making its editor; until then it answers from pending values, and the first call of widget()
 * builds the editor.
 */
#include "controls.h"

#include "color.h"
#include "container.h"
#include "fonts.h"
#include "geometry.h"
#include "handlers.h"
#include "mouse.h"
#include "platform/component/error.h"
#include "twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>

namespace platform {

// ---- Design helpers

QFont FontSpec::toQFont(const QFont& base) const {
    // The spec only adds to the base font: an empty family, a size of 0 or less and an unset style
    // each leave the base's value. With pointSize 0 and bold set, a 9 point base gives 9 point
    // bold; a base that is already bold stays bold even when the spec's bold is false.
    QFont f = base;
    if (!family.isEmpty())
        f.setFamilies(fontFacesFor(family).families);
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    if (bold)
        f.setBold(true);
    if (italic)
        f.setItalic(true);
    if (underline)
        f.setUnderline(true);
    return f;
}

PropertyBag settingsBag(std::initializer_list<std::pair<QString, Variant>> entries) {
    PropertyBag bag;
    for (const auto& [key, value] : entries)
        bag.set(key, value);
    return bag;
}

namespace {

void setColors(QWidget* w, QPalette::ColorRole backRole, Color back, QPalette::ColorRole foreRole,
               Color fore) {
    // Works on a copy of the widget's present palette, so that the roles not named here keep their
    // colours.
    QPalette p = w->palette();
    p.setColor(backRole, toQColor(back));
    p.setColor(foreRole, toQColor(fore));
    w->setPalette(p);
}

} // namespace

// ---- FormControl

FormControl::FormControl(ControlContainer& container, const ControlDesign& design)
    : QObject(container.surface()), container_(container), kind_(design.kind), name_(design.name),
      index_(design.index < 0 ? -1 : design.index), visible_(design.visible) {}

FormControl::~FormControl() = default;

QString FormControl::displayName() const {
    return index_ < 0 ? name_ : QStringLiteral("%1(%2)").arg(name_).arg(index_);
}

void FormControl::setUpWidget(const ControlDesign& design) {
    QWidget* w = widget();
    // Geometry and enabled state come before visibility, so that the widget first shows at its
    // final place. This calls the virtual widget(), so a subclass must have made its widget before
    // it calls here.
    setWidgetRectTwips(w, QRectF(design.left, design.top, design.width, design.height));
    w->setEnabled(design.enabled);
    if (!design.accessibleName.isEmpty())
        w->setAccessibleName(design.accessibleName);
    w->setVisible(design.visible);
}

void FormControl::setVisible(bool on) {
    // Recorded before widget() is asked for: a text box without an editor builds it in that call
    // and must come up with the new visibility.
    visible_ = on;
    if (QWidget* w = widget())
        w->setVisible(on);
}

bool FormControl::enabled() const {
    const QWidget* w = widget();
    // Reads the control's own setting, which QWidget::setEnabled(false) keeps in this attribute.
    // isEnabled() would also be false when only a parent is disabled, and a snapshot would then
    // store the wrong state.
    return w && !w->testAttribute(Qt::WA_ForceDisabled);
}

void FormControl::setEnabled(bool on) {
    if (QWidget* w = widget())
        w->setEnabled(on);
}

double FormControl::leftTwips() const {
    // Positions and sizes are read back from the widget, not kept here, so on a text box that
    // still waits these getters make its editor.
    return widgetRectTwips(widget()).x();
}
double FormControl::topTwips() const {
    return widgetRectTwips(widget()).y();
}
double FormControl::widthTwips() const {
    return widgetRectTwips(widget()).width();
}
double FormControl::heightTwips() const {
    return widgetRectTwips(widget()).height();
}

void FormControl::setLeftTwips(double left) {
    moveWidgetTwips(widget(), left, topTwips());
}
void FormControl::setTopTwips(double top) {
    moveWidgetTwips(widget(), leftTwips(), top);
}

void FormControl::setWidthTwips(double width) {
    // Only one dimension changes; the other is read from the widget and written back.
    // sizeChanged() follows the resize, so it sees the new size. Moves do not call it.
    resizeWidgetTwips(widget(), width, heightTwips());
    sizeChanged();
}

void FormControl::setHeightTwips(double height) {
    resizeWidgetTwips(widget(), widthTwips(), height);
    sizeChanged();
}

void FormControl::moveTwips(double left, double top) {
    moveWidgetTwips(widget(), left, top);
}

void FormControl::bringToFront() {
    if (QWidget* w = widget())
        w->raise();
}

void FormControl::sendToBack() {
    if (QWidget* w = widget())
        w->lower();
}

ControlDesign FormControl::snapshot() const {
    ControlDesign d;
    d.kind = kind_;
    d.name = name_;
    d.index = index_;
    // Place and size are what the widget has now, not what the design said.
    const QRectF r = widgetRectTwips(widget());
    d.left = r.x();
    d.top = r.y();
    d.width = r.width();
    d.height = r.height();
    d.tabIndex = tabIndex_;
    // The recorded flag, not the widget's isVisible(), which is false for a control that is meant
    // to show while its window is still hidden.
    d.visible = visible_;
    d.enabled = enabled();
    return d;
}

// Copies the handlers common to all kinds; a subclass with more of its own overrides this and
// calls it first.
void FormControl::copyHandlersTo(FormControl& other) const {
    other.onClick = onClick;
    other.onDblClick = onDblClick;
    other.onMouseDown = onMouseDown;
    other.onMouseMove = onMouseMove;
    other.onMouseUp = onMouseUp;
}

void FormControl::clearHandlers() {
    onClick = nullptr;
    onDblClick = nullptr;
    onMouseDown = nullptr;
    onMouseMove = nullptr;
    onMouseUp = nullptr;
}

void FormControl::watchMouse(QWidget* source, bool consume) {
    // One source at a time: eventFilter() passes over events of other objects. With consume true a
    // mouse event ends at this control, as labels and pictures want; with false the widget still
    // gets it, which a text box needs to place its caret and a check box to toggle.
    mouseSource_ = source;
    consumeMouse_ = consume;
    source->installEventFilter(this);
}

bool FormControl::eventFilter(QObject* watched, QEvent* event) {
    // Compared as a pointer only, so this also holds when the source is already gone and
    // mouseSource_ is null.
    if (watched != mouseSource_.data())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // Copied before the handlers run, since the member is gone if one of them destroys the
        // control.
        const bool consume = consumeMouse_;
        const QPointer<FormControl> self(this);
        const bool handled = handleMouse(mouseSource_, static_cast<QMouseEvent*>(event));
        // A handler that destroyed the control took its widget along: the event goes no
        // further, since Qt would go on with the widget's own filters and handlers.
        if (!self)
            return true;
        return handled && consume;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool FormControl::handleMouse(QWidget* source, QMouseEvent* e) {
    QWidget* w = widget();
    const QPointF local = e->position();
    // Handlers get positions relative to the control's widget. A text box is watched on its
    // viewport, which lies inside the editor, so its positions are mapped outwards first.
    const QPointF inControl = source == w ? local : QPointF(source->mapTo(w, local.toPoint()));
    MouseArgs args = mouseArgs(e, inControl);
    const bool clicks = kind_ != ControlKind::CheckBox; // a check box's Click is its value change
    const bool consume = consumeMouse_;
    // A handler may destroy the control (and its widget, the source).
    const QPointer<FormControl> self(this);
    // The source is tracked apart from the control, because the test for a click below still needs
    // its rectangle after onMouseUp has run.
    const QPointer<QWidget> from(source);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        pressed_ = true;
        detail::notify(onMouseDown, args);
        break;
    case QEvent::MouseButtonDblClick:
        // Cleared so that the release ending a double click gives no second Click. The whole
        // sequence is MouseDown, MouseUp, Click, DblClick, MouseUp.
        pressed_ = false;
        if (clicks)
            detail::notify(onDblClick);
        break;
    case QEvent::MouseMove:
        detail::notify(onMouseMove, args);
        break;
    case QEvent::MouseButtonRelease: {
        // Taken and reset before onMouseUp, which may destroy the control. A Click needs a press
        // seen earlier and a release inside the source: pressing on a label and letting go beside
        // it gives MouseUp alone.
        const bool wasPressed = pressed_;
        pressed_ = false;
        detail::notify(onMouseUp, args);
        // As with any control, Click is the left button's (the right one opens a context menu).
        if (self && from && clicks && wasPressed && e->button() == Qt::LeftButton &&
            from->rect().contains(local.toPoint()))
            detail::notify(onClick);
        break;
    }
    default:
        break;
    }
    // Uses the local copy, as the control may be gone by now.
    if (consume)
        e->accept();
    return true;
}

// ---- ControlWithLook

ControlWithLook::ControlWithLook(ControlContainer& container, const ControlDesign& design,
                                 Color back, Color fore)
    : FormControl(container, design), look_{design.backColor.value_or(back),
                                            design.foreColor.value_or(fore), design.font} {}

void ControlWithLook::setBackColor(Color color) {
    // Stored first, then applied: applyLook() reads the colours and font from look(), and a text
    // box without an editor picks them up from there when it is built.
    look_.back = color;
    applyLook(LookPart::Colors);
}

void ControlWithLook::setForeColor(Color color) {
    look_.fore = color;
    applyLook(LookPart::Colors);
}

void ControlWithLook::setFont(const FontSpec& font) {
    look_.font = font;
    applyLook(LookPart::Font);
}

ControlDesign ControlWithLook::snapshot() const {
    ControlDesign d = FormControl::snapshot();
    // The colours are written out even where the design left them to the defaults, so a control
    // made from the snapshot looks the same.
    d.backColor = look_.back;
    d.foreColor = look_.fore;
    d.font = look_.font;
    return d;
}

// ---- TextBox

namespace {
// A custom pointer's picture; one that cannot be read is a fault of the design.
QCursor readPointer(const FormControl& control, const QString& path) {
    // Runs before the constructor has made any widget, so a throw there leaves none behind.
    const QPixmap picture(path);
    if (picture.isNull())
        throw Error(Error::Code::BadDesign,
                    QStringLiteral("%1: control %2: the mouse pointer picture %3 cannot be read")
                        .arg(control.container().ownerName(), control.displayName(), path));
    return QCursor(picture);
}
} // namespace

namespace {
// Qt 6.4's text control takes the first format of what it is given to paste without asking
// whether there is one, and crashes on nothing: a middle click while no program owns the primary
// selection (the usual state right after log-on), Ctrl+V with a clipboard that holds nothing.
// Nothing to paste pastes nothing; anything else is pasted as Qt does.
class TextBoxEditor : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override {
        // The test for content comes first and also covers a null source, so Qt's own code sees
        // only data with at least one format.
        return holdsSomething(source) && QPlainTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (holdsSomething(source))
            QPlainTextEdit::insertFromMimeData(source);
    }

private:
    static bool holdsSomething(const QMimeData* source) {
        return source && !source->formats().isEmpty();
    }
};
} // namespace

TextBox::TextBox(ControlContainer& container, const ControlDesign& design)
    : ControlWithLook(container, design, syscolors::Window, syscolors::WindowText) {
    pendingText_ = design.text;
    locked_ = design.locked;
    scrollBars_ = design.scrollBars;
    pointer_ = design.mousePointer;
    mouseIcon_ = design.mouseIcon;
    // A picture that cannot be read is a fault of the design, found as it is built.
    if (pointer_ == MousePointer::Custom)
        customPointer_ = readPointer(*this, mouseIcon_);
    // Kept whole for buildEditor(), which needs the place, size, enabled state and accessible
    // name, perhaps much later.
    pendingDesign_ = design;
    if (!container.defersEditors()) {
        buildEditor();
        return;
    }
    // A hidden widget holds the box's place in the stacking order among its siblings until the
    // editor takes it over.
    placeholder_ = new QWidget(container.surface());
    placeholder_->setObjectName(displayName());
    placeholder_->hide();
}

TextBox::~TextBox() {
    // Destroyed by the handler of a change that the editor signals: the editor goes on with the
    // keystroke after the signal, so it goes a little later.
    if (edit_ && inEditorSignal_ > 0) {
        edit_->hide();
        edit_->deleteLater();
    } else {
        delete edit_.data();
    }
    // Null once an editor has replaced it or when none was ever needed; deleting null does
    // nothing.
    delete placeholder_.data();
}

void TextBox::makeEditor() {
    if (edit_)
        return;
    buildEditor();
    // The editor is a new widget that the tab order has not seen, so the order is set again. The
    // constructor calls buildEditor() directly and skips this.
    container().applyTabOrder();
}

void TextBox::buildEditor() {
    // Set before anything else here: setLocked(), setScrollBars() and the apply functions do
    // nothing without edit_, and widget(), which setUpWidget() calls, would start a second build.
    edit_ = new TextBoxEditor(container().surface());
    edit_->setObjectName(displayName());
    // Tab moves the focus on to the next control and is not typed into the text.
    edit_->setTabChangesFocus(true);
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A classic text box keeps its text close to its edge.
    edit_->document()->setDocumentMargin(2);
    // The font before the content: the content is laid out once, in its own font.
    if (!look().font.isDefault())
        edit_->setFont(look().font.toQFont(edit_->font()));
    edit_->setPlainText(pendingText_);
    pendingText_.clear();
    setLocked(locked_);
    setScrollBars(scrollBars_);
    applyColors();
    viewport_ = edit_->viewport();
    applyPointer();
    if (placeholder_) {
        // Made late: in its place among its siblings.
        edit_->stackUnder(placeholder_);
        delete placeholder_.data();
    }
    // The visibility may have changed since the design was kept; the present one counts.
    pendingDesign_.visible = visible();
    setUpWidget(pendingDesign_);
    pendingDesign_ = {};
    watchMouse(viewport_, false);
    // Connected after the content is in, so that building the editor raises no onChange.
    connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
        if (settingText_)
            return;
        const QPointer<TextBox> self(this);
        // While this is above zero the destructor hides the editor and deletes it later, since the
        // editor's own code is still running below the signal. It is a count because a handler may
        // cause another change within this one. If the handler destroyed the box there is nothing
        // left to count down.
        ++inEditorSignal_;
        detail::notify(onChange);
        if (self)
            --inEditorSignal_;
    });
}

QPlainTextEdit* TextBox::editor() const {
    // Making the editor on demand does not change what the box shows to its callers, hence the
    // cast in a const method.
    if (!edit_)
        const_cast<TextBox*>(this)->makeEditor();
    return edit_;
}

QWidget* TextBox::widget() const {
    return editor();
}

QString TextBox::text() const {
    // Answers without making the editor, so that reading the text of a waiting box stays cheap.
    return edit_ ? edit_->toPlainText() : pendingText_;
}

void TextBox::setText(const QString& text) {
    // Setting the text it already has is no change and raises no onChange.
    if (text == this->text())
        return;
    if (!edit_) {
        // A box without an editor still reports the change, so handlers run the same either way.
        // onChange comes last on both paths, because its handler may destroy the box.
        pendingText_ = text;
        detail::notify(onChange);
        return;
    }
    // Setting the content is one change, however Qt reports it.
    settingText_ = true;
    edit_->setPlainText(text);
    settingText_ = false;
    detail::notify(onChange);
}

void TextBox::setLocked(bool locked) {
    locked_ = locked;
    if (!edit_)
        return;
    // Read only comes first, since setReadOnly() sets interaction flags of its own. The flags
    // after it let a locked box's text be selected by keyboard as well as by mouse. Unlocking
    // needs no flags here: setReadOnly(false) brings back those for editing.
    edit_->setReadOnly(locked);
    if (locked)
        edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    applyPointer();
}

void TextBox::setScrollBars(ScrollBars bars) {
    scrollBars_ = bars;
    if (!edit_)
        return;
    // Bars are either always there or never, not shown as needed. Vertical gives h false and v
    // true, so the text wraps and only the upright bar shows; Both turns wrapping off.
    const bool h = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
    const bool v = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
    edit_->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Without a horizontal scroll bar the text wraps at the box's width.
    edit_->setLineWrapMode(h ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void TextBox::setMousePointer(MousePointer pointer, const QString& icon) {
    // An empty icon keeps the path set before. The picture is read before any other member
    // changes, so a file that cannot be read throws and leaves the old pointer in force.
    const QString path = icon.isEmpty() ? mouseIcon_ : icon;
    if (pointer == MousePointer::Custom)
        customPointer_ = readPointer(*this, path);
    pointer_ = pointer;
    mouseIcon_ = path;
    applyPointer();
}

void TextBox::applyLook(LookPart changed) {
    if (changed == LookPart::Colors)
        applyColors();
    else if (edit_)
        edit_->setFont(look().font.toQFont(QFont()));
}

void TextBox::applyColors() {
    if (edit_)
        setColors(edit_, QPalette::Base, look().back, QPalette::Text, look().fore);
}

void TextBox::applyPointer() {
    if (!edit_)
        return;
    // While the editor is being built, setLocked() gets here before viewport_ is set, so the
    // editor is asked directly.
    QWidget* viewport = viewport_ ? viewport_.data() : edit_->viewport();
    switch (pointer_) {
    case MousePointer::Default:
        viewport->setCursor(Qt::IBeamCursor);
        break;
    case MousePointer::Arrow:
        viewport->setCursor(Qt::ArrowCursor);
        break;
    case MousePointer::Custom:
        viewport->setCursor(customPointer_);
        break;
    }
}

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
    // The editor sets its own pointer now and then (when it turns read only, over links); the
    // design's pointer wins. (Only the watched viewport is touched here: the editor may be on
    // its way out.)
    if (watched == viewport_.data() &&
        (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
        // Compares shapes so the cursor is set only when it has been replaced. With an Arrow
        // design, an I-beam put up by the editor goes back to the arrow at the next move. A cursor
        // made from a picture has the shape BitmapCursor.
        const Qt::CursorShape shape = viewport_->cursor().shape();
        if ((pointer_ == MousePointer::Arrow && shape != Qt::ArrowCursor) ||
            (pointer_ == MousePointer::Custom && shape != Qt::BitmapCursor))
            applyPointer();
    }
    return FormControl::eventFilter(watched, event);
}

void TextBox::clearHandlers() {
    FormControl::clearHandlers();
    onChange = nullptr;
}

ControlDesign TextBox::snapshot() const {
    // The base snapshot asks for widget(), so taking one of a waiting box makes its editor.
    ControlDesign d = ControlWithLook::snapshot();
    d.text = text();
    d.locked = locked_;
    d.scrollBars = scrollBars_;
    d.mousePointer = pointer_;
    d.mouseIcon = mouseIcon_;
    return d;
}

void TextBox::copyHandlersTo(FormControl& other) const {
    FormControl::copyHandlersTo(other);
    // A target of another kind gets the common handlers only.
    if (auto* box = qobject_cast<TextBox*>(&other))
        box->onChange = onChange;
}

// ---- Label

Label::Label(ControlContainer& container, const ControlDesign& design)
    : ControlWithLook(container, design, syscolors::ButtonFace, syscolors::ButtonText) {
    label_ = new QLabel(design.text, container.surface());
    label_->setObjectName(displayName());
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so that a caption with markup in it shows as written.
    label_->setTextFormat(Qt::PlainText);
    // Without tracking, Qt sends move events only while a button is held, and onMouseMove would
    // miss plain hovering.
    label_->setMouseTracking(true);
    autoSize_ = design.autoSize;
    transparent_ = design.transparent;
    applyLook(LookPart::Colors);
    setUpWidget(design);
    // After setUpWidget(), which gives the label the design's size: with autosize on, the size of
    // the caption replaces it, and the position stays.
    fit();
    watchMouse(label_, true);
}

Label::~Label() {
    delete label_.data();
}

QWidget* Label::widget() const {
    return label_;
}

QString Label::text() const {
    return label_->text();
}

void Label::setText(const QString& text) {
    label_->setText(text);
    fit();
}

// The whole look, whatever changed; a new font fits an autosized label to its caption again.
void Label::applyLook(LookPart changed) {
    setColors(label_, QPalette::Window, look().back, QPalette::WindowText, look().fore);
    label_->setAutoFillBackground(!transparent_);
    label_->setFont(look().font.toQFont(QFont()));
    // Without autosize the caption wraps at the label's width, as a fixed label does.
    label_->setWordWrap(!autoSize_);
    if (changed == LookPart::Font)
        fit();
}

void Label::fit() {
    if (autoSize_)
        label_->resize(label_->sizeHint());
}

ControlDesign Label::snapshot() const {
    ControlDesign d = ControlWithLook::snapshot();
    d.text = text();
    d.autoSize = autoSize_;
    d.transparent = transparent_;
    return d;
}

// ---- CheckBox

CheckBox::CheckBox(ControlContainer& container, const ControlDesign& design)
    : ControlWithLook(container, design, syscolors::ButtonFace, syscolors::ButtonText) {
    box_ = new QCheckBox(design.text, container.surface());
    box_->setObjectName(displayName());
    box_->setAutoFillBackground(true);
    applyLook(LookPart::Colors);
    if (design.value == 2)
        box_->setTristate(true);
    box_->setCheckState(design.value == 1   ? Qt::Checked
                        : design.value == 2 ? Qt::PartiallyChecked
                                            : Qt::Unchecked);
    setUpWidget(design);
    watchMouse(box_, false);
    // Connected after the first state is set, so building raises no onClick. From then on each
    // change of state does, whether by mouse, keyboard or setValue(); handleMouse() leaves out
    // Click for this kind, or one click would report twice.
    connect(box_, &QCheckBox::stateChanged, this, [this] { detail::notify(onClick); });
}

CheckBox::~CheckBox() {
    delete box_.data();
}

QWidget* CheckBox::widget() const {
    return box_;
}

int CheckBox::value() const {
    switch (box_->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void CheckBox::setValue(int value) {
    // Value 2 is the partly checked state. Tristate is never turned off again, so after it the
    // user's clicks go through all three states. A value other than 1 or 2 unchecks the box: 3 is
    // read back as 0.
    if (value == 2)
        box_->setTristate(true);
    box_->setCheckState(value == 1   ? Qt::Checked
                        : value == 2 ? Qt::PartiallyChecked
                                     : Qt::Unchecked);
}

QString CheckBox::text() const {
    return box_->text();
}
void CheckBox::setText(const QString& text) {
    box_->setText(text);
}

// The whole look, whatever changed.
void CheckBox::applyLook(LookPart) {
    // A button's background is the Button role; the caption's is the Window role.
    QPalette p = box_->palette();
    p.setColor(QPalette::Window, toQColor(look().back));
    p.setColor(QPalette::Button, toQColor(look().back));
    p.setColor(QPalette::WindowText, toQColor(look().fore));
    p.setColor(QPalette::ButtonText, toQColor(look().fore));
    box_->setPalette(p);
    box_->setFont(look().font.toQFont(QFont()));
}

ControlDesign CheckBox::snapshot() const {
    ControlDesign d = ControlWithLook::snapshot();
    d.text = text();
    d.value = value();
    return d;
}

// ---- Picture

namespace {
// Stretched, a picture keeps its pixels sharp: each one becomes a block of the nearest ones
// (QLabel would smooth them into a blur).
class PictureLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        const QPixmap picture = pixmap();
        // Only a stretched picture is drawn here. A 16 by 16 picture in a 64 by 64 area then shows
        // each pixel as a 4 by 4 block.
        if (!hasScaledContents() || picture.isNull()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        // Skipping QLabel's painting skips its frame too, so the border is drawn here and the
        // picture kept inside it by contentsRect().
        drawFrame(&p);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawPixmap(contentsRect(), picture);
    }
};
} // namespace

Picture::Picture(ControlContainer& container, const ControlDesign& design)
    : FormControl(container, design) {
    label_ = new PictureLabel(container.surface());
    label_->setObjectName(displayName());
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setPicture(design.picture);
    setStretch(design.stretch);
    setBorder(design.border);
    setUpWidget(design);
    watchMouse(label_, true);
}

Picture::~Picture() {
    delete label_.data();
}

QWidget* Picture::widget() const {
    return label_;
}

void Picture::setPicture(const QString& path) {
    // The path is kept for snapshot() even if the file cannot be read, in which case the label
    // shows nothing.
    path_ = path;
    label_->setPixmap(path.isEmpty() ? QPixmap() : QPixmap(path));
}

void Picture::setPixmap(const QPixmap& pixmap) {
    // A pixmap given directly has no path, so a snapshot taken afterwards carries no picture.
    path_.clear();
    label_->setPixmap(pixmap);
}

void Picture::setStretch(bool on) {
    stretch_ = on;
    label_->setScaledContents(on);
}

void Picture::setBorder(bool on) {
    border_ = on;
    label_->setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
    label_->setLineWidth(1);
}

ControlDesign Picture::snapshot() const {
    ControlDesign d = FormControl::snapshot();
    d.picture = path_;
    d.stretch = stretch_;
    d.border = border_;
    return d;
}

// ---- Line

namespace {
// The widget a line is painted on. Its points are in its own coordinates, worked out by
// Line::place(), and mouse events pass through it to whatever lies beneath.
class LineCanvas : public QWidget {
public:
    explicit LineCanvas(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QPoint from, to;
    QColor color;
    int width = 1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // A level or upright line wider than a pixel grows down or to the right of its points,
        // so that its first row is the one it was placed at (Qt would centre it on that row).
        if (width > 1 && (from.y() == to.y() || from.x() == to.x())) {
            // QRect takes both points as inside it, so the band starts one pixel thick and grows
            // by width - 1. A level line at y 10 with width 3 fills rows 10 to 12.
            const QRect band = QRect(from, to).normalized();
            p.fillRect(from.y() == to.y() ? band.adjusted(0, 0, 0, width - 1)
                                          : band.adjusted(0, 0, width - 1, 0),
                       color);
            return;
        }
        QPen pen(color, width, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        // Reached with equal points only at width 1, since wider ones were filled above as a band.
        // A line of no length with flat caps might paint nothing, so the pixel is drawn as a
        // point.
        if (from == to)
            p.drawPoint(from);
        else
            p.drawLine(from, to);
    }
};
} // namespace

Line::Line(ControlContainer& container, const ControlDesign& design)
    : FormControl(container, design) {
    canvas_ = new LineCanvas(container.surface());
    canvas_->setObjectName(displayName());
    x1_ = design.x1;
    y1_ = design.y1;
    x2_ = design.x2;
    y2_ = design.y2;
    color_ = design.foreColor.value_or(syscolors::WindowText);
    width_ = std::max(1, design.lineWidth);
    // A line takes its geometry from its end points, so setUpWidget(), which would apply the
    // design's left, top, width and height, is not used.
    place();
    canvas_->setEnabled(design.enabled);
    canvas_->setVisible(design.visible);
}

Line::~Line() {
    delete canvas_.data();
}

QWidget* Line::widget() const {
    return canvas_;
}

void Line::setColor(Color color) {
    color_ = color;
    place();
}

void Line::setLineWidth(int pixels) {
    // At least one pixel wide, as in the constructor: 0 or a negative width becomes 1.
    width_ = std::max(1, pixels);
    place();
}

void Line::place() {
    auto* c = static_cast<LineCanvas*>(canvas_.data());
    const QPoint a(twipsToPixelsX(x1_), twipsToPixelsY(y1_));
    const QPoint b(twipsToPixelsX(x2_), twipsToPixelsY(y2_));
    // The canvas covers the line and its width around it.
    const int pad = width_;
    // Room for thick and slanting lines on each side. With width 3, a line from (10, 20) to (50,
    // 20) gets a canvas from (7, 17) to (54, 24); its points there are (3, 3) and (43, 3), and the
    // band fills rows 20 to 22 of the surface.
    const QRect box = QRect(a, b).normalized().adjusted(-pad, -pad, pad + 1, pad + 1);
    c->from = a - box.topLeft();
    c->to = b - box.topLeft();
    c->color = toQColor(color_);
    c->width = width_;
    c->setGeometry(box);
    c->update();
}

ControlDesign Line::snapshot() const {
    // The base's rectangle is that of the padded canvas; the end points below are what the
    // constructor builds a line from.
    ControlDesign d = FormControl::snapshot();
    d.x1 = x1_;
    d.y1 = y1_;
    d.x2 = x2_;
    d.y2 = y2_;
    d.foreColor = color_;
    d.lineWidth = width_;
    return d;
}

} // namespace platform
