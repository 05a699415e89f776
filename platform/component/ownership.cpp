/*
 * Judges from owner and mode bits who else could alter a file or folder, and applies that to a
 * whole path. guardProblem weighs one stat result; walkPath takes a path from the root down,
 * follows symbolic links itself, and stops at the first part that fails or does not exist. The two
 * public walks differ in whether ownership counts and in what a missing path means.
 */
#include "ownership.h"

#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// A group counts as private when it is the user's primary group, bears the user's name and lists
// no other member. A failed lookup gives false, so an unknown group is treated as shared.
bool isPrivateGroupOf(gid_t gid, uid_t uid) {
    char userBuffer[16384];
    char groupBuffer[16384];
    passwd user{};
    group grp{};
    passwd* u = nullptr;
    group* g = nullptr;
    if (getpwuid_r(uid, &user, userBuffer, sizeof userBuffer, &u) != 0 || !u || u->pw_gid != gid ||
        getgrgid_r(gid, &grp, groupBuffer, sizeof groupBuffer, &g) != 0 || !g ||
        std::strcmp(g->gr_name, u->pw_name) != 0)
        return false;
    for (char** member = g->gr_mem; member && *member; ++member)
        if (std::strcmp(*member, u->pw_name) != 0)
            return false;
    return true;
}

// An id without an entry is shown as its number, so a message can still name it.
QString groupName(gid_t gid) {
    char buffer[16384];
    group grp{};
    group* g = nullptr;
    if (getgrgid_r(gid, &grp, buffer, sizeof buffer, &g) == 0 && g)
        return QString::fromLocal8Bit(g->gr_name);
    return QString::number(gid);
}

QString userName(uid_t uid) {
    char buffer[16384];
    passwd entry{};
    passwd* owner = nullptr;
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &owner) == 0 && owner)
        return QString::fromLocal8Bit(owner->pw_name);
    return QString::number(uid);
}

// Gives no value when nothing is wrong. Ownership is judged before the mode, so a file that fails
// on both is reported by its owner.
std::optional<QString> guardProblem(const struct stat& st, bool owner) {
    if (owner && st.st_uid != 0 && st.st_uid != geteuid())
        return QStringLiteral("belongs to the user %1").arg(userName(st.st_uid));
    // In a sticky folder an entry can be renamed or deleted only by its owner, the folder's owner
    // or root. One that root owns, with mode 1777 for instance, therefore passes although everyone
    // may write in it.
    const bool rootSticky = S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) && st.st_uid == 0;
    QString who;
    if (!rootSticky && (st.st_mode & S_IWOTH))
        who = QStringLiteral("every user");
    else if (!rootSticky && (st.st_mode & S_IWGRP) && st.st_gid != 0 &&
             !isPrivateGroupOf(st.st_gid, st.st_uid))
        who = QStringLiteral("the group %1").arg(groupName(st.st_gid));
    if (who.isEmpty())
        return std::nullopt;
    // The mask drops the file type bits: a regular file's 0100664 is shown as 0664.
    return QStringLiteral("can be written by %1 (mode %2)")
        .arg(who)
        .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
}

namespace {

PathProblem unchecked(const QString& at, int error) {
    return PathProblem{at, QStringLiteral("cannot be checked: %1").arg(fileErrorCause(error)),
                       error};
}

// owner: whether a thing on the way must also belong to root or the one who runs this.
std::optional<PathProblem> walkPath(const QString& path, bool owner, bool* missing,
                                    QString* resolved) {
    if (missing)
        *missing = false;
    // The parts still to walk. The walk starts at the root, so a relative path would be taken from
    // there too.
    QStringList todo = QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    auto check = [owner](const QString& where) -> std::optional<PathProblem> {
        struct stat st {};
        if (::lstat(QFile::encodeName(where).constData(), &st) != 0)
            return unchecked(where, errno);
        if (auto why = guardProblem(st, owner))
            return PathProblem{where, *why};
        return std::nullopt;
    };
    // The loop checks only what lies below the root, so the root has its own check.
    if (auto p = check(at))
        return p;
    int links = 0;
    while (!todo.isEmpty()) {
        const QString part = todo.takeFirst();
        if (part == u".")
            continue;
        // Comes from link targets. The folder in at holds no unresolved link, so stepping up by
        // text is right, and the parent was checked on the way down.
        if (part == u"..") {
            at = QDir::cleanPath(at + QStringLiteral("/.."));
            continue;
        }
        const QString next = at == u'/' ? u'/' + part : at + u'/' + part;
        const QByteArray name = QFile::encodeName(next);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0) {
            // Only these two errors say that nothing is there; another, such as EACCES, leaves the
            // question open and is reported.
            if (errno != ENOENT && errno != ENOTDIR)
                return unchecked(next, errno);
            if (missing)
                *missing = true;
            // The rest of the path is added unwalked: with /srv reached, a missing and b still to
            // come, this gives /srv/a/b.
            if (resolved)
                *resolved = QDir::cleanPath(next + u'/' + todo.join(u'/'));
            return std::nullopt;
        }
        // Must come before guardProblem: Linux gives a link mode 0777, which would be refused as
        // writable by every user.
        if (S_ISLNK(st.st_mode)) {
            // The link itself can only be replaced by whoever can write its folder, which is
            // checked already; where it leads is walked in its turn.
            if (++links > 40)
                return PathProblem{next, QStringLiteral("leads through too many symbolic links")};
            char target[4096];
            const ssize_t n = ::readlink(name.constData(), target, sizeof target - 1);
            if (n < 0)
                return unchecked(next, errno);
            // readlink writes no terminating zero, so the length must come from n.
            const QString to = QFile::decodeName(QByteArray(target, n));
            // The target's parts go ahead of the remaining ones. For /a/l/x, where l leads to
            // ../b, at stays /a and the list becomes .., b, x, which ends at /b/x.
            todo = to.split(u'/', Qt::SkipEmptyParts) + todo;
            if (to.startsWith(u'/'))
                at = QStringLiteral("/");
            continue;
        }
        if (auto why = guardProblem(st, owner)) {
            // Where the walk was to end, so that a caller tells the file from a folder on the way.
            if (resolved)
                *resolved = todo.isEmpty() ? next : QDir::cleanPath(next + u'/' + todo.join(u'/'));
            return PathProblem{next, *why};
        }
        at = next;
    }
    // Also set for a missing part or a failed guard, but left untouched when a part cannot be
    // checked or the links are too many.
    if (resolved)
        *resolved = at;
    return std::nullopt;
}

} // namespace

// A missing path is no problem here: the caller learns of it only through missing.
std::optional<PathProblem> guardedPathProblem(const QString& path, bool* missing,
                                              QString* resolved) {
    return walkPath(path, true, missing, resolved);
}

std::optional<PathProblem> writablePathProblem(const QString& path) {
    bool missing = false;
    QString resolved;
    if (auto problem = walkPath(path, false, &missing, &resolved))
        return problem;
    // Here a path that does not exist is a problem, reported at the place the links led to.
    if (missing)
        return unchecked(resolved, ENOENT);
    return std::nullopt;
}

} // namespace platform
