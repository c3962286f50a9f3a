#include "macros/shotbox/ShotBoxEntry.h"

namespace orvia::macros {

CShotBoxEntry::CShotBoxEntry(CScriptEditorDoc* owner, const QString& shown, int32_t id)
    : savedName(owner ? shown : QString()), name(shown), hotKeyId(id), document(owner)
{
}

} // namespace orvia::macros
