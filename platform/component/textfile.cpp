/*
 * Reads, decodes, splits and replaces whole files, turning each failure it detects into an Error
 * whose text is the caller's context followed by a plain cause. Saving goes to a temporary file
 * that takes the old one's place as the last step, so a failure before that leaves the old content
 * alone. Reading works on one open descriptor from the status check to the last byte. The bytes
 * read can then go through decodeTextFile and its text through textLines. The functions share no
 * state, but the system calls report through errno, which has to be turned into words before
 * another call changes it.
 */
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Takes the errno value as an argument, so the caller must pass it before any cleanup runs. Values
// without a phrase of their own get the system's message, decoded from the local 8-bit encoding.
QString fileErrorCause(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("the disk is full");
    case EDQUOT:
        return QStringLiteral("the disk quota is used up");
    // EFBIG has two sources, the process's own limit and the file system's. A finite soft limit is
    // taken as the cause and shown with its number, since the user can change that one.
    case EFBIG: {
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            return QStringLiteral("the file would pass this process's file-size limit (%1 bytes)")
                .arg(static_cast<qulonglong>(limit.rlim_cur));
        return QStringLiteral("the file would pass the largest size the file system allows");
    }
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case EROFS:
        return QStringLiteral("the file system is read-only");
    case ENOENT:
        return QStringLiteral("no such file or folder");
    case ENOTDIR:
        return QStringLiteral("a part of the path is not a folder");
    case EISDIR:
        return QStringLiteral("it is a folder");
    case EIO:
        return QStringLiteral("the disk reports an input/output error");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("too many open files");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

namespace {

// Closes the descriptor on every way out of a function, including a throw; a negative value, from
// a failed open, is skipped. Do not copy it, or the same number would be closed twice.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// What a save left when it was killed before its rename: the name of the file, a dot and six
// random letters, a file of ours. Six letters of one case are left alone, so that a
// copy such as "registry.txt.backup" is never taken for one.
void removeStrayTemporaries(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + u'.';
    const QDir dir = target.absoluteDir();
    // Hidden is needed because the saved file's own name may begin with a dot, and so would its
    // temporary.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // For "registry.txt" the prefix "registry.txt." has 13 characters, so only names of 19 are
        // looked at, such as "registry.txt.aBcDeF".
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            continue;
        const QStringView tail = QStringView(name).sliced(prefix.size());
        if (!std::all_of(tail.begin(), tail.end(), isAsciiLetter) ||
            tail.toString().toLower() == tail || tail.toString().toUpper() == tail)
            continue;
        const QByteArray stray = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        // lstat looks at the entry itself, so a symbolic link with a matching name is not a
        // regular file here and stays. A failed unlink is ignored: the clean-up must not stop the
        // save.
        if (::lstat(stray.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
            ::unlink(stray.constData());
    }
}

// Expects a mode that is already known not to be a regular file's; such a mode would be called "a
// special file".
QString kindOfFile(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

} // namespace

void saveFileWhole(const QString& path, const QByteArray& bytes, Error::Code code,
                   const QString& context, int newFileMode) {
    // Only builds the Error; each place throws it itself, after the temporary file is dealt with.
    auto failed = [&](const QString& cause) {
        return Error(code, context + cause + QStringLiteral(" (the file is left as it was)"));
    };
    removeStrayTemporaries(path);
    // Asked before the save creates anything, since commit() makes the file exist and newFileMode
    // applies to new files alone.
    const bool isNew = !QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // QSaveFile keeps no errno: ask the folder, whose answer is exact.
        const QString folder = QFileInfo(path).absolutePath();
        // A missing folder would also fail the access test below, so it is tested first to get the
        // message that names it.
        if (!QFileInfo(folder).isDir())
            throw failed(QStringLiteral("the folder %1 does not exist").arg(folder));
        if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
            throw failed(
                QStringLiteral("%1 (in the folder %2)").arg(fileErrorCause(errno), folder));
        throw failed(file.errorString());
    }
    // Written through the descriptor, not QIODevice's buffer: each write is checked here with
    // its errno, and nothing is left in a buffer for commit() to flush (it would not tell).
    const int fd = file.handle();
    // fchmod is not subject to the umask, and it runs before the rename, so the file does not
    // appear under its final name with another mode.
    if (isNew && newFileMode >= 0 && ::fchmod(fd, static_cast<mode_t>(newFileMode)) != 0) {
        // The cause is taken first because cancelWriting() may make system calls that change
        // errno.
        const QString cause = fileErrorCause(errno);
        file.cancelWriting();
        throw failed(cause);
    }
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // write may take fewer bytes than offered: if 4096 of 10000 are taken, data moves on by 4096
    // and 5904 are left for the next turn. Empty input skips the loop and yields an empty file.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk instead of
            // with a stale value.
            const QString cause = fileErrorCause(n < 0 ? errno : ENOSPC);
            file.cancelWriting();
            throw failed(cause);
        }
        data += n;
        left -= n;
    }
    // A disk that fills up behind a cache (NFS, delayed allocation) tells only here.
    if (!file.flush() || (::fsync(fd) != 0 && errno != EINVAL)) {
        // An fsync that fails with EINVAL does not get here: the file does not support syncing,
        // which says nothing against the data written.
        const QString cause = fileErrorCause(errno);
        file.cancelWriting();
        throw failed(cause);
    }
    if (!file.commit())
        throw failed(file.errorString());
}

QByteArray readFileWhole(const QString& path, Error::Code code, const QString& context,
                         bool* missing, int openFlags, struct stat* info) {
    if (missing)
        *missing = false;
    // O_NONBLOCK: opening a FIFO must not wait for a writer before it can be refused.
    FileDescriptor f{
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | openFlags)};
    // Only ENOENT counts as missing. A path that runs through a plain file gives ENOTDIR and
    // throws even when missing is given.
    if (f.fd < 0) {
        if (missing && errno == ENOENT) {
            *missing = true;
            return {};
        }
        // ELOOP also comes from a chain of links that is too long, so the symbolic link message
        // needs the caller's O_NOFOLLOW as well.
        if (errno == ELOOP && (openFlags & O_NOFOLLOW))
            throw Error(code, context + QStringLiteral("it is a symbolic link, which is not "
                                                       "followed here"));
        throw Error(code, context + fileErrorCause(errno));
    }
    // The status comes from the descriptor, not the path, so it describes the file that is read
    // even if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        throw Error(code, context + fileErrorCause(errno));
    if (info)
        *info = st;
    if (!S_ISREG(st.st_mode))
        throw Error(code,
                    context +
                        QStringLiteral("it is %1, not a regular file").arg(kindOfFile(st.st_mode)));
    QByteArray out;
    // The size is just a hint for the allocation. The loop reads until read gives 0, so a file
    // that grows, or reports size 0 as some virtual files do, is still read to its end.
    out.reserve(static_cast<qsizetype>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Error(code, context + fileErrorCause(errno));
        if (n == 0)
            return out;
        out.append(buffer, n);
    }
}

// Checks validity by a round trip: fromUtf8 puts U+FFFD in place of invalid bytes, and that
// encodes to other bytes than the input had. A U+FFFD really present in the file encodes to itself
// and passes.
QString decodeTextFile(const QByteArray& bytes, const QString& sourceName, Error::Code code,
                       const QString& prefix) {
    const QByteArrayView bom("\xEF\xBB\xBF");
    const QByteArrayView body =
        bytes.startsWith(bom) ? QByteArrayView(bytes).sliced(bom.size()) : QByteArrayView(bytes);
    const QString text = QString::fromUtf8(body);
    const QByteArray back = text.toUtf8();
    if (back == body)
        return text;
    // Everything before the first byte that is not UTF-8 decodes to itself.
    qsizetype at = 0;
    while (at < body.size() && at < back.size() && body[at] == back[at])
        ++at;
    int line = 1;
    for (qsizetype i = 0; i < at; ++i)
        if (body[i] == '\n' || (body[i] == '\r' && (i + 1 >= body.size() || body[i + 1] != '\n')))
            ++line;
    throw Error(code, QStringLiteral("%1%2:%3: not UTF-8 text (byte 0x%4)")
                          .arg(prefix, sourceName)
                          .arg(line)
                          .arg(static_cast<unsigned char>(at < body.size() ? body[at] : 0), 2, 16,
                               QLatin1Char('0')));
}

// The views point into the caller's text, which must outlive them. There is one more line than
// there are line ends: "a\r\nb\n" gives "a", "b" and an empty line, and an empty text gives one
// empty line.
QList<QStringView> textLines(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        lines.append(text.sliced(start, i - start));
        // Steps over the LF of a CRLF pair, which would otherwise add an empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.sliced(start));
    return lines;
}

} // namespace platform
