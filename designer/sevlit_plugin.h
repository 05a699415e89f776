#pragma once

// The Sevlit controls in Qt Designer's widget box: one collection of four custom widgets, Ind,
// Num, Punct and Sec, each with its toolbox picture and its Qt properties, so that a .ui form
// can hold them and QUiLoader can build that form.

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <functional>

namespace platform {
struct ClassInfo;
}

namespace sevlitdesigner {

// What the widget box and the form builder need of one control class.
struct ControlKind {
    QString className;   // the Qt class name, as a .ui file names it: "sevlit::Num"
    QString includeFile; // for code that uic writes
    const platform::ClassInfo* info = nullptr;
    std::function<QWidget*(QWidget*)> create;
};

class ControlWidget : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    ControlWidget(ControlKind kind, QObject* parent);

    QString name() const override { return kind_.className; }
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override { return kind_.includeFile; }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override { return initialized_; }
    // Designer's: its controls' checked texts are checked when an edit is committed.
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    ControlKind kind_;
    bool initialized_ = false;
    QDesignerFormEditorInterface* core_ = nullptr; // Designer's; none in QUiLoader
};

class SevlitWidgets : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit SevlitWidgets(QObject* parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return widgets_; }

private:
    QList<QDesignerCustomWidgetInterface*> widgets_;
};

} // namespace sevlitdesigner
