// CSceneGraph's import of nodes from the clipboard or a node file (".orn"),
// the load twin of the node export.

#include "scene/graph/SceneGraph.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "scene/node/Node.h"
#include "scene/safety/CaughtException.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneOutput.h"

#include <unordered_set>
#include <vector>

namespace {

// The newest node-file version this program reads.
constexpr uint32_t kNodeFileVersion = 2;

void Broadcast(int32_t event, const orvia::Variant& value)
{
    if (orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>()) {
        events->FireEventEx(event, value);
    }
}

// Restores the program-wide export mode and the document's node-file name
// however the import ends.
class ImportScope
{
public:
    ImportScope(orvia::ISceneDocument* document, int32_t mode) : m_document(document)
    {
        CSceneGraph::SetNodeExportMode(mode);
    }
    ~ImportScope()
    {
        if (m_document) {
            m_document->SetNodeFileName(QString());
        }
        CSceneGraph::SetNodeExportMode(0);
    }
    ImportScope(const ImportScope&) = delete;
    ImportScope& operator=(const ImportScope&) = delete;

private:
    orvia::ISceneDocument* m_document;
};

// The nodes a scene held before an import, so that an import that fails
// partway can take out again every node it added.
class ImportRollback
{
public:
    explicit ImportRollback(const CSceneGraph& scene)
    {
        for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
            m_before.insert(node);
        }
    }

    // Takes every node the failed import added out of the scene, topmost
    // first with its children; answers how many trees went.
    int32_t Undo(CSceneGraph& scene, orvia::ISceneDocument* document) const
    {
        std::vector<CNode*> added;
        for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
            if (m_before.count(node) == 0) {
                added.push_back(node);
            }
        }
        const std::unordered_set<const CNode*> addedSet(added.begin(), added.end());
        std::vector<CNode*> tops;
        for (CNode* node : added) {
            if (addedSet.count(node->GetParent()) == 0) {
                tops.push_back(node);
            }
        }
        for (CNode* node : tops) {
            if (!scene.ContainsNode(node)) {
                continue;
            }
            if (document) {
                document->UpdateAllViews(orvia::ISceneDocument::kHintNodeRemoved, node);
            }
            scene.RemoveTimelineNode(node);
            scene.RemoveNode(node, true, false);
        }
        return static_cast<int32_t>(tops.size());
    }

private:
    std::unordered_set<const CNode*> m_before;
};

} // namespace

// Reads the nodes of a paste or a node file into the scene through the
// node-tree stream, with the plug-in events around it, and closes the
// archive. A node-file version above 2 throws the archive's bad-schema
// exception before anything else happens; a failing read is logged and
// answers false, and the nodes read before the failure are taken out
// again: a damaged file or paste merges nothing.
bool CSceneGraph::LoadNodesFromArchive(CArchive& ar, uint32_t flags)
{
    const bool clipboard = (flags & kFromClipboard) != 0;
    const bool nodeFile = (flags & kFromNodeFile) != 0;
    orvia::ISceneDocument* document = GetDocument() ? GetDocument() : orvia::Service<orvia::ISceneDocument>();
    ImportScope scope(document, clipboard ? 2 : (nodeFile ? 1 : 0));
    const orvia::ISceneOutput* output = GetFrameBuffer();
    const orvia::Variant number = orvia::Variant::FromI4(output ? output->GetNumber() : 0);
    bool loaded = false;
    if (ar.IsLoading()) {
        if (nodeFile) {
            uint32_t version = 0;
            ar >> version;
            if (version > kNodeFileVersion) {
                CLogger::Instance().Log(7, "Scene", "Node file version %u is newer than %u", version,
                                        kNodeFileVersion);
                const CFile* file = ar.GetFile();
                throw CArchiveException(CArchiveException::badSchema, file ? file->GetFilePath() : QString());
            }
            ar.SetObjectSchema(version);
        }
        const CFile* file = ar.GetFile();
        const QString fileName = !clipboard && file ? file->GetFilePath() : QString();
        if (document) {
            document->SetNodeFileName(fileName);
        }
        Broadcast(clipboard ? orvia::IPluginEvents::kClipboardLoading : orvia::IPluginEvents::kNodeFileLoading,
                  number);
        // The host context leaves this thread while the stream is read: the
        // loaders borrow the contexts they need.
        GL(ContextTypeWin)->MakeCurrent(nullptr, nullptr);
        const ImportRollback rollback(*this);
        try {
            SerializeScene(ar, document, false, !fileName.isEmpty(), true, clipboard && !nodeFile ? 1 : 2);
            loaded = true;
        } catch (...) {
            orvia::LogCaughtSceneException("Main", "CSceneGraph::LoadNodesFromArchive caught exception");
            const int32_t undone = rollback.Undo(*this, document);
            if (undone > 0) {
                CLogger::Instance().Log(7, "Scene", "Damaged node stream: %d imported trees taken out again", undone);
            }
        }
    }
    try {
        ar.Close();
    } catch (...) {
        orvia::LogCaughtSceneException("Main", "CSceneGraph::LoadNodesFromArchive caught exception");
    }
    if (!clipboard) {
        Broadcast(orvia::IPluginEvents::kNodeFileClosed, number);
    }
    if (loaded) {
        Broadcast(clipboard ? orvia::IPluginEvents::kClipboardLoaded : orvia::IPluginEvents::kNodeFileLoaded, number);
        BuildAutoFollowList(nullptr, nullptr);
        if ((flags & kNotifyViews) != 0 && document) {
            document->UpdateAllViews(orvia::ISceneDocument::kHintNodesImported, nullptr);
        }
    }
    return loaded;
}
