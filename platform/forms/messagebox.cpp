#include "messagebox.h"

#include "eventloop.h"
#include "handlers.h"
#include "testing.h"
#include "window_system.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace platform {

namespace {
std::function<void(const MessageBoxRequest&)> messageHandler;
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
    while (boxesUp == 0 && !waitingForBoxes().empty() && !programEnded()) {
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
    if (programEnded())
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

void testing::setMessageBoxHandler(std::function<void(const MessageBoxRequest&)> handler) {
    messageHandler = std::move(handler);
}

} // namespace platform
