/*
 * Builds a window that switches between a menu and two text pages, using one fixed set of
 * controls. design() lays out the controls of both states, the constructor ties the buttons to
 * their actions, and openPage() and backToMenu() change state by switching visibility. Both end in
 * an announcement, so that assistive technology hears what is now on screen. Leaving goes through
 * close(), which brings up Form1 and unloads this window.
 */
#include "about_window.h"

#include "designs.h"

#include "platform/forms/controls.h"
#include "platform/hosting/controlsite.h"

using platform::site;
using platform::Variant;

// What starts visible here is the menu: axButton1, axButton3 and axButton2, the state that
// backToMenu() restores. axButton2, axButton4 and axButton5 all sit at top 1920 with one size, so
// only one of them may be visible at a time.
platform::FormDesign AboutWindow::design() {
    using namespace platform;
    // The final 0 is the highlight, which ends up as the button's colorhighlight setting.
    auto button = [](const char* name, double top, bool visible, const QString& caption) {
        return designs::button(QString::fromLatin1(name), 120, top, 3375, 495, visible, caption, 0);
    };
    return {.name = QStringLiteral("About"),
            .title = QStringLiteral("About"),
            .border = BorderStyle::None,
            .backColor = designs::Black,
            .clientWidth = 3630,
            .clientHeight = 2535,
            .showInTaskbar = false,
            .announced = true,
            .controls = {
                button("axButton3", 960, true, QStringLiteral("Об авторе.")),
                {.kind = ControlKind::Hosted,
                 .name = QStringLiteral("CooLine1"),
                 .left = 120,
                 .top = 120,
                 .width = 3375,
                 .height = 375,
                 .visible = false,
                 .classId = QStringLiteral("CooLinePrj.CooLine"),
                 .settings = settingsBag(
                     {{QStringLiteral("display"), Variant(QString())},
                      {QStringLiteral("inschr"), Variant(std::int16_t(95))},
                      {QStringLiteral("replay"), Variant(false)},
                      {QStringLiteral("font"), Variant("Times New Roman,9,400,204")},
                      {QStringLiteral("forecolor"), Variant(std::int32_t(designs::Green))}})},
                {.kind = ControlKind::TextBox,
                 .name = QStringLiteral("Text1"),
                 .left = 120,
                 .top = 480,
                 .width = 3375,
                 .height = 1335,
                 .visible = false,
                 .backColor = designs::Black,
                 .foreColor = designs::Green,
                 .font = designs::defaultTextFont(),
                 .locked = true,
                 .scrollBars = ScrollBars::Vertical,
                 .mousePointer = MousePointer::Custom,
                 .mouseIcon = QStringLiteral(":/viewer/pointer.png")},
                button("axButton1", 120, true, QStringLiteral("О программе.")),
                button("axButton2", 1920, true, QStringLiteral("Закрыть.")),
                button("axButton4", 1920, false, QStringLiteral("Закрыть.")),
                button("axButton5", 1920, false, QStringLiteral("Закрыть.")),
            }};
}

QString AboutWindow::programText() {
    return QStringLiteral(
        "Я создал это для того, что-бы иметь возможность читать законы Тилво при загрузке "
        "Windows. Так что если вы хотите видеть программу в том виде, в котором я её задумал, "
        "добавте ярлык на неё в автозагрузку. Если вы это читаете, то вы знаете, как вызвать это "
        "окно (набрать about в главном окне). А вот то, что Вы не знаете: если в главном окне "
        "набрать expand , то откроется расширенное окно с возможностью тут-же посмотреть "
        "следующий закон.");
}

QString AboutWindow::authorText() {
    return QStringLiteral(
        "Вопросы, замечания и пожелания присылайте автору по адресу author@tilvo.invalid: я "
        "читаю каждое письмо и обязательно отвечу. Новые версии программы и новые законы ищите "
        "на домашней странице https://tilvo.invalid/ (адреса пока условные).");
}

// The design goes to the base first, because the body looks the controls up by the names it gives
// them.
AboutWindow::AboutWindow() : Form(design()) {
    // The action is captured by value, since the handler runs long after this lambda and its
    // arguments are gone.
    auto onClick = [this](const char* name, std::function<void()> action) {
        site(*this, QString::fromLatin1(name)).onEvent = [action](std::int32_t id,
                                                                  std::span<Variant>) {
            // The one handler receives whatever events the control raises, so anything but a click
            // is dropped here.
            if (id == designs::ButtonClick)
                action();
        };
    };
    // The page and its close button go together: axButton5 closes the program page, axButton4 the
    // author page.
    onClick("axButton1", [this] {
        openPage(QStringLiteral("Информация о программе."), programText(),
                 QStringLiteral("axButton5"));
    });
    onClick("axButton3", [this] {
        openPage(QStringLiteral("Информация об авторе."), authorText(),
                 QStringLiteral("axButton4"));
    });
    onClick("axButton4", [this] { backToMenu(); });
    onClick("axButton5", [this] { backToMenu(); });
    // AxButton raises its click as its last step, which lets this handler unload the window that
    // the button sits in.
    onClick("axButton2", [this] { close(); });
    // The window manager's close (Alt+F4) is this window's own, from the menu or a page.
    onCloseRequest = [this] { close(); };
    announceMenu();
}

// The text repeats the menu captions from top to bottom (tops 120, 960, 1920), so a change to a
// caption or its place in design() has to be made here too.
void AboutWindow::announceMenu() {
    designs::announce(*this, designs::ProgramName,
                      QStringLiteral("О программе. Об авторе. Закрыть."));
}

// Text1 is a plain text box and is reached through textBox(); the other controls are hosted ones,
// shown or hidden through their site's Visible property. A second text box in the design would
// need its own branch.
void AboutWindow::setShown(QStringView control, bool on) {
    if (control == u"Text1")
        textBox(u"Text1").setVisible(on);
    else
        site(*this, control).set(platform::DispIdVisible, Variant(on));
}

// Expects the menu to be showing: it hides the three menu buttons but not the other page's close
// button. closeButton has to be axButton4 or axButton5, the two that backToMenu() hides again.
void AboutWindow::openPage(const QString& heading, const QString& text,
                           const QString& closeButton) {
    setShown(u"axButton2", false);
    setShown(u"axButton3", false);
    setShown(u"axButton1", false);
    setShown(closeButton, true);
    setShown(u"CooLine1", true);
    setShown(u"Text1", true);
    // Both pages share this ticker and text box, so heading and text are written on each opening
    // to replace what the other page left.
    site(*this, u"CooLine1").set(designs::TickerDisplay, Variant(heading));
    textBox(u"Text1").setText(text);
    designs::announce(*this, heading, text);
}

// Hides both close buttons without asking which page was open. The last heading and text stay in
// the hidden controls until openPage() overwrites them.
void AboutWindow::backToMenu() {
    setShown(u"axButton2", true);
    setShown(u"axButton3", true);
    setShown(u"axButton1", true);
    setShown(u"axButton4", false);
    setShown(u"axButton5", false);
    setShown(u"CooLine1", false);
    setShown(u"Text1", false);
    announceMenu();
}

// Serves both the menu's close button and the window manager's close. Form1 is asked to show
// before this window unloads.
void AboutWindow::close() {
    platform::showForm(QStringLiteral("Form1"));
    unload();
}
