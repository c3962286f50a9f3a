// CSceneGraph's message stream (docs/formats/scene-stream.md) and the
// primitive factory the loaders use: the header, one entry per node (node
// record, type id, primitive record, transformations) and the trailer.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"
#include "scene/graph/SceneLoadPhase.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneStreamReading.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneElementsCanvas.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/ports/TransformEvents.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <set>
#include <vector>

namespace {

using orvia::scenestream::LoadingNode;
using orvia::scenestream::Progress;
using ProgressItem = orvia::ISceneStreamSections::Progress;
using orvia::scenestream::ReadByte;
using orvia::scenestream::ReadDword;
using orvia::scenestream::RequireSections;

std::atomic<int32_t> g_nodeExportMode{0};
std::atomic<CSceneGraph::ClaimAnswer> g_claimAnswer{CSceneGraph::ClaimAnswer::Ask};

// Whether `node` is `descendant` or one of its ancestors.
bool IsAncestorOf(const CNode* node, const CNode* descendant)
{
    for (const CNode* at = descendant; at; at = at->GetParent()) {
        if (at == node) {
            return true;
        }
    }
    return false;
}

bool IsLightType(int32_t typeId)
{
    using namespace orvia::ptype;
    return typeId == DirectionalLight || typeId == PositionalLight || typeId == SpotLight
        || typeId == ColladaDirectionalLight || typeId == ColladaSpotLight;
}

// Ids that name no class. The SD mix (18) has one: a message that holds
// one must read back.
bool HasNoClass(int32_t typeId)
{
    switch (typeId) {
    case 15: case 21: case 23: case 25: case 31: case 33: case 34: case 40:
        return true;
    default:
        return false;
    }
}

} // namespace

// A new default primitive of the type id, owned by the caller; null for
// ids without a class (15, 18, 21, 23, 25, 31, 33, 34, 40), negative ids,
// ids above 42, and kinds that no subsystem has registered a maker for.
// Lights are made with light index -1; a maker answers null for a light
// that is not ready.
CPrimitive* CSceneGraph::CreatePrimitive(int32_t typeId)
{
    if (typeId < 0 || typeId > orvia::ptype::kLastTypeId || HasNoClass(typeId)) {
        return nullptr;
    }
    try {
        if (typeId == orvia::ptype::Group) {
            return new CPrimitive(false);
        }
        // Lights are made without a light index; a light that is not ready
        // comes back null from its maker.
        const int32_t index = IsLightType(typeId) ? -1 : 0;
        return orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(typeId, index).release();
    } catch (const std::bad_alloc&) {
        CLogger::Instance().Log(7, "Primitive Load", "No memory for a primitive of type %d", typeId);
        return nullptr;
    }
}

// The program-wide node-export mode: 2 while nodes are copied to the
// clipboard, 1 while they are written to a node file, 0 otherwise.
void CSceneGraph::SetNodeExportMode(int32_t mode)
{
    g_nodeExportMode.store(mode);
}

int32_t CSceneGraph::GetNodeExportMode()
{
    return g_nodeExportMode.load();
}

CSceneGraph::ClaimAnswer CSceneGraph::GetRememberedClaimAnswer()
{
    return g_claimAnswer.load();
}

void CSceneGraph::SetRememberedClaimAnswer(ClaimAnswer answer)
{
    g_claimAnswer.store(answer);
}

// ---------------------------------------------------------------------------
// Store

namespace {

bool IsUnderRunTimeObject(const CNode* node)
{
    for (const CNode* at = node; at; at = at->GetParent()) {
        if (dynamic_cast<const orvia::IRunTimeObjectSceneRole*>(at->GetPrimitive())) {
            return true;
        }
    }
    return false;
}

} // namespace

// Stores (the nodes of CollectStoreNodes) or loads through the message
// stream. A store of a `range` (absolute first and last frame,
// inclusive; -1 open) keeps the nodes whose frames overlap it, cut to it
// as StoreNodeList cuts them; loads ignore it.
void CSceneGraph::SerializeMessage(CArchive& ar, CTransformation::FrameRange range)
{
    if (!ar.IsStoring()) {
        LoadScene(ar, -1);
        ExchangeSettings(ar);
        return;
    }
    std::vector<CNode*> nodes;
    CollectStoreNodes(nodes, range);
    StoreNodeList(ar, nodes, true, range);
    ExchangeSettings(ar);
}

// Appends, in the walk order of the active transform, every node with a
// primitive of a stored type (not 17 or 21, at most 511, not made at run
// time: IRunTimeObjectSceneRole) whose frames overlap the range (-1: open).
void CSceneGraph::CollectStoreNodes(std::vector<CNode*>& nodes, CTransformation::FrameRange range) const
{
    constexpr int32_t kLastStoredType = 511;
    for (CNode* node = GetNextNodeInTransform(nullptr, nullptr); node; node = GetNextNodeInTransform(node, nullptr)) {
        const CPrimitive* primitive = node->GetPrimitive();
        if (!primitive) {
            continue;
        }
        const int32_t type = primitive->GetTypeId();
        // Animated elements (17) and MultiFX pages (21) are made again by
        // their owners and never stored.
        if (type < 0 || type > kLastStoredType || type == orvia::ptype::AnimatedElement
            || type == orvia::ptype::MultiFXPage) {
            continue;
        }
        // Nor are the objects made at run time from another node's (a
        // movie's audio clip), with what hangs under them.
        if (IsUnderRunTimeObject(node)) {
            continue;
        }
        if ((d->m_storeTypeMask & (1u << (static_cast<uint32_t>(type) % 32u))) == 0) {
            continue;
        }
        if ((range.last != -1 && node->GetStartFrame() > range.last)
            || (range.first != -1 && node->GetEndFrame() < range.first)) {
            continue;
        }
        nodes.push_back(node);
    }
}

// The message stream: the header, `nodes` (every node's record, type id,
// primitive record and transformations) and the trailer. The writer
// always writes version 17. `withSettings` is false for clock/timer
// message stores. Throws the archive's exceptions.
// `range` (absolute first and last frame, inclusive; -1 open) is the
// part of the timeline stored: each node's start counts from the range's
// first frame and its transformations keep the range's frames only.
void CSceneGraph::StoreNodeList(CArchive& ar, const std::vector<CNode*>& nodes, bool withSettings,
                                CTransformation::FrameRange range)
{
    if (ar.IsLoading()) {
        throw CArchiveException(CArchiveException::readOnly);
    }
    // The transform sets travel with the global light's record.
    if (GetTransformEvents().IsManager()) {
        GetTransformEvents().SaveToScene(*this);
    }
    // So do the message parameters as they stand now.
    StoreParameterList();
    d->StoreHeader(ar, withSettings);
    ar << static_cast<uint32_t>(nodes.size());
    for (CNode* node : nodes) {
        Progress(*this, ProgressItem::CurrentItem, node->GetNodeName());
        d->StoreEntry(ar, node, range);
        Progress(*this, ProgressItem::LastItem, node->GetNodeName());
        Progress(*this, ProgressItem::LastType, node->GetPrimitive()->GetTypeName());
        Progress(*this, ProgressItem::CurrentItem, QString());
        Progress(*this, ProgressItem::CurrentType, QStringLiteral("Unknown"));
    }
    d->StoreTrailer(ar);
}

void CSceneGraph::Data::StoreHeader(CArchive& ar, bool withSettings)
{
    orvia::ISceneStreamSections& sections = RequireSections("texture");
    ar << static_cast<uint32_t>(kFormatVersion);
    ar << static_cast<uint8_t>(m_selectiveLighting ? 1 : 0);
    ar << m_storedTransformName.toStdString();
    ar << static_cast<uint8_t>(withSettings ? 1 : 0);
    if (withSettings) {
        ar << static_cast<int32_t>(m_nextNodeId.load());
        const bool background = sections.HasBackgroundImage(q);
        ar << static_cast<uint32_t>(background ? 1 : 0);
        if (background) {
            sections.SerializeBackground(q, ar);
        }
        ar << static_cast<uint8_t>(m_firstPassFlag ? 1 : 0);
    }
    sections.SerializeTextures(q, ar, 0);
}

void CSceneGraph::Data::StoreEntry(CArchive& ar, CNode* node, CTransformation::FrameRange range)
{
    CPrimitive* primitive = node->GetPrimitive();
    if (!primitive) {
        // A node without a primitive cannot be read back: the reader makes
        // the primitive from the type id.
        throw CArchiveException(CArchiveException::generic);
    }
    // The node's start counts from the range's first frame (-1: as it is).
    node->Serialize(ar, &range.first);
    ar << static_cast<uint32_t>(primitive->GetTypeId());
    primitive->Serialize(ar);
    if (node->GetTransformationCount() == 0) {
        node->GetTransformation(); // every stored node carries one
    }
    node->SerializeTransformations(ar, range, true);
}

void CSceneGraph::Data::StoreTrailer(CArchive& ar)
{
    ar << static_cast<uint32_t>(m_twoPassDepth ? 1 : 0);
    ar << static_cast<uint32_t>(q.UsesQuaternions() ? 1 : 0);
    ar << m_drawOrderByte;
    orvia::ISceneStreamSections* sections = orvia::Service<orvia::ISceneStreamSections>();
    if (!sections || !sections->SerializeTransitionRules(q, ar)) {
        ar << static_cast<uint32_t>(1) << static_cast<uint32_t>(0);
    }
    ar << static_cast<uint32_t>(m_fbxManagerFlag || m_importedScene ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Load

// Reads a message stream into this scene. `version` -1 reads the version
// from the stream; 0 to 5 give a stream without one. Nodes join through
// AddLink one by one; a failing node stops the load with the archive's
// exception, and the nodes added before it stay. Returns the count of
// nodes added.
int32_t CSceneGraph::LoadScene(CArchive& ar, int32_t version)
{
    const CSceneLoadPhase phase(CSceneLoadPhase::kMessage);
    bool withSettings = true;
    const int32_t v = d->LoadHeader(ar, version, withSettings);
    const uint32_t count = ReadDword(ar);
    const QString starting = QStringLiteral("<Starting Scene Load; %1 nodes expected>").arg(count);
    CLogger::Instance().Log(1, "Scene", "%s", starting.toUtf8().constData());
    orvia::scenestream::CheckNodeCount(ar, count);
    Progress(*this, ProgressItem::LastItem, starting);
    Progress(*this, ProgressItem::CurrentType, QStringLiteral("Camera"));
    int32_t added = 0;
    // Nothing is reserved by the count: a count larger than the entries
    // present ends in the archive's end-of-file exception.
    for (uint32_t index = 0; index < count; ++index) {
        try {
            orvia::scenestream::BetweenNodes(ar);
            if (CNode* node = d->LoadEntry(ar, v)) {
                ++added;
                // A clock/timer message's nodes are announced one by one.
                if (!withSettings && d->m_document) {
                    d->m_document->UpdateAllViews(orvia::ISceneDocument::kHintNodeChanged, node);
                }
            }
        } catch (...) {
            // The nodes added so far stay, linked to each other.
            d->LinkLoadedNodes(nullptr);
            d->ClearMap(d->m_secondIds);
            throw;
        }
    }
    ActivateTransform(GetTransformSetName(), 0);
    MergeLoopsAndPausesIntoEvents();
    d->LinkLoadedNodes(nullptr);
    RekeyRenderSet();
    d->LoadTrailer(ar, v);
    d->LinkCameraTargets();
    d->ClearMap(d->m_secondIds);
    return added;
}

int32_t CSceneGraph::Data::LoadHeader(CArchive& ar, int32_t version, bool& withSettings)
{
    const int32_t v = version == -1 ? static_cast<int32_t>(ReadDword(ar)) : version;
    if (v < 0) {
        throw CArchiveException(CArchiveException::badSchema);
    }
    m_formatVersion = v;
    if (v >= 18) {
        ReadByte(ar); // reserved
    }
    m_selectiveLighting = v >= 17 ? ReadByte(ar) != 0 : false;
    if (v >= 16) {
        std::string name;
        ar >> name;
        m_storedTransformName = QString::fromStdString(name);
    }
    withSettings = v >= 7 ? ReadByte(ar) != 0 : true;
    if (withSettings && v >= 4) {
        int32_t next = 0;
        ar >> next;
        // A counter outside the range of requestable ids would make every
        // node that asks for a new id take one that the next load refuses
        // again, so the stream would never store the same twice: such a
        // counter is not taken, and the scene's own goes on.
        if (next >= 0 && next <= orvia::scenestream::kLargestRequestedId) {
            m_nextNodeId.store(next);
        } else {
            CLogger::Instance().Log(7, "Scene", "The stored next node id %d is out of range and is not used", next);
        }
    }
    if (withSettings && v >= 5 && ReadDword(ar) != 0) {
        RequireSections("background").SerializeBackground(q, ar);
    }
    if (withSettings) {
        m_firstPassFlag = v >= 8 ? ReadByte(ar) != 0 : false;
    }
    Progress(q, ProgressItem::LastItem, QStringLiteral("<Scene Graph Header>"));
    if (v >= 11) {
        Progress(q, ProgressItem::CurrentItem, QStringLiteral("<Textures>"));
        RequireSections("texture").SerializeTextures(q, ar, 0);
        Progress(q, ProgressItem::LastItem, QStringLiteral("<Textures>"));
    }
    if (v >= 19 && ReadByte(ar) != 0) {
        CLogger::Instance().Log(7, "Scene", "<PhysX Scene>");
        Progress(q, ProgressItem::CurrentItem, QStringLiteral("<PhysX Scene>"));
        throw CArchiveException(CArchiveException::badSchema);
    }
    return v;
}

CPrimitive* CSceneGraph::Data::LoadNodePrimitive(CArchive& ar, CNode* node)
{
    const int32_t typeId = static_cast<int32_t>(ReadDword(ar));
    Progress(q, ProgressItem::CurrentItem, node->GetNodeName());
    CPrimitive* primitive = CreatePrimitive(typeId);
    if (!primitive) {
        // A kind this program has a maker for, a kind not built yet, or an id
        // that names no kind: the refusal says which.
        const QString why = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().HasMaker(typeId)
                                ? QStringLiteral("no object of type %1 could be made").arg(typeId)
                                : orvia::PrimitiveFactory::DescribeUnavailable(typeId);
        CLogger::Instance().Log(7, "Primitive Load", "No primitive for %s: %s", node->GetName().c_str(),
                                why.toUtf8().constData());
        throw CArchiveException(CArchiveException::badIndex, QString(), why);
    }
    node->SetPrimitive(primitive);
    primitive->SetOwnerNode(node);
    Progress(q, ProgressItem::CurrentType, primitive->GetTypeName());
    return primitive;
}

CNode* CSceneGraph::Data::LoadEntry(CArchive& ar, int32_t v)
{
    int32_t legacyStart = 0;
    std::string legacyName;
    if (v < 3) {
        legacyStart = static_cast<int32_t>(ReadDword(ar));
        if (v == 2) {
            ar >> legacyName;
        }
    }
    LoadingNode holder(new CNode(nullptr, &q, false));
    CNode* node = holder.get();
    // The primitive reads its record as a part of this scene: its named
    // properties, its output and the names of the nodes read before it.
    // The node joins the scene's lists only at the end of its entry.
    node->SetScene(&q);
    if (v >= 3) {
        node->Serialize(ar, nullptr);
    }
    CPrimitive* primitive = LoadNodePrimitive(ar, node);
    if (node->GetChildCount() > 0) {
        primitive->SetDepthTest(false);
        primitive->SetDepthWrite(false);
    }
    if (v < 3) {
        node->SetNameA(legacyName);
        node->SetId(-1);
    }
    ReadPrimitiveRecord(ar, node, primitive);
    if (v < 13) {
        primitive->SetPerSurfaceTextureAttributes(false);
    }
    if (!primitive->GetOwnerNode()) {
        // The record gave the primitive away: the node is dropped and the
        // load goes on with the next entry (after its transformations).
        primitive->SetOwnerNode(node);
        SkipTransformations(ar);
        return nullptr;
    }
    int32_t transformations = 0;
    orvia::scenestream::EventListing listing(q.GetTransformEvents(), node);
    bool more = true;
    while (more) {
        auto t = std::make_unique<CTransformation>(QString(), node);
        more = t->Serialize(ar, CTransformation::FrameRange{}, false);
        orvia::scenestream::NameUnnamed(*t);
        const QString name = t->GetName();
        if (CTransformation* previous = node->RemoveTransformation(name)) {
            delete previous; // a later record of the same name wins
        }
        CTransformation* added = t.release();
        node->AddTransformationObject(added);
        q.GetTransformEvents().AddNode(name, node);
        if (name == QStringLiteral("Default")) {
            node->RefreshStateCache(added);
        }
        orvia::scenestream::ApplyLoadedStart(node);
        ++transformations;
    }
    if (v < 3) {
        node->SetStartFrame(legacyStart, true);
    }
    CLogger::Instance().Log(1, "Noderefs", "Serialized %d Transforms for %s\n", transformations,
                            node->GetName().c_str());
    CLogger::Instance().Log(1, "Noderefs", "%s Start Time is %d\n", node->GetName().c_str(), node->GetStartFrame());
    // AddLink answers a negative id when it does not take the node.
    const int32_t id = q.AddLink(node, nullptr, orvia::scenestream::RequestedId(node), transformations == 0);
    if (id < 0) {
        return nullptr;
    }
    listing.Keep();
    q.OnNodeLoaded(m_document ? m_document : orvia::Service<orvia::ISceneDocument>(), node);
    // The camera keeps the picture's proportions on the output it plays on.
    q.RescaleLoadedCameraAspect(primitive);
    if (primitive == q.GetGlobalLight()) {
        TakeWriterVersion(*primitive);
    }
    Progress(q, ProgressItem::LastItem, node->GetNodeName());
    Progress(q, ProgressItem::LastType, primitive->GetTypeName());
    Progress(q, ProgressItem::CurrentItem, QString());
    Progress(q, ProgressItem::CurrentType, QStringLiteral("Unknown"));
    CLogger::Instance().Log(1, "Primitive Load", "%s '%s' %s loaded from file",
                            primitive->GetTypeName().toUtf8().constData(), node->GetName().c_str(),
                            primitive->GetObjectName().toUtf8().constData());
    if (node->GetLoadedId() != -1) {
        InsertIn(m_secondIds, node->GetLoadedId(), node);
    }
    return node;
}

void CSceneGraph::Data::TakeWriterVersion(CPrimitive& light)
{
    // The version of the program that wrote the message, which the loaders
    // of older records consult (GetWriterVersion).
    orvia::Variant written;
    if (light.GetInternalProperty(QStringLiteral("_VersionAndBuild"), &written, 0) && written.Type() == orvia::VT_BSTR
        && !written.String().isEmpty()) {
        q.SetVersionAndBuild(written.String());
    }
}

void CSceneGraph::Data::SkipTransformations(CArchive& ar)
{
    bool more = true;
    while (more) {
        CTransformation dropped(QString(), nullptr);
        more = dropped.Serialize(ar, CTransformation::FrameRange{}, false);
    }
}

void CSceneGraph::Data::LoadTrailer(CArchive& ar, int32_t v)
{
    m_twoPassDepth = v >= 10 ? ReadDword(ar) != 0 : false;
    bool legacyQuaternions = false;
    if (v >= 12) {
        q.LoadUseQuaternions(ReadDword(ar) != 0);
        legacyQuaternions = q.UsesQuaternions() && v < 15;
    }
    if (v >= 13) {
        m_drawOrderByte = ReadByte(ar);
    }
    if (v >= 14) {
        Progress(q, ProgressItem::CurrentItem, QStringLiteral("Conditional Transitions"));
        orvia::ISceneStreamSections* sections = orvia::Service<orvia::ISceneStreamSections>();
        if (!sections || !sections->SerializeTransitionRules(q, ar)) {
            // Without a rules manager only the empty form can be read.
            const uint32_t first = ReadDword(ar);
            const uint32_t second = ReadDword(ar);
            if (first != 1 || second != 0) {
                CLogger::Instance().Log(7, "Scene", "Conditional Transitions");
                throw CArchiveException(CArchiveException::badSchema);
            }
        }
    }
    if (legacyQuaternions) {
        orvia::PromptRequest request;
        request.text =
            QStringLiteral("This message uses legacy FBX code and may require a reload of the original FBX file.");
        request.icon = orvia::PromptIcon::Warning;
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
    }
    if (q.GetTransformEvents().IsManager()) {
        q.GetTransformEvents().LoadFromScene(q);
    }
    m_fbxManagerFlag = v >= 15 ? ReadDword(ar) != 0 : false;
    if (m_fbxManagerFlag
        && orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"), QStringLiteral("IgnoreFBX"), 1) == 0) {
        // The scene's FBX manager comes with the FBX layer; until then the
        // flag is kept and stored again.
        CLogger::Instance().Log(3, "Primitive Load", "Scene requires FBX SDK Manager");
    }
    // Older messages pushed coplanar objects backwards, and only version 13
    // kept its own choice of the coplanar fix.
    if (v < 13) {
        q.SetOrderFlag(2, false);
    }
    if (v != 13) {
        q.SetOrderFlag(3, true);
    }
}

bool CSceneGraph::Data::AskToMoveChild(CNode* child, CNode* present, CNode* claimant)
{
    switch (GetRememberedClaimAnswer()) {
    case ClaimAnswer::AlwaysMove:
        return true;
    case ClaimAnswer::NeverMove:
        return false;
    case ClaimAnswer::Ask:
        break;
    }
    const QString childName = child->GetNodeName();
    const QString claimantName = claimant->GetNodeName();
    orvia::PromptRequest request;
    request.text = QStringLiteral("%1 is a member of %2 but is claimed by %3\nMove %4 to %5?")
                       .arg(childName, present->GetNodeName(), claimantName, childName, claimantName);
    request.buttons = orvia::PromptButtons::YesNo;
    request.icon = orvia::PromptIcon::Warning;
    request.defaultAnswer = orvia::IDNO; // unattended: keep the child where it is
    request.checkBoxText = QStringLiteral("&Don't show again");
    const orvia::PromptReply reply = orvia::ServiceOrDefault<orvia::PromptService>().Ask(request);
    const bool move = reply.answer == orvia::IDYES;
    if (reply.checkBoxTicked) {
        SetRememberedClaimAnswer(move ? ClaimAnswer::AlwaysMove : ClaimAnswer::NeverMove);
    }
    return move;
}

bool CSceneGraph::Data::NeedsIndirectChildPruning() const
{
    // Messages of format 11 or older saved before 12 September 2006 listed
    // every descendant of a node as its child.
    constexpr int32_t kLastListingFormat = 11;
    const orvia::ISceneElementsCanvas* canvas = q.GetSceneElementsCanvas();
    return m_formatVersion <= kLastListingFormat && canvas && canvas->CompareFileDate(2006, 9, 12) == 1;
}

void CSceneGraph::Data::PruneIndirectChildIds()
{
    try {
        for (CNode* node = q.GetNextNode(nullptr); node; node = q.GetNextNode(node)) {
            if (node->GetLoadedId() == -1) {
                continue;
            }
            std::vector<int32_t> ids;
            node->CollectChildIds(ids, true);
            // Every id below the listed children, at any depth.
            std::set<int32_t> deeper;
            std::vector<int32_t> pending = ids;
            std::set<int32_t> walked;
            while (!pending.empty()) {
                const int32_t id = pending.back();
                pending.pop_back();
                CNode* listed = walked.insert(id).second ? FindIn(m_secondIds, id) : nullptr;
                if (!listed) {
                    continue;
                }
                std::vector<int32_t> below;
                listed->CollectChildIds(below, true);
                for (int32_t child : below) {
                    deeper.insert(child);
                    pending.push_back(child);
                }
            }
            for (int32_t id : ids) {
                if (deeper.count(id) != 0) {
                    node->RemoveChildEntry(id);
                }
            }
        }
    } catch (...) {
        CLogger::Instance().Log(7, "Scene", "PruneIndirectChildIds caught exception");
    }
}

void CSceneGraph::Data::LinkLoadedNodes(const orvia::ISceneDocument* document)
{
    if (!document && NeedsIndirectChildPruning()) {
        PruneIndirectChildIds();
    }
    std::vector<CNode*> nodes;
    for (CNode* node = q.GetNextNode(nullptr); node; node = q.GetNextNode(node)) {
        nodes.push_back(node);
    }
    for (CNode* parent : nodes) {
        if (parent->GetLoadedId() == -1) {
            continue;
        }
        std::vector<int32_t> ids;
        parent->CollectChildIds(ids, true);
        for (int32_t id : ids) {
            CNode* child = FindIn(m_secondIds, id);
            parent->RemoveChildEntry(id);
            if (!child || child == parent) {
                continue;
            }
            if (IsAncestorOf(child, parent)) {
                // A stream whose child lists form a loop: the link that
                // would close it is dropped.
                CLogger::Instance().Log(7, "Scene", "%s cannot be a child of its own descendant %s",
                                        child->GetName().c_str(), parent->GetName().c_str());
                continue;
            }
            CNode* present = child->GetParent();
            if (present && present != parent) {
                if (!AskToMoveChild(child, present, parent)) {
                    continue; // the child stays where it is
                }
                present->RemoveChild(child);
            }
            if (parent->AddChild(child) && child->GetPrimitive()) {
                child->GetPrimitive()->ResetEffects();
            }
        }
        parent->PurgeUnresolvedChildren();
    }
    for (CNode* node : nodes) {
        if (m_nextNodeId.load() <= node->GetId() && node->GetId() < INT32_MAX) {
            m_nextNodeId.store(node->GetId() + 1);
        }
        node->SetLoadedId(-1);
    }
}
