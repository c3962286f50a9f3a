// The scene proxy's node streams and node files: NodesToStream gives the
// scene's nodes as a compressed byte array a client keeps or hands to
// another scene's StreamToNodes; ExportNodes and ImportNodes write and read
// node files (ImportNodes also takes a node file's bytes); SaveKeyframeFile
// saves the canvas document under a name. ExportNodes's options, when they
// read as a truth value, say for that one export whether every
// transformation of a node is written or only its active one; the
// program's own choice is put back afterwards.
//
// Every member holds the proxy's lock for its whole run. NodesToStream
// selects every node but cameras and lights for the time of the write (the
// writer writes the selected nodes) and puts the selection back; it does
// so through the document, which acts on its current scene only, so a
// scene the canvas does not show writes the nodes it has selected.

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/sceneproxy/NodeStreamBytes.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "automation/sceneproxy/SceneProxyRows.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/archive/WholeFile.h"
#include "platform/log/Logger.h"
#include "scene/graph/NodeExportOption.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "views/MfcglView.h"

#include <QApplication>

#include <span>
#include <vector>

namespace orvia::automation {

namespace {

constexpr const char* kStreamChannel = "KOVA";
constexpr int kStreamInfoLevel = 1;
constexpr int kStreamFailLevel = 7;
// Render-pass masks of the nodes a stream leaves out.
constexpr int32_t kStreamCameraPass = 4;
constexpr int32_t kStreamLightPass = 8;

QString StreamLogText(const Variant& value)
{
    return QString::fromStdString(VariantToLogString(value));
}

Variant StreamPlain(const Variant& value)
{
    Variant plain;
    value.CopyDeref(&plain);
    return plain;
}

bool StreamLeavesOut(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    const int32_t mask = primitive ? primitive->GetRenderPassMask() : 0;
    return mask == kStreamCameraPass || mask == kStreamLightPass;
}

// Selects what NodesToStream writes and puts the selection back however
// the write ends. The document's calls act on its current scene.
class StreamSelection
{
public:
    StreamSelection(CTimelineDoc& document, const CSceneGraph& scene) : m_document(document)
    {
        for (CNode* node = scene.GetNextNodeInTransform(nullptr, nullptr); node;
             node = scene.GetNextNodeInTransform(node, nullptr)) {
            const bool selected = m_document.IsTimelineNode(node);
            if (StreamLeavesOut(*node)) {
                if (selected && m_document.DeselectNode(node))
                    m_deselected.push_back(node);
            } else if (!selected && m_document.SetSelectedNode(node)) {
                m_added.push_back(node);
            }
        }
    }
    ~StreamSelection()
    {
        for (CNode* node : m_added)
            m_document.DeselectNode(node);
        for (CNode* node : m_deselected)
            m_document.SetSelectedNode(node);
    }
    StreamSelection(const StreamSelection&) = delete;
    StreamSelection& operator=(const StreamSelection&) = delete;

private:
    CTimelineDoc& m_document;
    std::vector<CNode*> m_added;
    std::vector<CNode*> m_deselected;
};

Variant SceneNodesToStream(CSceneProxy& proxy)
{
    return RunMember(&proxy, "CSceneProxy::NodesToStream", EntryLine("CSceneProxy::NodesToStream", &proxy), [&] {
        SceneProxyLock lock(proxy);
        Variant result;
        proxy.WithScene([&](CSceneGraph& scene) {
            CTimelineDoc* document = SceneCanvasDocument(scene);
            if (!document)
                return;
            std::vector<uint8_t> block;
            try {
                StreamSelection selection(*document, scene);
                block = scene.StoreNodeTreeCompressed(false);
            } catch (const CFileException& error) {
                CLogger::Instance().Log(kStreamFailLevel, kStreamChannel, "CFileException %x in NodesToStream",
                                        error.m_cause);
            } catch (const CArchiveException& error) {
                CLogger::Instance().Log(kStreamFailLevel, kStreamChannel, "CArchiveException %x in NodesToStream",
                                        error.m_cause);
            }
            if (block.size() <= CNodeStreamBytes::kLengthBytes) {
                CLogger::Instance().Log(kStreamFailLevel, kStreamChannel, "No data to stream");
                return;
            }
            const uint32_t length = static_cast<uint32_t>(block[0]) | static_cast<uint32_t>(block[1]) << 8 |
                static_cast<uint32_t>(block[2]) << 16 | static_cast<uint32_t>(block[3]) << 24;
            CLogger::Instance().Log(kStreamInfoLevel, kStreamChannel, "Compressed stream from %d to %d bytes",
                                    static_cast<int32_t>(length), static_cast<int32_t>(block.size()));
            result = CNodeStreamBytes::ToArray(block);
        });
        return result;
    });
}

// Reads a plain node stream into the scene (its nodes added), with the
// canvas's context current as loading makes textures.
void StreamLoadNodes(CSceneProxy& proxy, CSceneGraph& scene, CTimelineDoc& document, const std::vector<uint8_t>& plain)
{
    if (CMfcglView* view = SceneCanvasView(proxy))
        view->EnsureContextCurrent();
    const bool waitCursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (waitCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* manager = dynamic_cast<CFrameBufferMgr*>(document.GetFrameBufferMgr());
    const bool current = manager && manager->GetCurrentScene() == &scene;
    try {
        CMemFile file{std::span<const uint8_t>(plain)};
        CArchive ar(&file, CArchive::load);
        try {
            scene.SerializeScene(ar, &document, current, false, false, CSceneGraph::kImportKeepNames);
        } catch (...) {
            ar.Abort();
            throw;
        }
        ar.Close();
    } catch (const CFileException& error) {
        CLogger::Instance().Log(kStreamFailLevel, kStreamChannel, "CFileException %x in StreamToNodes", error.m_cause);
    } catch (const CArchiveException& error) {
        CLogger::Instance().Log(kStreamFailLevel, kStreamChannel, "CArchiveException %x in StreamToNodes",
                                error.m_cause);
    }
    if (waitCursor)
        QApplication::restoreOverrideCursor();
    document.UpdateAllViews(nullptr, 0, nullptr);
}

void SceneStreamToNodes(CSceneProxy& proxy, const Variant& stream)
{
    RunMember(&proxy, "CSceneProxy::StreamToNodes",
              EntryLine("CSceneProxy::StreamToNodes", &proxy,
                        QStringLiteral(",stream=\"%1\"").arg(StreamLogText(stream))),
              [&] {
                  SceneProxyLock lock(proxy);
                  proxy.WithScene([&](CSceneGraph& scene) {
                      CTimelineDoc* document = SceneCanvasDocument(scene);
                      if (!document)
                          return;
                      const Variant plainArgument = StreamPlain(stream);
                      if (plainArgument.BaseType() == VT_EMPTY || plainArgument.BaseType() == VT_ERROR) {
                          CLogger::Instance().Log(kStreamFailLevel, kStreamChannel,
                                                  "CSceneProxy::StreamToNodes() rcvd empty array");
                          return;
                      }
                      std::vector<uint8_t> bytes;
                      if (!CNodeStreamBytes::BytesOf(plainArgument, &bytes)) {
                          CLogger::Instance().Log(kStreamFailLevel, kStreamChannel,
                                                  "CSceneProxy::StreamToNodes() expects a one-dimensional byte array");
                          return;
                      }
                      std::vector<uint8_t> plain;
                      uint32_t stated = 0;
                      const CNodeStreamBytes::Opened opened = CNodeStreamBytes::Open(bytes, &plain, &stated);
                      bytes.clear();
                      bytes.shrink_to_fit();
                      if (opened != CNodeStreamBytes::Opened::kRaw && opened != CNodeStreamBytes::Opened::kInflated) {
                          CLogger::Instance().Log(kStreamFailLevel, kStreamChannel,
                                                  "Failed to decompressed stream from %d to %d bytes",
                                                  static_cast<int32_t>(plainArgument.Array().size()),
                                                  static_cast<int32_t>(stated));
                          return;
                      }
                      CLogger::Instance().Log(kStreamInfoLevel, kStreamChannel, "Decompressed stream from %d to %d bytes",
                                              static_cast<int32_t>(plainArgument.Array().size()),
                                              static_cast<int32_t>(stated));
                      StreamLoadNodes(proxy, scene, *document, plain);
                  });
              });
}

// A node file (its version word first) read through `file` into the
// scene; the loader closes the archive.
bool StreamImportFrom(CSceneGraph& scene, CFile& file)
{
    CArchive ar(&file, CArchive::load);
    return scene.LoadNodesFromArchive(ar, CSceneGraph::kFromNodeFile | CSceneGraph::kNotifyViews);
}

bool SceneImportNodes(CSceneProxy& proxy, const Variant& stream)
{
    return RunMember(&proxy, "CSceneProxy::ImportNodes",
                     EntryLine("CSceneProxy::ImportNodes", &proxy,
                               QStringLiteral(",stream=\"%1\"").arg(StreamLogText(stream))),
                     [&] {
                         SceneProxyLock lock(proxy);
                         bool imported = false;
                         proxy.WithScene([&](CSceneGraph& scene) {
                             const Variant plain = StreamPlain(stream);
                             try {
                                 if (plain.Type() == VT_BSTR) {
                                     CFile file(plain.String(), CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite);
                                     imported = StreamImportFrom(scene, file);
                                 } else if (plain.IsArray()) {
                                     std::vector<uint8_t> bytes;
                                     if (CNodeStreamBytes::BytesOf(plain, &bytes)) {
                                         CMemFile file{std::span<const uint8_t>(bytes)};
                                         imported = StreamImportFrom(scene, file);
                                     }
                                 }
                             } catch (const CFileException& error) {
                                 CLogger::Instance().Log(kStreamFailLevel, kStreamChannel, "CFileException %x", error.m_cause);
                                 imported = false;
                             } catch (const CArchiveException& error) {
                                 CLogger::Instance().Log(kStreamFailLevel, kStreamChannel, "CArchiveException %x",
                                                         error.m_cause);
                                 imported = false;
                             }
                         });
                         return imported;
                     });
}

// The node-export option as ExportNodes's options give it (when they read
// as a truth value) for one export, put back as it was however it ends.
class StreamExportOptionScope
{
public:
    explicit StreamExportOptionScope(const Variant& options) : m_previous(GetNodeExportAllTransformations())
    {
        VARIANT_BOOL all = VARIANT_FALSE;
        if (Succeeded(options.ChangeTypeToBool(&all)))
            SetNodeExportAllTransformations(all != VARIANT_FALSE);
    }
    ~StreamExportOptionScope() { SetNodeExportAllTransformations(m_previous); }
    StreamExportOptionScope(const StreamExportOptionScope&) = delete;
    StreamExportOptionScope& operator=(const StreamExportOptionScope&) = delete;

private:
    bool m_previous;
};

bool SceneExportNodes(CSceneProxy& proxy, const QString& fileName, const Variant& options)
{
    return RunMember(&proxy, "CSceneProxy::ExportNodes",
                     EntryLine("CSceneProxy::ExportNodes", &proxy,
                               QStringLiteral(",zFilename=\"%1\",varOptions=\"%2\"").arg(fileName, StreamLogText(options))),
                     [&] {
                         SceneProxyLock lock(proxy);
                         bool written = false;
                         proxy.WithScene([&](CSceneGraph& scene) {
                             // Only a scene its output shows on a canvas is exported.
                             auto* buffer = dynamic_cast<CFrameBuffer*>(scene.GetFrameBuffer());
                             if (!buffer || buffer->GetScene() != &scene || !buffer->GetCanvasView() || fileName.isEmpty())
                                 return;
                             StreamExportOptionScope option(options);
                             try {
                                 // Stored into memory, then written whole: a failed
                                 // export keeps the old node file.
                                 CMemFile memory;
                                 memory.SetFilePath(fileName);
                                 CArchive ar(&memory, CArchive::store);
                                 written = scene.StoreNodesToArchive(ar, CSceneGraph::kFromNodeFile);
                                 if (written) {
                                     ar.Close();
                                     orvia::WriteWholeFile(fileName, memory);
                                 }
                             } catch (const CFileException& error) {
                                 CLogger::Instance().Log(kStreamFailLevel, kStreamChannel, "CFileException %x", error.m_cause);
                                 written = false;
                             }
                         });
                         return written;
                     });
}

bool SceneSaveKeyframeFile(CSceneProxy& proxy, const QString& fileName, const Variant& options)
{
    return RunMember(&proxy, "CSceneProxy::SaveKeyframeFile",
                     EntryLine("CSceneProxy::SaveKeyframeFile", &proxy,
                               QStringLiteral(",zFilename=\"%1\",varOptions=\"%2\"").arg(fileName, StreamLogText(options))),
                     [&] {
                         SceneProxyLock lock(proxy);
                         bool saved = false;
                         proxy.WithScene([&](CSceneGraph& scene) {
                             CTimelineDoc* document = SceneCanvasDocument(scene);
                             if (document && document->GetCurrentScene() == &scene)
                                 saved = document->SaveToPath(fileName, false);
                         });
                         return saved;
                     });
}

} // namespace

void AddSceneStreamRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddMethod<SceneP>(own, "NodesToStream", {}, VT_VARIANT, [](SceneP& p, DispatchCall&) { return SceneNodesToStream(p); });
    AddMethod<SceneP>(own, "StreamToNodes", {VT_VARIANT}, VT_EMPTY, [](SceneP& p, DispatchCall& c) {
        SceneStreamToNodes(p, c.Arg(0));
        return Variant();
    });
    AddMethod<SceneP>(own, "ExportNodes", {VT_BSTR, VT_VARIANT}, VT_BOOL, [](SceneP& p, DispatchCall& c) {
        return Variant::FromBool(SceneExportNodes(p, c.Text(0), c.Arg(1)));
    });
    AddMethod<SceneP>(own, "SaveKeyframeFile", {VT_BSTR, VT_VARIANT}, VT_BOOL, [](SceneP& p, DispatchCall& c) {
        return Variant::FromBool(SceneSaveKeyframeFile(p, c.Text(0), c.Arg(1)));
    });
    AddMethod<SceneP>(own, "ImportNodes", {VT_VARIANT}, VT_BOOL,
                      [](SceneP& p, DispatchCall& c) { return Variant::FromBool(SceneImportNodes(p, c.Arg(0))); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
