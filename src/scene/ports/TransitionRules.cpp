#include "scene/ports/TransitionRules.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/log/Logger.h"

namespace orvia {

void ITransitionRules::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << static_cast<uint32_t>(0);
        return;
    }
    const uint32_t version = archive::ReadDword(ar);
    const uint32_t count = archive::ReadDword(ar);
    if (version != 1 || count != 0) {
        CLogger::Instance().Log(7, "Scene", "Conditional Transitions");
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("the scene's transition rules cannot be read without a rules manager"));
    }
}

} // namespace orvia
