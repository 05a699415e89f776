#pragma once

// The test container's surface and what it holds: controls of any registered class, hosted as a
// window design hosts them (platform::ControlSite), selected by a click, moved by a drag on the
// selection frame, read and written by property name, their events and property changes kept in
// a log, their property sheets, and the whole arrangement saved and loaded again.
//
//     Workbench bench;
//     platform::ControlSite& num = bench.insert("Sevlit.Num");    // Num1, selected
//     bench.writeProperty(num, "Max", "500");                      // a failure shows a message
//     saveArrangement(path, bench.arrangement());
//     auto loaded = Workbench::fromArrangement(loadArrangement(path), path);

#include "arrangement.h"

#include "platform/component/variant.h"
#include "platform/forms/container.h"
#include "platform/hosting/controlsite.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace platform {
class PropertySheet;
} // namespace platform

namespace testcontainer {

class SelectionFrame;

// The caption of the container's own message boxes.
QString appTitle();
// Shows a warning in the platform's message box with the container's title.
void showProblem(const QString& prompt);

class Workbench : public QObject {
    Q_OBJECT
public:
    explicit Workbench(QObject* parent = nullptr);
    ~Workbench() override;

    QWidget* surface() const { return surface_; }

    // A new control of a registered class (a programmatic id, or a class id in braces), named
    // after its class (Num1, Num2, ...), at the first free place, and selected. Throws
    // platform::Error when the class cannot be created.
    platform::ControlSite& insert(const QString& classId);
    // A control as an arrangement holds it: its name, place and settings (ReadProperties).
    platform::ControlSite& insert(const ArrangedControl& control);
    void remove(platform::ControlSite* site);

    // In the order of the surface (the order of insertion).
    std::vector<platform::ControlSite*> sites() const;
    platform::ControlSite* find(QStringView name) const;

    // The selected controls; the first one is the one that the property grid shows and whose
    // class's pages the property sheet shows.
    const std::vector<platform::ControlSite*>& selection() const { return selection_; }
    platform::ControlSite* current() const;
    // Only this control (nullptr: none).
    void select(platform::ControlSite* site);
    // Adds a control to the selection or takes it out (a click with Ctrl).
    void toggleSelected(platform::ControlSite* site);
    // Moves every selected control, in twips.
    void moveSelection(double dxTwips, double dyTwips);

    // A drag of a selection frame: screen positions in pixels.
    void beginDrag(QPointF screen);
    void dragTo(QPointF screen);
    void endDrag();

    struct PropertyRow {
        QString name;
        platform::VarType type = platform::VarType::Empty;
        QString typeName; // the named type (an enumeration), if any
        bool readOnly = false;
        QString value;
        QString help;
        bool unreadable = false; // reading it failed; value holds the reason
    };
    // Every property of the control's class, the host's extender ones first, in declared order.
    std::vector<PropertyRow> properties(platform::ControlSite& site) const;
    // Writes a property by name from text, converted as the by-name access converts it. A
    // failure (a text that does not convert, a read-only property, an error of the control) is
    // shown in a message box naming the property and the value, and gives false. A control that
    // refuses a value shows its own message itself.
    bool writeProperty(platform::ControlSite& site, const QString& name, const QString& text);

    // Calls About of a control that has it (the platform's about-box member id); false, with a
    // message, when it has none or the call fails.
    bool about(platform::ControlSite& site);
    // The platform's property sheet for the selection, with the pages of the first selected
    // control's class. Throws platform::Error when nothing is selected or the class has no pages.
    std::unique_ptr<platform::PropertySheet> propertySheet(QWidget* parent) const;

    // Every control with its class, name, place and settings (WriteProperties).
    std::vector<ArrangedControl> arrangement() const;
    // A new workbench with the controls of an arrangement. Throws platform::Error naming the
    // file and the line of the control that could not be made; nothing of it is left then.
    static std::unique_ptr<Workbench> fromArrangement(const std::vector<ArrangedControl>& controls,
                                                      const QString& fileName);

    // Events ("Num1.MouseDown(Button=1, Shift=0, X=105, Y=30)") and property changes
    // ("Num1: Value changed"), oldest first.
    const QStringList& log() const { return log_; }
    void clearLog() { log_.clear(); }

signals:
    void logged(const QString& line);
    void selectionChanged();
    void propertyChanged(platform::ControlSite* site, const QString& name);
    // A control was moved or changed its size.
    void placesChanged();
    void controlsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control of design, made hidden, with the log listening; the caller places it and
    // makes it visible.
    platform::ControlSite& host(platform::ControlDesign& design);
    QString nameFor(const QString& classId);
    void unname(const QString& folded);
    void freePlace(platform::ControlSite& site);
    static int bandOf(double twips);
    void take(platform::ControlSite& site);
    void retake(const platform::ControlSite* except);
    void forgetPlaces();
    void append(const QString& line);
    void syncFrames();
    void fitSurface();
    platform::ControlSite* siteOfWidget(const QWidget* widget) const;

    QPointer<QWidget> surface_;
    std::unique_ptr<platform::ControlContainer> controls_;
    std::vector<platform::ControlSite*> selection_;
    std::map<platform::ControlSite*, SelectionFrame*> frames_;
    QStringList log_;
    // The controls' names, case-folded, and for each stem of a name the lowest number that may
    // be free.
    QSet<QString> names_;
    std::map<QString, int> nextNumber_;
    // The places taken, widened by half the margin, by bands of BandHeight twips (a place in
    // every band it reaches), while placesKnown_; and for each size of control the first row
    // that may have room for it.
    static constexpr double BandHeight = 1440;
    bool placesKnown_ = false;
    std::map<int, std::vector<QRectF>> bands_;
    std::map<std::pair<double, double>, double> placesFull_;
    // The press that the filter has seen last: a press climbs to the parents of its widget and
    // comes by again.
    QPointer<QWidget> lastPressWidget_;
    quint64 lastPressTime_ = 0;
    QPointF lastPressAt_;
    // While a drag runs: where it began and where the selected controls stood then.
    QPointF dragStart_;
    std::vector<std::pair<QPointer<platform::ControlSite>, QPointF>> dragFrom_;
};

} // namespace testcontainer
