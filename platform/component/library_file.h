#pragma once

#include "platform/export.h"

#include <QString>

namespace platform {

// Whether a file that the dynamic loader would take for a shared library of this process's kind
// is whole. The loader maps such a file without looking at its length, and the process then
// dies of SIGBUS at the first touch of a part that was cut off; a damaged server file must be
// an error instead. Returns what is wrong, or an empty text (also for a file that is no ELF
// file of this kind at all: the loader itself refuses that one cleanly).
PLATFORM_EXPORT QString libraryFileProblem(const QString& path);

} // namespace platform
