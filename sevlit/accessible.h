#pragma once

// What the controls tell assistive technology (a screen reader), from what each says of itself
// (SurfaceControl::accessibleFace()): a label named by what it is ("Число", unless the host
// names it), whose text is what it shows as a person reads it ("20", "7", "12:34:56",
// "двоеточие"). A display offers no value to set and no action, so it has no value interface
// (Qt's bridge would add Increase and Decrease to one). A change of what it shows goes out as a
// text change only while the control announces its changes (announcesChanges, off by default):
// a control that changes every second would otherwise talk over everything else. The digits of
// Num and Sec are records, not objects of their own.

#include <QAccessible>
#include <QRect>
#include <QString>

class QAccessibleInterface;

namespace sevlit {

class SurfaceControl;

// The interface that Qt asks a control for (SurfaceControl::makeAccessible).
QAccessibleInterface* makeControlAccessible(SurfaceControl* control);

// Tells assistive technology that what the control shows went from before to after, as a text
// change, if the control announces its changes.
void announceShown(SurfaceControl* control, const QString& before, const QString& after);

// A text that is read, never edited or selected: what a display shows, as both faces of the
// controls give it. shown() is the whole text.
class ShownTextInterface : public QAccessibleTextInterface {
public:
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString s = shown();
        if (endOffset < 0 || endOffset > s.size())
            endOffset = static_cast<int>(s.size());
        startOffset = qBound(0, startOffset, endOffset);
        return s.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

protected:
    virtual QString shown() const = 0;
};

} // namespace sevlit
