#include "services.h"

#include "form.h"
#include "handlers.h"
#include "window_system.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace platform {

// ---- Twips

namespace {
double dpiOverride = 0;

double screenDpi(bool horizontal) {
    if (dpiOverride > 0)
        return dpiOverride;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const double dpi = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
        if (dpi > 0)
            return dpi;
    }
    return 96.0;
}

QSize screenPixels() {
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().size();
    return {};
}
} // namespace

double logicalDpiX() {
    return screenDpi(true);
}
double logicalDpiY() {
    return screenDpi(false);
}
void setLogicalDpiOverride(double dpi) {
    dpiOverride = dpi > 0 ? dpi : 0;
}

int twipsToPixelsX(double twips) {
    return static_cast<int>(std::lround(twips * logicalDpiX() / 1440.0));
}
int twipsToPixelsY(double twips) {
    return static_cast<int>(std::lround(twips * logicalDpiY() / 1440.0));
}
double pixelsToTwipsX(double pixels) {
    return pixels * 1440.0 / logicalDpiX();
}
double pixelsToTwipsY(double pixels) {
    return pixels * 1440.0 / logicalDpiY();
}
double screenWidthTwips() {
    return pixelsToTwipsX(screenPixels().width());
}
double screenHeightTwips() {
    return pixelsToTwipsY(screenPixels().height());
}

// ---- End of the program

namespace {
bool ended = false;
std::function<void()> endHandler;
std::function<void(const MessageBoxRequest&)> messageHandler;
std::function<void()> beepHandler;

std::set<Timer*>& liveTimers() {
    static std::set<Timer*> timers;
    return timers;
}
} // namespace

bool programEnded() {
    return ended;
}

void endProgram() {
    if (ended)
        return;
    ended = true;
    for (Timer* t : liveTimers())
        t->setEnabled(false);
    closeAllForms();
    // Whatever else is open (a message box, a property sheet) closes too; their nested event
    // loops end with the application's.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->hide();
    if (endHandler) {
        endHandler();
        return;
    }
    QCoreApplication::exit(0);
    // Not yet inside exec() (the end came during start-up): exec() then returns at once.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// ---- Message box and beep

namespace {
std::uint64_t boxesShown = 0;
int boxesUp = 0;

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};
std::vector<Waiting>& waitingForBoxes() {
    static std::vector<Waiting> waiting;
    return waiting;
}

// Runs what waited for the boxes, one at a time in the order it came: until one of them brings
// up a box of its own, whose closing runs the rest.
void runWaiting() {
    while (boxesUp == 0 && !waitingForBoxes().empty() && !ended) {
        Waiting next = std::move(waitingForBoxes().front());
        waitingForBoxes().erase(waitingForBoxes().begin());
        if (next.context)
            next.work();
    }
}

// Counts a box as up while it lives; the last one to close lets what waited run, once the
// handler that brought it up has returned.
class BoxUp {
public:
    BoxUp() { ++boxesUp; }
    ~BoxUp() {
        if (--boxesUp == 0 && !waitingForBoxes().empty())
            QMetaObject::invokeMethod(qApp, &runWaiting, Qt::QueuedConnection);
    }
    BoxUp(const BoxUp&) = delete;
    BoxUp& operator=(const BoxUp&) = delete;
};
} // namespace

std::uint64_t messageBoxesShown() {
    return boxesShown;
}

namespace {
// A message box with a command: the prompt as a message box shows it, and below it the command in
// a read-only field of one line, as wide as the command where the screen allows.
void commandBox(const MessageBoxRequest& request, const QString& title) {
    // On the heap, as every box: its window may be destroyed while it is up.
    const QPointer<QDialog> owner = new QDialog(QApplication::activeWindow());
    QDialog& box = *owner;
    box.setWindowTitle(title);
    box.setObjectName(QStringLiteral("commandBox"));
    auto* grid = new QGridLayout(&box);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    if (request.icon == MessageIcon::Warning) {
        auto* icon = new QLabel(&box);
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        icon->setPixmap(box.style()
                            ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, &box)
                            .pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    }
    auto* prompt = new QLabel(request.prompt, &box);
    prompt->setObjectName(QStringLiteral("prompt"));
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    prompt->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    prompt->setFocusPolicy(Qt::StrongFocus);
    grid->addWidget(prompt, 0, 1);
    auto* command = new QLineEdit(request.command, &box);
    command->setObjectName(QStringLiteral("command"));
    command->setReadOnly(true);
    // The field is as wide as the command, up to what the screen leaves beside the box's margins.
    const QScreen* screen = box.screen();
    const int room = screen ? screen->availableGeometry().width() * 9 / 10 - 100 : 800;
    const int wanted = command->fontMetrics().horizontalAdvance(request.command) +
                       command->sizeHint().width() -
                       command->fontMetrics().horizontalAdvance(u'x') * 15;
    command->setMinimumWidth(std::clamp(wanted, 300, std::max(300, room)));
    // All of it selected, from its end back to its start: where it scrolls, its start shows.
    command->setSelection(static_cast<int>(request.command.size()),
                          -static_cast<int>(request.command.size()));
    grid->addWidget(command, 1, 1);
    // The prose wraps at the command's width, or at a message box's usual width.
    prompt->setMinimumWidth(std::max(command->minimumWidth(), 420));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    grid->addWidget(buttons, 2, 0, 1, 2);
    command->setFocus();
    box.setWindowModality(Qt::ApplicationModal);
    windowsystem::offerMoveAndCloseOnly(&box);
    windowsystem::keepModalOnScreen(&box);
    box.exec();
    delete owner.data();
}
} // namespace

bool messageBoxUp() {
    return boxesUp > 0;
}

void afterMessageBoxes(QObject* context, std::function<void()> work) {
    waitingForBoxes().push_back({context, std::move(work)});
    if (boxesUp == 0)
        QMetaObject::invokeMethod(qApp, &runWaiting, Qt::QueuedConnection);
}

void messageBox(const MessageBoxRequest& request) {
    if (ended)
        return;
    ++boxesShown;
    const BoxUp up;
    if (messageHandler) {
        messageHandler(request);
        return;
    }
    QString title = request.shownTitle();
    if (title.isEmpty())
        title = QGuiApplication::applicationDisplayName();
    if (!request.command.isEmpty()) {
        commandBox(request, title);
        return;
    }
    // On the heap: the window that it belongs to may be destroyed while the box is up (by a
    // timer's handler, say), and the box with it; exec() then returns.
    const QPointer<QMessageBox> box = new QMessageBox(
        request.icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, title,
        request.prompt, QMessageBox::Ok, QApplication::activeWindow());
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setWindowModality(Qt::ApplicationModal);
    windowsystem::offerMoveAndCloseOnly(box);
    windowsystem::keepModalOnScreen(box);
    box->exec();
    delete box.data();
}

namespace detail {
void reportError(const QString& message) {
    messageBox({message, MessageIcon::Warning, {}, QGuiApplication::applicationDisplayName()});
}
} // namespace detail

void beep() {
    if (beepHandler) {
        beepHandler();
        return;
    }
    QApplication::beep();
}

// ---- Qt's own texts in the user's language

namespace {
// Qt's standard texts (a text box's context menu, the standard buttons of boxes and pages) come
// from Qt's translations in the user's language, loaded once as a program that uses the runtime
// starts. A host that has loaded them itself (Designer) keeps its own; the runtime's own texts
// are not Qt's and stay as they are.
void loadQtTranslations() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // A host may load the runtime on a thread of its own (the QML engine loads its plugins so);
    // the translation belongs to the application's thread.
    if (QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, &loadQtTranslations, Qt::QueuedConnection);
        return;
    }
    if (QCoreApplication::translate("QPlatformTheme", "Cancel") != u"Cancel")
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(app);
    for (const char* catalogue : {"qt", "qtbase"})
        if (translator->load(QLocale(), QString::fromLatin1(catalogue), QStringLiteral("_"),
                             folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
    delete translator;
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(loadQtTranslations)

// ---- Date check

namespace {
bool validTime(QStringView text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\z"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const int h = m.capturedView(1).toInt();
    const int min = m.capturedView(2).toInt();
    const int s = m.hasCaptured(3) ? m.capturedView(3).toInt() : 0;
    return h <= 23 && min <= 59 && s <= 59;
}

bool validDate(QStringView text) {
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})\\z"));
    static const QRegularExpression dotted(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4})\\z"));
    static const QRegularExpression slashed(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})\\z"));
    auto ok = [](QStringView y, QStringView m, QStringView d) {
        return QDate::isValid(y.toInt(), m.toInt(), d.toInt());
    };
    if (const auto m = iso.match(text); m.hasMatch())
        return ok(m.capturedView(1), m.capturedView(2), m.capturedView(3));
    if (const auto m = dotted.match(text); m.hasMatch())
        return ok(m.capturedView(3), m.capturedView(2), m.capturedView(1));
    if (const auto m = slashed.match(text); m.hasMatch()) // day first, or month first
        return ok(m.capturedView(3), m.capturedView(2), m.capturedView(1)) ||
               ok(m.capturedView(3), m.capturedView(1), m.capturedView(2));
    return false;
}
} // namespace

bool isDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (validTime(t) || validDate(t))
        return true;
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    return validDate(QStringView(t).left(blank)) && validTime(QStringView(t).mid(blank + 1));
}

// ---- Random numbers

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 g;
    return g;
}
} // namespace

void randomize() {
    static std::uint64_t calls = 0;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // Two reseeds within one tick of a coarse clock still differ.
    generator().seed(ns ^ (++calls * 0x9E3779B97F4A7C15ull));
}

void randomize(std::uint64_t seed) {
    generator().seed(seed);
}

double rnd() {
    // 53 random bits: every double in [0, 1) with that spacing, never 1.
    return static_cast<double>(generator()() >> 11) * (1.0 / 9007199254740992.0);
}

// ---- Letting events run

namespace {
// On a real display a shrinking window must be drawn frame by frame: doEvents paces itself to
// at least this much since the previous call when a window's geometry changed in between.
constexpr int framePacingMs = 3;

bool hasDisplayToPace() {
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

QHash<const QWidget*, QRect>& lastGeometries() {
    static QHash<const QWidget*, QRect> g;
    return g;
}

bool topLevelGeometryChanged() {
    bool changed = false;
    QHash<const QWidget*, QRect> now;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        const QRect r = w->frameGeometry();
        now.insert(w, r);
        const auto it = lastGeometries().constFind(w);
        if (it == lastGeometries().constEnd() || *it != r)
            changed = true;
    }
    lastGeometries() = std::move(now);
    return changed;
}
} // namespace

void doEvents() {
    if (ended)
        return;
    static QElapsedTimer sincePrevious;
    windowsystem::flush();
    const bool changed = topLevelGeometryChanged();
    if (changed && hasDisplayToPace() && sincePrevious.isValid()) {
        const qint64 left = framePacingMs - sincePrevious.elapsed();
        if (left > 0) {
            QEventLoop wait;
            QTimer::singleShot(static_cast<int>(left), Qt::PreciseTimer, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    windowsystem::flush();
    sincePrevious.start();
}

// ---- Timer

Timer::Timer(QObject* parent) : QObject(parent) {
    liveTimers().insert(this);
}

Timer::~Timer() {
    liveTimers().erase(this);
}

void Timer::setInterval(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    restart();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    restart();
}

void Timer::fire() {
    if (!enabled_ || interval_ <= 0 || ended || !onTimer)
        return;
    onTimer();
}

void Timer::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId_) {
        QObject::timerEvent(event);
        return;
    }
    fire();
}

void Timer::restart() {
    if (timerId_) {
        killTimer(timerId_);
        timerId_ = 0;
    }
    if (enabled_ && interval_ > 0 && !ended)
        timerId_ = startTimer(interval_, Qt::PreciseTimer);
}

// ---- Test hooks

namespace testing {
void setMessageBoxHandler(std::function<void(const MessageBoxRequest&)> handler) {
    messageHandler = std::move(handler);
}
void setBeepHandler(std::function<void()> handler) {
    beepHandler = std::move(handler);
}
void setEndHandler(std::function<void()> handler) {
    endHandler = std::move(handler);
}
void resetEnd() {
    ended = false;
}
} // namespace testing

} // namespace platform
