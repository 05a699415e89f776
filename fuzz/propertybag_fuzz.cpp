// The property-bag text format: a text either reads as a bag or fails with BadFile naming its
// source; a bag that reads writes text that reads back as the same bag, and every stored value
// reads with a default of any type or fails with TypeMismatch or Overflow.
#include "fuzz_support.h"

#include "platform/component/error.h"
#include "platform/component/propertybag.h"

#include <cstdint>

using platform::Error;
using platform::PropertyBag;
using platform::Variant;
using namespace fuzzsupport;

namespace {

const Variant defaults[] = {
    Variant(std::int16_t(0)), Variant(std::int32_t(0)), Variant(0.0f),     Variant(0.0),
    Variant(false),           Variant::color(0),        Variant(QString())};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = textOf(data, size);
    PropertyBag bag;
    try {
        bag = PropertyBag::fromText(text, QStringLiteral("fuzz.bag"));
    } catch (const Error& e) {
        expectCode(e, {Error::Code::BadFile}, "fromText failed with another code");
        expect(e.message().startsWith(QStringLiteral("fuzz.bag:")),
               "a read error does not name its source and line", e.message());
        return 0;
    }
    const QString written = bag.toText();
    PropertyBag again;
    try {
        again = PropertyBag::fromText(written, QStringLiteral("written.bag"));
    } catch (const Error& e) {
        fail("the text of a bag does not read back",
             quoted(text) + QStringLiteral("\nwritten:\n") + written + e.message());
    }
    expect(again == bag, "the text of a bag reads back as another bag",
           quoted(text) + QStringLiteral("\nwritten:\n") + written + QStringLiteral("\nagain:\n") +
               again.toText());
    expect(again.toText() == written, "a bag read back writes other text", written);

    for (const QString& key : bag.keys()) {
        expect(bag.contains(key), "a listed key is not found", key);
        for (const Variant& d : defaults) {
            try {
                const Variant v = bag.read(key, d);
                expect(v.type() == d.type(), "read gave another type than the default's",
                       key + u' ' + describe(v));
            } catch (const Error& e) {
                expectCode(e, {Error::Code::TypeMismatch, Error::Code::Overflow},
                           "read failed with another code");
            }
        }
    }
    return 0;
}
