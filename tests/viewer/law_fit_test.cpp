// Every law of the catalogue stands whole in the text box of the main and the extended window,
// which has no scroll bars: laid out in the box's own font and width, the last line ends inside
// the box. On failure the test lists each law that does not fit and by how many pixels, so that
// the text can be shortened (the window does not change).
//
// Run it alone:  ctest --test-dir build -R law_fit_test --output-on-failure
#include "platform/forms/controls.h"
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
    int over() const { return bottom - room; }
};

// Lays the text out in the box as it shows it, from the top, and measures where it ends.
Fit measure(platform::TextBox& box, int law) {
    box.setText(catalogue::lawText(law));
    QPlainTextEdit* edit = box.editor();
    QApplication::processEvents();
    edit->verticalScrollBar()->setValue(0);
    Fit fit;
    fit.law = law;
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
        // The face that the design's "MS Sans Serif" 8.25 pt resolves to, as on the desktop.
        const QFontInfo face(edit->font());
        EXPECT_EQ(face.family(), QStringLiteral("Liberation Sans"));
        ASSERT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        std::vector<Fit> fits;
        for (int law = 1; law <= LawCount; ++law)
            fits.push_back(measure(box, law));

        std::vector<Fit> clipped;
        std::copy_if(fits.begin(), fits.end(), std::back_inserter(clipped),
                     [](const Fit& f) { return f.over() > 0; });
        const Fit tightest =
            *std::max_element(fits.begin(), fits.end(),
                              [](const Fit& a, const Fit& b) { return a.over() < b.over(); });
        std::ostringstream report;
        report << formName << ": text box viewport " << edit->viewport()->width() << " x "
               << edit->viewport()->height() << " px, " << face.family().toStdString() << " "
               << face.pointSizeF() << " pt, lines " << tightest.lineHeight
               << " px apart; tightest: law " << tightest.law << " (" << tightest.lines
               << " lines, ends at " << tightest.bottom << " px)";
        std::cout << report.str() << '\n';

        std::ostringstream list;
        for (const Fit& f : clipped)
            list << "\n  law " << f.law << ": " << f.over() << " px too tall (" << f.lines
                 << " lines end at " << f.bottom << " px, the box shows " << f.room << ")";
        std::ostringstream numbers;
        for (const Fit& f : clipped)
            numbers << (numbers.tellp() > 0 ? ", " : "") << f.law;
        EXPECT_TRUE(clipped.empty())
            << clipped.size() << " of " << LawCount << " laws do not fit the text box of "
            << formName << ": " << numbers.str() << list.str();
    }
};

TEST_F(LawFit, EveryLawFitsTheMainWindow) {
    expectEveryLawFits("Form1");
}

TEST_F(LawFit, EveryLawFitsTheExtendedWindow) {
    expectEveryLawFits("expand");
}

} // namespace
