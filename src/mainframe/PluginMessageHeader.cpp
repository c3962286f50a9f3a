#include "mainframe/PluginMessageHeader.h"

#include "mainframe/MessageFileKind.h"
#include "platform/archive/Archive.h"

#include <cstdint>

namespace orvia {

QString ReadPluginMessageOwner(CArchive& ar)
{
    uint16_t first = 0;
    uint16_t kind = 0;
    ar >> first >> kind;
    QString progId;
    if (kind == filekind::kPlugin)
        ar >> progId;
    return progId;
}

} // namespace orvia
