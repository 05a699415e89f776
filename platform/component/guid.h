#pragma once

#include <QString>

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

// A 128-bit identifier, written {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}.
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    // Parses the braced form (braces optional, letters in either case); nullopt if malformed.
    static std::optional<Guid> parse(QStringView text);
    // Parses a literal known to be well formed; throws platform::Error otherwise.
    static Guid fromString(QStringView text);

    QString toString() const; // upper-case hex, with braces
    bool isNull() const { return *this == Guid{}; }

    friend auto operator<=>(const Guid&, const Guid&) = default;
    friend bool operator==(const Guid&, const Guid&) = default;
};

} // namespace platform

template <> struct std::hash<platform::Guid> {
    std::size_t operator()(const platform::Guid& g) const noexcept;
};
