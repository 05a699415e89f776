// Property bags and registry files as the runtime reads and writes them on disk: the bytes are
// written to a file, read (load), written back (save / update) and read again. What reads at
// first reads again as the same data, the file holds exactly the text of that data, and what
// does not read is refused as a bad or damaged file, never as anything else.
#include "fuzz_support.h"

#include "platform/component/error.h"
#include "platform/component/propertybag.h"
#include "platform/component/registry.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <unistd.h>

using platform::Error;
using platform::PropertyBag;
using platform::Registry;
using platform::RegistryData;
using namespace fuzzsupport;

namespace {

// The files of one input, in memory where a tmpfs is at hand, so that the fuzzer does not wait
// for a disk. One folder a user and names of the process: libFuzzer ends without destructors,
// so nothing is made that only a destructor would take away, and each input removes its files.
QString fileOf(const char* name) {
    static const QString folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        const QString dir = QStringLiteral("%1/roundtrip_fuzz-%2").arg(base).arg(getuid());
        QDir().mkpath(dir);
        return dir;
    }();
    return QStringLiteral("%1/%2-%3").arg(folder).arg(getpid()).arg(QLatin1String(name));
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail("cannot write the input file", path);
}

QByteArray get(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail("cannot read back a written file", path);
    return f.readAll();
}

void bag(const QByteArray& bytes) {
    const QString path = fileOf("bag.txt");
    put(path, bytes);
    PropertyBag read;
    try {
        read = PropertyBag::load(path);
    } catch (const Error& e) {
        expectCode(e, {Error::Code::BadFile}, "a bag's load failed with another code");
        expect(e.message().startsWith(path + u':'), "a bag's refusal does not name its file",
               e.message());
        return;
    }
    try {
        read.save(path);
    } catch (const Error& e) {
        fail("a bag that reads cannot be saved", e.message());
    }
    expect(get(path) == read.toText().toUtf8(), "the saved file is not the text of the bag",
           quoted(QString::fromUtf8(bytes)));
    PropertyBag again;
    try {
        again = PropertyBag::load(path);
    } catch (const Error& e) {
        fail("a saved bag does not load", quoted(QString::fromUtf8(bytes)) + u'\n' + e.message());
    }
    expect(again == read, "a saved bag loads as another bag", quoted(QString::fromUtf8(bytes)));
}

void registry(const QByteArray& bytes) {
    const QString path = fileOf("registry.txt");
    put(path, bytes);
    Registry::setPath(path);
    RegistryData read;
    try {
        read = Registry::load();
    } catch (const Error& e) {
        expectCode(e, {Error::Code::RegistryDamaged}, "a registry's load failed with another code");
        expect(e.message().contains(path), "a damaged registry is reported without its file",
               e.message());
        return;
    }
    try {
        Registry::update([](RegistryData&) {});
    } catch (const Error& e) {
        fail("a registry that reads cannot be written", e.message());
    }
    expect(get(path) == read.toText().toUtf8(), "the written file is not the text of the registry",
           quoted(QString::fromUtf8(bytes)));
    RegistryData again;
    try {
        again = Registry::load();
    } catch (const Error& e) {
        fail("a written registry does not load",
             quoted(QString::fromUtf8(bytes)) + u'\n' + e.message());
    }
    expect(again == read, "a written registry loads as other data",
           quoted(QString::fromUtf8(bytes)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bag(bytes);
    registry(bytes);
    QFile::remove(fileOf("bag.txt"));
    QFile::remove(fileOf("registry.txt"));
    return 0;
}
