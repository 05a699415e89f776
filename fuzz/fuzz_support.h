#pragma once

// What the fuzz targets share: the input as text, and the report of a broken invariant.

#include "platform/component/error.h"
#include "platform/component/variant.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace fuzzsupport {

// The input as the files of the system are read: UTF-8.
inline QString textOf(const std::uint8_t* data, std::size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A broken invariant: says which, with the values involved, and aborts, so that libFuzzer keeps
// the input as a crash.
[[noreturn]] inline void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "\n*** invariant broken: %s\n%s\n", what, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

inline void expect(bool holds, const char* what, const QString& detail = {}) {
    if (!holds)
        fail(what, detail);
}

// An error that may escape the call under test has one of the codes given.
inline void expectCode(const platform::Error& e, std::initializer_list<platform::Error::Code> codes,
                       const char* where) {
    for (auto c : codes)
        if (e.code() == c)
            return;
    fail(where, QStringLiteral("unexpected error %1: %2")
                    .arg(QLatin1String(platform::Error::codeName(e.code())), e.message()));
}

inline QString quoted(const QString& text) {
    QString out;
    for (QChar c : text)
        out += c.unicode() < 0x20 || c.unicode() == 0x7F
                   ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                   : QString(c);
    return u'"' + out + u'"';
}

inline QString describe(const platform::Variant& v) {
    return v.describe();
}

} // namespace fuzzsupport
