// CSceneGraph's node-tree stream (docs/formats/scene-stream.md): clipboard
// copies, node files and automation node streams. Every timeline node is
// written with its descendants as nested records; a load adds the trees to
// an existing scene. The compressed form wraps the same bytes in one zlib
// stream behind their length.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"
#include "scene/graph/SceneLoadPhase.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneStreamReading.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/ports/TransformEvents.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <span>
#include <vector>

namespace {

using orvia::ISceneStreamSections;
using orvia::scenestream::LoadingNode;
using orvia::scenestream::Progress;
using orvia::scenestream::ReadDword;
using orvia::scenestream::RequireSections;
using ProgressItem = orvia::ISceneStreamSections::Progress;

constexpr uint32_t kThumbnailBytes = 256u * 256u * 4u;
// Hints of the document's views.
constexpr uint32_t kHintNodeRemoved = 5;
constexpr uint32_t kHintSceneLoaded = 18;
constexpr uint32_t kChildBoundsFlags = 512;
constexpr int32_t kMaxTimerWindows = 8;
// Nesting deeper than this is refused: real scenes nest a few levels, and a
// stream must not drive the reader's recursion without bound.
constexpr int32_t kMaxTreeDepth = 256;
constexpr std::size_t kInflateChunk = 64 * 1024;

thread_local int32_t t_treeDepth = 0;

// Counts the nesting of tree records on this thread while one is read.
class TreeDepth
{
public:
    TreeDepth()
    {
        if (t_treeDepth >= kMaxTreeDepth) {
            CLogger::Instance().Log(7, "Scene", "Node tree nested deeper than %d levels", kMaxTreeDepth);
            throw CArchiveException(CArchiveException::badSchema);
        }
        ++t_treeDepth;
    }
    ~TreeDepth() { --t_treeDepth; }
    TreeDepth(const TreeDepth&) = delete;
    TreeDepth& operator=(const TreeDepth&) = delete;
};

// Marks a node-tree store or load with the document for its whole run.
class SerializingMark
{
public:
    explicit SerializingMark(CSceneGraph& scene) : m_scene(scene) { Set(true); }
    ~SerializingMark() { Set(false); }
    SerializingMark(const SerializingMark&) = delete;
    SerializingMark& operator=(const SerializingMark&) = delete;

private:
    void Set(bool on)
    {
        if (ISceneStreamSections* sections = orvia::Service<orvia::ISceneStreamSections>()) {
            sections->SetSerializing(m_scene, on);
        }
    }
    CSceneGraph& m_scene;
};

// Texture section of the node-tree stream: present unless the caller has set
// the archive's object schema to 0 or 1 (the schema is put back).
bool HasTreeTextureSection(CArchive& ar)
{
    const uint32_t schema = ar.GetObjectSchema();
    ar.SetObjectSchema(schema);
    return schema != 0 && schema != 1;
}

void SkipBytes(CArchive& ar, uint32_t count)
{
    std::array<uint8_t, 4096> buffer{};
    while (count > 0) {
        const std::size_t step = std::min<std::size_t>(count, buffer.size());
        if (ar.Read(buffer.data(), step) != step) {
            throw CArchiveException(CArchiveException::endOfFile);
        }
        count -= static_cast<uint32_t>(step);
    }
}

int32_t AskImportMode()
{
    orvia::PromptRequest request;
    request.text = QStringLiteral("Import to nodes' saved transitions?");
    request.buttons = orvia::PromptButtons::YesNo;
    request.icon = orvia::PromptIcon::Question;
    request.defaultAnswer = orvia::IDYES; // unattended: keep the stored names
    const int32_t answer = orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
    return answer == orvia::IDNO ? CSceneGraph::kImportRename : CSceneGraph::kImportKeepNames;
}

void Tell(const QString& text)
{
    orvia::PromptRequest request;
    request.text = text;
    request.icon = orvia::PromptIcon::Warning;
    request.defaultAnswer = orvia::IDOK;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

// Whether a tree carries the node: it has a primitive, and one not made at
// run time from another node's object (a movie's audio clip, made again
// when the movie loads).
bool IsStoredInTree(const CNode* node)
{
    const CPrimitive* primitive = node->GetPrimitive();
    return primitive && !dynamic_cast<const orvia::IRunTimeObjectSceneRole*>(primitive);
}

// The children of a node that a tree carries.
std::vector<CNode*> StoredChildren(const CNode* node)
{
    std::vector<CNode*> children;
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        if (IsStoredInTree(child)) {
            children.push_back(child);
        }
    }
    return children;
}

uint32_t GetLe32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
        | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// One zlib inflate stream, ended on every way out of the read (a throw from
// the output's growth or the log included), so that a damaged stream never
// keeps zlib's window.
class InflateStream
{
public:
    InflateStream()
    {
        if (inflateInit(&m_stream) != Z_OK) {
            throw CArchiveException(CArchiveException::generic);
        }
    }
    ~InflateStream() { inflateEnd(&m_stream); }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    z_stream& Get() { return m_stream; }

private:
    z_stream m_stream{};
};

// Inflates one zlib stream that must give exactly `expected` bytes. The
// output grows with what the stream gives, never by the stated length.
std::vector<uint8_t> Inflate(std::span<const uint8_t> input, uint32_t expected)
{
    InflateStream inflater;
    z_stream& stream = inflater.Get();
    std::vector<uint8_t> out;
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (out.size() >= expected) {
            // More output than the stated length (or a stream that does not
            // end where it should): one byte more tells which.
            std::array<uint8_t, 1> extra{};
            stream.next_out = extra.data();
            stream.avail_out = 1;
            result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END && stream.avail_out == 1) {
                break;
            }
            CLogger::Instance().Log(7, "Scene", "Compressed node stream is longer than its stated %u bytes",
                                    expected);
            throw CArchiveException(CArchiveException::badSchema);
        }
        const std::size_t offset = out.size();
        const std::size_t step = std::min<std::size_t>(kInflateChunk, expected - offset);
        out.resize(offset + step);
        stream.next_out = out.data() + offset;
        stream.avail_out = static_cast<uInt>(step);
        result = inflate(&stream, Z_NO_FLUSH);
        out.resize(offset + step - stream.avail_out);
        if (result == Z_BUF_ERROR && stream.avail_in == 0) {
            throw CArchiveException(CArchiveException::endOfFile);
        }
        if (result != Z_OK && result != Z_STREAM_END) {
            CLogger::Instance().Log(7, "Scene", "Compressed node stream is damaged (zlib %d)", result);
            throw CArchiveException(result == Z_MEM_ERROR ? CArchiveException::generic
                                                          : CArchiveException::badSchema);
        }
    }
    if (out.size() != expected) {
        CLogger::Instance().Log(7, "Scene", "Compressed node stream gives %u of its stated %u bytes",
                                static_cast<uint32_t>(out.size()), expected);
        throw CArchiveException(CArchiveException::endOfFile);
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// One node's record

void CSceneGraph::Data::ReadPrimitiveRecord(CArchive& ar, CNode* node, CPrimitive* primitive)
{
    // Whatever a primitive's record throws, the second-id map is left empty.
    try {
        primitive->Serialize(ar);
    } catch (const CArchiveException&) {
        ClearMap(m_secondIds);
        CLogger::Instance().Log(1, "Primitive Load", "Archive Exception thrown by primitive for %s",
                                node->GetName().c_str());
        throw;
    } catch (const std::bad_alloc&) {
        ClearMap(m_secondIds);
        CLogger::Instance().Log(1, "Primitive Load", "Memory Exception thrown by primitive for %s",
                                node->GetName().c_str());
        throw;
    } catch (...) {
        ClearMap(m_secondIds);
        CLogger::Instance().Log(1, "Primitive Load", "Exception occurred loading primitive for %s",
                                node->GetName().c_str());
        throw CArchiveException(CArchiveException::badClass);
    }
}

// One node's record, type id, primitive record and transformations in
// either direction; false when there is no primitive to write, or the
// factory makes none for the type id read.
bool CSceneGraph::SerializeNodeRecord(CArchive& ar, CNode* node, bool allTransformations)
{
    if (ar.IsStoring()) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive) {
            return false;
        }
        node->Serialize(ar, nullptr);
        ar << static_cast<uint32_t>(primitive->GetTypeId());
        primitive->Serialize(ar);
        node->GetTransformation(); // every stored node carries one
        node->SerializeTransformations(ar, CTransformation::FrameRange{}, allTransformations);
        return true;
    }
    node->Serialize(ar, nullptr);
    const int32_t typeId = static_cast<int32_t>(ReadDword(ar));
    CPrimitive* primitive = node->GetPrimitive();
    if (!primitive) {
        primitive = CreatePrimitive(typeId);
        if (!primitive) {
            return false;
        }
        node->SetPrimitive(primitive);
        primitive->SetOwnerNode(node);
    }
    d->ReadPrimitiveRecord(ar, node, primitive);
    bool more = true;
    while (more) {
        auto t = std::make_unique<CTransformation>(QString(), node);
        more = t->Serialize(ar, CTransformation::FrameRange{}, false);
        orvia::scenestream::NameUnnamed(*t);
        if (CTransformation* previous = node->RemoveTransformation(t->GetName())) {
            delete previous; // a later record of the same name wins
        }
        CTransformation* added = t.release();
        node->AddTransformationObject(added);
        node->RefreshStateCache(added);
        orvia::scenestream::ApplyLoadedStart(node);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Store

void CSceneGraph::Data::ExchangeThumbnail(CArchive& ar)
{
    if (!ar.IsStoring()) {
        SkipBytes(ar, ReadDword(ar));
        return;
    }
    std::vector<uint8_t> pixels(kThumbnailBytes, 0);
    if (ISceneStreamSections* sections = orvia::Service<orvia::ISceneStreamSections>()) {
        // Only the timeline nodes show in the thumbnail.
        std::vector<std::pair<CPrimitive*, bool>> shown;
        for (CNode* node = q.GetNextNodeInTransform(nullptr, nullptr); node;
             node = q.GetNextNodeInTransform(node, nullptr)) {
            if (CPrimitive* primitive = node->GetPrimitive()) {
                shown.emplace_back(primitive, primitive->IsVisible());
                primitive->SetVisible(q.IsNodeInTimeline(node), 0);
            }
        }
        SetLoading(true);
        sections->RenderThumbnail(q, pixels);
        SetLoading(false);
        for (const auto& [primitive, visible] : shown) {
            primitive->SetVisible(visible, 0);
        }
    }
    ar << kThumbnailBytes;
    ar.Write(pixels.data(), pixels.size());
}

void CSceneGraph::Data::WriteNodeTree(std::vector<CNode*>& written, CNode* node, CArchive* ar, bool allTransformations)
{
    if (!IsStoredInTree(node)) {
        return; // a node without a primitive could not be read back; a run-time object is made again
    }
    written.push_back(node);
    const std::vector<CNode*> children = StoredChildren(node);
    if (ar) {
        Progress(q, ProgressItem::CurrentItem, node->GetNodeName());
        q.SerializeNodeRecord(*ar, node, allTransformations);
        *ar << static_cast<uint32_t>(children.size());
        Progress(q, ProgressItem::LastItem, node->GetNodeName());
    }
    for (CNode* child : children) {
        WriteNodeTree(written, child, ar, allTransformations);
    }
}

namespace {

// The trees of a node-tree store, in stream order: every timeline node whose
// parent is missing or not a timeline node, with its descendants; then the
// childless timeline nodes not yet written.
void WriteTimelineTrees(CSceneGraph::Data& data, std::vector<CNode*>& written, CArchive* ar, bool allTransformations)
{
    CSceneGraph& scene = data.q;
    const auto isWritten = [&written](const CNode* node) {
        return std::find(written.begin(), written.end(), node) != written.end();
    };
    for (CNode* node = scene.GetNextTimelineNode(nullptr); node; node = scene.GetNextTimelineNode(node)) {
        const CNode* parent = node->GetParent();
        if ((!parent || !scene.IsNodeInTimeline(parent)) && !isWritten(node)) {
            data.WriteNodeTree(written, node, ar, allTransformations);
        }
    }
    for (CNode* node = scene.GetNextTimelineNode(nullptr); node; node = scene.GetNextTimelineNode(node)) {
        if (node->GetChildCount() == 0 && !isWritten(node) && IsStoredInTree(node)) {
            written.push_back(node);
            if (ar) {
                scene.SerializeNodeRecord(*ar, node, allTransformations);
                *ar << static_cast<uint32_t>(0);
            }
        }
    }
}

} // namespace

// The node-tree stream in either direction: store writes every timeline
// node with its descendants as nested records (a thumbnail first when
// asked); load adds the stored trees to this scene. A failing record
// stops the load with the archive's exception; the nodes added before it
// stay, linked to their children. `notify` announces loaded top-level
// nodes to the document's views.
void CSceneGraph::SerializeScene(CArchive& ar, orvia::ISceneDocument* document, bool notify, bool thumbnail,
                                 bool allTransformations, int32_t mode)
{
    SerializingMark serializing(*this);
    if (!ar.IsStoring()) {
        const CSceneLoadPhase phase(CSceneLoadPhase::kNodeTree);
        if (thumbnail) {
            d->ExchangeThumbnail(ar);
        }
        int64_t remaining = ReadDword(ar);
        orvia::scenestream::CheckNodeCount(ar, static_cast<uint64_t>(remaining));
        if (HasTreeTextureSection(ar)) {
            RequireSections("texture").SerializeTextures(*this, ar, 1);
        }
        try {
            if (remaining > 0) {
                d->LoadNodeTree(ar, nullptr, remaining, document, notify, false, mode);
            }
        } catch (...) {
            d->FinishTreeLoad(notify ? document : nullptr);
            throw;
        }
        ActivateTransform(GetActiveTransformName(), kRefreshViews);
        d->FinishTreeLoad(notify ? document : nullptr);
        if (notify && document) {
            document->UpdateAllViews(kHintSceneLoaded, nullptr);
        }
        // The loaded nodes' surfaces that show other nodes get their pictures.
        GenerateObjectTextures(kObjectTexturesAll | kObjectTexturesStale | kObjectTexturesAnnounce, nullptr, 0);
        return;
    }
    if (thumbnail) {
        d->ExchangeThumbnail(ar);
    }
    std::vector<CNode*> counted;
    WriteTimelineTrees(*d, counted, nullptr, allTransformations);
    CLogger::Instance().Log(1, "Scene", "Serializing out %d nodes", static_cast<int32_t>(counted.size()));
    ar << static_cast<uint32_t>(counted.size());
    if (HasTreeTextureSection(ar)) {
        RequireSections("texture").SerializeTextures(*this, ar, 1);
    }
    std::vector<CNode*> written;
    WriteTimelineTrees(*d, written, &ar, allTransformations);
}

// ---------------------------------------------------------------------------
// Load

void CSceneGraph::Data::LoadNodeTree(CArchive& ar, CNode* parent, int64_t& remaining, orvia::ISceneDocument* document,
                               bool notify, bool contextWasCurrent, int32_t& mode)
{
    (void)contextWasCurrent; // the views' contexts are made current by their own renderer
    if (parent) {
        LoadTreeRecord(ar, parent, remaining, document, notify, mode);
        return;
    }
    // Nothing is reserved by the count: a count larger than the records
    // present ends in the archive's end-of-file exception.
    while (remaining > 0) {
        LoadTreeRecord(ar, nullptr, remaining, document, notify, mode);
        --remaining;
    }
}

namespace {

// Why a loaded tree record is not imported (null: it is).
const char* RejectReason(CSceneGraph& scene, CNode* node, orvia::ISceneDocument* document)
{
    const int32_t type = node->GetPrimitive()->GetTypeId();
    if (type == orvia::ptype::Loop && scene.GetLoopNode() && scene.GetLoopNode() != node) {
        return "a second loop node";
    }
    if (type == orvia::ptype::Pause && scene.GetPauseNode() && scene.GetPauseNode() != node) {
        return "a second pause node";
    }
    if (type == orvia::ptype::AnimatedElement) {
        return "an animated element";
    }
    if (type == orvia::ptype::ClockTimer && document) {
        const CSceneGraph* current = document->GetCurrentScene();
        if (current && current->CountTimerWindows(false) >= kMaxTimerWindows) {
            Tell(QStringLiteral("8 Timers max"));
            return "a ninth timer";
        }
    }
    return nullptr;
}

} // namespace

void CSceneGraph::Data::LoadTreeRecord(CArchive& ar, CNode* parent, int64_t& remaining, orvia::ISceneDocument* document,
                                 bool notify, int32_t& mode)
{
    TreeDepth depth;
    orvia::scenestream::BetweenNodes(ar);
    LoadingNode holder(new CNode(nullptr, &q, false));
    CNode* node = holder.get();
    // As in a message stream, the primitive reads its record as a part of
    // this scene (its property container comes inline in a node tree).
    node->SetScene(&q);
    orvia::scenestream::EventListing listing(q.GetTransformEvents(), node);
    bool added = false;
    uint32_t childCount = 0;
    try {
        node->Serialize(ar, nullptr);
        CPrimitive* primitive = LoadNodePrimitive(ar, node);
        ReadPrimitiveRecord(ar, node, primitive);

        // All of the node's transformations are read before the import mode
        // decides their names, so that a node with several keeps them apart.
        std::vector<std::unique_ptr<CTransformation>> read;
        bool more = true;
        while (more) {
            auto t = std::make_unique<CTransformation>(QString(), node);
            t->SetNode(node, true);
            more = t->Serialize(ar, CTransformation::FrameRange{}, false);
            orvia::scenestream::NameUnnamed(*t);
            read.push_back(std::move(t));
        }
        const QString active = q.GetActiveTransformName();
        if (read.size() > 1) {
            mode = kImportKeepNames;
        } else if (mode == kImportAsk && read.back()->GetName() != active) {
            mode = AskImportMode();
        }
        if (mode == kImportRename && !active.isEmpty()) {
            read.back()->SetName(active);
        }
        for (auto& t : read) {
            const QString name = t->GetName();
            if (CTransformation* previous = node->RemoveTransformation(name)) {
                delete previous; // a later record of the same name wins
            }
            CTransformation* kept = t.release();
            node->AddTransformationObject(kept);
            q.GetTransformEvents().AddNode(name, node);
            node->RefreshStateCache(kept);
            orvia::scenestream::ApplyLoadedStart(node);
        }

        childCount = ReadDword(ar);
        orvia::scenestream::CheckNodeCount(ar, childCount);
        if (const char* reason = RejectReason(q, node, document)) {
            CLogger::Instance().Log(1, "Scene", "Node %s is not imported: %s", node->GetName().c_str(), reason);
            return;
        }
        // AddLink answers a negative id when it does not take the node.
        const int32_t id = q.AddLink(node, nullptr, orvia::scenestream::RequestedId(node), true);
        if (id < 0) {
            if (primitive->GetRenderPassMask() == orvia::ptype::kMaskLight) {
                Tell(QStringLiteral("Light \"%1\" already exists in the scene.").arg(node->GetNodeName()));
            }
            return;
        }
        added = true;
        listing.Keep();
        if (mode == kImportRename) {
            q.ActivateTransform(q.GetActiveTransformName(), 0);
        }
        node->SetId(id);
        if (node->GetLoadedId() != -1) {
            InsertIn(m_secondIds, node->GetLoadedId(), node);
        }
    } catch (...) {
        if (added) {
            if (document) {
                document->UpdateAllViews(kHintNodeRemoved, node);
            }
            q.RemoveNodeChecked(node, false, true);
        }
        throw;
    }

    // A failing child ends this node's children; the node stays, and the
    // failure goes on to the caller (the stream is out of step after it).
    CPrimitive* primitive = node->GetPrimitive();
    try {
        for (uint32_t index = 0; index < childCount; ++index) {
            --remaining;
            LoadNodeTree(ar, node, remaining, document, notify, false, mode);
        }
    } catch (...) {
        primitive->ResetEffects();
        throw;
    }
    primitive->ResetEffects();
    if (childCount > 0) {
        primitive->ComputeChildBounds(kChildBoundsFlags);
    }
    Progress(q, ProgressItem::LastItem, node->GetNodeName());
    Progress(q, ProgressItem::LastType, primitive->GetTypeName());
    CPrimitive* parentPrimitive = parent ? parent->GetPrimitive() : nullptr;
    const bool hidden = parentPrimitive && parentPrimitive->GetTypeId() == orvia::ptype::Template3D
        && !parentPrimitive->StopsVisibilityPropagation();
    if (notify && document && !hidden) {
        q.OnNodeLoaded(document, node);
        document->UpdateAllViews(orvia::ISceneDocument::kHintNodeChanged, node);
    }
}

void CSceneGraph::Data::FinishTreeLoad(const orvia::ISceneDocument* document)
{
    LinkLoadedNodes(document);
    std::vector<CNode*> loaded;
    for (CNode* node = NextIn(m_secondIds, nullptr); node; node = NextIn(m_secondIds, node)) {
        loaded.push_back(node);
    }
    for (CNode* node : loaded) {
        if (CPrimitive* primitive = node->GetPrimitive()) {
            primitive->Refresh();
        }
    }
    ClearMap(m_secondIds);
}

// ---------------------------------------------------------------------------
// Compressed form

std::vector<uint8_t> CSceneGraph::StoreNodeTreeCompressed(bool allTransformations)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        SerializeScene(ar, d->m_document, false, false, allTransformations, kImportKeepNames);
        ar.Close();
    }
    const std::span<const uint8_t> plain = file.GetData();
    if (plain.size() > kMaxInflatedTreeBytes) {
        CLogger::Instance().Log(7, "Scene", "Node stream of %u bytes is too large to compress",
                                static_cast<uint32_t>(plain.size()));
        throw CArchiveException(CArchiveException::generic);
    }
    uLongf packed = compressBound(static_cast<uLong>(plain.size()));
    std::vector<uint8_t> block(4 + packed);
    const uint32_t length = static_cast<uint32_t>(plain.size());
    for (int i = 0; i < 4; ++i) {
        block[static_cast<std::size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    }
    if (compress(block.data() + 4, &packed, plain.data(), static_cast<uLong>(plain.size())) != Z_OK) {
        throw CArchiveException(CArchiveException::generic);
    }
    block.resize(4 + packed);
    return block;
}

void CSceneGraph::LoadNodeTreeCompressed(const uint8_t* data, std::size_t size, int32_t mode)
{
    if (size < 4) {
        throw CArchiveException(CArchiveException::endOfFile);
    }
    const uint32_t stated = GetLe32(data);
    if (size - 4 > kMaxCompressedTreeBytes || stated > kMaxInflatedTreeBytes) {
        CLogger::Instance().Log(7, "Scene", "Compressed node stream refused: %u bytes stated to give %u",
                                static_cast<uint32_t>(std::min<std::size_t>(size, UINT32_MAX)), stated);
        throw CArchiveException(CArchiveException::badSchema);
    }
    const std::vector<uint8_t> plain = Inflate(std::span<const uint8_t>(data + 4, size - 4), stated);
    CLogger::Instance().Log(1, "Scene", "Decompressed stream from %d to %d bytes", static_cast<int32_t>(size),
                            static_cast<int32_t>(plain.size()));
    CMemFile file{std::span<const uint8_t>(plain)};
    CArchive ar(&file, CArchive::load);
    SerializeScene(ar, d->m_document, false, false, true, mode);
    ar.Abort();
}
