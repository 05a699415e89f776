#pragma once

// What the four Qt Quick types share: a figure of cells in twips, each a surface of one colour
// with rectangles on it, drawn by the scene graph; the mouse signals, with x and y in twips from
// the element under the pointer; the writes of Show when the element is complete; refusals as a
// signal; the accessible role, name and text, and whether its changes are announced.

#include "sevlit/figure.h"
#include "sevlit/model.h"

#include "platform/component/control.h"

#include <QColor>
#include <QQuickItem>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QAccessible>

#include <array>
#include <cstdint>
#include <vector>

namespace sevlitquick {

using platform::Color;

using sevlit::ButtonFace;

// The change signal of each member of an item's model, by member id: the signal of the QML
// property named as the member with a lower-case first letter; and which members' changes
// change what the element shows. Found once for each type.
struct ChangeSignals {
    struct Signal {
        const QMetaObject* declaredIn = nullptr;
        int local = -1; // among the signals of declaredIn
    };
    std::int32_t firstId = 0;
    std::array<Signal, 32> byId{};
    std::uint32_t shows = 0; // bit i for member firstId + i

    struct Member {
        std::int32_t id;
        const char16_t* name;
        bool shows;
    };
    static ChangeSignals find(const QMetaObject& type, const std::vector<Member>& members);
    template <class Item, class M> static const ChangeSignals& of() {
        static const ChangeSignals found = [] {
            std::vector<Member> members;
            for (const auto& row : M::members().rows())
                members.push_back({row.id, row.name, row.shows});
            return find(Item::staticMetaObject, members);
        }();
        return found;
    }
};

// A rectangle as the scene graph takes it: item units, and no area when hidden.
struct DrawnPiece {
    QRectF rect;
    QColor color;
};

class FigureItem : public QQuickItem, protected sevlit::ModelListener {
    Q_OBJECT
    // Whether each change of what the element shows is announced to assistive technology, as a
    // live region is: off (the default), a screen reader reads it when the user asks and hears
    // nothing at each change; on, every change goes out as a text change.
    Q_PROPERTY(bool announcesChanges READ announcesChanges WRITE setAnnouncesChanges NOTIFY
                   announcesChangesChanged)
    QML_ANONYMOUS
public:
    ~FigureItem() override;

    // The figure's size in twips; the implicit size is that at the screen's dpi.
    QSize figureSize() const { return figure_.size(); }

    // What a person reads off the element, for accessibility, as the widgets answer it: a
    // label named by what it is ("Число", unless the document names it) whose text is what the
    // figure shows; its description is the class ("Sevlit.Num").
    virtual QAccessible::Role accessibleRole() const { return QAccessible::StaticText; }
    virtual QString accessibleName() const = 0;
    virtual QString accessibleValue() const = 0;
    QString accessibleDescription() const;

    bool announcesChanges() const { return announcesChanges_; }
    void setAnnouncesChanges(bool on);

signals:
    // button: 1 left, 2 right, 4 middle; modifiers: 1 Shift, 2 Ctrl, 4 Alt; x and y in twips
    // from the top-left corner of the element under the pointer (a segment, a mark, a digit's
    // surface or the control's own), with no offset for the digit's place.
    void pressed(int button, int modifiers, qreal x, qreal y);
    void released(int button, int modifiers, qreal x, qreal y);
    void clicked(int button, int modifiers, qreal x, qreal y);
    void doubleClicked(int button, int modifiers, qreal x, qreal y);
    // A write that the control refused, with the text that the other faces show in a box.
    void refused(const QString& message);
    void announcesChangesChanged();

protected:
    // The figure of a layout, its elements in one colour, as the widgets have it; the change
    // signals of its model's members (ChangeSignals::of<Item, Model>()).
    FigureItem(QQuickItem* parent, const sevlit::figures::Layout& layout, Color elementColor,
               const ChangeSignals& changeSignals);

    // The figure, as every face draws it (sevlit/figure.h): cell 0 is the control's surface
    // with the layout's elements, cell 1 on digit 0 and so on. A change is drawn after changed().
    const sevlit::Figure& figure() const { return figure_; }
    sevlit::Figure& figure() { return figure_; }

    // A digit's cell: its surface and its seven segments, all lit, in a colour.
    void addDigitCell(Color color);
    // Digit numbers 0 to 9 light their segments; any other keeps the figure as it is. Cell 0:
    // the elements are a digit's segments (Ind).
    void showDigit(int cell, std::int16_t number);
    // The digit that a cell's segments show ('8' for all seven), as a character.
    QChar shownDigit(int cell) const;
    void removeCellsFrom(int first);
    void setElementsColor(int cell, Color color);
    void setCellsBack(Color color);

    void setFigureSize(QSize twips);
    // The figure has changed: draw it at the next frame. changed(cell): only that cell has
    // (its colours or what it shows); relaidOut(): the places of the cells may have moved.
    void changed();
    void changed(int cell);
    void relaidOut();
    // What the element shows may have changed: tell the accessibility clients of a change, as a
    // text change, if the element announces its changes.
    void announceValue();

    // Show: the control's own writes with its stored values, as the other faces run them
    // when their host shows them. Here: when the element is complete, and each time it becomes
    // visible again. Until the first, writes are only stored.
    virtual void show() = 0;
    // True while QML is making the element: its writes are stored, and Show applies them.
    bool isConstructing() const { return constructing_; }

    void classBegin() override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

    static QColor qColor(Color c);
    static Color colorOf(const QColor& c);

    // A member of the model by member id, as its QML property gives it.
    template <class Model> platform::Variant member(const Model& model, std::int32_t id) const {
        return Model::members().get(model, id);
    }
    template <class Model> QColor color(const Model& model, std::int32_t id) const {
        return qColor(member(model, id).toColor());
    }
    // A write from QML by member id: while QML makes the element, a member that Show writes is
    // only stored, and its change signal emitted if it is another; any other write is the
    // model's (Qt's check), whose written() emits the signal of a real change, and then its
    // refusals come.
    template <class Model>
    void write(Model& model, std::int32_t id, const platform::Variant& value) {
        const auto& table = Model::members();
        if (isConstructing() && table.writtenAtShow(id)) {
            if (table.store(model, id, value))
                emitChanged(id);
            return;
        }
        table.write(model, id, value, {sevlit::Check::Qt});
        flushRefusals();
    }
    template <class Model> void write(Model& model, std::int32_t id, const QColor& color) {
        write(model, id, platform::Variant::color(colorOf(color)));
    }
    // A number from QML for a whole-number member: its whole part, refused (refused()) when it
    // does not fit the member's 16 or 32 bits.
    template <class Model> void write(Model& model, std::int32_t id, double number) {
        const bool narrow = Model::members().row(id).type == platform::VarType::Int16;
        std::int32_t whole = 0;
        if (!takeWhole(number, narrow ? INT16_MIN : INT32_MIN, narrow ? INT16_MAX : INT32_MAX,
                       whole))
            return;
        write(model, id,
              narrow ? platform::Variant(static_cast<std::int16_t>(whole))
                     : platform::Variant(whole));
    }

    // A number from QML for a property of min to max (within 32 bits): its whole part, in out.
    // One whose whole part does not fit (NaN, the infinities, 1e300, 2^31 for 32 bits) is
    // refused: refused() says so, and false; QML's own conversion to int would make
    // -2147483648 of it.
    bool takeWhole(double number, std::int32_t min, std::int32_t max, std::int32_t& out);
    // Refuses a number beyond a property's range, as takeWhole() does.
    void refuseNumber(double number, std::int64_t min, std::int64_t max);

    // The face of a control's model: its refusals are kept until the write is done and then
    // emitted (flushRefusals()), so that a handler of refused() reads the fallback the model put
    // in place; its redraws are changed(). written() emits the member's change signal, and only
    // for a real change.
    bool refusedWrite(const sevlit::Refusal& refusal) override;
    void redraw() override { changed(); }
    void redrawDigit(int index) override { changed(index + 1); }
    void written(std::int32_t id, bool changed) override {
        if (changed)
            emitChanged(id);
    }
    void flushRefusals();
    // The change signal of a member; and an announcement, if its change changes what the element
    // shows.
    void emitChanged(std::int32_t id);

private:
    // A rectangle as drawn: device pixels of the window, from the item's top-left corner.
    struct Piece {
        QRect device;
        Color color = 0;
        bool visible = true;
        bool raisesEvents = true;
    };
    struct Layout {
        std::vector<Piece> pieces; // in paint order: each cell's surface, then its elements
        QRect figure;              // device pixels
        double dpr = 1;            // device pixels per item unit
        double unit = 1;           // device pixels per pixel of the figure at its own size
        double perTwipX = 0;       // device pixels per twip
        double perTwipY = 0;
    };
    Layout layout() const;
    // The piece that takes mouse input at a point, or Outside the figure, or Swallowed by a
    // visible piece that raises nothing.
    enum : int { Outside = -1, Swallowed = -2 };
    int pieceAt(const Layout& l, QPointF itemPoint) const;
    void emitMouse(void (FigureItem::*signal)(int, int, qreal, qreal), const QMouseEvent* event,
                   int piece);

    sevlit::Figure figure_;
    const ChangeSignals& changeSignals_;
    bool shown_ = false;
    bool constructing_ = false;
    bool announcesChanges_ = false;
    QString announced_;           // what the last announcement said the element shows
    QStringList pendingRefusals_; // by takeWhole() while constructing
    QStringList modelRefusals_;   // by the model, during its write
    // The pieces of a cell in layout().pieces: cell 0's surface and elements, then each digit's
    // surface and seven segments.
    std::size_t firstPiece(int cell) const;
    std::size_t pieceCount(int cell) const;

    // What the scene graph takes at its next sync, made on the GUI thread: each cell's pieces
    // in item units (a hidden one with no area), and whether the cell changed since the last
    // sync. A tick redraws the one digit that it changed.
    using Drawn = DrawnPiece;
    struct DrawnCell {
        std::vector<Drawn> pieces;
        QRectF bounds; // of the pieces shown
        bool opaque = false;
        bool dirty = true;
    };
    std::vector<DrawnCell> drawn_;
    // The layout that the drawn pieces stand on, until it is stale (its colours and visibility
    // are those of the last relayout: the drawn list has the current ones).
    Layout placed_;
    bool placedStale_ = true;
    std::vector<char> dirtyCells_;
    bool allDirty_ = true;
    // The piece that took the first button down, until every button is up.
    int pressPiece_ = Outside;
    bool pressed_ = false;
    bool afterDoubleClick_ = false;
};

} // namespace sevlitquick
