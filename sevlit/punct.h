#pragma once

/// \file
/// Punct: one punctuation mark (dash, colon, semicolon, point or comma) in the LED style and in
/// the 210 x 390 twip cell of a digit, so that a host can set it between digits.

#include "punct_model.h"
#include "sevlit/export.h"
#include "surface.h"

#include "platform/component/members.h"
#include "platform/component/server.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <memory>

namespace sevlit {

class PunctPrivate;

/// One punctuation mark in the cell of a digit (Sevlit.Punct), 210 x 390 twips.
///
/// Its members (the Qt properties of the same names):
/// - Entries: the mark, one of "-", ":", ";", "." and ",", the dash at first. Any other text
///   (compared exactly: no trimming) is refused with the message box "Разрешается только
///   введение 'тире, двоеточие, точка с запятой, точка, запятая'" (title "Недопустимое
///   значение!"), and the dash is written instead.
/// - PunctColor: the colour of the marks, 0x00C00000 (blue) at first.
/// - BackColor: the colour of the surface, the button face at first.
///
/// Every write draws at once and then notifies the host's site by the member's name ("Entries");
/// the Qt signal of the property (entriesChanged()) comes when the value is another.
class SEVLIT_WIDGETS_EXPORT Punct : public platform::WithMembers<Punct, SurfaceControl>,
                                    public PunctIds,
                                    private ModelListener {
    Q_OBJECT
    Q_PROPERTY(QString Entries READ entries WRITE setEntries NOTIFY entriesChanged)
    Q_PROPERTY(QColor PunctColor READ punctColor WRITE setPunctColor NOTIFY punctColorChanged)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
public:
    /// The marks, in the order of figures::punctMarks.
    enum Mark : int { TT, DM, TB, ZB, MarkCount };

    /// The colour of a new control's marks: blue, 0x00C00000.
    static constexpr Color DefaultPunctColor = defaults::PunctColor;

    /// \name The class
    ///@{

    /// Its member table (ids, names, types, defaults, saved keys) and its type information
    /// (Sevlit.Punct, its interfaces, events and pages), as Sevlit.ocx serves them.
    static const platform::MemberTable<Punct>& members();
    static const platform::ClassInfo& info();
    SEVLIT_WIDGETS_EXPORT const platform::ClassInfo& classInfo() const override { return info(); }
    ///@}

    /// A new control: all four marks lit in 0x00C00000 on the button face, until its first Show
    /// (a host's, or its own when Qt shows it with no host).
    explicit Punct(QWidget* parent = nullptr);
    /// Frees its private state.
    ~Punct() override;

    /// QObject's, by property name (the component side's own, by member id, is the host's).
    using QObject::setProperty;

    /// \name Entries
    ///@{

    /// The mark: "-", ":", ";", "." or "," (the dash at first), compared exactly, with no
    /// trimming. Any other text is refused with the message box "Разрешается только введение
    /// 'тире, двоеточие, точка с запятой, точка, запятая'" (title "Недопустимое значение!"),
    /// or with refusalsInCode() by refused() alone, and then the dash is written instead, drawn
    /// and notified.
    QString entries() const { return memberValue(IdEntries).toString(); }
    Q_SLOT void setEntries(const QString& text) { writeMember(IdEntries, text); }
    ///@}

    /// \name PunctColor
    ///@{

    /// The colour of all four marks, the hidden ones too (0x00C00000 at first). punctColor()
    /// gives it as a QColor (a system colour as the palette gives it), punctColorValue() as the
    /// colour value that hosts and the saved settings have.
    /// The one setter (to Qt's meta-object system a slot of a QColor) takes a QColor (whose
    /// alpha is not kept; an invalid one is ignored), a Qt colour name or a colour value.
    QColor punctColor() const { return platform::toQColor(punctColorValue()); }
    Color punctColorValue() const { return memberValue(IdPunctColor).toColor(); }
    void setPunctColor(AnyColor color) { writeMember(IdPunctColor, color.variant()); }
    ///@}

    /// \name BackColor
    ///@{

    /// The colour of the surface (the button face at first), as PunctColor is given and
    /// written.
    QColor backColor() const { return platform::toQColor(backColorValue()); }
    Color backColorValue() const { return memberValue(IdBackColor).toColor(); }
    void setBackColor(AnyColor color) { writeMember(IdBackColor, color.variant()); }
    ///@}

    /// \name What it shows
    ///@{

    /// Whether a mark is lit, and the mark that the control shows as its name is said
    /// ("двоеточие"); empty while it shows none of the five (a new control has all four lit).
    bool markVisible(Mark mark) const { return element(mark).visible; }
    QString shownText() const override;
    /// A label, "Знак" unless the host names it.
    AccessibleFace accessibleFace() const override {
        return {QAccessible::StaticText, QStringLiteral("Знак")};
    }
    ///@}

    /// Show: writes PunctColor, then Entries, with what they hold: a stored Entries that is no
    /// mark is refused now.
    void onShow() override;

signals:
    /// \name Change signals
    ///@{

    /// One for each write that changes the property, where the host's site is told of it, with
    /// the value that the property then holds (a refused text that leaves the dash in place of a
    /// dash changes nothing).
    void entriesChanged(const QString& entries);
    void punctColorChanged(const QColor& color);
    void backColorChanged(const QColor& color);
    ///@}

protected:
    /// A member's value by member id, as the model holds it, and its write as the Qt
    /// property's setter makes it; the accessors above are these.
    ///@{
    platform::Variant memberValue(std::int32_t id) const;
    void writeMember(std::int32_t id, const platform::Variant& value);
    ///@}

private:
    friend struct FaceMembers<Punct, PunctModel>;
    PunctModel& model() const;
    // The model's face: a refusal is the runtime's message box, a write the site's notification.
    bool refusedWrite(const Refusal& refusal) override;
    void written(std::int32_t id, bool changed) override { propertyChanged(id, changed); }
    void redraw() override { update(); }

    [[no_unique_address]] CountedObject counted_;
    // Its state (its model, and SurfaceControl's, whose d points to it too) lives behind this
    // one pointer, so that it can change without changing the class's size or layout.
    std::unique_ptr<PunctPrivate> d;

    // What the meta-object system (moc) takes for the colour setters: slots of a QColor, which
    // Designer's signal and slot editor offers to a signal of a QColor and which call the
    // setters above with it.
#ifdef Q_MOC_RUN
public:
    Q_SLOT void setPunctColor(const QColor& color);
    Q_SLOT void setBackColor(const QColor& color);
#endif
};

} // namespace sevlit
