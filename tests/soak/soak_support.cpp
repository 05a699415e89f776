/*
 * Takes memory readings and writes out figures for tests that run for a long time. One macro picks
 * both the source of the reading and its label, so a printed figure carries the name of what was
 * measured.
 */
#include "soak_support.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
// From the sanitizer's runtime (its header comes with another compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define SOAK_HEAP_IN_USE 1
#endif

namespace soak {

QString residentMeasure() {
#ifdef SOAK_HEAP_IN_USE
    return QStringLiteral("heap in use");
#else
    return QStringLiteral("VmRSS");
#endif
}

long residentKb() {
#ifdef SOAK_HEAP_IN_USE
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#endif
    // The figure is -1 when the file cannot be opened or has no VmRSS line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    static const QRegularExpression line(QStringLiteral("^VmRSS:\\s+(\\d+) kB"),
                                         QRegularExpression::MultilineOption);
    const auto m = line.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLong() : -1;
}

void report(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    const QString path = qEnvironmentVariable("SOAK_FIGURES");
    if (path.isEmpty())
        return;
    QFile out(path);
    if (out.open(QIODevice::Append | QIODevice::Text))
        out.write((line + u'\n').toUtf8());
}

void runDeferredDeletes() {
    // DeferredDelete events posted outside a running event loop are left in the queue by
    // processEvents(), so they are sent by type first, for all receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace soak
