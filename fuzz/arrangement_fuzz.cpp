// The test container's arrangement file, from its bytes: they either read as an arrangement or
// are refused with BadFile at a line of the file; what reads writes text that reads back as the
// same controls, and the same text again.
#include "fuzz_support.h"

#include "container/arrangement.h"

#include "platform/component/error.h"
#include "platform/component/textfile.h"

#include <cstdint>

using platform::Error;
using testcontainer::ArrangedControl;
using namespace fuzzsupport;

namespace {

// Controls are matched by position, so the same ones in another order count as different. The
// sizes are compared first because the loop indexes b with a's indices.
bool same(const std::vector<ArrangedControl>& a, const std::vector<ArrangedControl>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].classId != b[i].classId || a[i].name != b[i].name || a[i].place != b[i].place ||
            !(a[i].settings == b[i].settings))
            return false;
    return true;
}

// A refusal names the file and a line that the text has.
void expectRefusal(const Error& e, const QString& source, qsizetype lines, const char* what) {
    // expectCode aborts on any other code, so only a BadFile message is taken apart below.
    expectCode(e, {Error::Code::BadFile}, what);
    const QString head = source + u':';
    expect(e.message().startsWith(head), "a refusal does not name its file", e.message());
    bool ok = false;
    // The number is what stands between the file name's colon and the next one: "fuzz.txt:12:
    // text" gives 12. Anything that is not a number leaves ok false and fails the check below.
    const int line = e.message().mid(head.size()).section(u':', 0, 0).toInt(&ok);
    expect(ok && line >= 1 && line <= lines, "a refusal names a line that is not there",
           e.message() + QStringLiteral(" (%1 lines)").arg(lines));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString source = QStringLiteral("fuzz.txt");
    QString text;
    try {
        text = platform::decodeTextFile(bytes, source, Error::Code::BadFile);
    } catch (const Error& e) {
        // There is no decoded text yet, so the lines are counted in the bytes: CRLF is folded to
        // one LF, then each LF and each CR left over adds one to the first line. "a\r\nb\rc" gives
        // 1 + 1 + 1 = 3.
        expectRefusal(e, source,
                      QByteArray(bytes).replace("\r\n", "\n").count('\n') +
                          QByteArray(bytes).replace("\r\n", "\n").count('\r') + 1,
                      "decoding failed with another code");
        return 0;
    }
    std::vector<ArrangedControl> controls;
    try {
        controls = testcontainer::parseArrangement(text, source);
    } catch (const Error& e) {
        expectRefusal(e, source, platform::textLines(text).size(),
                      "parseArrangement failed with another code");
        return 0;
    }
    const QString written = testcontainer::formatArrangement(controls);
    std::vector<ArrangedControl> again;
    try {
        // The written text takes the whole way back, through UTF-8 and the decoder, so a character
        // lost in either shows up here too.
        again = testcontainer::parseArrangement(
            platform::decodeTextFile(written.toUtf8(), QStringLiteral("written.txt"),
                                     Error::Code::BadFile),
            QStringLiteral("written.txt"));
    } catch (const Error& e) {
        fail("the text of an arrangement does not read back",
             quoted(text) + QStringLiteral("\nwritten:\n") + written + e.message());
    }
    expect(same(again, controls), "the text of an arrangement reads back as other controls",
           quoted(text) + QStringLiteral("\nwritten:\n") + written);
    // The comparison is with the first written text, not with the input, which need not be in the
    // form that formatArrangement writes.
    expect(testcontainer::formatArrangement(again) == written,
           "an arrangement read back writes other text", written);
    return 0;
}
