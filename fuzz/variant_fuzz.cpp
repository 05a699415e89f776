// Text converted to every property type: only TypeMismatch or Overflow may come of it, and a
// value that converts writes itself back as text that converts again to the same value.
#include "fuzz_support.h"

#include "platform/component/error.h"
#include "platform/component/variant.h"

#include <cstdint>

using platform::Error;
using platform::Variant;
using platform::VarType;
using namespace fuzzsupport;

namespace {

constexpr VarType types[] = {VarType::Int16, VarType::Int32, VarType::Single, VarType::Double,
                             VarType::Bool,  VarType::Color, VarType::String};

struct Converted {
    bool ok = false;
    Variant value;
};

Converted convert(const Variant& source, VarType type) {
    try {
        return {true, source.convertedTo(type)};
    } catch (const Error& e) {
        expectCode(e, {Error::Code::TypeMismatch, Error::Code::Overflow},
                   "a conversion from text failed with another code");
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = textOf(data, size);
    const Variant source(text);
    Converted results[std::size(types)];
    for (std::size_t i = 0; i < std::size(types); ++i) {
        const VarType type = types[i];
        results[i] = convert(source, type);
        if (!results[i].ok)
            continue;
        const Variant& value = results[i].value;
        expect(value.type() == type, "convertedTo gave another type",
               quoted(text) + QStringLiteral(" -> ") + describe(value));
        QString written;
        try {
            written = value.toString();
        } catch (const Error& e) {
            fail("a converted value does not convert to text",
                 describe(value) + u' ' + e.message());
        }
        Variant again;
        try {
            again = Variant(written).convertedTo(type);
        } catch (const Error& e) {
            fail("the text of a converted value does not convert back",
                 QStringLiteral("%1 -> %2 -> %3: %4")
                     .arg(quoted(text), describe(value), quoted(written), e.message()));
        }
        expect(again == value, "the text of a converted value converts to another value",
               QStringLiteral("%1 -> %2 -> %3 -> %4")
                   .arg(quoted(text), describe(value), quoted(written), describe(again)));
    }
    // The integer types agree: a 16-bit value is the same 32-bit one, and a 32-bit value is the
    // same colour bit pattern.
    const Converted& i16 = results[0];
    const Converted& i32 = results[1];
    const Converted& color = results[5];
    if (i16.ok)
        expect(i32.ok && i32.value.toInt32() == i16.value.toInt16(), "Int16 and Int32 disagree",
               quoted(text));
    if (i32.ok)
        expect(color.ok && color.value.toColor() == static_cast<std::uint32_t>(i32.value.toInt32()),
               "Int32 and Color disagree", quoted(text));
    return 0;
}
