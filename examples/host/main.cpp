// A host of the Sevlit controls: a window whose design places Sevlit.Num by its programmatic id,
// as any host does, which the registry finds in Sevlit.ocx (registered with regsvr). The window
// drives the control by member name only, as a script would: it counts down from 10, once a
// second (or every MS milliseconds), writes each value and reads it back, and ends at 0. A write
// out of range is refused by the control itself, with its message box.
//
//     sevlit_host [MS]
#include "platform/component/error.h"
#include "platform/forms/eventloop.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "platform/hosting/controlsite.h"

#include <QApplication>

#include <cstdio>

namespace {

platform::FormDesign countdown(int interval) {
    using namespace platform;
    return {.name = QStringLiteral("Countdown"),
            .title = QStringLiteral("Sevlit host"),
            .backColor = 0x00000000,
            .clientWidth = 1200,
            .clientHeight = 870,
            .controls = {
                {.kind = ControlKind::Hosted,
                 .name = QStringLiteral("Num1"),
                 .left = 360,
                 .top = 240,
                 .width = 480,
                 .height = 390,
                 .classId = QStringLiteral("Sevlit.Num"),
                 // Its saved settings, by key: the colours as 32-bit colour values.
                 .settings = settingsBag({{QStringLiteral("BackColor"), Variant(0)},
                                          {QStringLiteral("NumColor"), Variant(0x0000FFFF)},
                                          {QStringLiteral("Max"), Variant(10)},
                                          {QStringLiteral("Value"), Variant(10)}})},
                {.kind = ControlKind::Timer,
                 .name = QStringLiteral("Timer1"),
                 .enabled = true,
                 .interval = interval},
            }};
}

class Countdown : public platform::Form {
public:
    explicit Countdown(int interval) : Form(countdown(interval)) {
        timer(u"Timer1").onTimer = [this] { step(); };
    }

private:
    void step() {
        platform::ControlSite& num = platform::site(*this, u"Num1");
        num.setByName(u"Value", platform::Variant(num.getByName(u"Value").toInt32() - 1));
        const std::int32_t value = num.getByName(u"value").toInt32(); // any letter case
        std::printf("Value %d\n", value);
        std::fflush(stdout);
        if (value == 0)
            platform::endProgram();
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int interval = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    platform::registerForm(QStringLiteral("Countdown"),
                           [interval] { return new Countdown(interval > 0 ? interval : 1000); });
    try {
        platform::showForm(QStringLiteral("Countdown"));
    } catch (const platform::Error& e) {
        // Sevlit.ocx not registered, say: the registry's own words.
        std::fprintf(stderr, "sevlit_host: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    return QApplication::exec();
}
