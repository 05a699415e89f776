#pragma once

// The text files of the runtime and its tools (registry, property bags, arrangements): how they
// are read, decoded, split into lines and written.

#include "error.h"
#include "platform/export.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <sys/stat.h>

namespace platform {

// Why a file operation failed, in plain words, from an errno value: "the disk is full", ...
PLATFORM_EXPORT QString fileErrorCause(int error);

// Replaces the file at path with bytes, whole or not at all. Every write is checked and the data
// is on the disk before the new file takes the old one's place; on any failure the old file stays
// as it was and Error(code, context + cause) is thrown. A temporary file that an interrupted
// save of the same file left behind is removed. A file that did not exist yet gets the mode
// newFileMode when it is given (>= 0), whatever the umask; one that did keeps its own.
PLATFORM_EXPORT void saveFileWhole(const QString& path, const QByteArray& bytes, Error::Code code,
                                   const QString& context, int newFileMode = -1);

// The bytes of a regular file. Anything else (a folder, a FIFO, a device) is refused at once.
// A file that does not exist sets *missing and gives nothing when missing is given, and throws
// like any other failure when it is not. Errors: Error(code, context + cause). openFlags are
// added to those of the open (O_NOFOLLOW); *info gets the status of the descriptor read.
PLATFORM_EXPORT QByteArray readFileWhole(const QString& path, Error::Code code,
                                         const QString& context, bool* missing = nullptr,
                                         int openFlags = 0, struct stat* info = nullptr);

// The bytes of a text file as text: UTF-8, a leading byte-order mark left out. Invalid UTF-8 is
// refused with its line: Error(code, prefix + "sourceName:line: not UTF-8 text ...").
PLATFORM_EXPORT QString decodeTextFile(const QByteArray& bytes, const QString& sourceName,
                                       Error::Code code, const QString& prefix = QString());

// The lines of a text, whichever line ends it uses: LF, CRLF or CR alone.
PLATFORM_EXPORT QList<QStringView> textLines(QStringView text);

} // namespace platform
