#pragma once

/// \file
/// Ind: one decimal digit as a seven-segment figure of 210 x 390 twips.

#include "surface.h"

#include "platform/component/members.h"
#include "platform/component/server.h"

#include <QColor>

#include <cstdint>

namespace sevlit {

/// One decimal digit as a seven-segment figure (Sevlit.Ind), 210 x 390 twips, which it keeps
/// whatever size it is given. Num and Sec are made of these.
///
/// Its members (the Qt properties of the same names):
/// - Number: the digit shown, 0 to 9. Any 16-bit value is stored and read back; one outside
///   0 to 9 leaves the figure as it is. Through the Qt face a value beyond 16 bits is refused
///   (nothing changes).
/// - IndColor: the colour of all seven segments, 0x00C00000 (blue) at first.
/// - BackColor: the colour of the surface, the button face at first.
///
/// Every write draws at once and then notifies the change: the host's site by the member's name
/// ("Number"), and the Qt signal of the property (numberChanged()), also when the value is the
/// same as before.
class Ind : public platform::WithMembers<Ind, SurfaceControl> {
    Q_OBJECT
    Q_PROPERTY(int Number READ number WRITE setNumber NOTIFY numberChanged)
    Q_PROPERTY(QColor IndColor READ indColor WRITE setIndColor NOTIFY indColorChanged)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
public:
    /// The member ids of the dispatch interface _Ind.
    enum : std::int32_t {
        IdNumber = 0x68030000,
        IdIndColor = 0x68030001,
        IdBackColor = 0x68030002,
    };
    /// The segments, in the order of figures::digitSegments.
    enum Segment : int { CT, CM, CB, LT, LB, RT, RB, SegmentCount };

    /// The colour of a new digit's segments: blue, 0x00C00000.
    static constexpr Color DefaultIndColor = 0x00C00000;

    static const platform::MemberTable<Ind>& members();
    static const platform::ClassInfo& info();
    /// Which segments show digit 0 to 9.
    static bool segmentLit(int digit, Segment segment);

    explicit Ind(QWidget* parent = nullptr);

    const platform::ClassInfo& classInfo() const override { return info(); }
    /// QObject's, by property name (the component side's own, by member id, is the host's).
    using QObject::setProperty;

    /// The last value written, whatever it was.
    std::int16_t number() const { return number_; }
    /// Stores any value; 0 to 9 set the segments, others leave the figure as it is.
    void setNumber(std::int16_t value);
    /// The Qt face's write: a value beyond 16 bits is refused, nothing changes.
    void setNumber(int value);

    /// The segments' colour; a system colour as the palette gives it.
    QColor indColor() const;
    /// The segments' colour value, as hosts and the saved settings have it.
    Color indColorValue() const { return indColor_; }
    /// Colours all seven segments, the hidden ones too. An invalid QColor is refused; the alpha
    /// of a QColor is not kept.
    void setIndColor(Color color);
    void setIndColor(const QColor& color);
    void setIndColor(Qt::GlobalColor color) { setIndColor(QColor(color)); }

    /// The surface's colour; a system colour as the palette gives it.
    QColor backColor() const;
    Color backColorValue() const { return surfaceColor(); }
    /// Colours the surface. An invalid QColor is refused.
    void setBackColor(Color color);
    void setBackColor(const QColor& color);
    void setBackColor(Qt::GlobalColor color) { setBackColor(QColor(color)); }

    bool segmentVisible(Segment segment) const { return element(segment).visible; }
    /// The digit that the segments show: 8 on a new digit (all seven lit), then the last
    /// value from 0 to 9 written.
    int shownDigit() const { return shown_; }

    void onShow() override;

signals:
    void numberChanged(int number);
    void indColorChanged(const QColor& color);
    void backColorChanged(const QColor& color);

private:
    platform::ModuleObject counted_;
    std::int16_t number_ = 0;
    std::int8_t shown_ = 8;
    Color indColor_ = DefaultIndColor;
};

} // namespace sevlit
