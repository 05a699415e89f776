// Every law of the catalogue stands whole in the text box of the main and the extended window,
// which has no scroll bars, whichever face the user's machine gives for the box's font: laid out
// in each face that the runtime may put in its place (the metric-compatible substitute, and the
// face with every script for a machine without it) at the box's size and width, the last line
// ends a full line above the box's bottom edge, so that no face a little taller than these cuts
// a law off; fully hinted (a desktop's setting), the last line ends inside the box. A second run
// stands for a machine without Liberation, and checks that the box really shows a face measured
// here there too, not the one that fontconfig's aliases give for the missing one. On failure the
// test lists, for each face, each law that does not fit and by how many pixels, so that the text
// can be shortened (the window does not change).
//
// Run it alone:  ctest --test-dir build -R law_fit_test --output-on-failure
#include "platform/forms/controls.h"
#include "platform/forms/fonts.h"
#include "platform/forms/form.h"
#include "support/test_support.h"
#include "viewer/catalogue.h"
#include "viewer/extended_window.h"
#include "viewer/main_window.h"
#include "viewer/outside_controls.h"

#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

constexpr int LawCount = 267;

struct Fit {
    int law = 0;
    int lines = 0;
    int bottom = 0; // pixel row below the last line, in the box's viewport
    int room = 0;   // the viewport's height
    double lineHeight = 0;
    bool freeLine = true; // whether a line of room must be left free at the bottom
    int free() const { return freeLine ? int(std::ceil(lineHeight)) : 0; }
    // How far the text runs into the room it must leave free at the bottom.
    int over() const { return bottom + free() - room; }
};

// Lays the text out in the box as it shows it, from the top, and measures where it ends.
Fit measure(platform::TextBox& box, int law, bool freeLine) {
    box.setText(catalogue::lawText(law));
    QPlainTextEdit* edit = box.editor();
    QApplication::processEvents();
    edit->verticalScrollBar()->setValue(0);
    Fit fit;
    fit.law = law;
    fit.freeLine = freeLine;
    fit.room = edit->viewport()->height();
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    fit.bottom = edit->cursorRect(end).bottom() + 1;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        fit.lines += b.layout()->lineCount();
    fit.lineHeight = edit->document()->begin().layout()->lineAt(0).height();
    return fit;
}

class LawFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::registerSevlit();
        registerOutsideControls();
        registerViewerForms();
    }
    void TearDown() override {
        platform::closeAllForms();
        QApplication::processEvents();
    }

    static void expectEveryLawFits(const char* formName) {
        platform::Form* form = platform::showForm(QString::fromLatin1(formName));
        ASSERT_NE(form, nullptr);
        platform::TextBox& box = form->textBox(u"Text1");
        QPlainTextEdit* edit = box.editor();
        ASSERT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The faces that the design's "MS Sans Serif" may resolve to on a desktop, in turn.
        const QStringList faces = platform::fontFacesFor(box.font().family).families;
        ASSERT_GE(faces.size(), 2) << box.font().family.toStdString();
        const QFont designed = edit->font();
        // The box shows one of the faces measured below, whatever fontconfig's aliases give for
        // a face that is missing.
        EXPECT_TRUE(faces.contains(QFontInfo(designed).family()))
            << formName << ": the text box shows " << QFontInfo(designed).family().toStdString()
            << ", none of " << faces.join(u", ").toStdString();
        // A run that stands for a machine without some faces names them.
        const QStringList hidden =
            qEnvironmentVariable("LAW_FIT_HIDDEN_FACES").split(u',', Qt::SkipEmptyParts);
        for (const QString& face : faces) {
            if (hidden.contains(face))
                continue;
            // Hinted as the desktop has it, with a line to spare; and fully (a desktop setting),
            // which rounds each glyph's advance to whole pixels and so breaks the lines elsewhere:
            // there two of the longest laws have a line more, and must still stand
            // whole.
            for (const QFont::HintingPreference hinting :
                 {QFont::PreferDefaultHinting, QFont::PreferFullHinting}) {
                QFont f = designed;
                f.setFamilies({face});
                f.setHintingPreference(hinting);
                edit->setFont(f);
                // Every face must be installed here (scripts/setup.sh), or the test measures
                // another.
                ASSERT_EQ(QFontInfo(edit->font()).family(), face);
                expectEveryLawFitsIn(box, formName, hinting == QFont::PreferDefaultHinting);
            }
        }
        edit->setFont(designed);
    }

    static void expectEveryLawFitsIn(platform::TextBox& box, const char* formName, bool freeLine) {
        QPlainTextEdit* edit = box.editor();
        const QFontInfo face(edit->font());
        const std::string faceName =
            face.family().toStdString() +
            (edit->font().hintingPreference() == QFont::PreferFullHinting ? " (full hinting)" : "");
        std::vector<Fit> fits;
        for (int law = 1; law <= LawCount; ++law)
            fits.push_back(measure(box, law, freeLine));

        std::vector<Fit> clipped;
        std::copy_if(fits.begin(), fits.end(), std::back_inserter(clipped),
                     [](const Fit& f) { return f.over() > 0; });
        const Fit tightest =
            *std::max_element(fits.begin(), fits.end(),
                              [](const Fit& a, const Fit& b) { return a.over() < b.over(); });
        std::ostringstream report;
        report << formName << ": text box viewport " << edit->viewport()->width() << " x "
               << edit->viewport()->height() << " px, " << faceName << " " << face.pointSizeF()
               << " pt, lines " << tightest.lineHeight << " px apart; tightest: law "
               << tightest.law << " (" << tightest.lines << " lines, ends at " << tightest.bottom
               << " px, " << -tightest.over() << " px to spare"
               << (freeLine ? " below the free line)" : ")");
        std::cout << report.str() << '\n';

        std::ostringstream list;
        for (const Fit& f : clipped)
            list << "\n  law " << f.law << ": " << f.over() << " px too tall (" << f.lines
                 << " lines end at " << f.bottom << " px; the box shows " << f.room - f.free()
                 << (freeLine ? " with a free line below)" : ")");
        std::ostringstream numbers;
        for (const Fit& f : clipped)
            numbers << (numbers.tellp() > 0 ? ", " : "") << f.law;
        EXPECT_TRUE(clipped.empty())
            << clipped.size() << " of " << LawCount << " laws do not fit the text box of "
            << formName << " in " << faceName << (freeLine ? " with a line to spare: " : ": ")
            << numbers.str() << list.str();
    }
};

TEST_F(LawFit, EveryLawFitsTheMainWindow) {
    expectEveryLawFits("Form1");
}

TEST_F(LawFit, EveryLawFitsTheExtendedWindow) {
    expectEveryLawFits("expand");
}

} // namespace
