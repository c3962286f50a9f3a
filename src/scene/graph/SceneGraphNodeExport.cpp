// CSceneGraph's export of nodes to the clipboard or to a node file (".orn"),
// the store twin of LoadNodesFromArchive.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"
#include "scene/graph/NodeExportOption.h"

#include "platform/archive/Archive.h"
#include "platform/archive/File.h"
#include "platform/dispatch/Variant.h"
#include "scene/safety/CaughtException.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneOutput.h"

namespace {

// The node-file version this program writes (and the newest it reads).
constexpr uint32_t kNodeFileVersionWritten = 2;

// Sets the program-wide export mode and the document's node-file name for
// the store, and clears both however it ends.
class ExportScope
{
public:
    ExportScope(orvia::ISceneDocument* document, int32_t mode, const QString& fileName) : m_document(document)
    {
        CSceneGraph::SetNodeExportMode(mode);
        if (m_document) {
            m_document->SetNodeFileName(fileName);
        }
    }
    ~ExportScope()
    {
        if (m_document) {
            m_document->SetNodeFileName(QString());
        }
        CSceneGraph::SetNodeExportMode(0);
    }
    ExportScope(const ExportScope&) = delete;
    ExportScope& operator=(const ExportScope&) = delete;

private:
    orvia::ISceneDocument* m_document;
};

} // namespace

// Whether exports write every transformation of a node (the main
// frame's node-export option, process-wide; on at start).
void CSceneGraph::Data::SetExportAllTransformations(bool on)
{
    s_exportAllTransformations.store(on);
}

bool CSceneGraph::Data::GetExportAllTransformations()
{
    return s_exportAllTransformations.load();
}

bool orvia::GetNodeExportAllTransformations()
{
    return CSceneGraph::Data::GetExportAllTransformations();
}

void orvia::SetNodeExportAllTransformations(bool on)
{
    CSceneGraph::Data::SetExportAllTransformations(on);
}

// Writes the scene's nodes through the node-tree stream for the clipboard
// (kFromClipboard) or a node file (kFromNodeFile: the version word 2
// first, so that LoadNodesFromArchive reads it back), with the export
// mode and the document's node-file name set for the duration. A stored
// node file is announced to the plug-ins (event 2 with the output's
// number). A failing store aborts the archive's file and answers false
// (SceneGraphNodeExport.cpp).
bool CSceneGraph::StoreNodesToArchive(CArchive& ar, uint32_t flags)
{
    if (!ar.IsStoring()) {
        return false;
    }
    const bool clipboard = (flags & kFromClipboard) != 0;
    const bool nodeFile = !clipboard && (flags & kFromNodeFile) != 0;
    orvia::ISceneDocument* document = GetDocument() ? GetDocument() : orvia::Service<orvia::ISceneDocument>();
    const CFile* file = ar.GetFile();
    const QString fileName = !clipboard && file ? file->GetFilePath() : QString();
    bool stored = false;
    {
        ExportScope scope(document, clipboard ? 2 : (nodeFile ? 1 : 0), fileName);
        try {
            if (nodeFile) {
                ar << kNodeFileVersionWritten;
            }
            SerializeScene(ar, document, false, !fileName.isEmpty(), Data::GetExportAllTransformations(), 2);
            ar.Flush();
            stored = true;
        } catch (...) {
            orvia::LogCaughtSceneException("Main", "CSceneGraph::StoreNodesToArchive caught exception");
            ar.Abort();
        }
    }
    if (stored && !clipboard) {
        const orvia::ISceneOutput* output = GetFrameBuffer();
        if (orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>()) {
            events->FireEventEx(orvia::IPluginEvents::kNodesStored,
                                orvia::Variant::FromI4(output ? output->GetNumber() : 0));
        }
    }
    return stored;
}
