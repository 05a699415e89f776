#pragma once

// The toolbox of the test container: every control class in the registry that has a
// programmatic id, with its toolbox picture.

#include "platform/component/guid.h"
#include "platform/component/typeinfo.h"

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <vector>

namespace testcontainer {

struct ToolboxEntry {
    QString progId;
    QString className; // "Num": the stem of the names of its controls
    platform::Guid clsid;
    QPixmap picture;
    QString problem; // why its class could not be looked at, empty when it could
};

// The control classes of every registry that can be read, ordered by programmatic id. The
// picture of each comes from its class (ClassInfo::toolboxResourcePath, a Qt resource of its
// server, read while the server is loaded); a class without one gets a plain placeholder. A
// registry that cannot be read (damaged, unreadable, not to be trusted) is left out, and what
// is wrong with it, naming the file and the line, goes to *problems.
std::vector<ToolboxEntry> registeredControls(QStringList* problems = nullptr);

// The toolbox picture of a class: its own, or the placeholder when it names none or the
// resource cannot be read.
QPixmap toolboxPicture(const platform::ClassInfo& info);
QPixmap placeholderPicture();

} // namespace testcontainer
