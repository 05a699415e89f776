// A host program of another project, built against the installed package: it creates a Sevlit
// control through the registry by its class id and drives it as any host does. With the
// argument "about" it then shows the control's about box and says when About has returned.
#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/component/typeinfo.h"
#include "sevlit/identity.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::printf("library file %s\n", SEVLIT_LIBRARY_FILE);
    try {
        auto num = platform::createObject(platform::Guid::fromString(sevlit::ids::NumClass));
        num->setByName(u"Max", platform::Variant(std::int32_t(20)));
        num->setByName(u"Value", platform::Variant(std::int32_t(20)));
        std::printf("%s Value %d\n", num->classInfo().progId.toUtf8().constData(),
                    num->getByName(u"Value").toInt32());
        if (argc > 1 && QByteArray(argv[1]) == "about") {
            std::puts("about");
            std::fflush(stdout);
            num->call(platform::DispIdAboutBox);
            std::puts("about returned");
        }
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "host: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
