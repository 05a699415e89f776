#pragma once

#include "platform/export.h"
#include "variant.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

// Saved settings of one object: keys matched without regard to letter case, kept in the order
// they were first written.
//
// Text form, one entry a line, which a person can read and edit:
//     # comment
//     Key = 123            whole number (Int32; Double when it has a fraction)
//     Key = 0x8000000F     hexadecimal number (Int32 bit pattern)
//     Key = True           boolean (True or False)
//     Key = "text"         text; \" \\ \n \t and \uXXXX escapes
//
// Lines may end in LF, CRLF or CR alone; files are UTF-8, with or without a byte-order mark.
class PLATFORM_EXPORT PropertyBag {
public:
    // The stored value converted to the default's type, or the default when the key is absent.
    // A stored value that does not convert throws platform::Error (TypeMismatch or Overflow),
    // whose message starts with the entry's origin, when it has one.
    Variant read(QStringView key, const Variant& defaultValue) const;
    // Stores value under key; a value equal to its default is left out of the bag.
    void write(const QString& key, const Variant& value, const Variant& defaultValue);

    // Raw access, for hosts and tools.
    bool contains(QStringView key) const;
    Variant value(QStringView key) const; // Empty when absent
    // origin: where the value came from, for the errors of read() ("file.txt:12").
    void set(const QString& key, const Variant& value, const QString& origin = {});
    void remove(QStringView key);
    QStringList keys() const;
    // The keys that no read() has asked for, in their order: settings that a control left alone.
    QStringList unreadKeys() const;
    // Where a key's value came from, as given to set(); empty when unknown or absent.
    QString origin(QStringView key) const;
    bool isEmpty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    QString toText() const;
    // sourceName names the text in error messages ("file.txt:3: ...").
    static PropertyBag fromText(const QString& text,
                                const QString& sourceName = QStringLiteral("text"));

    void save(const QString& path) const;
    static PropertyBag load(const QString& path);

    friend PLATFORM_EXPORT bool operator==(const PropertyBag& a, const PropertyBag& b);

private:
    struct Entry {
        QString key;
        Variant value;
        QString origin;
        mutable bool read = false;
    };
    std::vector<Entry> entries_;
    const Entry* find(QStringView key) const;
    Entry* find(QStringView key);
};

// One value in the bag's text syntax, and back. parseBagValue throws platform::Error (BadFile)
// with the given context on a malformed value.
PLATFORM_EXPORT QString formatBagValue(const Variant& value);
PLATFORM_EXPORT Variant parseBagValue(QStringView text, const QString& context);

} // namespace platform
