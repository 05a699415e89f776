#include "punct.h"

#include "identity.h"
#include "kit.h"
#include "rules.h"

#include "platform/forms/color.h"
#include "platform/forms/services.h"

namespace sevlit {

using platform::Variant;
using platform::VarType;

namespace {

static_assert(Punct::MarkCount == figures::punctMarks.size());

// The order of the saved settings, and of the writes of Show.
constexpr std::int32_t saveOrder[] = {Punct::IdBackColor, Punct::IdPunctColor, Punct::IdEntries};
constexpr std::int32_t showWrites[] = {Punct::IdPunctColor, Punct::IdEntries};

} // namespace

const platform::MemberTable<Punct>& Punct::members() {
    static const platform::MemberTable<Punct> table(
        {
            {.name = u"BackColor",
             .id = IdBackColor,
             .type = VarType::Color,
             .help = "Фоновый цвет",
             .get = [](const Punct& c) { return Variant::color(c.backColorValue()); },
             .set = [](Punct& c, const Variant& v) { c.setBackColor(v.toColor()); },
             .notify = [](Punct& c) { emit c.backColorChanged(c.backColor()); },
             .byDefault = savedColor(ButtonFace),
             // Straight onto the surface, which keeps its own colour at InitProperties.
             .load = [](Punct& c, const Variant& v) { c.setSurfaceColor(v.toColor()); },
             .keptByInit = true},
            {.name = u"PunctColor",
             .id = IdPunctColor,
             .type = VarType::Color,
             .help = "Цвет индикатора",
             .get = [](const Punct& c) { return Variant::color(c.punctColor_); },
             .set = [](Punct& c, const Variant& v) { c.setPunctColor(v.toColor()); },
             .notify = [](Punct& c) { emit c.punctColorChanged(c.punctColor()); },
             .byDefault = savedColor(DefaultPunctColor),
             .load = [](Punct& c, const Variant& v) { c.punctColor_ = v.toColor(); }},
            {.name = u"Entries",
             .id = IdEntries,
             .type = VarType::String,
             .help = "Значение индикатора",
             .get = [](const Punct& c) { return Variant(c.entries_); },
             .set = [](Punct& c, const Variant& v) { c.setEntries(v.toString()); },
             .notify = [](Punct& c) { emit c.entriesChanged(c.entries_); },
             .byDefault = Variant(rules::dashText()),
             // Checked at the next Show, like every other write.
             .load = [](Punct& c, const Variant& v) { c.entries_ = v.toString(); }},
        },
        saveOrder);
    return table;
}

const platform::ClassInfo& Punct::info() {
    static const platform::ClassInfo c = [] {
        platform::ClassInfo i =
            controlClass(QStringLiteral("Punct"), ids::PunctClass, ids::PunctInterface,
                         ids::PunctEvents, ids::PunctPageClass, 30000);
        i.members = members().info();
        i.members.push_back(aboutMember());
        // The events of __Punct carry no help strings.
        i.events = controlEvents(QString(), QString(), false);
        return i;
    }();
    return c;
}

Punct::Punct(QWidget* parent)
    : WithMembers(parent, QSize(figures::punctWidth, figures::punctHeight)),
      counted_(serverModule()) {
    setFigure(figures::punctLayout, DefaultPunctColor);
}

void Punct::setEntries(const QString& text) {
    if (holdsTypedText(IdEntries, "Entries", text, entries_)) {
        entries_ = text;
        return;
    }
    const ShownChange change(*this);
    const QString before = textBefore(entries_);
    writeEntries(text, before);
}

void Punct::writeEntries(const QString& text, const QString& before) {
    const figures::Punctuation* shape = figures::punctuationOf(text);
    if (!shape) {
        // While the box is up, a timer of the host's may destroy the control or its window.
        const Watch watch(*this);
        platform::messageBox({rules::entriesPrompt(), platform::MessageIcon::Warning,
                              rules::entriesTitle(), appTitle()});
        if (!watch.alive())
            return;
        writeEntries(rules::dashText(), before);
        return;
    }
    entries_ = text;
    for (int m = 0; m < MarkCount; ++m)
        setElementVisible(m, shape->lit[m]);
    propertyChanged(IdEntries, entries_ != before);
}

QString Punct::shownText() const {
    for (const figures::Punctuation& p : figures::punctuations) {
        bool same = true;
        for (int m = 0; m < MarkCount; ++m)
            same = same && markVisible(static_cast<Mark>(m)) == p.lit[m];
        if (same)
            return QString::fromUtf16(p.name);
    }
    return {};
}

QColor Punct::punctColor() const {
    return platform::toQColor(punctColor_);
}

void Punct::setPunctColor(const QColor& color) {
    if (color.isValid())
        setPunctColor(platform::fromQColor(color));
}

QColor Punct::backColor() const {
    return platform::toQColor(surfaceColor());
}

void Punct::setBackColor(const QColor& color) {
    if (color.isValid())
        setBackColor(platform::fromQColor(color));
}

void Punct::setPunctColor(Color color) {
    const Color before = punctColor_;
    punctColor_ = color;
    setElementsColor(color);
    propertyChanged(IdPunctColor, colorChanged(before, punctColor_));
}

void Punct::setBackColor(Color color) {
    const Color before = surfaceColor();
    setSurfaceColor(color);
    propertyChanged(IdBackColor, colorChanged(before, color));
}

void Punct::onShow() {
    members().rewrite(*this, showWrites);
}

} // namespace sevlit
