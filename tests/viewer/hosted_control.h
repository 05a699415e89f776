#pragma once

// What the tests of the ticker line and the button share: a control placed on a window of its
// own as a window's control site places it, the stored settings as the viewer's windows hold
// them, and what the pixels of a grabbed window show.

#include "viewer/button.h"
#include "viewer/outside_controls.h"
#include "viewer/ticker.h"

#include "platform/component/objects.h"
#include "platform/component/propertybag.h"
#include "platform/forms/timer.h"
#include "platform/forms/twips.h"
#include "support/fixtures.h"

#include <QDir>
#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>
#include <stdexcept>

namespace viewertest {

// Pixels of an image that differ from the background, and the box around them.
struct Lit {
    QRect box;
    int count = 0;
};

inline Lit litPixels(const QImage& image, const QRect& area, QRgb background) {
    Lit lit;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background) {
                ++lit.count;
                lit.box |= QRect(x, y, 1, 1);
            }
    return lit;
}

// Saves a picture for a person to look at when OUTSIDE_SNAPSHOT_DIR names a folder.
inline void snapshot(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("OUTSIDE_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// A control placed on a window of its own, as a window's control site puts it there.
template <class T> struct Hosted {
    QWidget window;
    testsupport::FixedDpi dpi{96};
    testsupport::RecordingSite site;
    std::unique_ptr<platform::Dispatch> object;
    T* control = nullptr;

    Hosted(const QString& progId, QSize sizeTwips, const platform::PropertyBag& bag,
           QColor background = Qt::black) {
        registerOutsideControls();
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, background);
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        window.resize(platform::twipsToPixelsX(sizeTwips.width() + 240),
                      platform::twipsToPixelsY(sizeTwips.height() + 240));
        object = platform::createObject(progId, &window);
        control = dynamic_cast<T*>(object.get());
        if (!control)
            throw std::runtime_error("created object is not of the expected class");
        control->setSite(&site);
        control->readProperties(bag);
        control->setGeometry(platform::twipsToPixelsX(120), platform::twipsToPixelsY(120),
                             platform::twipsToPixelsX(sizeTwips.width()),
                             platform::twipsToPixelsY(sizeTwips.height()));
        window.show();
        control->onShow();
        control->onResize();
    }

    QImage shot() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRect place() const { return control->geometry(); }
    platform::Timer& timer() {
        auto* t = control->template findChild<platform::Timer*>();
        if (!t)
            throw std::runtime_error("the ticker line has no timer");
        return *t;
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            timer().fire();
    }
};

// ---- Stored settings as the windows hold them

// speed: a tick long enough that real time never adds one; nullopt leaves it out of the bag.
inline platform::PropertyBag
tickerBag(const QString& display, std::optional<int> speed = 30000, int insChr = 95,
          bool replay = false, platform::Color foreColor = 0x0000FF00,
          const QString& font = QStringLiteral("MS Sans Serif,8.25,400,204")) {
    platform::PropertyBag bag;
    bag.set(QStringLiteral("display"), platform::Variant(display));
    if (speed)
        bag.set(QStringLiteral("speed"), platform::Variant(std::int32_t(*speed)));
    bag.set(QStringLiteral("inschr"), platform::Variant(std::int32_t(insChr)));
    bag.set(QStringLiteral("replay"), platform::Variant(replay));
    bag.set(QStringLiteral("font"), platform::Variant(font));
    bag.set(QStringLiteral("forecolor"), platform::Variant(static_cast<std::int32_t>(foreColor)));
    return bag;
}

inline platform::PropertyBag buttonBag(const QString& caption, platform::Color highlight = 0,
                                       platform::Color back = 0, platform::Color fore = 0x0000FF00,
                                       platform::Color dark = 0x00FFFFFF) {
    platform::PropertyBag bag;
    bag.set(QStringLiteral("caption"), platform::Variant(caption));
    bag.set(QStringLiteral("backcolor"), platform::Variant(static_cast<std::int32_t>(back)));
    bag.set(QStringLiteral("forecolor"), platform::Variant(static_cast<std::int32_t>(fore)));
    bag.set(QStringLiteral("font"), platform::Variant("Times New Roman,12,400,204"));
    bag.set(QStringLiteral("maskcolor"), platform::Variant(static_cast<std::int32_t>(0x8000000F)));
    bag.set(QStringLiteral("colordarkshadow"), platform::Variant(static_cast<std::int32_t>(dark)));
    bag.set(QStringLiteral("colorlightshadow"), platform::Variant(std::int32_t(0x00C0C0C0)));
    bag.set(QStringLiteral("colorhighlight"),
            platform::Variant(static_cast<std::int32_t>(highlight)));
    return bag;
}

inline const QSize tickerTwips(5535, 375);
inline const QSize closeTwips(2175, 495);

using Ticker = Hosted<outside::CooLine>;
using Button = Hosted<outside::AxButton>;

} // namespace viewertest
