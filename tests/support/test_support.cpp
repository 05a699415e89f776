#include "test_support.h"

#include "platform/component/registry.h"

#include <QDir>
#include <QTemporaryDir>

namespace testsupport {

QString binaryDir() {
    return qEnvironmentVariable("TEST_BINARY_DIR");
}
QString sourceDir() {
    return qEnvironmentVariable("TEST_SOURCE_DIR");
}
QString testServerPath() {
    return binaryDir() + QStringLiteral("/lib/testserver.so");
}
QString sevlitPath() {
    return binaryDir() + QStringLiteral("/lib/Sevlit.ocx");
}

QString useFreshRegistry() {
    static QTemporaryDir dir;
    static int n = 0;
    const QString path = dir.filePath(QStringLiteral("registry-%1.txt").arg(++n));
    platform::Registry::setPath(path);
    return path;
}

} // namespace testsupport

#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {

void registerServer(const QString& path) {
    QProcess p;
    p.start(binaryDir() + QStringLiteral("/bin/regsvr"),
            {QStringLiteral("--registry"), platform::Registry::path(), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        ADD_FAILURE() << "regsvr " << path.toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
}

void registerTestServer() {
    useFreshRegistry();
    registerServer(testServerPath());
}

void registerSevlit() {
    useFreshRegistry();
    registerServer(sevlitPath());
}

} // namespace testsupport
