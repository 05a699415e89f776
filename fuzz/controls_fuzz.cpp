// Stored settings of every Sevlit control: a bag made from the input's "Key = value" lines goes
// through ReadProperties and Show with every message box answered; only platform::Error may come
// out. A control that took the settings saves them so that a new control reads and shows them
// and saves the same again.
#include "fuzz_support.h"

#include "platform/component/control.h"
#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/component/propertybag.h"
#include "platform/forms/messagebox.h"
#include "platform/forms/testing.h"
#include "sevlit/frame.h"

#include <QApplication>

#include <cstdint>
#include <memory>

using platform::Control;
using platform::Error;
using platform::PropertyBag;
using platform::Variant;
using namespace fuzzsupport;

namespace {

std::vector<QString>& controlProgIds() {
    static std::vector<QString> ids;
    return ids;
}

// Lines "Key = value": a value in the bag syntax keeps its type, anything else is stored as
// text, so that most inputs make a bag.
PropertyBag bagOf(const QString& text) {
    PropertyBag bag;
    for (QStringView line : QStringView(text).split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? QString() : line.left(eq).trimmed().toString();
        if (key.isEmpty())
            continue;
        const QStringView rest = line.mid(eq + 1);
        Variant value;
        try {
            value = platform::parseBagValue(rest, QStringLiteral("fuzz"));
        } catch (const Error&) {
            value = Variant(rest.trimmed().toString());
        }
        bag.set(key, value);
    }
    return bag;
}

struct Created {
    std::unique_ptr<platform::Dispatch> object;
    Control* control = nullptr;
};

Created create(const QString& progId) {
    Created c;
    c.object = platform::createObject(progId);
    c.control = dynamic_cast<Control*>(c.object.get());
    expect(c.control != nullptr, "a Sevlit class is not a control", progId);
    return c;
}

// ReadProperties then Show; false when an error came out.
bool load(Control& control, const PropertyBag& bag) {
    try {
        control.readProperties(bag);
        control.onShow();
        return true;
    } catch (const Error& e) {
        expectCode(e, {Error::Code::TypeMismatch, Error::Code::Overflow},
                   "a control's ReadProperties or Show failed with another code");
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "controls_fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives as long as the process
    // The library's classes, served in-process by the factories that DllGetClassObject hands out.
    for (const platform::ServedClass& c : sevlit::servedClasses())
        if (c.info->kind == platform::ClassKind::Control) {
            platform::registerClassObject(c.info->clsid, c.info->progId, c.factory);
            controlProgIds().push_back(c.info->progId);
        }
    platform::testing::setMessageBoxHandler([](const platform::MessageBoxRequest&) {});
    platform::testing::setBeepHandler([] {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PropertyBag bag = bagOf(textOf(data, size));
    for (const QString& progId : controlProgIds()) {
        PropertyBag saved;
        {
            Created first = create(progId);
            if (!load(*first.control, bag))
                continue;
            first.control->writeProperties(saved);
        }
        Created second = create(progId);
        expect(load(*second.control, saved), "a control does not take the settings it saved",
               progId + QStringLiteral("\ninput:\n") + bag.toText() + QStringLiteral("\nsaved:\n") +
                   saved.toText());
        PropertyBag resaved;
        second.control->writeProperties(resaved);
        expect(resaved == saved, "a control saves other settings than those it read",
               progId + QStringLiteral("\ninput:\n") + bag.toText() + QStringLiteral("\nsaved:\n") +
                   saved.toText() + QStringLiteral("\nsaved again:\n") + resaved.toText());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
