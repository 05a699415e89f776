#pragma once

#include "guid.h"
#include "platform/export.h"
#include "variant.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace platform {

// Member id of the standard about-box method.
inline constexpr std::int32_t DispIdAboutBox = -552;
// Member id of the host's visibility extender property.
inline constexpr std::int32_t DispIdVisible = static_cast<std::int32_t>(0x80010007);

enum class MemberKind { Property, ReadOnlyProperty, Method };

struct PLATFORM_EXPORT MemberInfo {
    QString name;
    MemberKind kind = MemberKind::Property;
    VarType type = VarType::Empty; // property type; Empty for a method without result
    std::int32_t id = 0;
    QString help;
    QString typeName; // named type when it is not a plain one (an enumeration), else empty
};

struct PLATFORM_EXPORT EventArgInfo {
    QString name;
    VarType type = VarType::Empty;
    bool byRef = false;
};

struct PLATFORM_EXPORT EventInfo {
    QString name;
    std::int32_t id = 0;
    std::vector<EventArgInfo> args;
    QString help;
};

struct PLATFORM_EXPORT EnumConstant {
    QString name;
    std::int32_t value = 0;
    QString help;
};

struct PLATFORM_EXPORT EnumInfo {
    QString name;
    Guid guid;
    std::vector<EnumConstant> constants;
};

enum class ClassKind { Object, Control, PropertyPage };

// Everything a host may know about a class, in one table: the single source of truth for the
// class's members, events, identity and registration facts.
struct PLATFORM_EXPORT ClassInfo {
    QString name;   // "Num"
    QString progId; // "Sevlit.Num"; empty for classes without one
    ClassKind kind = ClassKind::Object;
    Guid clsid;
    QString interfaceName; // "_Num"
    Guid iid;
    bool dual = true;
    bool hidden = true;
    bool nonExtensible = true;
    QString eventInterfaceName; // "__Num"; empty when the class raises no events
    Guid eventIid;
    std::vector<MemberInfo> members; // in declared order
    std::vector<EventInfo> events;
    std::vector<Guid> propertyPages; // class ids of its pages, in order
    int toolboxResource = 0;         // resource number of the toolbox picture, 0 for none
    QString toolboxResourcePath;     // Qt resource path of the toolbox picture
    std::uint32_t miscStatus = 0;
    QString pageCaption; // for property pages
    int pageWidthTwips = 0;
    int pageHeightTwips = 0;

    const MemberInfo* member(std::int32_t id) const noexcept;
    // The member that the last look-up by id found, if it has this id: the inline fast path
    // of hosts that call one member again and again (a countdown, a tick).
    const MemberInfo* lastMember(std::int32_t id) const noexcept {
        return lastHit_ < ids_.size() && ids_[lastHit_] == id ? &members[lastHit_] : nullptr;
    }
    // Case-insensitive.
    const MemberInfo* member(QStringView name) const noexcept;
    const EventInfo* event(std::int32_t id) const noexcept;

private:
    // Look-up index over members, built at the first look-up (tables are complete by then):
    // the ids side by side, and a case-folded hash of each name.
    mutable std::vector<std::int32_t> ids_;
    mutable std::vector<std::uint32_t> nameHashes_;
    mutable std::size_t lastHit_ = 0;
    void buildIndex() const;
};

struct PLATFORM_EXPORT TypeLibInfo {
    QString name;
    Guid libid;
    QString help;
    int majorVersion = 1;
    int minorVersion = 0;
    int lcid = 0;
    bool containsControls = false;
    std::vector<const ClassInfo*> classes;
    std::vector<EnumInfo> enums;

    QString versionText() const;
    const ClassInfo* classById(const Guid& clsid) const noexcept;
};

// A readable listing of a type library, as `regsvr --typelib` prints it.
PLATFORM_EXPORT QString describeTypeLib(const TypeLibInfo& lib);
// A member id as people read it: a standard id (a small negative number) in decimal, any other
// in hexadecimal ("0x68030003").
PLATFORM_EXPORT QString memberIdText(std::int32_t id);

} // namespace platform
