#pragma once

// Ind: one decimal digit as a seven-segment figure of 210 x 390 twips.

#include "surface.h"

#include "platform/component/members.h"
#include "platform/component/server.h"

#include <cstdint>

namespace sevlit {

class Ind : public platform::WithMembers<Ind, SurfaceControl> {
    Q_OBJECT
    Q_PROPERTY(int Number READ numberForQt WRITE setNumberForQt)
    Q_PROPERTY(uint IndColor READ indColor WRITE setIndColor)
    Q_PROPERTY(uint BackColor READ backColor WRITE setBackColor)
public:
    enum : std::int32_t {
        IdNumber = 0x68030000,
        IdIndColor = 0x68030001,
        IdBackColor = 0x68030002,
    };
    // The segments, in the order of the element table.
    enum Segment : int { CT, CM, CB, LT, LB, RT, RB, SegmentCount };

    static constexpr Color DefaultIndColor = 0x00C00000;

    static const platform::MemberTable<Ind>& members();
    static const platform::ClassInfo& info();
    // Which segments show digit 0 to 9.
    static bool segmentLit(int digit, Segment segment);

    explicit Ind(QWidget* parent = nullptr);

    const platform::ClassInfo& classInfo() const override { return info(); }

    std::int16_t number() const { return number_; }
    // Stores any value; 0 to 9 set the segments, others leave the figure as it is.
    void setNumber(std::int16_t value);
    Color indColor() const { return indColor_; }
    void setIndColor(Color color);
    Color backColor() const { return surfaceColor(); }
    void setBackColor(Color color);

    bool segmentVisible(Segment segment) const { return element(segment).visible; }

    void onShow() override;

private:
    int numberForQt() const { return number_; }
    // Values beyond 16 bits are refused.
    void setNumberForQt(int value);

    platform::ModuleObject counted_;
    std::int16_t number_ = 0;
    Color indColor_ = DefaultIndColor;
};

} // namespace sevlit
