// Typing a text property of a Sevlit control in Qt Designer: Designer's own form editor, property
// editor and integration, made in this process from Designer's components with the plugin loaded
// as Designer loads it. The property editor writes at every keystroke; Punct's Entries and Sec's
// StartTime are checked once, when the edit is committed, and the editor then shows what the
// control holds.
#include "sevlit/punct.h"
#include "sevlit/stopwatch.h"

#include "support/fixtures.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerMemberSheetExtension>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QExtensionManager>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const char* const form = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <property name="geometry"><rect><x>0</x><y>0</y><width>400</width><height>200</height></rect></property>
  <widget class="sevlit::Sec" name="Sec1">
   <property name="geometry"><rect><x>10</x><y>10</y><width>177</width><height>39</height></rect></property>
   <property name="StartTime"><string>00:00:00</string></property>
  </widget>
  <widget class="sevlit::Punct" name="Punct1">
   <property name="geometry"><rect><x>10</x><y>80</y><width>21</width><height>39</height></rect></property>
   <property name="Entries"><string>:</string></property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget><class>sevlit::Sec</class><extends>QWidget</extends><header>sevlit/stopwatch.h</header></customwidget>
  <customwidget><class>sevlit::Punct</class><extends>QWidget</extends><header>sevlit/punct.h</header></customwidget>
 </customwidgets>
 <resources/>
 <connections/>
</ui>
)";

// Designer as its workbench puts it together: the form editor with the plugins, the property
// editor, the integration that carries the editor's edits to the form, and one form window. One
// for the whole run, as in Designer: the plugin is initialised with its form editor once.
class Designer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This build's plugin only, not one that a package installed beside Designer's own.
        QCoreApplication::setLibraryPaths({testsupport::binaryDir() + QStringLiteral("/plugins")});
        QDesignerComponents::initializeResources();
        core_ = QDesignerComponents::createFormEditor(nullptr);
        QDesignerComponents::initializePlugins(core_);
        window_ = new QWidget;
        auto* layout = new QVBoxLayout(window_);
        editor_ = QDesignerComponents::createPropertyEditor(core_, window_);
        core_->setPropertyEditor(editor_);
        new QDesignerIntegration(core_, core_);
        form_ = core_->formWindowManager()->createFormWindow(window_);
        form_->setContents(QString::fromUtf8(form));
        core_->formWindowManager()->setActiveFormWindow(form_);
        layout->addWidget(form_);
        layout->addWidget(editor_);
        window_->resize(600, 800);
        window_->show();
        window_->activateWindow();
        (void)QTest::qWaitForWindowExposed(window_);
    }

    static void TearDownTestSuite() {
        delete window_;
        delete core_;
    }

    template <class T> T* formControl(const char* name) {
        return form_->mainContainer()->findChild<T*>(QLatin1String(name));
    }

    // Selects the control in the form, as a click does, and opens the property editor's line
    // edit for the property.
    QLineEdit* edit(QWidget* control, const char* property) {
        form_->clearSelection(false);
        form_->selectWidget(control, true);
        QApplication::processEvents();
        if (editor_->object() != control)
            editor_->setObject(control);
        auto* tree = editor_->findChild<QTreeWidget*>();
        if (!tree)
            return nullptr;
        const QList<QTreeWidgetItem*> items =
            tree->findItems(QLatin1String(property), Qt::MatchExactly | Qt::MatchRecursive, 0);
        if (items.isEmpty())
            return nullptr;
        tree->setCurrentItem(items.front(), 1);
        tree->editItem(items.front(), 1);
        QApplication::processEvents();
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }

    // What the property editor shows for the property.
    QString shown(const char* property) {
        auto* tree = editor_->findChild<QTreeWidget*>();
        const QList<QTreeWidgetItem*> items =
            tree->findItems(QLatin1String(property), Qt::MatchExactly | Qt::MatchRecursive, 0);
        return items.isEmpty() ? QString() : items.front()->text(1);
    }

    testsupport::MessageRecorder boxes_;
    static inline QDesignerFormEditorInterface* core_ = nullptr;
    static inline QWidget* window_ = nullptr;
    static inline QDesignerPropertyEditorInterface* editor_ = nullptr;
    static inline QDesignerFormWindowInterface* form_ = nullptr;
};

TEST_F(Designer, ATypedTextIsCheckedOnceWhenTheEditIsCommitted) {
    struct TypingRow {
        const char* control;
        const char* property;
        bool clear;         // the old text goes first
        const char* typed;  // then these keys
        bool byReturn;      // committed by Return, or by the focus leaving
        const char* result; // what the control and the editor hold then
        int boxes;
    };
    const TypingRow rows[] = {
        {"Sec1", "StartTime", false, "2", true, "00:00:00", 1},
        {"Punct1", "Entries", true, "", true, "-", 1},
        {"Sec1", "StartTime", true, "12:34:56", true, "12:34:56", 0},
        {"Punct1", "Entries", true, ";", false, ";", 0},
        {"Sec1", "StartTime", true, "24:00:00", false, "00:00:00", 1},
        {"Punct1", "Entries", false, "x", true, "-", 1},
    };
    for (const TypingRow& r : rows) {
        SCOPED_TRACE(testing::Message() << r.control << " " << r.typed);
        auto* control = formControl<sevlit::SurfaceControl>(r.control);
        ASSERT_NE(control, nullptr);
        QLineEdit* line = edit(control, r.property);
        ASSERT_NE(line, nullptr) << "the property editor's line edit has the focus";
        ASSERT_TRUE(editor_->isAncestorOf(line));
        boxes_.requests.clear();
        const QByteArray changed = r.property == QByteArrayLiteral("Entries")
                                       ? QByteArrayLiteral("2entriesChanged(QString)")
                                       : QByteArrayLiteral("2startTimeChanged(QString)");
        QSignalSpy notified(control, changed.constData());

        const QString initial = line->text();
        QString expected = initial;
        if (r.clear) {
            QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(line, Qt::Key_Delete);
            expected.clear();
        } else {
            QTest::keyClick(line, Qt::Key_End);
        }
        QTest::keyClicks(line, QLatin1String(r.typed));
        expected += QLatin1String(r.typed);
        EXPECT_TRUE(boxes_.requests.empty()) << "nothing is checked while the user types";
        EXPECT_EQ(notified.count(), 0);
        EXPECT_EQ(control->property(r.property).toString(), expected)
            << "the control holds the text as typed";

        if (r.byReturn)
            QTest::keyClick(line, Qt::Key_Return);
        else
            form_->mainContainer()->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(boxes_.requests.size(), static_cast<std::size_t>(r.boxes))
            << boxes_.prompts().join(u'|').toStdString();
        EXPECT_EQ(control->property(r.property).toString(), QLatin1String(r.result));
        EXPECT_EQ(notified.count(), QLatin1String(r.result) == initial ? 0 : 1)
            << "the committed text is notified when it is another than before the typing";
        EXPECT_EQ(control->heldTextProperty(), nullptr);
        EXPECT_EQ(shown(r.property), QLatin1String(r.result))
            << "the editor shows what the control holds";
    }
}

TEST_F(Designer, AtRunTimeEveryWriteIsCheckedAtOnce) {
    // Written by code, even in Designer's process: no line edit of the property editor types it.
    auto* sec = formControl<sevlit::Sec>("Sec1");
    ASSERT_NE(sec, nullptr);
    sec->setStartTime(QStringLiteral("00:00:002"));
    EXPECT_EQ(boxes_.requests.size(), 1u);
    EXPECT_EQ(sec->startTime(), QStringLiteral("00:00:00"));

    // And a control that no Designer made holds nothing.
    sevlit::Punct punct;
    punct.setEntries(QString());
    EXPECT_EQ(boxes_.requests.size(), 2u);
    EXPECT_EQ(punct.entries(), QStringLiteral("-"));
}

} // namespace

// What Designer's signal and slot editor offers of a control: the member sheet that it reads,
// from Designer's own extension. Each setter is a visible slot of the property's type, so that
// a signal of that type (a colour dialog's QColor, a line edit's QString, a check box's bool, a
// spin box's int) lists it.
TEST_F(Designer, TheSignalAndSlotEditorListsTheSettersAsSlots) {
    const std::pair<const char*, std::vector<QByteArray>> expected[] = {
        {"Sec1",
         {"setSecOn(bool)", "setSecColor(QColor)", "setBackColor(QColor)", "setStartTime(QString)",
          "display(QString)", "setTrafficRoute(int)", "setRefusalsInCode(bool)"}},
        {"Punct1", {"setEntries(QString)", "setPunctColor(QColor)", "setBackColor(QColor)"}},
    };
    for (const auto& [name, signatures] : expected) {
        SCOPED_TRACE(name);
        QWidget* control = formControl<QWidget>(name);
        ASSERT_NE(control, nullptr);
        auto* sheet =
            qt_extension<QDesignerMemberSheetExtension*>(core_->extensionManager(), control);
        ASSERT_NE(sheet, nullptr);
        std::vector<QByteArray> offered;
        for (int i = 0; i < sheet->count(); ++i)
            if (sheet->isSlot(i) && sheet->isVisible(i))
                offered.push_back(sheet->signature(i).toLatin1());
        for (const QByteArray& s : signatures)
            EXPECT_NE(std::find(offered.begin(), offered.end(), s), offered.end()) << s.constData();
        // And the refusal, among its signals.
        bool refused = false;
        for (int i = 0; i < sheet->count(); ++i)
            refused = refused || (sheet->isSignal(i) && sheet->signature(i) == u"refused(QString)");
        EXPECT_TRUE(refused);
    }
}
