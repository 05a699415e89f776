/*
 * Keeps the named settings of an object in a list and turns them into editable text and back.
 * Lookups go through find(), which ignores letter case, so a key has one entry however it is
 * spelled. write() leaves out what equals the default and read() puts the default back, so both
 * need to be given the same one. toText() and fromText() carry the entries line by line through
 * formatBagValue() and parseBagValue(), which must stay in step with each other; save() and load()
 * add the file around them.
 */
#include "propertybag.h"

#include "error.h"
#include "textfile.h"

namespace platform {

// A linear search that gives a pointer into entries_, or null. The pointer holds only until an
// entry is added or removed, since the vector may then move its elements.
const PropertyBag::Entry* PropertyBag::find(QStringView key) const {
    for (const auto& e : entries_)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

// Casting const away is allowed here because this overload is chosen only for a bag that is not
// const.
PropertyBag::Entry* PropertyBag::find(QStringView key) {
    return const_cast<Entry*>(static_cast<const PropertyBag*>(this)->find(key));
}

Variant PropertyBag::read(QStringView key, const Variant& defaultValue) const {
    const Entry* e = find(key);
    if (!e)
        return defaultValue;
    // Marked before the conversion, so a value that fails to convert still counts as asked for in
    // unreadKeys().
    e->read = true;
    try {
        return e->value.convertedTo(defaultValue.type());
    } catch (const Error& error) {
        const QString what = QStringLiteral("property \"%1\": %2").arg(key, error.message());
        throw Error(error.code(),
                    e->origin.isEmpty() ? what : e->origin + QStringLiteral(": ") + what);
    }
}

// The default is compared twice: as it stands, then with value converted to the default's type, so
// that a text "5" counts as equal to a whole number 5. An Error from that conversion leaves before
// the bag is changed.
void PropertyBag::write(const QString& key, const Variant& value, const Variant& defaultValue) {
    if (value == defaultValue || (!defaultValue.isEmpty() && value.type() != defaultValue.type() &&
                                  value.convertedTo(defaultValue.type()) == defaultValue)) {
        // An older entry must go too, or read() would give that stale value instead of the
        // default.
        remove(key);
        return;
    }
    set(key, value);
}

bool PropertyBag::contains(QStringView key) const {
    return find(key) != nullptr;
}

// Gives the stored value unconverted and, unlike read(), does not mark the entry as read.
Variant PropertyBag::value(QStringView key) const {
    const Entry* e = find(key);
    return e ? e->value : Variant();
}

// An existing entry keeps its place, the first spelling of its key and its read mark. Its origin
// is replaced even by an empty one, as happens when write() calls this.
void PropertyBag::set(const QString& key, const Variant& value, const QString& origin) {
    if (Entry* e = find(key)) {
        e->value = value;
        e->origin = origin;
        return;
    }
    entries_.push_back({key, value, origin});
}

void PropertyBag::remove(QStringView key) {
    std::erase_if(entries_,
                  [&](const Entry& e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
}

QStringList PropertyBag::keys() const {
    QStringList out;
    for (const auto& e : entries_)
        out << e.key;
    return out;
}

QStringList PropertyBag::unreadKeys() const {
    QStringList out;
    for (const auto& e : entries_)
        if (!e.read)
            out << e.key;
    return out;
}

QString PropertyBag::origin(QStringView key) const {
    const Entry* e = find(key);
    return e ? e->origin : QString();
}

// Order, origins and read marks do not count. Looking from one side is enough: keys are unique
// within a bag, so with equal sizes each entry of a finding its match leaves none over in b.
bool operator==(const PropertyBag& a, const PropertyBag& b) {
    if (a.entries_.size() != b.entries_.size())
        return false;
    for (const auto& e : a.entries_) {
        const auto* other = b.find(e.key);
        if (!other || !(other->value == e.value))
            return false;
    }
    return true;
}

QString formatBagValue(const Variant& value) {
    switch (value.type()) {
    case VarType::Empty:
        // Reads back as an empty String, since the text form has no mark for Empty.
        return QStringLiteral("\"\"");
    case VarType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Color:
        return value.toString(); // 0x8000000F
    // Both read back as Double; read() then converts to the type its caller's default has.
    case VarType::Single:
    case VarType::Double: {
        // A fraction mark keeps a whole number a floating one when it is read back.
        QString text = value.toString();
        // A whole 3 becomes "3.0": parseBagValue() would make an Int32 of "3", but the point keeps
        // it a Double.
        if (!text.contains(u'.') && !text.contains(u'N') && !text.contains(u'I'))
            text += QStringLiteral(".0");
        return text;
    }
    case VarType::String: {
        QString out = QStringLiteral("\"");
        for (QChar c : value.toString()) {
            switch (c.unicode()) {
            case u'"':
                out += QStringLiteral("\\\"");
                break;
            case u'\\':
                out += QStringLiteral("\\\\");
                break;
            case u'\n':
                out += QStringLiteral("\\n");
                break;
            case u'\t':
                out += QStringLiteral("\\t");
                break;
            case u'\r':
                out += QStringLiteral("\\r");
                break;
            default:
                if (c.unicode() < 0x20)
                    out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                else
                    out += c;
            }
        }
        return out + u'"';
    }
    default:
        return value.toString();
    }
}

// The first character decides: a quote means text, and only then are True, False and numbers
// tried. So "True" in quotes stays a String, while bare True in any letter case is a Bool.
Variant parseBagValue(QStringView text, const QString& context) {
    const QStringView t = text.trimmed();
    auto bad = [&](const QString& why) -> Error {
        return Error(Error::Code::BadFile, QStringLiteral("%1: %2").arg(context, why));
    };
    if (t.startsWith(u'"')) {
        QString out;
        qsizetype i = 1;
        for (; i < t.size(); ++i) {
            const QChar c = t[i];
            if (c == u'"')
                break;
            if (c != u'\\') {
                out += c;
                continue;
            }
            // Steps onto the character after the backslash, so an escaped quote never reaches the
            // test for the closing one.
            if (++i >= t.size())
                throw bad(QStringLiteral("unfinished escape in text"));
            switch (t[i].unicode()) {
            case u'"':
                out += u'"';
                break;
            case u'\\':
                out += u'\\';
                break;
            case u'n':
                out += u'\n';
                break;
            case u't':
                out += u'\t';
                break;
            case u'r':
                out += u'\r';
                break;
            case u'u': {
                bool ok = false;
                // mid() gives fewer than four characters near the end of the text, so the length
                // is checked as well as the digits.
                const uint code = t.mid(i + 1, 4).toUInt(&ok, 16);
                if (!ok || i + 4 >= t.size())
                    throw bad(QStringLiteral("bad \\u escape in text"));
                // Now at the last digit; the loop's own step moves past it.
                i += 4;
                // Half of a character cannot be stored as UTF-8: only a whole pair is taken.
                if (QChar::isHighSurrogate(code) && i + 6 < t.size() && t[i + 1] == u'\\' &&
                    t[i + 2] == u'u') {
                    const uint low = t.mid(i + 3, 4).toUInt(&ok, 16);
                    if (ok && QChar::isLowSurrogate(low)) {
                        out += QChar(static_cast<char16_t>(code));
                        out += QChar(static_cast<char16_t>(low));
                        i += 6;
                        break;
                    }
                }
                if (QChar::isSurrogate(code))
                    throw bad(QStringLiteral("\\u%1 in text is half of a character (a lone "
                                             "surrogate)")
                                  .arg(code, 4, 16, QLatin1Char('0')));
                out += QChar(static_cast<char16_t>(code));
                break;
            }
            default:
                throw bad(QStringLiteral("unknown escape \\%1 in text").arg(t[i]));
            }
        }
        if (i >= t.size())
            throw bad(QStringLiteral("text without its closing quote"));
        // The closing quote must end the trimmed value, so a comment after it on the same line is
        // refused.
        if (i != t.size() - 1)
            throw bad(QStringLiteral("characters after the closing quote"));
        return Variant(out);
    }
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return Variant(true);
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return Variant(false);
    if (t.isEmpty())
        throw bad(QStringLiteral("no value (write \"\" for empty text)"));
    // A number: Int32 when whole and in range, else Double; hexadecimal is a 32-bit pattern.
    const Variant asText(t.toString());
    try {
        if (t.startsWith(u"0x", Qt::CaseInsensitive) || t.startsWith(u"&h", Qt::CaseInsensitive))
            return Variant(asText.toInt32());
        const double d = asText.toDouble();
        // The range is tested first because casting a double too large for the integer type is
        // undefined. "5" gives Int32 5, while "5.0", "2.5" and "2147483648" give Double.
        if (d >= -2147483648.0 && d <= 2147483647.0 &&
            d == static_cast<double>(static_cast<std::int64_t>(d)) && !t.contains(u'.'))
            return Variant(static_cast<std::int32_t>(d));
        return Variant(d);
    } catch (const Error&) {
        // A failed conversion is reported as BadFile with the caller's context, whatever code it
        // had.
        throw bad(QStringLiteral("not a value: %1 (text must be in double quotes)").arg(t));
    }
}

QString PropertyBag::toText() const {
    QString out;
    for (const auto& e : entries_)
        out += e.key + QStringLiteral(" = ") + formatBagValue(e.value) + u'\n';
    return out;
}

PropertyBag PropertyBag::fromText(const QString& text, const QString& sourceName) {
    PropertyBag bag;
    const auto lines = textLines(text);
    int lineNo = 0;
    for (QStringView line : lines) {
        // Counted before blank and comment lines are skipped, so that errors give the line's real
        // number.
        ++lineNo;
        const QStringView t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u'#'))
            continue;
        const QString where = QStringLiteral("%1:%2").arg(sourceName).arg(lineNo);
        // The first equals sign splits the line; later ones belong to the value, as in Key =
        // "a=b".
        const qsizetype eq = t.indexOf(u'=');
        // Covers both a line without an equals sign (-1) and one with no key before it (0).
        if (eq <= 0)
            throw Error(Error::Code::BadFile,
                        QStringLiteral("%1: expected Key = value, found: %2").arg(where, t));
        const QString key = t.left(eq).trimmed().toString();
        for (QChar c : key)
            if (!(c.isLetterOrNumber() || c == u'_' || c == u'.'))
                throw Error(Error::Code::BadFile,
                            QStringLiteral("%1: bad key \"%2\"").arg(where, key));
        // Without this check set() would quietly replace the first value. Keys that differ only in
        // letter case count as the same.
        if (bag.contains(key))
            throw Error(Error::Code::BadFile,
                        QStringLiteral("%1: key \"%2\" given twice").arg(where, key));
        bag.set(key, parseBagValue(t.mid(eq + 1), where));
    }
    return bag;
}

void PropertyBag::save(const QString& path) const {
    saveFileWhole(path, toText().toUtf8(), Error::Code::BadFile,
                  QStringLiteral("%1: cannot write: ").arg(path));
}

// Comment and blank lines are not kept in the bag, so loading a file and saving it again drops
// them.
PropertyBag PropertyBag::load(const QString& path) {
    const QByteArray bytes =
        readFileWhole(path, Error::Code::BadFile, QStringLiteral("%1: cannot read: ").arg(path));
    return fromText(decodeTextFile(bytes, path, Error::Code::BadFile), path);
}

} // namespace platform
