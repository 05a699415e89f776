#pragma once

// The benchmarks that go through the registry register the build's own library first.

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <cstdio>

namespace bench {

// Registers the Sevlit.ocx of the build beside this program with that build's regsvr, given
// these options first ({"--registry", file} or {"--system"}). regsvr's errors go to ours, its
// report nowhere: the output is the benchmark's table. False, said on standard error under the
// program's name, when it fails.
inline bool registerBuiltSevlit(const char* program, const QStringList& options) {
    const QString build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    QProcess regsvr;
    regsvr.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    regsvr.setStandardOutputFile(QProcess::nullDevice());
    regsvr.start(build + QStringLiteral("/bin/regsvr"),
                 options + QStringList{build + QStringLiteral("/lib/Sevlit.ocx")});
    if (regsvr.waitForFinished() && regsvr.exitStatus() == QProcess::NormalExit &&
        regsvr.exitCode() == 0)
        return true;
    std::fprintf(stderr, "%s: regsvr could not register Sevlit.ocx\n", program);
    return false;
}

} // namespace bench
