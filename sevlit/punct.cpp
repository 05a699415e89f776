/*
 * Joins the Punct widget to its model. Reads and writes by member id pass through FaceMembers to
 * PunctModel, which answers through the listener calls for refusals, redraws and notifications.
 * The member table and class information are built once, at first use.
 */
#include "punct.h"
#include "surface_p.h"

#include "face_members.h"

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
    // The base is built first, so the shape exists before the model takes its reference to it.
    explicit PunctPrivate(ModelListener& listener)
        : SurfaceControlPrivate(figures::punctLayout,
                                QSize(figures::punctWidth, figures::punctHeight),
                                Punct::DefaultPunctColor),
          model(shape, listener) {}
    PunctModel model;
};

const platform::MemberTable<Punct>& Punct::members() {
    static const platform::MemberTable<Punct> table(FaceMembers<Punct, PunctModel>::rows({}),
                                                    PunctModel::saveOrder);
    return table;
}

const platform::ClassInfo& Punct::info() {
    static const platform::ClassInfo c = [] {
        platform::ClassInfo i =
            controlClass(QStringLiteral("Punct"), ids::PunctClass, ids::PunctInterface,
                         ids::PunctEvents, ids::PunctPageClass, 30000);
        i.members = members().info();
        // Added to the type information alone; members() has no row for it.
        i.members.push_back(aboutMember());
        // The events of __Punct carry no help strings.
        i.events = controlEvents(QString(), QString(), false);
        return i;
    }();
    return c;
}

// One private object serves both d pointers. The listener part of *this is not constructed yet, so
// the model's constructor may keep the reference but not call it.
Punct::Punct(QWidget* parent)
    : WithMembers(*new PunctPrivate(*this), parent),
      d(static_cast<PunctPrivate*>(SurfaceControl::d)) {}

// Defined here because unique_ptr needs the complete PunctPrivate to delete it.
Punct::~Punct() = default;

PunctModel& Punct::model() const {
    return d->model;
}

Variant Punct::memberValue(std::int32_t id) const {
    return FaceMembers<Punct, PunctModel>::value(*this, id);
}

void Punct::writeMember(std::int32_t id, const Variant& value) {
    FaceMembers<Punct, PunctModel>::write(*this, id, value, Check::Qt);
}

QString Punct::shownText() const {
    return d->model.shownText();
}

// True lets the model go on to write the dash; false ends the write there.
bool Punct::refusedWrite(const Refusal& refusal) {
    return refuse(refusal);
}

void Punct::onShow() {
    members().rewrite(*this, PunctModel::showWrites);
}

} // namespace sevlit
