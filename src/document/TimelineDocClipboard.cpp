// The canvas document's node copy and paste: the selected nodes travel as
// the scene's node stream under the clipboard format "SceneFormat".

#include "document/TimelineDoc.h"

#include "document/message/ToggleFile.h"
#include "document/ports/SceneClipboard.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

#include <span>

namespace {

// The version word of a node file.
constexpr uint32_t kNodeFileVersion = 2;

} // namespace

bool CTimelineDoc::WriteNodes(CArchive& ar, bool clipboard)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return false;
    if (!clipboard)
        ar << kNodeFileVersion;
    scene->SerializeScene(ar, this, false, !clipboard, true, CSceneGraph::kImportKeepNames);
    return true;
}

bool CTimelineDoc::ReadNodes(CArchive& ar, bool clipboard, bool versioned)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return false;
    const QString path = m_messageFile;
    uint32_t flags = CSceneGraph::kNotifyViews;
    if (clipboard)
        flags |= CSceneGraph::kFromClipboard;
    else if (versioned)
        flags |= CSceneGraph::kFromNodeFile;
    const bool read = scene->LoadNodesFromArchive(ar, flags);
    m_messageFile = path;
    return read;
}

bool CTimelineDoc::CopyNodesToClipboard()
{
    CLogger::Instance().Log(1, "Main", "Copying selected nodes to clipboard");
    CToggleFile memory(CToggleFile::kMessageCopyGrowth);
    try {
        CArchive ar(&memory, CArchive::store);
        if (!WriteNodes(ar, true))
            return false;
        ar.Close();
    } catch (const CException& error) {
        CLogger::Instance().Log(7, "Main", "Copying nodes failed: %s", error.GetErrorMessage().toUtf8().constData());
        return false;
    }
    const auto data = memory.GetData();
    CLogger::Instance().Log(1, "Main", "Copying %d bytes to clipboard", static_cast<int>(data.size()));
    orvia::ISceneClipboard* clipboard = orvia::Service<orvia::ISceneClipboard>();
    return clipboard && clipboard->SetSceneData(std::vector<uint8_t>(data.begin(), data.end()));
}

bool CTimelineDoc::PasteNodes()
{
    orvia::ISceneClipboard* clipboard = orvia::Service<orvia::ISceneClipboard>();
    std::vector<uint8_t> bytes;
    if (!clipboard || !clipboard->HasSceneData() || !clipboard->GetSceneData(&bytes))
        return false;
    try {
        CMemFile memory(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&memory, CArchive::load);
        return ReadNodes(ar, true, false);
    } catch (const CException& error) {
        CLogger::Instance().Log(7, "Main", "Pasting nodes failed: %s", error.GetErrorMessage().toUtf8().constData());
        return false;
    }
}
