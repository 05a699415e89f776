#pragma once

// What many tests set up the same way: a message box that records instead of showing itself,
// the end of the program caught, the beeps counted, a host's site that records, fixed twips to
// the pixel, the closing of the next modal box, and how a failed check prints a Variant.

#include "platform/component/control.h"
#include "platform/component/variant.h"
#include "platform/forms/messagebox.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <vector>

namespace platform {
// For the messages of failed checks.
void PrintTo(const Variant& v, std::ostream* os);
} // namespace platform

namespace testsupport {

// Answers every message box while it lives, as if with OK, keeping what was asked.
class MessageRecorder {
public:
    // KeepLast: only the count and the last box, for runs that show boxes by the million.
    enum Keeping { KeepAll, KeepLast };
    explicit MessageRecorder(Keeping keeping = KeepAll);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList prompts() const;

    std::vector<platform::MessageBoxRequest> requests; // every box, with KeepAll
    int count = 0;
    platform::MessageBoxRequest last;
    // Runs while the box is "up", after it was recorded.
    std::function<void(const platform::MessageBoxRequest&)> whileShown;

private:
    Keeping keeping_;
};

// Catches endProgram() while it lives: counts the ends instead of quitting the application, and
// afterwards the program has not ended.
class EndCatcher {
public:
    EndCatcher();
    ~EndCatcher();
    EndCatcher(const EndCatcher&) = delete;
    EndCatcher& operator=(const EndCatcher&) = delete;

    int ends = 0;
};

// Counts the beeps while it lives, instead of sounding them.
class BeepCounter {
public:
    BeepCounter();
    ~BeepCounter();
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int count = 0;
};

// Twips and pixels in a fixed ratio while it lives: 1440 / dpi twips a pixel (10 at 144 dpi).
class FixedDpi {
public:
    explicit FixedDpi(double dpi = 144);
    ~FixedDpi();
    FixedDpi(const FixedDpi&) = delete;
    FixedDpi& operator=(const FixedDpi&) = delete;
};

struct RecordedEvent {
    std::int32_t id;
    std::vector<platform::Variant> args;
};

// A host's site: records notifications and events; onEvent may change the arguments.
class RecordingSite : public platform::Site {
public:
    QStringList changes;
    std::vector<RecordedEvent> events;
    std::function<void(std::int32_t, std::span<platform::Variant>)> onEvent;

    void propertyChanged(const QString& name) override;
    void event(std::int32_t id, std::span<platform::Variant> args) override;
    std::vector<std::int32_t> eventIds() const;
    long count(std::int32_t eventId) const;
    void clear();
};

// What a modal box looked like when it was closed.
struct ClosedModal {
    bool seen = false;
    QString title;
    bool hadParent = false;
    bool modal = false;
};

// Closes the next modal box once it is up (the active modal widget, or failing that any shown
// dialog), so that a call that opens one returns.
void closeNextModal(ClosedModal& closed, int attempts = 500);

} // namespace testsupport
