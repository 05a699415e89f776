#pragma once

#include <QString>

namespace testsupport {

// The build folder and the source folder, as CTest passes them.
QString binaryDir();
QString sourceDir();
// The built server library used by the tests, and Sevlit.ocx.
QString testServerPath();
QString sevlitPath();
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
