#include "about.h"

#include "pictures.h"

#include "platform/forms/controls.h"

#include <QEventLoop>
#include <QPointer>

namespace sevlit {

namespace {

QPointer<AboutBox>& shown() {
    static QPointer<AboutBox> box;
    return box;
}

platform::ControlDesign titleLabel(int index, double left, double top, platform::Color color) {
    using namespace platform;
    return {.kind = ControlKind::Label,
            .name = QStringLiteral("lblTitle"),
            .index = index,
            .left = left,
            .top = top,
            .width = 2400,
            .height = 540,
            .text = QStringLiteral("Индикатор"),
            .foreColor = color,
            // Not a literal: Qt's font cache keeps the family text after the library is gone.
            .font = {.family = QString::fromLatin1("Times New Roman"),
                     .pointSize = 24,
                     .bold = true,
                     .charset = 204},
            .autoSize = true,
            .transparent = true};
}

platform::ControlDesign separatorLine(int index, double x1, double y, platform::Color color,
                                      int width) {
    using namespace platform;
    return {.kind = ControlKind::Line,
            .name = QStringLiteral("Line1"),
            .index = index,
            .x1 = x1,
            .y1 = y,
            .x2 = 3500,
            .y2 = y,
            .foreColor = color,
            .lineWidth = width};
}

} // namespace

platform::FormDesign AboutBox::design() {
    using namespace platform;
    return {.name = QString::fromUtf16(FormName),
            .title = QStringLiteral("Гливер"),
            .border = BorderStyle::FixedDialog,
            .backColor = 0x00000000,
            .clientWidth = 3600,
            .clientHeight = 1950,
            .centred = true,
            .showInTaskbar = false,
            .icon = aboutIcon(),
            // Later entries lie above earlier ones: the yellow shadow goes before the purple title.
            .controls = {
                {.kind = ControlKind::Picture,
                 .name = QStringLiteral("Image1"),
                 .left = 180,
                 .top = 240,
                 .width = 540,
                 .height = 525,
                 .picture = toolboxPicturePath(NumPicture),
                 .stretch = true,
                 .border = true},
                titleLabel(0, 1050, 240, 0x0000FFFF),
                titleLabel(1, 1020, 210, 0x00C000C0),
                {.kind = ControlKind::Label,
                 .name = QStringLiteral("lblVersion"),
                 .left = 1050,
                 .top = 780,
                 .width = 825,
                 .height = 195,
                 .text = QStringLiteral("Версия 1.1"),
                 .foreColor = 0x00FFFF00,
                 .autoSize = true,
                 .transparent = true},
                // The grey line on top of the white one: an etched separator.
                separatorLine(0, 105, 1500, 0x00FFFFFF, 2),
                separatorLine(1, 90, 1485, 0x00808080, 1),
            }};
}

AboutBox::AboutBox() : Form(design()) {
    setObjectName(QStringLiteral("frmAbout"));
    onUnload = [this] { emit unloaded(); };
}

void showAboutBox() {
    if (QPointer<AboutBox> open = shown()) {
        // Not a second box: bring the one that is up forward and wait until it goes.
        open->raise();
        open->activateWindow();
        QEventLoop wait;
        QObject::connect(open, &AboutBox::unloaded, &wait, &QEventLoop::quit);
        QObject::connect(open, &QObject::destroyed, &wait, &QEventLoop::quit);
        if (!open->isUnloaded())
            wait.exec(QEventLoop::DialogExec);
        return;
    }
    QPointer<AboutBox> box = new AboutBox;
    shown() = box;
    box->showModal();
    // Hidden some other way than by its close box: it goes all the same.
    if (box && !box->isUnloaded())
        box->unload();
    shown() = nullptr;
    // Gone before About returns, not at some later turn of the event loop: the host may unload
    // the library as soon as its last control has gone, and the box's code is the library's.
    delete box.data();
}

} // namespace sevlit
