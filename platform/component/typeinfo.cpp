/*
 * Looks up members, events and classes in the type tables and prints a whole type library as text.
 * Member look-ups go through an index kept beside the table, which is built on the first search
 * and rebuilt when its size no longer matches the table's. The last member found by id is
 * remembered and tried first the next time. Events and classes are searched directly. The listing
 * walks the library from its enumerations to its classes and gives optional facts a line only when
 * they are set.
 */
#include "typeinfo.h"

#include <QStringList>

namespace platform {

namespace {
// Hashes the name one UTF-16 unit at a time after folding its case, so "NUM" and "num" give the
// same value. ASCII letters are folded by adding 32 ('A' 65 becomes 'a' 97), which spares the
// Unicode table look-up.
std::uint32_t foldedHash(QStringView name) noexcept {
    std::uint32_t h = 2166136261u;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const char16_t f = u < 128 ? static_cast<char16_t>((u >= 'A' && u <= 'Z') ? u + 32 : u)
                                   : c.toCaseFolded().unicode();
        h = (h ^ f) * 16777619u;
    }
    return h;
}
} // namespace

// Keeps ids_ and nameHashes_ parallel to members: position i means the same member in all three.
// The look-ups notice a change of the member count only, so an id or name must not be edited in
// place once the index exists.
void ClassInfo::buildIndex() const {
    ids_.clear();
    nameHashes_.clear();
    for (const auto& m : members) {
        ids_.push_back(m.id);
        nameHashes_.push_back(foldedHash(m.name));
    }
}

const MemberInfo* ClassInfo::member(std::int32_t id) const noexcept {
    // Before the first look-up n is 0, so the shortcut fails and the index gets built. The
    // shortcut also demands that the index still matches the table, because lastHit_ is not reset
    // by a rebuild.
    const std::size_t n = ids_.size();
    // Hosts tend to call the same member again and again (a countdown, a tick).
    if (lastHit_ < n && ids_[lastHit_] == id && n == members.size())
        return &members[lastHit_];
    if (n != members.size())
        buildIndex();
    for (std::size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) {
            // Remembered for the shortcut above and for lastMember() in the header. If an id
            // occurs twice, the first member in declared order is found.
            lastHit_ = i;
            return &members[i];
        }
    return nullptr;
}

// Leaves lastHit_ alone, so a search by name does not disturb the shortcut for ids.
const MemberInfo* ClassInfo::member(QStringView name) const noexcept {
    if (ids_.size() != members.size())
        buildIndex();
    const std::uint32_t h = foldedHash(name);
    // The hash rules out most names cheaply; since different names can share a hash, a hit is
    // confirmed by a real comparison.
    for (std::size_t i = 0; i < nameHashes_.size(); ++i)
        if (nameHashes_[i] == h && members[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return &members[i];
    return nullptr;
}

const EventInfo* ClassInfo::event(std::int32_t id) const noexcept {
    for (const auto& e : events)
        if (e.id == id)
            return &e;
    return nullptr;
}

QString TypeLibInfo::versionText() const {
    return QStringLiteral("%1.%2").arg(majorVersion).arg(minorVersion);
}

// The result points to the ClassInfo that the library's table refers to, so it stays valid as long
// as that object does. An unknown class id gives nullptr.
const ClassInfo* TypeLibInfo::classById(const Guid& clsid) const noexcept {
    for (const auto* c : classes)
        if (c->clsid == clsid)
            return c;
    return nullptr;
}

QString memberIdText(std::int32_t id) {
    // -552 prints as "-552". DispIdVisible is negative too, but far below the limit, so it prints
    // as "0x80010007". Zero and positive ids take the hexadecimal form, padded to eight digits.
    if (id < 0 && id > -10000)
        return QString::number(id);
    return QStringLiteral("0x%1").arg(static_cast<std::uint32_t>(id), 8, 16, QLatin1Char('0'));
}

namespace {

// A named type wins over the plain one. Empty reads as "void" for a method, while a property of
// that type shows the type's own name.
QString typeText(const MemberInfo& m) {
    if (!m.typeName.isEmpty())
        return m.typeName;
    if (m.kind == MemberKind::Method && m.type == VarType::Empty)
        return QStringLiteral("void");
    return QLatin1String(varTypeName(m.type));
}

QString kindText(MemberKind k) {
    // There is no default case, so that a compiler can warn when a new kind is not handled; the
    // return at the end serves values outside the enumeration.
    switch (k) {
    case MemberKind::Property:
        return QStringLiteral("property");
    case MemberKind::ReadOnlyProperty:
        return QStringLiteral("property, read only");
    case MemberKind::Method:
        return QStringLiteral("method");
    }
    return QString();
}

QString classKindText(ClassKind k) {
    switch (k) {
    case ClassKind::Object:
        return QStringLiteral("class");
    case ClassKind::Control:
        return QStringLiteral("control");
    case ClassKind::PropertyPage:
        return QStringLiteral("property page");
    }
    return QString();
}
} // namespace

QString describeTypeLib(const TypeLibInfo& lib) {
    QStringList out;
    out << QStringLiteral("library %1 %2 %3")
               .arg(lib.name, lib.versionText(), lib.libid.toString());
    out << QStringLiteral("  help string: \"%1\"").arg(lib.help);
    out << QStringLiteral("  locale: %1").arg(lib.lcid);
    if (lib.containsControls)
        out << QStringLiteral("  contains controls");
    for (const auto& e : lib.enums) {
        out << QStringLiteral("enum %1 %2").arg(e.name, e.guid.toString());
        for (const auto& c : e.constants)
            out << QStringLiteral("  %1 = %2  \"%3\"").arg(c.name).arg(c.value).arg(c.help);
    }
    for (const auto* c : lib.classes) {
        out << QStringLiteral("%1 %2 %3").arg(classKindText(c->kind), c->name, c->clsid.toString());
        if (!c->progId.isEmpty())
            out << QStringLiteral("  programmatic id: %1").arg(c->progId);
        // With none of the three marks set, the interface line still ends in an empty pair of
        // brackets.
        QStringList marks;
        if (c->dual)
            marks << QStringLiteral("dual");
        if (c->hidden)
            marks << QStringLiteral("hidden");
        if (c->nonExtensible)
            marks << QStringLiteral("not extensible");
        out << QStringLiteral("  default interface %1 %2 (%3)")
                   .arg(c->interfaceName, c->iid.toString(), marks.join(QStringLiteral(", ")));
        // An about-box method without result comes out as "-552 method AboutBox : void", followed
        // by its quoted help text if it has one.
        for (const auto& m : c->members) {
            QString line = QStringLiteral("    %1 %2 %3 : %4")
                               .arg(memberIdText(m.id), kindText(m.kind), m.name, typeText(m));
            if (!m.help.isEmpty())
                line += QStringLiteral("  \"%1\"").arg(m.help);
            out << line;
        }
        // The interface name decides whether a class has events: while it is empty, entries in
        // events are not listed.
        if (!c->eventInterfaceName.isEmpty()) {
            out << QStringLiteral("  event interface %1 %2 (dispatch only, hidden, default source)")
                       .arg(c->eventInterfaceName, c->eventIid.toString());
            for (const auto& e : c->events) {
                // Each argument reads type first, so a by-reference Int16 named Cancel shows as
                // "ByRef Int16 Cancel".
                QStringList args;
                for (const auto& a : e.args)
                    args << QStringLiteral("%1%2 %3").arg(
                        a.byRef ? QStringLiteral("ByRef ") : QString(),
                        QLatin1String(varTypeName(a.type)), a.name);
                QString line = QStringLiteral("    %1 %2(%3)")
                                   .arg(e.id)
                                   .arg(e.name, args.join(QStringLiteral(", ")));
                if (!e.help.isEmpty())
                    line += QStringLiteral("  \"%1\"").arg(e.help);
                out << line;
            }
        }
        if (!c->propertyPages.empty()) {
            QStringList pages;
            for (const auto& p : c->propertyPages)
                pages << p.toString();
            out << QStringLiteral("  property pages: %1").arg(pages.join(QStringLiteral(", ")));
        }
        if (c->toolboxResource)
            out << QStringLiteral("  toolbox picture: resource %1").arg(c->toolboxResource);
        // Eight hexadecimal digits with leading zeros: a value of 26 prints as 0x0000001a.
        if (c->miscStatus)
            out << QStringLiteral("  status flags: 0x%1")
                       .arg(c->miscStatus, 8, 16, QLatin1Char('0'));
        if (c->kind == ClassKind::PropertyPage)
            out << QStringLiteral("  caption \"%1\", %2 x %3 twips")
                       .arg(c->pageCaption)
                       .arg(c->pageWidthTwips)
                       .arg(c->pageHeightTwips);
    }
    return out.join(u'\n') + u'\n';
}

} // namespace platform
