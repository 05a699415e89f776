#pragma once

#include "platform/export.h"
#include "typeinfo.h"
#include "variant.h"

#include <QString>

#include <cstdint>
#include <span>

namespace platform {

// Late-bound access to an object: members by id or by name, described by the class's ClassInfo.
//
// get/set/call check the member against the class table and convert the value to the member's
// type (platform::Error on an unknown member, a read-only write, or a failed conversion) before
// the object's own getProperty/setProperty/invokeMethod sees it.
class PLATFORM_EXPORT Dispatch {
public:
    virtual ~Dispatch();

    virtual const ClassInfo& classInfo() const = 0;

    Variant get(std::int32_t id);
    void set(std::int32_t id, const Variant& value) {
        // A writable member that takes the value's type as it is needs no checks beyond these.
        const MemberInfo* m = classInfo().lastMember(id);
        if (m && m->kind == MemberKind::Property && m->type == value.type())
            setProperty(id, value);
        else
            setChecked(id, value);
    }
    Variant call(std::int32_t id, std::span<Variant> args = {});

    // Case-insensitive; throws UnknownMember.
    std::int32_t idOfName(QStringView name) const;

    Variant getByName(QStringView name) { return get(idOfName(name)); }
    void setByName(QStringView name, const Variant& value) { set(idOfName(name), value); }
    Variant callByName(QStringView name, std::span<Variant> args = {}) {
        return call(idOfName(name), args);
    }

protected:
    // The value has the member's type already.
    virtual Variant getProperty(std::int32_t id) = 0;
    virtual void setProperty(std::int32_t id, const Variant& value) = 0;
    virtual Variant invokeMethod(std::int32_t id, std::span<Variant> args);

private:
    const MemberInfo& memberFor(std::int32_t id) const;
    void setChecked(std::int32_t id, const Variant& value);
};

} // namespace platform
