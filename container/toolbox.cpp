#include "toolbox.h"

#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/component/registry.h"

#include <QPainter>

#include <algorithm>
#include <exception>

namespace testcontainer {

QPixmap placeholderPicture() {
    // 16 x 15, the size of a toolbox picture: a plain framed grey tile.
    QPixmap p(16, 15);
    p.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter painter(&p);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, 15, 14);
    painter.drawRect(4, 4, 7, 6);
    return p;
}

QPixmap toolboxPicture(const platform::ClassInfo& info) {
    if (!info.toolboxResourcePath.isEmpty()) {
        // Read now: the resource lives only as long as its server stays loaded.
        QPixmap own(info.toolboxResourcePath);
        if (!own.isNull())
            return own;
    }
    return placeholderPicture();
}

std::vector<ToolboxEntry> registeredControls(QStringList* problems) {
    // A registry that cannot be read costs only itself: what the others hold is listed.
    std::vector<platform::Error> unread;
    const platform::RegistryData data = platform::Registry::view().mergedReadable(&unread);
    if (problems)
        for (const platform::Error& e : unread)
            *problems << e.message();
    std::vector<ToolboxEntry> entries;
    for (const auto& [clsid, c] : data.classes) {
        if (!c.control || c.progId.isEmpty())
            continue;
        ToolboxEntry e;
        e.progId = c.progId;
        e.className = c.name;
        e.clsid = clsid;
        // The class's table comes with an object of it; this one is made and dropped at once.
        try {
            const auto probe = platform::createObject(clsid);
            e.picture = toolboxPicture(probe->classInfo());
        } catch (const platform::Error& error) {
            e.problem = error.message();
        } catch (const std::exception& error) {
            e.problem = QString::fromLocal8Bit(error.what());
        }
        if (e.picture.isNull())
            e.picture = placeholderPicture();
        entries.push_back(std::move(e));
    }
    std::sort(entries.begin(), entries.end(), [](const ToolboxEntry& a, const ToolboxEntry& b) {
        return a.progId.compare(b.progId, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

} // namespace testcontainer
