// The message box: its hook, the real box, and a command to copy on a line of its own.

#include "support/fixtures.h"

#include "platform/forms/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::MessageRecorder;

namespace {

TEST(MessageBox, TheHookGetsPromptIconAndTitle) {
    MessageRecorder boxes;
    // The fields are prompt, icon, title and application title. The first request leaves the title
    // empty, so the shown title falls back to the application's; the second has its own, which
    // wins.
    messageBox({QStringLiteral("Максимальное значение установлено в 20"),
                MessageIcon::None,
                {},
                QStringLiteral("Индикатор")});
    messageBox({QStringLiteral("Недопустимо"), MessageIcon::Warning,
                QStringLiteral("Недопустимое значение!"), QStringLiteral("Индикатор")});
    ASSERT_EQ(boxes.requests.size(), 2u);
    EXPECT_EQ(boxes.requests[0].prompt, QStringLiteral("Максимальное значение установлено в 20"));
    EXPECT_EQ(boxes.requests[0].icon, MessageIcon::None);
    EXPECT_EQ(boxes.requests[0].shownTitle(), QStringLiteral("Индикатор"));
    EXPECT_EQ(boxes.requests[1].icon, MessageIcon::Warning);
    EXPECT_EQ(boxes.requests[1].shownTitle(), QStringLiteral("Недопустимое значение!"));
}

TEST(MessageBox, IsShownModalWithOneOkButtonUntilAnswered) {
    // No hook: the real box comes up; a queued call answers it as a user would.
    struct Case {
        MessageIcon icon;
        QString title;
        QMessageBox::Icon expectedIcon;
        QString expectedTitle;
    };
    const Case cases[] = {
        {MessageIcon::Warning, {}, QMessageBox::Warning, QStringLiteral("Индикатор")},
        {MessageIcon::None, QStringLiteral("Своё"), QMessageBox::NoIcon, QStringLiteral("Своё")}};
    for (const Case& c : cases) {
        QString title, text;
        // These starting values differ from what is expected, so the checks below fail if the
        // queued call does not run.
        int buttons = -1;
        QMessageBox::Icon icon = QMessageBox::Critical;
        bool modal = false;
        // messageBox blocks until the box is answered, so the call is queued first and runs in the
        // box's own event loop. What it reads is copied out, as the box is not there to be asked
        // once messageBox has returned.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // An assertion in a lambda leaves only the lambda, not the test.
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = static_cast<int>(box->buttons().size());
            modal = box->isModal();
            // Clicking Ok ends the modal loop and lets messageBox return, so it has to come after
            // everything is read.
            box->button(QMessageBox::Ok)->click();
        });
        messageBox({QStringLiteral("Введите в формате '00:00:00'"), c.icon, c.title,
                    QStringLiteral("Индикатор")});
        EXPECT_EQ(title, c.expectedTitle);
        EXPECT_EQ(text, QStringLiteral("Введите в формате '00:00:00'"));
        EXPECT_EQ(icon, c.expectedIcon);
        EXPECT_EQ(buttons, 1);
        EXPECT_TRUE(modal);
    }
}

TEST(MessageBox, ItsTextCanBeSelectedWithTheMouseAndTheKeyboard) {
    Qt::TextInteractionFlags flags;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The flags are read while the box is up and checked after it has gone.
        flags = box->textInteractionFlags();
        box->button(QMessageBox::Ok)->click();
    });
    messageBox({QStringLiteral("Недопустимо"), MessageIcon::Warning, {}, QStringLiteral("x")});
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByKeyboard));
}

// A command stands whole on a line of its own, however long its path, with the keyboard in it
// and all of it selected: Ctrl+C copies it, Return answers the box. (On a screen too narrow for
// it, the field scrolls.)
TEST(MessageBox, ACommandStandsWholeOnItsOwnLineReadyToCopy) {
    const QString command =
        QStringLiteral("/opt/a/long/folder/bin/regsvr /opt/a/long/folder/lib/sevlit/Sevlit.ocx");
    const QString prompt = QStringLiteral("Что-то не так с библиотекой, которая лежит здесь:\n"
                                          "/opt/a/long/folder/lib/sevlit/Sevlit.ocx\n\n"
                                          "Исправьте это командой:");
    QString shownPrompt, shownCommand, selected, copied, title;
    Qt::TextInteractionFlags flags;
    bool readOnly = false, focused = false, whole = false, answered = false;
    int cursorAt = -1;
    // Reads the open box, then works it by keyboard. The order counts: focus and selection are
    // read before any key is pressed, and Return comes last because it closes the box.
    const auto look = [&](QWidget* box) {
        title = box->windowTitle();
        // The label and the field are found by object name, so renaming either in the message box
        // breaks this test.
        auto* label = box->findChild<QLabel*>(QStringLiteral("prompt"));
        auto* field = box->findChild<QLineEdit*>(QStringLiteral("command"));
        ASSERT_TRUE(label && field);
        shownPrompt = label->text();
        flags = label->textInteractionFlags();
        shownCommand = field->text();
        readOnly = field->isReadOnly();
        // Qt gives a focus widget only for an active window, and activation can come later than
        // the show.
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        focused = QApplication::focusWidget() == field;
        selected = field->selectedText();
        cursorAt = field->cursorPosition();
        // The field must be wider than the text itself, which leaves room for its frame and
        // margins.
        whole = field->width() > field->fontMetrics().horizontalAdvance(command);
        // Emptied first, so that text left from before cannot pass for the copied command.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        // Sent to the field that has the focus, not to the button: a read-only line edit must
        // still let Return through to the box.
        QTest::keyClick(field, Qt::Key_Return);
        answered = !box->isVisible();
    };
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        look(box);
        // If an assertion in look returned early, the box is still open. Closing it here lets
        // messageBox return, where the test would otherwise hang.
        if (box->isVisible())
            box->close();
    });
    messageBox({.prompt = prompt,
                .icon = MessageIcon::Warning,
                .title = QStringLiteral("tilvo"),
                .appTitle = {},
                .command = command});
    EXPECT_EQ(title, QStringLiteral("tilvo"));
    EXPECT_EQ(shownPrompt, prompt);
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByKeyboard));
    EXPECT_EQ(shownCommand, command);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(focused);
    EXPECT_EQ(selected, command);
    // A cursor at 0 with everything selected means that the selection was made from the end back
    // to the start. A line edit scrolls to its cursor, so the beginning stays in view.
    EXPECT_EQ(cursorAt, 0) << "where it scrolls, the command's start shows";
    EXPECT_TRUE(whole) << "the command is not cut on a screen as wide as this one";
    EXPECT_EQ(copied, command);
    EXPECT_TRUE(answered) << "Return answers the box";
}

} // namespace
