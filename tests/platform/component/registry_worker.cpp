// Child process of the registry tests: adds one to a counter kept in the registry, many times,
// each time through a full locked update, and toggles a class of its own.
#include "platform/component/registry.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    platform::Registry::setPath(args.at(1));
    const int worker = args.at(2).toInt();
    const int rounds = args.at(3).toInt();
    const auto counterId = platform::Guid::fromString(u"{00000000-0000-0000-0000-0000000000C0}");
    platform::Guid own = counterId;
    own.data1 = 0x100 + static_cast<std::uint32_t>(worker);
    for (int i = 0; i < rounds; ++i) {
        platform::Registry::update([&](platform::RegistryData& data) {
            auto& counter = data.classes[counterId];
            counter.clsid = counterId;
            counter.name = QStringLiteral("counter");
            counter.server = QStringLiteral("/nonexistent/counter.so");
            counter.control = true;
            ++counter.miscStatus;
            // Toggle the worker's own class; at the end even workers leave it in, odd ones out.
            const bool present = i == rounds - 1 ? worker % 2 == 0 : i % 2 == 0;
            if (present) {
                auto& e = data.classes[own];
                e.clsid = own;
                e.name = QStringLiteral("worker%1").arg(worker);
                e.server = QStringLiteral("/nonexistent/w.so");
            } else {
                data.classes.erase(own);
            }
        });
    }
    return 0;
}
