#pragma once

// The test container's window: the toolbox of registered controls on the left, the surface in
// the middle, the selected control's properties on the right and the event log below.

#include "toolbox.h"
#include "workbench.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QTableWidget;
class QTableWidgetItem;

namespace testcontainer {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Workbench& workbench() const { return *bench_; }

    // The arrangement file that Save writes; empty until one is opened or saved.
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& path);

    // Replaces what is open with the arrangement in a file. A file that cannot be read, a
    // malformed one, or a control of it that cannot be made gives a message naming the file and
    // the line, and what is open stays as it was (false).
    bool openFile(const QString& path);
    // Writes the arrangement; a failure gives a message (false).
    bool saveFile(const QString& path);

    // Inserts a control by programmatic id or class id; a failure gives a message (nullptr).
    platform::ControlSite* insertControl(const QString& classId);
    // Reads the registry's control classes into the toolbox again.
    void refreshToolbox();
    // Fills the property grid from the selected control.
    void refreshProperties();

    QListWidget* toolbox() const { return toolbox_; }
    QTableWidget* propertyGrid() const { return grid_; }
    QPlainTextEdit* eventLog() const { return log_; }
    QScrollArea* surfaceArea() const { return area_; }

public slots:
    void showInsertDialog();
    void showPropertySheet();
    void aboutSelected();
    void removeSelected();
    void open();
    void save();
    void saveAs();

private:
    void attach(std::unique_ptr<Workbench> bench);
    void updateTitle();
    void updateActions();
    void propertyEdited(QTableWidgetItem* item);

    std::unique_ptr<Workbench> bench_;
    QString fileName_;
    std::vector<ToolboxEntry> entries_;
    // The registries' problems told so far.
    QStringList toldProblems_;
    QListWidget* toolbox_ = nullptr;
    QScrollArea* area_ = nullptr;
    QLabel* selectedLabel_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QAction* removeAction_ = nullptr;
    QAction* sheetAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QPointer<platform::ControlSite> gridSite_; // whose rows the grid holds
    bool filling_ = false;
    bool refreshPending_ = false;
};

} // namespace testcontainer
