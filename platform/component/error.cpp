#include "error.h"

namespace platform {

Error::Error(Code code, const QString& message)
    : std::runtime_error(message.toStdString()), code_(code), message_(message) {}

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
