#pragma once

/// \file
/// Punct: one punctuation mark (dash, colon, semicolon, point or comma) in the LED style and in
/// the 210 x 390 twip cell of a digit, so that a host can set it between digits.

#include "surface.h"

#include "platform/component/members.h"
#include "platform/component/server.h"

#include <QColor>
#include <QString>

#include <cstdint>

namespace sevlit {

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
/// Every write draws at once and then notifies the change: the host's site by the member's name
/// ("Entries"), and the Qt signal of the property (entriesChanged()).
class Punct : public platform::WithMembers<Punct, SurfaceControl> {
    Q_OBJECT
    Q_PROPERTY(QString Entries READ entries WRITE setEntries NOTIFY entriesChanged)
    Q_PROPERTY(QColor PunctColor READ punctColor WRITE setPunctColor NOTIFY punctColorChanged)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
public:
    /// The member ids of the dispatch interface _Punct.
    enum : std::int32_t {
        IdEntries = 0x68030000,
        IdPunctColor = 0x68030001,
        IdBackColor = 0x68030002,
    };
    /// The marks, in the order of figures::punctMarks.
    enum Mark : int { TT, DM, TB, ZB, MarkCount };

    /// The colour of a new control's marks: blue, 0x00C00000.
    static constexpr Color DefaultPunctColor = 0x00C00000;

    static const platform::MemberTable<Punct>& members();
    static const platform::ClassInfo& info();

    explicit Punct(QWidget* parent = nullptr);

    const platform::ClassInfo& classInfo() const override { return info(); }
    /// QObject's, by property name (the component side's own, by member id, is the host's).
    using QObject::setProperty;

    QString entries() const { return entries_; }
    /// Any text but the five marks is refused with a message, then the dash is written instead.
    void setEntries(const QString& text);

    /// The marks' colour; a system colour as the palette gives it.
    QColor punctColor() const;
    /// The marks' colour value, as hosts and the saved settings have it.
    Color punctColorValue() const { return punctColor_; }
    /// Colours all four marks, the hidden ones too. An invalid QColor is refused; the alpha of
    /// a QColor is not kept.
    void setPunctColor(Color color);
    void setPunctColor(const QColor& color);
    void setPunctColor(Qt::GlobalColor color) { setPunctColor(QColor(color)); }

    /// The surface's colour; a system colour as the palette gives it.
    QColor backColor() const;
    Color backColorValue() const { return surfaceColor(); }
    /// An invalid QColor is refused.
    void setBackColor(Color color);
    void setBackColor(const QColor& color);
    void setBackColor(Qt::GlobalColor color) { setBackColor(QColor(color)); }

    bool markVisible(Mark mark) const { return element(mark).visible; }
    /// The mark that the control shows, as its name is said ("двоеточие"); empty while it shows
    /// none of the five (a new control, before its Show, has all four marks lit).
    QString shownMark() const;

    void onShow() override;

signals:
    void entriesChanged(const QString& entries);
    void punctColorChanged(const QColor& color);
    void backColorChanged(const QColor& color);

private:
    platform::ModuleObject counted_;
    QString entries_ = QStringLiteral("-");
    Color punctColor_ = DefaultPunctColor;
};

} // namespace sevlit
