#pragma once

// The test container's arrangement file: every control on the surface with its class, name,
// place and settings, as text that a person can read and edit.
//
//     # Test container arrangement
//
//     [control]
//     class = "Sevlit.Num"
//     name = "Num1"
//     place = 240, 240, 630, 390
//     Max = 500
//     Value = 42
//
// One section a control, in the order of the surface. Its first three entries are always class
// (a programmatic id, or a class id in braces), name and place (left, top, width, height in
// twips), in that order; every entry after them belongs to the control's property bag, as its
// WriteProperties wrote it, in the bag's value syntax. Blank lines and lines starting with #
// are ignored.

#include "platform/component/propertybag.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace testcontainer {

struct ArrangedControl {
    QString classId;
    QString name;
    QRectF place; // twips
    platform::PropertyBag settings;
    int line = 0; // the line of its section in the file it came from (0: not from a file)
};

QString formatArrangement(const std::vector<ArrangedControl>& controls);

// Throws platform::Error (BadFile) whose message starts with "fileName:line: ".
std::vector<ArrangedControl> parseArrangement(const QString& text, const QString& fileName);

// Both throw platform::Error (BadFile). Saving replaces the file only once it is written whole.
void saveArrangement(const QString& path, const std::vector<ArrangedControl>& controls);
std::vector<ArrangedControl> loadArrangement(const QString& path);

// A name that a control may have: a letter, then letters, digits and underscores.
bool isControlName(const QString& name);

} // namespace testcontainer
