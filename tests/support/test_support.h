#pragma once

#include <QString>

namespace testsupport {

// The build folder and the source folder, as CTest passes them.
QString binaryDir();
QString sourceDir();
// The built server library used by the tests, and Sevlit.ocx.
QString testServerPath();
QString sevlitPath();
// Copies Sevlit.ocx to path, and puts beside it what it loads from beside itself: the widget
// library, one folder up (as in an install: lib/sevlit/Sevlit.ocx, lib/libsevlitwidgets.so.2).
// False when a file cannot be made.
bool copySevlit(const QString& path);
// A fresh, empty registry file for this test process, under a temporary folder.
QString useFreshRegistry();

} // namespace testsupport

namespace testsupport {
// Registers a server file in this process's current registry through bin/regsvr, as a user
// would; fails the calling test (ADD_FAILURE) when regsvr does.
void registerServer(const QString& path);
// useFreshRegistry() and registerServer(testServerPath()) / registerServer(sevlitPath()).
void registerTestServer();
void registerSevlit();
} // namespace testsupport

#include <functional>
#include <optional>

namespace testsupport {

// While it lives, files that this process writes may not grow past bytes (as `ulimit -f` sets
// it), and a write past it fails with EFBIG instead of the signal SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long soft_;
};
// The same for a child process, set between fork and exec (for QProcess).
std::function<void()> fileSizeLimitForChild(long long bytes);

// The folder of a small tmpfs when this process runs on one (see runOnSmallDisk), else empty.
QString smallDisk();
// Runs the named test of this test program again in a mount namespace of its own, with a
// tmpfs of kib KiB at the folder that smallDisk() names there. Returns the run's output (its
// lines starting with "SKIP:" are printed), or nothing when no namespace or tmpfs can be had
// here; *passed tells whether the test passed.
std::optional<QString> runOnSmallDisk(const QString& test, int kib, bool* passed);
// Fills the file system of folder until a write fails, then frees keepFree bytes again.
void fillDisk(const QString& folder, long long keepFree);

// Runs body as an ordinary user: directly when this process is not root, else in a child
// process with the uid and gid of nobody (root may write where others may not). Returns what
// body returns, or nothing when the child could not be made (the reason in *why).
std::optional<QString> asOrdinaryUser(const std::function<QString()>& body, QString* why);

} // namespace testsupport
