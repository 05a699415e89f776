#pragma once

// Punct: one punctuation mark (dash, colon, semicolon, point or comma) in the LED style and in
// the 210 x 390 twip cell of a digit, so that a host can set it between digits.

#include "surface.h"

#include "platform/component/members.h"
#include "platform/component/server.h"

#include <QString>

#include <cstdint>

namespace sevlit {

class Punct : public platform::WithMembers<Punct, SurfaceControl> {
    Q_OBJECT
    Q_PROPERTY(QString Entries READ entries WRITE setEntries)
    Q_PROPERTY(uint PunctColor READ punctColor WRITE setPunctColor)
    Q_PROPERTY(uint BackColor READ backColor WRITE setBackColor)
public:
    enum : std::int32_t {
        IdEntries = 0x68030000,
        IdPunctColor = 0x68030001,
        IdBackColor = 0x68030002,
    };
    // The marks, in the order of the element table.
    enum Mark : int { TT, DM, TB, ZB, MarkCount };

    static constexpr Color DefaultPunctColor = 0x00C00000;

    static const platform::MemberTable<Punct>& members();
    static const platform::ClassInfo& info();

    explicit Punct(QWidget* parent = nullptr);

    const platform::ClassInfo& classInfo() const override { return info(); }

    QString entries() const { return entries_; }
    // Any text but the five marks is refused with a message, then the dash is written instead.
    void setEntries(const QString& text);
    Color punctColor() const { return punctColor_; }
    void setPunctColor(Color color);
    Color backColor() const { return surfaceColor(); }
    void setBackColor(Color color);

    bool markVisible(Mark mark) const { return element(mark).visible; }

    void onShow() override;

private:
    platform::ModuleObject counted_;
    QString entries_ = QStringLiteral("-");
    Color punctColor_ = DefaultPunctColor;
};

} // namespace sevlit
