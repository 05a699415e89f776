#pragma once

#include "platform/export.h"

#include <QString>

#include <stdexcept>

namespace platform {

// The one exception type of the runtime. Every failure that reaches a caller carries a code
// that a program can test and a message that a person can read.
class PLATFORM_EXPORT Error : public std::runtime_error {
public:
    enum class Code {
        TypeMismatch,   // a value cannot be converted to the type asked for
        Overflow,       // a value is out of the range of the type asked for
        ReadOnly,       // a read-only property was written
        UnknownMember,  // no member with that id or name
        WrongArguments, // a method was called with the wrong number of arguments
        NotRegistered,  // no class with that programmatic id or class id
        BadServer,      // a server file is missing, relative or not a server library
        RegistryDamaged,
        RegistryIo,
        BadDesign, // a window design cannot be built
        BadFile,   // a text file (property bag, arrangement) cannot be read
        Failed,    // anything else
    };

    Error(Code code, const QString& message);

    Code code() const noexcept { return code_; }
    const QString& message() const noexcept { return message_; }

    static const char* codeName(Code code) noexcept;

private:
    Code code_;
    QString message_;
};

} // namespace platform
