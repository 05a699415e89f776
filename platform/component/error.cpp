#include "error.h"

namespace platform {

namespace {
// Text quoted from a file may hold control characters: a NUL would cut the message where it is
// printed as a C string, others would garble a terminal. They are shown as escapes.
QString printable(const QString& message) {
    QString out;
    out.reserve(message.size());
    for (QChar c : message) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\n' && u != u'\t') || u == 0x7F)
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
} // namespace

Error::Error(Code code, const QString& message)
    : std::runtime_error(printable(message).toStdString()), code_(code),
      message_(QString::fromStdString(what())) {}

const char* Error::codeName(Code code) noexcept {
    switch (code) {
    case Code::TypeMismatch:
        return "type mismatch";
    case Code::Overflow:
        return "overflow";
    case Code::ReadOnly:
        return "read-only property";
    case Code::UnknownMember:
        return "unknown member";
    case Code::WrongArguments:
        return "wrong arguments";
    case Code::NotRegistered:
        return "class not registered";
    case Code::BadServer:
        return "bad server file";
    case Code::RegistryDamaged:
        return "registry damaged";
    case Code::RegistryIo:
        return "registry not accessible";
    case Code::BadDesign:
        return "bad window design";
    case Code::BadFile:
        return "bad file";
    case Code::Failed:
        return "failed";
    }
    return "failed";
}

} // namespace platform
