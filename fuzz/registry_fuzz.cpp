// The registry file: a text either reads or fails with RegistryDamaged naming the file; what
// reads writes text that reads back as the same data, and writes the same text again.
#include "fuzz_support.h"

#include "platform/component/error.h"
#include "platform/component/registry.h"

#include <cstdint>

using platform::Error;
using platform::RegistryData;
using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = textOf(data, size);
    RegistryData read;
    try {
        read = RegistryData::fromText(text, QStringLiteral("fuzz-registry.txt"));
    } catch (const Error& e) {
        expectCode(e, {Error::Code::RegistryDamaged}, "fromText failed with another code");
        expect(e.message().contains(QStringLiteral("fuzz-registry.txt")),
               "a damaged registry is reported without its file", e.message());
        return 0;
    }
    const QString written = read.toText();
    RegistryData again;
    try {
        again = RegistryData::fromText(written, QStringLiteral("written.txt"));
    } catch (const Error& e) {
        fail("the text of a registry does not read back",
             quoted(text) + QStringLiteral("\nwritten:\n") + written + e.message());
    }
    expect(again == read, "the text of a registry reads back as other data",
           quoted(text) + QStringLiteral("\nwritten:\n") + written + QStringLiteral("\nagain:\n") +
               again.toText());
    expect(again.toText() == written, "registry data read back writes other text", written);
    return 0;
}
