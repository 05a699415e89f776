#include "guid.h"

#include "error.h"

namespace platform {

namespace {
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Guid> Guid::parse(QStringView text) {
    text = text.trimmed();
    if (text.startsWith(u'{')) {
        if (!text.endsWith(u'}'))
            return std::nullopt;
        text = text.mid(1, text.size() - 2);
    }
    // 8-4-4-4-12
    if (text.size() != 36)
        return std::nullopt;
    std::uint8_t bytes[16];
    int b = 0;
    for (int i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != u'-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int hi = hexValue(text[i]);
        const int lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[b++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    Guid g;
    g.data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
              (std::uint32_t(bytes[2]) << 8) | bytes[3];
    g.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    g.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        g.data4[i] = bytes[8 + i];
    return g;
}

Guid Guid::fromString(QStringView text) {
    if (auto g = parse(text))
        return *g;
    throw Error(Error::Code::Failed, QStringLiteral("malformed class identifier: %1").arg(text));
}

QString Guid::toString() const {
    QString s = QStringLiteral("{%1-%2-%3-")
                    .arg(data1, 8, 16, QLatin1Char('0'))
                    .arg(data2, 4, 16, QLatin1Char('0'))
                    .arg(data3, 4, 16, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            s += u'-';
        s += QStringLiteral("%1").arg(data4[i], 2, 16, QLatin1Char('0'));
    }
    s += u'}';
    return s.toUpper();
}

} // namespace platform

std::size_t std::hash<platform::Guid>::operator()(const platform::Guid& g) const noexcept {
    std::size_t h = g.data1;
    h = h * 1000003u ^ g.data2;
    h = h * 1000003u ^ g.data3;
    for (auto b : g.data4)
        h = h * 1000003u ^ b;
    return h;
}
