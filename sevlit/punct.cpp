#include "punct.h"
#include "surface_p.h"

#include "identity.h"
#include "kit.h"
#include "rules.h"

#include "platform/forms/color.h"

namespace sevlit {

using platform::Variant;
using platform::VarType;

static_assert(Punct::MarkCount == figures::punctMarks.size());

// The state of a Punct: its surface's and its model.
class PunctPrivate : public SurfaceControlPrivate {
public:
    explicit PunctPrivate(ModelListener& listener)
        : SurfaceControlPrivate(figures::punctLayout,
                                QSize(figures::punctWidth, figures::punctHeight),
                                Punct::DefaultPunctColor),
          model(shape, listener) {}
    PunctModel model;
};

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
            colorMember<Punct, &Punct::punctColorValue, &Punct::setPunctColor,
                        &Punct::punctColorChanged,
                        [](Punct& c, Color v) { c.d->model.storePunctColor(v); }>(
                u"PunctColor", IdPunctColor, "Цвет индикатора", DefaultPunctColor),
            {.name = u"Entries",
             .id = IdEntries,
             .type = VarType::String,
             .help = "Значение индикатора",
             .get = [](const Punct& c) { return Variant(c.entries()); },
             .set = [](Punct& c, const Variant& v) { c.setEntries(v.toString()); },
             .notify = [](Punct& c) { emit c.entriesChanged(c.entries()); },
             .byDefault = Variant(rules::dashText()),
             // Checked at the next Show, like every other write.
             .load = [](Punct& c, const Variant& v) { c.d->model.storeEntries(v.toString()); }},
        },
        PunctModel::saveOrder);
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
    : WithMembers(*new PunctPrivate(*this), parent),
      d(static_cast<PunctPrivate*>(SurfaceControl::d)) {}

Punct::~Punct() = default;

QString Punct::entries() const {
    return d->model.entries();
}

Color Punct::punctColorValue() const {
    return d->model.punctColor();
}

Color Punct::backColorValue() const {
    return d->model.backColor();
}

QString Punct::shownText() const {
    return d->model.shownText();
}

void Punct::setEntries(const QString& text) {
    if (holdsTypedText(IdEntries, "Entries", text, entries())) {
        d->model.storeEntries(text);
        return;
    }
    const ShownChange change(*this);
    const WriteRefusals refusals(*this);
    d->model.writeEntries(text, textBefore(entries()));
}

bool Punct::refusedWrite(const Refusal& refusal) {
    return refuse(refusal);
}

QColor Punct::punctColor() const {
    return platform::toQColor(d->model.punctColor());
}

QColor Punct::backColor() const {
    return platform::toQColor(surfaceColor());
}

void Punct::setPunctColor(AnyColor any) {
    if (!any.isValid())
        return;
    const Color color = any.value();
    d->model.writePunctColor(color);
}

void Punct::setBackColor(AnyColor any) {
    if (!any.isValid())
        return;
    const Color color = any.value();
    d->model.writeBackColor(color);
}

void Punct::onShow() {
    members().rewrite(*this, PunctModel::showWrites);
}

} // namespace sevlit
