/*
 * Turns a list of controls into the text of an arrangement file and back. Saving formats the list
 * into one string and hands its UTF-8 bytes to the platform's file writer; loading decodes the
 * bytes and goes through them line by line. While parsing, a count of the entries in the current
 * section decides whether a line is taken as class, name, place or a bag setting. The first
 * malformed line ends the parse with an Error that carries file and line, so a caller gets the
 * whole list or none of it.
 */
#include "arrangement.h"

#include "platform/component/error.h"
#include "platform/component/textfile.h"
#include "platform/forms/geometry.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace testcontainer {

using platform::Error;
using platform::Variant;
using platform::VarType;

namespace {

const QString sectionHeader = QStringLiteral("[control]");

// Bound on the size of each of the four place values, in twips. It is checked on parsing, not on
// formatting.
constexpr double PlaceLimit = platform::PlaceLimitTwips;

// Digits and a decimal fraction, never an exponent, so that it reads back as it was.
QString number(double value) {
    // The shortest precision pads with no zeros: 240.0 is written as 240 and 0.5 as 0.5.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// A dot is allowed here though not in isControlName: Font.Size passes as a key, while Font Size
// and an empty key do not.
bool isKey(QStringView key) {
    if (key.isEmpty())
        return false;
    for (QChar c : key)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.'))
            return false;
    return true;
}

bool isNumeric(VarType t) {
    return t == VarType::Int16 || t == VarType::Int32 || t == VarType::Single ||
           t == VarType::Double;
}

// The two-argument arg replaces both markers in one pass, so a percent sign followed by a digit in
// the file name or the reason stays as it is.
Error bad(const QString& where, const QString& why) {
    return Error(Error::Code::BadFile, QStringLiteral("%1: %2").arg(where, why));
}

} // namespace

// Letters are Unicode letters, so a Cyrillic name passes. Num1 passes too; 1Num, _Num and the
// empty name do not.
bool isControlName(const QString& name) {
    if (name.isEmpty() || !name.front().isLetter())
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

// Class, name and place must be written in the order of heads in parseArrangement, which goes by
// position.
QString formatArrangement(const std::vector<ArrangedControl>& controls) {
    QString out = QStringLiteral("# Test container arrangement: one section a control.\n");
    for (const ArrangedControl& c : controls) {
        out += u'\n' + sectionHeader + u'\n';
        out += QStringLiteral("class = ") + platform::formatBagValue(Variant(c.classId)) + u'\n';
        out += QStringLiteral("name = ") + platform::formatBagValue(Variant(c.name)) + u'\n';
        // The size is written, not the right and bottom edges: a rectangle from (240, 240) to
        // (870, 630) gives 240, 240, 630, 390.
        out += QStringLiteral("place = %1, %2, %3, %4\n")
                   .arg(number(c.place.left()), number(c.place.top()), number(c.place.width()),
                        number(c.place.height()));
        // Keys go out unchecked and unquoted; for the text to load again they must be ones that
        // isKey accepts.
        for (const QString& key : c.settings.keys())
            out += key + QStringLiteral(" = ") + platform::formatBagValue(c.settings.value(key)) +
                   u'\n';
    }
    return out;
}

std::vector<ArrangedControl> parseArrangement(const QString& text, const QString& fileName) {
    std::vector<ArrangedControl> controls;
    // Entries of the current section so far: class, name and place come first, then the bag.
    int entries = 0;
    auto where = [&](int line) { return QStringLiteral("%1:%2").arg(fileName).arg(line); };
    // Called at each new header and once after the last line, the two points where a section is
    // known to be over. With no section yet it does nothing, so an empty text gives an empty list.
    // The error points at the header of the short section.
    auto finishSection = [&] {
        if (!controls.empty() && entries < 3)
            throw bad(where(controls.back().line),
                      QStringLiteral("the section ends before its class, name and place"));
    };

    const QList<QStringView> lines = platform::textLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QStringView t = lines[i].trimmed();
        if (t.isEmpty() || t.startsWith(u'#'))
            continue;
        if (t.startsWith(u'[')) {
            if (t.compare(sectionHeader, Qt::CaseInsensitive) != 0)
                throw bad(where(lineNo), QStringLiteral("unknown section %1 (expected %2)")
                                             .arg(t.toString(), sectionHeader));
            // Must come before the push_back: controls.back() and entries still describe the
            // section being closed.
            finishSection();
            controls.push_back({});
            controls.back().line = lineNo;
            entries = 0;
            continue;
        }
        if (controls.empty())
            throw bad(where(lineNo), QStringLiteral("expected %1 before the first entry, found: %2")
                                         .arg(sectionHeader, t.toString()));
        // The first equals sign splits the line, so a value may contain more of them. A result of
        // -1 means there is none and 0 means the key is missing; both are refused.
        const qsizetype eq = t.indexOf(u'=');
        if (eq <= 0)
            throw bad(where(lineNo), QStringLiteral("expected key = value, found: %1").arg(t));
        const QString key = t.left(eq).trimmed().toString();
        const QStringView valueText = t.mid(eq + 1).trimmed();
        if (!isKey(key))
            throw bad(where(lineNo), QStringLiteral("bad key \"%1\"").arg(key));
        ArrangedControl& c = controls.back();

        static const std::array<const char*, 3> heads = {"class", "name", "place"};
        // With entries at 1, a line "place = ..." is refused because name is due. Once three
        // entries are in, these words are free again, and a fourth entry called name becomes a bag
        // setting.
        if (entries < 3 && key.compare(QLatin1String(heads[entries]), Qt::CaseInsensitive) != 0)
            throw bad(where(lineNo), QStringLiteral("expected %1 = ..., found: %2")
                                         .arg(QLatin1String(heads[entries]), t));
        // The switch sees the count before the increment: the first entry takes case 0 and leaves
        // entries at 1.
        switch (entries++) {
        case 0: {
            const Variant v = platform::parseBagValue(valueText, where(lineNo));
            if (v.type() != VarType::String || v.toString().trimmed().isEmpty())
                throw bad(where(lineNo), QStringLiteral("class must be a quoted programmatic id "
                                                        "or class id"));
            c.classId = v.toString().trimmed();
            break;
        }
        case 1: {
            const Variant v = platform::parseBagValue(valueText, where(lineNo));
            if (v.type() != VarType::String || !isControlName(v.toString()))
                throw bad(where(lineNo), QStringLiteral("name must be a quoted control name "
                                                        "(a letter, then letters, digits, _)"));
            c.name = v.toString();
            // The control being read is already the last in the list, so the loop stops one short
            // of it, or the name would clash with itself. Case is ignored: num1 clashes with Num1.
            for (std::size_t k = 0; k + 1 < controls.size(); ++k)
                if (controls[k].name.compare(c.name, Qt::CaseInsensitive) == 0)
                    throw bad(where(lineNo),
                              QStringLiteral("the name %1 is used already at line %2")
                                  .arg(c.name)
                                  .arg(controls[k].line));
            break;
        }
        case 2: {
            const QList<QStringView> parts = valueText.split(u',');
            std::array<double, 4> p{};
            bool ok = parts.size() == 4;
            // The count is checked before the loop because p has four slots; a fifth part would be
            // written past its end. The first part that is not numeric stops the loop.
            for (qsizetype k = 0; ok && k < parts.size(); ++k) {
                const Variant v = platform::parseBagValue(parts[k], where(lineNo));
                ok = isNumeric(v.type());
                if (ok)
                    p[static_cast<std::size_t>(k)] = v.toDouble();
            }
            // Left and top may be negative, and a width or height of 0 is accepted.
            if (!ok || p[2] < 0 || p[3] < 0)
                throw bad(where(lineNo), QStringLiteral("place must be left, top, width, height "
                                                        "in twips, found: %1")
                                             .arg(valueText));
            // The limit holds for each value by itself, not for sums such as left plus width.
            if (!std::all_of(p.begin(), p.end(),
                             [](double v) { return std::abs(v) <= PlaceLimit; }))
                throw bad(where(lineNo), QStringLiteral("place out of range: each value must lie "
                                                        "within %1 twips of 0, found: %2")
                                             .arg(PlaceLimit, 0, 'f', 0)
                                             .arg(valueText));
            c.place = QRectF(p[0], p[1], p[2], p[3]);
            break;
        }
        default:
            // A repeated key is an error; neither the earlier nor the later value silently wins.
            if (c.settings.contains(key))
                throw bad(where(lineNo), QStringLiteral("key \"%1\" given twice").arg(key));
            c.settings.set(key, platform::parseBagValue(valueText, where(lineNo)), where(lineNo));
        }
    }
    finishSection();
    return controls;
}

void saveArrangement(const QString& path, const std::vector<ArrangedControl>& controls) {
    platform::saveFileWhole(path, formatArrangement(controls).toUtf8(), Error::Code::BadFile,
                            QStringLiteral("%1: cannot write: ").arg(path));
}

std::vector<ArrangedControl> loadArrangement(const QString& path) {
    const QByteArray bytes = platform::readFileWhole(path, Error::Code::BadFile,
                                                     QStringLiteral("%1: cannot read: ").arg(path));
    // The path doubles as the file name in parse errors, so they start with it just as read errors
    // do.
    return parseArrangement(platform::decodeTextFile(bytes, path, Error::Code::BadFile), path);
}

} // namespace testcontainer
