#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace platform {

// A colour value: 0x00BBGGRR, or 0x80000000 + index for a system colour.
using Color = std::uint32_t;

enum class VarType : std::uint8_t { Empty, Int16, Int32, Single, Double, Bool, String, Color };

PLATFORM_EXPORT const char* varTypeName(VarType type) noexcept;

// The value that passes through dispatch calls, events and property bags.
//
// Conversion rules, the same everywhere:
// - numbers convert to each other; a fraction going to an integer type is rounded half to even;
//   a result outside the target's range is an Overflow;
// - text converts to a number when, apart from surrounding blanks, it is an optional sign, digits
//   and an optional decimal fraction ("12", " -7 ", "2.5"), or a hexadecimal literal with 0x or
//   &H in front ("0x8000000F", "&HFF"); anything else (including the empty text) is a TypeMismatch;
// - text converts to a boolean when it is True or False in any case, or a number as above;
// - booleans are -1 (true) and 0 (false) as numbers, "True" and "False" as text; any number other
//   than 0 is true;
// - a colour is a 32-bit pattern: it converts to Int32 and back bit for bit, and it takes any
//   integer from -2^31 to 2^32 - 1; as text it is written 0x followed by eight hex digits;
// - Empty is 0, false or the empty text.
class PLATFORM_EXPORT Variant {
public:
    Variant() = default;
    Variant(std::int16_t v) : type_(VarType::Int16), i_(v) {}
    Variant(std::int32_t v) : type_(VarType::Int32), i_(v) {}
    Variant(float v) : type_(VarType::Single), d_(v) {}
    Variant(double v) : type_(VarType::Double), d_(v) {}
    Variant(bool v) : type_(VarType::Bool), i_(v ? -1 : 0) {}
    Variant(const QString& v) : type_(VarType::String), s_(v) {}
    Variant(QString&& v) : type_(VarType::String), s_(std::move(v)) {}
    Variant(const char* v) : type_(VarType::String), s_(QString::fromUtf8(v)) {}
    Variant(const char16_t* v) : type_(VarType::String), s_(QString::fromUtf16(v)) {}
    static Variant color(Color c) {
        Variant v;
        v.type_ = VarType::Color;
        v.i_ = static_cast<std::int64_t>(c);
        return v;
    }

    VarType type() const noexcept { return type_; }
    bool isEmpty() const noexcept { return type_ == VarType::Empty; }

    // The common case, a value that has the type asked for already, stays inline.
    std::int16_t toInt16() const {
        return type_ == VarType::Int16 ? static_cast<std::int16_t>(i_) : convertToInt16();
    }
    std::int32_t toInt32() const {
        return type_ == VarType::Int32 ? static_cast<std::int32_t>(i_) : convertToInt32();
    }
    float toSingle() const;
    double toDouble() const;
    bool toBool() const;
    QString toString() const { return type_ == VarType::String ? s_ : convertToString(); }
    Color toColor() const {
        return type_ == VarType::Color ? static_cast<Color>(i_) : convertToColor();
    }

    // The value converted to the given type by the rules above; Empty stays Empty.
    Variant convertedTo(VarType type) const;

    // Same type and same value; different types never compare equal.
    friend PLATFORM_EXPORT bool operator==(const Variant& a, const Variant& b);

    // For messages: the value with its type, e.g. Int32 20, String "abc".
    QString describe() const;

private:
    std::int16_t convertToInt16() const;
    std::int32_t convertToInt32() const;
    QString convertToString() const;
    Color convertToColor() const;

    VarType type_ = VarType::Empty;
    std::int64_t i_ = 0; // Int16, Int32, Bool, Color
    double d_ = 0;       // Single, Double
    QString s_;          // String
};

} // namespace platform
