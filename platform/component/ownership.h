#pragma once

// Who can change what a path names: the checks that keep another user's code or registry out of
// what root and every user trust.

#include <QString>

#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// Something on the way to a path that another user could change or replace.
struct PathProblem {
    QString at;    // the folder or file, as the system resolved it
    QString what;  // "belongs to the user nobody", "can be written by every user (mode 0777)"
    int error = 0; // errno when it could not be checked at all ("cannot be checked: ...")
};

// Walks an absolute path from the root folder down as the system resolves it, symbolic links
// included, and gives the first folder or file on the way that a user other than root and the
// one who runs this could change or replace: one that belongs to such a user, or that others can
// write (a sticky folder of root's, such as /tmp, excepted). Nothing when everything on the way
// is guarded. A part that does not exist ends the walk: *missing is set then, and *resolved is
// where the path leads in any case (with a problem, as far as it was resolved then).
std::optional<PathProblem> guardedPathProblem(const QString& path, bool* missing = nullptr,
                                              QString* resolved = nullptr);

// The same walk, asking only who besides its owner can write each folder and the file, not whom
// they belong to: what a user loads may lie in another user's folders, as long as only their
// owners (and root) can change them. A part that does not exist is a problem here (error ENOENT).
std::optional<PathProblem> writablePathProblem(const QString& path);

// The problem of one thing, from its status: the owner (when owner is asked for) and who else can
// write it.
std::optional<QString> guardProblem(const struct stat& st, bool owner);

// A user's own group, as systems with one group a user make it (same name, no other member):
// writable by that group is writable by its user only.
bool isPrivateGroupOf(gid_t gid, uid_t uid);
QString groupName(gid_t gid);
QString userName(uid_t uid);

} // namespace platform
