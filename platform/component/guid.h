#pragma once

#include "platform/export.h"

#include <QString>
#include <QUuid>

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>

namespace platform {

// A 128-bit identifier, written {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}: a QUuid that reads and
// writes only that form. Servers receive it by address, so it adds nothing to QUuid's layout.
struct PLATFORM_EXPORT Guid : QUuid {
    constexpr Guid() noexcept = default;
    constexpr explicit Guid(const QUuid& id) noexcept : QUuid(id) {}

    // Parses the braced form (braces optional, letters in either case, blanks around it);
    // nullopt if malformed.
    static std::optional<Guid> parse(QStringView text);
    // Parses a literal known to be well formed; throws platform::Error otherwise.
    static Guid fromString(QStringView text);

    QString toString() const; // upper-case hex, with braces

    friend bool operator==(const Guid& a, const Guid& b) noexcept {
        return static_cast<const QUuid&>(a) == static_cast<const QUuid&>(b);
    }
    // Field by field (QUuid's own order sorts by variant first): the order of the registry's
    // sections and of every map keyed by identifier.
    friend PLATFORM_EXPORT std::strong_ordering operator<=>(const Guid& a, const Guid& b) noexcept;
};

static_assert(sizeof(Guid) == 16 && std::is_standard_layout_v<Guid>);

} // namespace platform

template <> struct std::hash<platform::Guid> {
    PLATFORM_EXPORT std::size_t operator()(const platform::Guid& g) const noexcept;
};
