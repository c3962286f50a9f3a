#include "document/message/DocumentStreamSections.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/TransitionRules.h"

namespace orvia {

void CDocumentStreamSections::SerializeTextures(CSceneGraph&, CArchive& ar, int32_t)
{
    if (ar.IsStoring()) {
        ar << uint32_t{0};
        return;
    }
    uint32_t count = 0;
    ar >> count;
    if (count != 0) {
        CLogger::Instance().Log(7, "Scene", "The stream's texture pool holds %u records; stored texture records are not read yet",
                                count);
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("stored texture pool records are not read yet"));
    }
}

bool CDocumentStreamSections::HasBackgroundImage(CSceneGraph&)
{
    return false;
}

void CDocumentStreamSections::SerializeBackground(CSceneGraph&, CArchive& ar)
{
    if (ar.IsStoring())
        return;
    throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                            QStringLiteral("a background image in the scene stream is not read"));
}

// The scene's own rules write and read their record (the empty one when
// the scene has no rules manager).
bool CDocumentStreamSections::SerializeTransitionRules(CSceneGraph& scene, CArchive& ar)
{
    scene.GetTransitionRules().Serialize(ar);
    return true;
}

void CDocumentStreamSections::SetProgress(CSceneGraph&, Progress which, const QString& text)
{
    m_progress[static_cast<std::size_t>(which)] = text;
}

void CDocumentStreamSections::ResetProgress()
{
    m_progress = {QString(), QString(), QStringLiteral("Unknown"), QStringLiteral("Unknown")};
}

} // namespace orvia
