#include "guid.h"

#include "error.h"

#include <algorithm>

namespace platform {

std::optional<Guid> Guid::parse(QStringView text) {
    text = text.trimmed();
    const bool braced = text.startsWith(u'{');
    if (braced != text.endsWith(u'}'))
        return std::nullopt;
    if (braced)
        text = text.sliced(1, text.size() - 2);
    // QUuid reads one identifier from the start of the text, ignores what follows, and answers
    // a malformed one with the null identifier: the text must be just one, and null only if it
    // says so.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() && text != u"00000000-0000-0000-0000-000000000000")
        return std::nullopt;
    return Guid(id);
}

Guid Guid::fromString(QStringView text) {
    if (auto g = parse(text))
        return *g;
    throw Error(Error::Code::Failed, QStringLiteral("malformed class identifier: %1").arg(text));
}

QString Guid::toString() const {
    return QUuid::toString(QUuid::WithBraces).toUpper();
}

std::strong_ordering operator<=>(const Guid& a, const Guid& b) noexcept {
    if (a.data1 != b.data1)
        return a.data1 <=> b.data1;
    if (a.data2 != b.data2)
        return a.data2 <=> b.data2;
    if (a.data3 != b.data3)
        return a.data3 <=> b.data3;
    return std::lexicographical_compare_three_way(a.data4, a.data4 + 8, b.data4, b.data4 + 8);
}

} // namespace platform

std::size_t std::hash<platform::Guid>::operator()(const platform::Guid& g) const noexcept {
    return qHash(static_cast<const QUuid&>(g));
}
