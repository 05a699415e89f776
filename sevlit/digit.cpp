/*
 * Joins the digit widget to its model. A read or write by member id passes through FaceMembers to
 * the IndModel held in IndPrivate; on a write the model calls back into the widget, through
 * ModelListener, to refuse, repaint or notify. The member table and class information are built
 * once, on first use, and shared by all Ind objects.
 */
#include "digit.h"
#include "surface_p.h"

#include "face_members.h"

#include "identity.h"
#include "kit.h"
#include "rules.h"

#include "platform/forms/color.h"

namespace sevlit {

using platform::Variant;
using platform::VarType;

// A Segment value serves directly as an element index, so the enum and the table must have the
// same length; their order is not checked here.
static_assert(Ind::SegmentCount == figures::digitSegments.size());

// The state of an Ind: its surface's and its model.
class IndPrivate : public SurfaceControlPrivate {
public:
    // The listener is an Ind still under construction, so the model's constructor may only store
    // the reference, not call it.
    explicit IndPrivate(ModelListener& listener)
        : SurfaceControlPrivate(figures::indLayout,
                                QSize(figures::digitWidth, figures::digitHeight),
                                Ind::DefaultIndColor),
          model(shape, listener) {}
    IndModel model;
};

const platform::MemberTable<Ind>& Ind::members() {
    static const platform::MemberTable<Ind> table(FaceMembers<Ind, IndModel>::rows({}),
                                                  IndModel::saveOrder);
    return table;
}

const platform::ClassInfo& Ind::info() {
    static const platform::ClassInfo c = [] {
        platform::ClassInfo i =
            controlClass(QStringLiteral("Ind"), ids::IndClass, ids::IndInterface, ids::IndEvents,
                         ids::IndPageClass, 30003);
        i.members = members().info();
        i.members.push_back(aboutMember());
        i.events =
            controlEvents(QStringLiteral("Выполняемые действия при щелчке мышью"),
                          QStringLiteral("Выполняемые действия придвойном  щелчке мышью"), true);
        return i;
    }();
    return c;
}

bool Ind::segmentLit(int digit, Segment segment) {
    return figures::segmentLit(digit, segment);
}

Ind::Ind(QWidget* parent)
    : WithMembers(*new IndPrivate(*this), parent), d(static_cast<IndPrivate*>(SurfaceControl::d)) {}

// Defined here because unique_ptr needs the complete IndPrivate to delete it.
Ind::~Ind() = default;

IndModel& Ind::model() const {
    return d->model;
}

Variant Ind::memberValue(std::int32_t id) const {
    return FaceMembers<Ind, IndModel>::value(*this, id);
}

void Ind::writeMember(std::int32_t id, const Variant& value) {
    FaceMembers<Ind, IndModel>::write(*this, id, value, Check::Qt);
}

bool Ind::refusedWrite(const Refusal& refusal) {
    return refuse(refusal);
}

int Ind::shownDigit() const {
    return d->model.shownDigit();
}

QString Ind::shownText() const {
    return d->model.shownText();
}

// A new digit holds Number 0 but shows 8; rewriting the stored 0 brings the segments into line.
void Ind::onShow() {
    members().rewrite(*this, IndModel::showWrites);
}

} // namespace sevlit
