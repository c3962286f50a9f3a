// CSceneGraph's object textures: a texture layer of a primitive's surface
// can show another node of the same scene (an object snapshot, texture
// source kinds 3 and 6) or what a plug-in object renders (kind 7). Before the
// scene's own pass the source nodes are rendered alone (the scene's capture
// node) into the targets of the output's object-texture back end, and the
// targets' textures are handed to the surfaces that show them.
//
// Modes: the all mode (options bit 0, not while the scene plays off output)
// walks every node and renders every snapshot; the dynamic mode, which the
// render pass runs every frame, walks only the nodes whose primitives count
// dynamic object textures and renders the out-of-date snapshots of kind 6
// and the plug-in textures the options ask for. In the all mode with the
// scene not on output (the refresh mode) the other primitives rebuild
// themselves and media reload.
//
// A source node met again in the same pass is rendered once; the texture is
// applied again. The target primitive is hidden while its source renders,
// so that it never shows in its own snapshot.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "core/lock/ScopedReadLock.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/threads/UiThread.h"
#include "platform/timer/PrecisionTimer.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectTextureResources.h"
#include "scene/ports/ObjectTextureRoles.h"
#include "scene/ports/PluginTextures.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/TextureProperties.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;

// Object-texture stamp pairs: the snapshot and the plug-in texture.
constexpr uint32_t kSnapshotStamp = 0x1;
constexpr uint32_t kPluginStamp = 0x2;
// Bit 4 of a 3D template's flag word: the template renders object textures.
constexpr uint32_t kTemplateObjectTextures = 0x10;
// SetVisible flag: applied at once, even while the scene plays.
constexpr int32_t kVisibleNow = 0x4;
// Layers of a multi-textured surface.
constexpr int32_t kMultiTextureLayers = 4;
// The document's views hear of a node whose object texture changed.
constexpr uint32_t kHintObjectTexture = 19;
// A capture pass draws without the play bookkeeping (no triggers, no moves).
constexpr uint32_t kNoBookkeeping = 0x1;

bool ShowsTextures(int32_t type)
{
    switch (type) {
    case ptype::Character3D:
    case ptype::Image2D:
    case ptype::WavefrontObject:
    case ptype::StudioObject:
    case ptype::PictureObject:
    case ptype::PluginObject:
        return true;
    default:
        return false;
    }
}

bool MakesPreparedTargets(int32_t type)
{
    return ShowsTextures(type) && type != ptype::Image2D;
}

QString SourceName(CPrimitive* target, int32_t surface, int32_t layer)
{
    std::string name;
    if (!target->GetSurfaceString(orvia::texprop::kSourceName, surface, layer, &name)) {
        return QString();
    }
    return QString::fromUtf8(name.c_str(), static_cast<qsizetype>(name.size()));
}

// The frame of the plug-in stamp: the owner node's active transformation's
// current frame, else the primitive's.
int32_t PluginStampFrame(const CPrimitive& target)
{
    const CNode* node = target.GetOwnerNode();
    const CTransformation* active = node ? node->GetActiveTransformation() : nullptr;
    return active ? active->GetCurrentFrame() : target.GetCurrentFrame();
}

bool IsPickingPass()
{
    int mode = GL_RENDER;
    GL(ContextTypeCurrent)->GetIntegerv(GL_RENDER_MODE, &mode);
    return mode == GL_SELECT;
}

} // namespace

// The facts of one object-texture pass.
struct CSceneGraph::Data::ObjectTextureWalk
{
    uint32_t options = 0;
    int32_t layer = 0;
    bool allMode = false;
    bool refresh = false;
    bool useFramebufferObjects = true;
    bool staleSnapshots = false; // the target's kind-6 snapshots are made
    orvia::ISceneOutput* output = nullptr;
    orvia::IObjectTextureResources* resources = nullptr;
    int32_t dynamicMet = 0;
    int32_t generated = 0;
    // Source node -> the texture it was rendered into (0: drawn through the pbuffer).
    std::map<CNode*, uint32_t> rendered;
    std::vector<CNode*> renderedInOrder;
};

// Renders the nodes that other nodes' surfaces show as textures into
// those textures, through the output's object-texture back end. `only`
// limits the pass to one primitive; `layer` 0 takes layers 0..3 of a
// multi-textured primitive (else layer 0), another value only that
// layer. True when a texture was rendered. Nothing without a default
// output, while a capture runs, or in a picking pass.
bool CSceneGraph::GenerateObjectTextures(uint32_t options, CPrimitive* only, int32_t layer)
{
    // The scene says it generates object textures for the whole call; a
    // nested call leaves the state as the outer one set it.
    struct GeneratingScope
    {
        std::atomic<bool>& state;
        const bool previous;
        explicit GeneratingScope(std::atomic<bool>& s) : state(s), previous(s.exchange(true)) {}
        ~GeneratingScope() { state.store(previous); }
        GeneratingScope(const GeneratingScope&) = delete;
        GeneratingScope& operator=(const GeneratingScope&) = delete;
    } generating(d->m_generatingObjectTextures);
    Data::ObjectTextureWalk walk;
    walk.options = options;
    walk.layer = layer;
    walk.allMode = (options & kObjectTexturesAll) != 0 && !IsPlayingOffOutput();
    if (!GetDefaultFrameBuffer() || GetCaptureNode()) {
        return false;
    }
    // The render pass asks every frame: a scene without dynamic object
    // textures has nothing to do in the dynamic mode.
    if (!walk.allMode && !d->NextIn(d->m_objectTextureNodes, nullptr)) {
        return false;
    }
    // While a source is captured no other pass may draw the scene: it would
    // draw only the capture node. The render pass holds the lock already.
    orvia::SceneLock::Guard guard(d->m_sceneLock);
    if (!guard) {
        return false;
    }
    walk.output = GetFrameBuffer();
    walk.resources = walk.output ? walk.output->GetObjectTextureResources() : nullptr;
    const bool hasView = walk.resources && walk.resources->HasCanvasView();
    walk.useFramebufferObjects = !walk.resources || walk.resources->UsesFramebufferObjects();
    CLogger& log = CLogger::Instance();
    const bool trace = Data::s_sceneTrace.load();
    if (trace) {
        log.Log(1, "ObjectTextures", "Generating %s Object Textures using %s", walk.allMode ? "All" : "Dynamic",
                walk.useFramebufferObjects ? "FBO" : "pbuf");
    }

    const bool contextWasCurrent = GL(ContextTypeCurrent)->GetCurrentContext() != nullptr;
    bool pbufferCurrent = false;
    bool madeCurrent = false;
    if (!contextWasCurrent) {
        madeCurrent = hasView && walk.resources->MakeViewContextCurrent();
    } else {
        pbufferCurrent = orvia::CurrentContextType() == ContextTypePBuf;
        if (IsPickingPass()) {
            return false;
        }
    }
    walk.refresh = walk.allMode && !IsOnOutput();
    if (!hasView && (walk.allMode || pbufferCurrent)) {
        return false;
    }

    // The walk: every node (all mode) or the nodes with dynamic object
    // textures, one step at a time under the registry's read lock; with a
    // primitive given, only its node.
    // Rules of elements that the sources change run once, after the walk.
    DeferXMPRules(true);
    const CNodeMap& map = walk.allMode ? d->m_nodes : d->m_objectTextureNodes;
    if (only) {
        CNode* node = only->GetOwnerNode();
        if (node && d->HoldsIn(map, node)) {
            d->WalkObjectTextureLayers(walk, only);
        }
    } else {
        for (CNode* node = d->NextIn(map, nullptr); node; node = d->NextIn(map, node)) {
            if (CPrimitive* primitive = node->GetPrimitive()) {
                d->WalkObjectTextureLayers(walk, primitive);
            }
        }
    }
    DeferXMPRules(false);
    if (madeCurrent) {
        walk.resources->ReleaseViewContext();
    }

    if ((options & kObjectTexturesAnnounce) != 0 && hasView && orvia::UiThread::IsUiThread()
        && walk.output->ShowsOwnScene(*this) && (pbufferCurrent || contextWasCurrent)) {
        if (d->m_document && d->m_document->GetCurrentScene() == this) {
            for (CNode* source : walk.renderedInOrder) {
                d->m_document->UpdateAllViews(kHintObjectTexture, source);
            }
        }
        if (pbufferCurrent) {
            walk.resources->MakeViewContextCurrent();
        }
    } else if (hasView && walk.refresh) {
        walk.resources->InvalidateView();
    }
    if (trace) {
        log.Log(1, "ObjectTextures", "Generated %d Object Textures", walk.generated);
    }
    return walk.generated > 0;
}

void CSceneGraph::Data::WalkObjectTextureLayers(ObjectTextureWalk& walk, CPrimitive* target)
{
    const int32_t type = target->GetTypeId();
    if (!ShowsTextures(type)) {
        if (walk.refresh) {
            target->SetGenWinDL(true);
            target->ReloadFromDisk();
            if (type == ptype::Media) {
                target->RefreshSurface(0, 0);
            }
        }
        return;
    }
    walk.dynamicMet = 0;
    walk.staleSnapshots = walk.allMode
        || ((walk.options & kObjectTexturesStale) != 0
            && target->AreObjectTexturesStale(kSnapshotStamp, target->GetCurrentFrame(), target->GetCurrentField()));
    const int32_t first = walk.layer;
    const int32_t last = walk.layer != 0 ? walk.layer : (target->IsMeshOrCharacter() ? kMultiTextureLayers - 1 : 0);
    const int32_t surfaces = target->GetSurfaceCount();
    for (int32_t surface = 1; surface <= surfaces; ++surface) {
        if (!walk.allMode && target->GetObjectTextureCount() < walk.dynamicMet) {
            break;
        }
        for (int32_t layer = first; layer <= last; ++layer) {
            int32_t kind = 0;
            if (!target->GetSurfaceInt(orvia::texprop::kSourceKind, surface, layer, &kind) || kind == 0) {
                break;
            }
            if (walk.refresh && kind == orvia::texprop::kReloadedLayer) {
                target->RefreshSurface(surface, layer);
            }
            const bool take = (kind == orvia::texprop::kNodeSnapshot && walk.allMode) || (kind == orvia::texprop::kRefreshedSnapshot && walk.staleSnapshots)
                || (kind == orvia::texprop::kPluginTexture && (walk.options & kObjectTexturesPlugins) != 0);
            if (!take) {
                continue;
            }
            const QString source = SourceName(target, surface, layer);
            if (kind == orvia::texprop::kPluginTexture) {
                ++walk.dynamicMet;
                RenderPluginTexture(walk, target, surface, layer, source);
            } else {
                RenderObjectTextureSource(walk, target, surface, layer, kind, source);
            }
        }
    }
}

void CSceneGraph::Data::RenderPluginTexture(ObjectTextureWalk& walk, CPrimitive* target, int32_t surface, int32_t layer,
                                      const QString& source)
{
    QString name;
    QString guid;
    orvia::IPluginTextureHost* host = orvia::Service<orvia::IPluginTextureHost>();
    if (!orvia::SplitNameAndGuid(source, &name, &guid) || !host) {
        return;
    }
    orvia::IPluginTextureSource* plugin = host->FindPluginObjectByName(name);
    if (!plugin) {
        return;
    }
    const bool changed = plugin->TakeTextureChanged();
    const int32_t stampFrame = PluginStampFrame(*target);
    const int32_t field = target->GetCurrentField();
    if (!changed && !target->AreObjectTexturesStale(kPluginStamp, stampFrame, field) && !plugin->AlwaysUpdates()) {
        return;
    }
    for (const QString& node : plugin->GetTextureNodeNames(guid)) {
        if (node.isEmpty()) {
            break;
        }
        RenderObjectTextureSource(walk, target, surface, layer, orvia::texprop::kPluginTexture, node);
    }

    // The plug-in takes the texture with texturing on, as it draws into it.
    CGL* gl = GL(ContextTypeCurrent);
    gl->Enable(GL_TEXTURE_2D, nullptr);
    orvia::PluginTextureUpdate update;
    update.guid = guid;
    const auto* surfaces = dynamic_cast<const orvia::IObjectTextureSurfaceRole*>(target);
    update.texture = surfaces ? surfaces->GetObjectTexture(surface, layer) : 0;
    CNode* owner = target->GetOwnerNode();
    const int32_t start = owner ? owner->GetStartFrame() : 0;
    update.frame = std::max(-1, target->GetCurrentFrame() - start);
    update.field = field;
    update.playId = -1;
    update.onOutput = q.IsOnOutput();
    if (owner) {
        update.nodeName = owner->GetNodeName();
        if (const CTransformation* active = owner->GetActiveTransformation()) {
            update.transformName = active->GetName();
        }
    }
    plugin->UpdateTexture(update);
    gl->Disable(GL_TEXTURE_2D, nullptr);
    target->StampObjectTextures(kPluginStamp, stampFrame, field);
}

void CSceneGraph::Data::RenderObjectTextureSource(ObjectTextureWalk& walk, CPrimitive* target, int32_t surface,
                                            int32_t layer, int32_t kind, const QString& name)
{
    CNode* source = name.isEmpty() ? nullptr : q.FindNodeW(name, nullptr);
    if (!source) {
        return;
    }
    auto* surfaces = dynamic_cast<orvia::IObjectTextureSurfaceRole*>(target);
    CPrimitive* sourcePrimitive = source->GetPrimitive();
    const bool templateSource = sourcePrimitive && sourcePrimitive->GetTypeId() == ptype::Template3D;
    q.SetCaptureNode(source);

    // A source met before in this pass: its texture is applied again.
    if (auto found = walk.rendered.find(source); found != walk.rendered.end()) {
        const bool keep = templateSource && surfaces && surfaces->HasCurrentObjectTexture(surface, layer);
        if (!keep && surfaces && found->second != 0) {
            surfaces->ApplyObjectTexture(surface, layer, found->second);
        }
        q.SetCaptureNode(nullptr);
        return;
    }

    CPrecisionTimer timer;
    CLogger& log = CLogger::Instance();
    const bool timing = log.IsEnabled();
    CPrecisionTimer* previousTimer = nullptr;
    if (timing) {
        previousTimer = CLogger::SetThreadTimer(&timer);
        timer.Start();
    }
    SetLoading(true);
    if (templateSource && walk.refresh) {
        sourcePrimitive->Enable(0);
        if (kind != orvia::texprop::kPluginTexture) {
            target->InvalidateObjectTextures(kSnapshotStamp);
        }
    }
    // The target never shows in its own snapshot.
    const bool wasVisible = target->IsVisible();
    if (!templateSource) {
        target->SetVisible(false, kVisibleNow);
    }
    uint32_t texture = 0;
    bool success = false;
    // A template draws its own picture when its output can draw it.
    if (auto* own = templateSource ? dynamic_cast<orvia::ITemplateObjectTextureRole*>(sourcePrimitive) : nullptr) {
        texture = own->RenderObjectTexture();
        success = texture != 0;
    }
    if (success) {
        // Its own texture: nothing to render into a pooled target.
    } else if (walk.useFramebufferObjects || templateSource || kind == orvia::texprop::kPluginTexture) {
        int32_t width = 0;
        int32_t height = 0;
        if (walk.resources && surfaces && surfaces->GetObjectTextureSize(surface, layer, &width, &height)) {
            const int32_t start = source->GetStartFrame();
            orvia::IObjectTextureTarget* into = walk.resources->FindTarget(width, height, start);
            if (!into) {
                into = walk.resources->CreateTarget(width, height, start,
                                                    orvia::IObjectTextureResources::kPreparedTargetFlags);
            }
            if (into && RenderCaptureInto(*into)) {
                texture = into->GetTexture();
                success = true;
            }
        }
    } else if (walk.resources) {
        orvia::PbufferSnapshotRequest request;
        request.scene = &q;
        request.source = source;
        request.target = target;
        request.surface = surface;
        request.layer = layer;
        request.frame = target->GetCurrentFrame();
        request.field = target->GetCurrentField();
        success = walk.resources->RenderThroughPbuffer(request);
    }
    if (!templateSource) {
        target->SetVisible(wasVisible, kVisibleNow);
    }

    ++walk.generated;
    walk.rendered[source] = texture;
    if (success) {
        if (texture != 0 && surfaces) {
            surfaces->ApplyObjectTexture(surface, layer, texture);
        }
        if (kind != orvia::texprop::kPluginTexture) {
            target->StampObjectTextures(kSnapshotStamp, target->GetCurrentFrame(), target->GetCurrentField());
        }
        walk.renderedInOrder.push_back(source);
    }
    SetLoading(false);
    if (s_sceneTrace.load()) {
        CNode* owner = target->GetOwnerNode();
        log.LogTimed("FBO", "Object Snapshot (\"%s\" applied to \"%s\")\n", source->GetName().c_str(),
                     owner ? owner->GetName().c_str() : "");
    }
    if (timing) {
        CLogger::SetThreadTimer(previousTimer);
    }
    q.SetCaptureNode(nullptr);
}

bool CSceneGraph::Data::RenderCaptureInto(orvia::IObjectTextureTarget& target)
{
    // The pass that asked for the texture goes on afterwards with its own
    // z-map, mask sets, neighbours and counters.
    ZMap zmap;
    MaskSet maskSet;
    MaskSet maskedSet;
    zmap.swap(m_zmap);
    maskSet.swap(m_maskSet);
    maskedSet.swap(m_maskedSet);
    const bool drawForward = m_drawForward;
    CNode* previous = m_previousDrawNode;
    CNode* next = m_nextDrawNode;
    const int32_t drawn = m_drawnCount.load();
    const int32_t notDrawn = m_notDrawnCount.load();

    bool rendered = false;
    if (target.Bind()) {
        CGL* gl = GL(ContextTypeCurrent);
        float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        gl->GetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        gl->ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Every node at its current frame; only the capture node is ordered.
        q.Render(-1, -1, -1, kNoBookkeeping, false);
        gl->ClearColor(clear[0], clear[1], clear[2], clear[3]);
        target.Unbind();
        rendered = true;
    }

    m_zmap.swap(zmap);
    m_maskSet.swap(maskSet);
    m_maskedSet.swap(maskedSet);
    m_drawForward = drawForward;
    m_previousDrawNode = previous;
    m_nextDrawNode = next;
    m_drawnCount.store(drawn);
    m_notDrawnCount.store(notDrawn);
    return rendered;
}

// The plug-in texture names ("Name{GUID}") of the source `sourceName`
// that the surfaces of the scene's objects use, in node order (a name
// as often as surfaces use it).
QStringList CSceneGraph::GetPluginTextureNames(const QString& sourceName) const
{
    QStringList names;
    ScopedReadLock guard(d->m_nodes);
    if (!guard) {
        return names;
    }
    for (CNode* node = d->m_nodes.First(); node; node = d->m_nodes.Next(node)) {
        CPrimitive* target = node->GetPrimitive();
        if (!target) {
            continue;
        }
        const int32_t layers = target->IsMeshOrCharacter() ? kMultiTextureLayers : 1;
        for (int32_t surface = 1; surface <= target->GetSurfaceCount(); ++surface) {
            for (int32_t layer = 0; layer < layers; ++layer) {
                int32_t kind = 0;
                if (!target->GetSurfaceInt(orvia::texprop::kSourceKind, surface, layer, &kind)
                    || kind != orvia::texprop::kPluginTexture) {
                    continue;
                }
                const QString used = SourceName(target, surface, layer);
                QString name;
                QString guid;
                if (orvia::SplitNameAndGuid(used, &name, &guid) && name == sourceName) {
                    names.append(used);
                }
            }
        }
    }
    return names;
}

// Makes the targets the object textures will be rendered into ahead of
// play (the calling thread's output's pool), and switches the output to
// object textures when a 3D template asks for them.
void CSceneGraph::PrepareObjectTextureTargets()
{
    orvia::ISceneOutput* output = GetFrameBuffer();
    orvia::IObjectTextureResources* resources = output ? output->GetObjectTextureResources() : nullptr;
    if (!resources || !resources->HasCanvasView()) {
        return;
    }
    orvia::SceneLock::Guard guard(d->m_sceneLock);
    if (!guard) {
        return;
    }
    orvia::IPluginTextureHost* host = orvia::Service<orvia::IPluginTextureHost>();
    bool templatesWantTextures = false;
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        CPrimitive* target = node->GetPrimitive();
        if (!target) {
            continue;
        }
        const int32_t type = target->GetTypeId();
        if (type == ptype::Template3D) {
            templatesWantTextures = templatesWantTextures || (target->GetFlags() & kTemplateObjectTextures) != 0;
            continue;
        }
        if (!MakesPreparedTargets(type)) {
            continue;
        }
        int32_t surfaces = target->GetSurfaceCount();
        if (target->Is3DText()) {
            double perSurface = 0.0;
            if (!target->GetSurfaceDouble(orvia::texprop::kPerSurfaceTextures, 1, 0, &perSurface) || perSurface == 0.0) {
                surfaces = std::min(surfaces, 1);
            }
        }
        const int32_t layers = target->IsMeshOrCharacter() ? kMultiTextureLayers : 1;
        const auto* role = dynamic_cast<const orvia::IObjectTextureSurfaceRole*>(target);
        for (int32_t surface = 1; surface <= surfaces; ++surface) {
            for (int32_t layer = 0; layer < layers; ++layer) {
                int32_t kind = 0;
                if (!target->GetSurfaceInt(orvia::texprop::kSourceKind, surface, layer, &kind) || kind == 0) {
                    break;
                }
                QStringList names;
                if (kind == orvia::texprop::kNodeSnapshot || kind == orvia::texprop::kRefreshedSnapshot) {
                    names.append(SourceName(target, surface, layer));
                } else if (kind == orvia::texprop::kPluginTexture) {
                    QString name;
                    QString guid;
                    orvia::IPluginTextureSource* plugin = nullptr;
                    if (host && orvia::SplitNameAndGuid(SourceName(target, surface, layer), &name, &guid)) {
                        plugin = host->FindPluginObjectByName(name);
                    }
                    if (plugin) {
                        names = plugin->GetTextureNodeNames(guid);
                    }
                } else {
                    continue;
                }
                for (const QString& name : names) {
                    CNode* source = name.isEmpty() ? nullptr : FindNodeW(name, nullptr);
                    CPrimitive* sourcePrimitive = source ? source->GetPrimitive() : nullptr;
                    if (!sourcePrimitive || sourcePrimitive->GetTypeId() != ptype::Template3D) {
                        break;
                    }
                    SetCaptureNode(source);
                    if (auto* texture = dynamic_cast<orvia::ITemplateObjectTextureRole*>(sourcePrimitive);
                        texture && !texture->HasObjectTexture()) {
                        texture->CreateObjectTexture();
                    }
                    const int32_t start = source->GetStartFrame();
                    int32_t width = 0;
                    int32_t height = 0;
                    // 3D characters draw their templates' textures themselves.
                    const bool sized = type != ptype::Character3D && role
                        && role->GetObjectTextureSize(surface, layer, &width, &height);
                    if (sized && !resources->FindTarget(width, height, start)) {
                        const bool made = resources->MakeViewContextCurrent();
                        resources->CreateTarget(width, height, start,
                                                orvia::IObjectTextureResources::kPreparedTargetFlags);
                        if (made) {
                            resources->ReleaseViewContext();
                        }
                    }
                    SetCaptureNode(nullptr);
                    if (type != ptype::Character3D && !sized) {
                        break;
                    }
                }
            }
        }
    }
    if (templatesWantTextures) {
        resources->SetUseObjectTextures(true);
    }
}

// The first node (node-map order) whose primitive shows `node` as an
// object texture: a surface layer of source kind 3 whose source name
// finds `node`; null without a node or such a user.
CNode* CSceneGraph::FindObjectTextureUser(const CNode* node) const
{
    if (!node) {
        return nullptr;
    }
    for (CNode* user = d->NextIn(d->m_nodes, nullptr); user; user = d->NextIn(d->m_nodes, user)) {
        CPrimitive* primitive = user->GetPrimitive();
        if (!primitive || user == node) {
            continue;
        }
        const int32_t layers = primitive->IsMeshOrCharacter() ? kMultiTextureLayers : 1;
        const int32_t surfaces = primitive->GetSurfaceCount();
        for (int32_t surface = 1; surface <= surfaces; ++surface) {
            for (int32_t layer = 0; layer < layers; ++layer) {
                const int32_t kind = primitive->GetSurfaceIntValue(orvia::texprop::kSourceKind, surface, layer);
                if (kind == 0) {
                    break;
                }
                if (kind != orvia::texprop::kNodeSnapshot) {
                    continue;
                }
                const QString name = SourceName(primitive, surface, layer);
                if (!name.isEmpty() && FindNodeW(name, nullptr) == node) {
                    return user;
                }
            }
        }
    }
    return nullptr;
}
