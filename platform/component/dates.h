#pragma once

// The date check: does a text read as a date or a time of day. Widget-free, for the rules of
// controls as much as for the forms runtime.

#include "platform/export.h"

#include <QString>

namespace platform {

// Accepted: times h:mm, h:mm:ss, hh:mm, hh:mm:ss (hours 0-23, minutes and seconds 0-59, one or
// two digits for hours, two for minutes and seconds), dates yyyy-mm-dd, dd.mm.yyyy, dd/mm/yyyy,
// mm/dd/yyyy (valid calendar days), and a date followed by a blank and a time. Surrounding
// blanks allowed; anything else, the empty text included, is refused.
PLATFORM_EXPORT bool isDate(const QString& text);

} // namespace platform
