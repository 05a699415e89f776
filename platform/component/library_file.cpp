/*
 * Compares the extents written in an ELF file's header and program table with the file's real
 * length, reading the file rather than mapping it. The header decides first whether the file is of
 * this process's kind; the two tables are then measured, and last the range of each segment that
 * matters at run time.
 */
#include "library_file.h"

#include <QFile>

#include <elf.h>
#include <link.h>

#include <cstring>

namespace platform {

namespace {

// ELF's own word for this process: 32 or 64 bits, and its byte order.
constexpr unsigned char OwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char OwnData =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// Subtracts instead of adding, so that a huge length cannot wrap round: for offset 100, length
// 2^64-1 and size 200 the sum would be 99 and pass, while here the length is held against 100 and
// fails.
bool within(quint64 offset, quint64 length, quint64 size) {
    return offset <= size && length <= size - offset;
}

} // namespace

QString libraryFileProblem(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const quint64 size = static_cast<quint64>(file.size());
    ElfW(Ehdr) header;
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != OwnClass ||
        header.e_ident[EI_DATA] != OwnData || header.e_phentsize != sizeof(ElfW(Phdr)))
        return {};
    // The counts and entry sizes are 16-bit fields, so these 64-bit products cannot overflow. A
    // section table offset of zero means there is no such table.
    if (!within(header.e_phoff, quint64(header.e_phnum) * sizeof(ElfW(Phdr)), size) ||
        (header.e_shoff != 0 &&
         !within(header.e_shoff, quint64(header.e_shnum) * header.e_shentsize, size)))
        return QStringLiteral("cut short (%1 bytes; its tables lie beyond its end)").arg(size);
    if (!file.seek(static_cast<qint64>(header.e_phoff)))
        return QStringLiteral("cannot be read");
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        if (file.read(reinterpret_cast<char*>(&segment), sizeof segment) != qint64(sizeof segment))
            return QStringLiteral("cannot be read");
        // Measured by p_filesz, not p_memsz: the memory beyond the file's part is zero-filled and
        // needs no bytes in the file.
        if ((segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC) &&
            !within(segment.p_offset, segment.p_filesz, size))
            return QStringLiteral("cut short (%1 bytes; its code and data run to %2)")
                .arg(size)
                .arg(segment.p_offset + segment.p_filesz);
    }
    return {};
}

} // namespace platform
