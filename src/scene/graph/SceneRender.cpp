// CSceneGraph's render order and render pass. The order: the z-map of one
// frame (depth -> node) with its coplanar push-backs, the placement of 3D
// templates before their characters, the mask sets, and the walk over the
// ordered nodes that other passes use. The pass: view-frustum culling, the
// pre- and post-frame hooks, drawing the z-map node by node, the triggers
// of the nodes' transformations and the bookkeeping at the end of a pass.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "scene/graph/MapNodeRecycler.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/timer/PrecisionTimer.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/animation/TransformationPlayState.h"
#include "scene/node/Node.h"
#include "scene/ports/LightRole.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/RenderRoles.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/TransformEvents.h"
#include "scene/ports/TransformationHotSpots.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace {

// The canvas view draws on the user-interface thread; outputs on their
// play threads.
bool SceneRenderOnCanvasThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The hot spots of the node's active transformation over the pass's
// viewport, at the transformation's frame.
void DrawSceneRenderHotSpots(const CTransformation& transformation, int32_t frame)
{
    if (const orvia::ITransformationHotSpotSet* set = transformation.FindHotSpotSet()) {
        set->Draw(*GL(ContextTypeCurrent), frame);
    }
}

// This thread's spare nodes of the scenes' draw orders and coplanar counts
// (a frame's order is built again every frame; nested passes share them).
orvia::MapNodeRecycler<CSceneGraph::ZMap>& ZMapNodes()
{
    thread_local orvia::MapNodeRecycler<CSceneGraph::ZMap> nodes;
    return nodes;
}

orvia::MapNodeRecycler<std::map<double, int32_t>>& CoplanarNodes()
{
    thread_local orvia::MapNodeRecycler<std::map<double, int32_t>> nodes;
    return nodes;
}

// A name as UTF-8 in `into`, which keeps its buffer from call to call: a
// name logged every frame costs no allocation once the buffer holds it.
void CopyRenderLogText(const QString& text, std::string& into)
{
    into.clear();
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        char32_t code = text.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(static_cast<char16_t>(code), text.at(i + 1).unicode());
            ++i;
        }
        if (code < 0x80) {
            into.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            into.push_back(static_cast<char>(0xC0 | (code >> 6)));
            into.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            into.push_back(static_cast<char>(0xE0 | (code >> 12)));
            into.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            into.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            into.push_back(static_cast<char>(0xF0 | (code >> 18)));
            into.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            into.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            into.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
}

// A name for one log line of the pass, in this thread's buffer (valid
// until the next call on the thread).
const char* RenderLogName(const QString& name)
{
    thread_local std::string buffer;
    CopyRenderLogText(name, buffer);
    return buffer.c_str();
}

// While the log is on, the calling thread's log timer is this thread's
// pass timer, started for the pass (a mark of its own, so that a pass
// nested in another, an object texture's in the frame's, gives the outer
// pass its start back); the previous timer comes back at the end. The
// timer is kept from frame to frame: its marks need no new memory.
class RenderPassTiming
{
public:
    explicit RenderPassTiming(bool on) : m_on(on)
    {
        if (!m_on) {
            return;
        }
        CPrecisionTimer& timer = Timer();
        m_previous = CLogger::SetThreadTimer(&timer);
        timer.Start();
    }
    ~RenderPassTiming()
    {
        if (!m_on) {
            return;
        }
        Timer().PopMark();
        CLogger::SetThreadTimer(m_previous);
    }
    RenderPassTiming(const RenderPassTiming&) = delete;
    RenderPassTiming& operator=(const RenderPassTiming&) = delete;

private:
    static CPrecisionTimer& Timer()
    {
        thread_local CPrecisionTimer timer;
        return timer;
    }

    bool m_on;
    CPrecisionTimer* m_previous = nullptr;
};

// The list a pass walks its draw order in: one per nesting depth of passes
// on this thread (an object texture's pass runs inside the frame's), kept
// from frame to frame.
class DrawOrderLease
{
public:
    using Order = std::vector<std::pair<double, CNode*>>;
    DrawOrderLease() : m_depth(s_depth++) {}
    ~DrawOrderLease() { --s_depth; }
    DrawOrderLease(const DrawOrderLease&) = delete;
    DrawOrderLease& operator=(const DrawOrderLease&) = delete;
    Order& List() const { return m_depth < kKept ? s_orders[m_depth] : m_own; }

private:
    static constexpr size_t kKept = 4;
    static thread_local size_t s_depth;
    static thread_local std::array<Order, kKept> s_orders;
    size_t m_depth;
    mutable Order m_own;
};

thread_local size_t DrawOrderLease::s_depth = 0;
thread_local std::array<DrawOrderLease::Order, DrawOrderLease::kKept> DrawOrderLease::s_orders;

// After a render every light of the scene's slots goes off, except the one
// that holds the first GL light of the pass (the global light takes its
// place in the pass's assignment like the others; switched off, it clears
// the ambient term).
void SwitchOffLightsAfterRender(CSceneGraph& scene)
{
    for (uint32_t index = 0; index <= CSceneGraph::kMaxLightIndex; ++index) {
        CNode* node = scene.GetLightNode(index);
        CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
        const auto* light = dynamic_cast<orvia::ILightRole*>(primitive);
        if (light && scene.GetGLLightId(light->GetLightIndex()) != CSceneGraph::kFirstGLLight) {
            primitive->Disable();
        }
    }
}

// Order flags.
enum : int32_t { kGroupPriority = 0, kNested = 1, kPositivePushBack = 2, kCoplanarFix = 3, kPolygonOffset = 4 };
constexpr double kPushBackStep = 0.01;
// The distance at which a 3D template is placed before its first character
// (a single-precision 0.001).
constexpr double kTemplateGap = 0.0010000000474974513;
constexpr double kEventDepth = 3.4028234663852886e38;
// Rendering modes that draw the z-map from the front: "Normal" and "Depth (2 Pass)".
constexpr int32_t kNormalMode = 0;
constexpr int32_t kDepthTwoPassMode = 2;

double Single(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

// Degrees reduced into 0..359 after truncation.
int32_t Degrees(double value)
{
    const int32_t whole = static_cast<int32_t>(value) % 360;
    return whole < 0 ? whole + 360 : whole;
}

bool FacesBack(int32_t degrees)
{
    return degrees >= 91 && degrees <= 269;
}

const orvia::ITemplateRenderRole* TemplateRole(const CPrimitive* primitive)
{
    if (!primitive || primitive->GetTypeId() != orvia::ptype::Template3D) {
        return nullptr;
    }
    return dynamic_cast<const orvia::ITemplateRenderRole*>(primitive);
}

// A 3D template whose characters are ordered one by one.
bool OrdersChildrenSeparately(const CPrimitive* primitive)
{
    const orvia::ITemplateRenderRole* role = TemplateRole(primitive);
    return role && role->OrdersChildrenSeparately();
}

// A 3D template that keeps its characters to itself.
bool IsDecliningTemplate(const CPrimitive* primitive)
{
    if (!primitive || primitive->GetTypeId() != orvia::ptype::Template3D) {
        return false;
    }
    const orvia::ITemplateRenderRole* role = TemplateRole(primitive);
    return !role || !role->OrdersChildrenSeparately() || role->DrawsAsOnePiece();
}

void Remove(std::vector<CNode*>& list, const CNode* node)
{
    list.erase(std::remove(list.begin(), list.end(), node), list.end());
}

bool Holds(const std::vector<CNode*>& list, const CNode* node)
{
    return std::find(list.begin(), list.end(), node) != list.end();
}

// A text window drawn with the scene camera for one draw: the camera flag
// follows the window's pick flag again and its layout words come back.
class TextWindowCamera
{
public:
    TextWindowCamera(orvia::ITextWindowRenderRole* window, bool sceneCamera)
        : m_window(sceneCamera ? window : nullptr)
    {
        if (!m_window) {
            return;
        }
        m_pickFlag = m_window->GetPickFlag();
        m_window->GetLayoutWords(m_first, m_second);
        m_window->SetUseSceneCamera(true);
        m_window->Refresh();
    }
    ~TextWindowCamera()
    {
        if (!m_window) {
            return;
        }
        m_window->SetUseSceneCamera(m_pickFlag);
        m_window->Refresh();
        m_window->SetLayoutWords(m_first, m_second);
    }
    TextWindowCamera(const TextWindowCamera&) = delete;
    TextWindowCamera& operator=(const TextWindowCamera&) = delete;

private:
    orvia::ITextWindowRenderRole* m_window;
    bool m_pickFlag = false;
    int32_t m_first = 0;
    int32_t m_second = 0;
};

} // namespace

// The state of one BuildRenderOrder walk.
struct CSceneGraph::Data::OrderWalk
{
    int32_t mask = -1;
    int32_t frame = 0;
    int32_t field = 0;
    bool eyeSpace = false;
    bool animating = false;
    bool playing = false;
    bool onOutput = false;
    bool frameBufferFlag = false;
    bool flipped = false;
    bool group = false;
    bool nested = false;
    bool polygonOffset = false;
    bool singleLookup = true;
    CAnimationState* cameraState = nullptr;
    double savedModelview[16] = {};
    CNode* capture = nullptr;
    // The active transform's name when only its nodes are walked.
    QString transformName;
    bool filtered = false;
    std::map<double, int32_t> coplanar;
    std::vector<CNode*> templatesA;
    std::vector<CNode*> templatesB;
};

// Set while the rendering mode is neither "Normal" (0) nor "Depth (2
// Pass)" (2): the z-map is drawn from the back.
bool CSceneGraph::IsFastOrder() const
{
    // -1 ("Default") draws as "Normal".
    return d->m_renderingMode != kNormalMode && d->m_renderingMode != kDepthTwoPassMode && d->m_renderingMode >= 0;
}

CAnimationState* CSceneGraph::Data::GetStateForFrame(int32_t frame, int32_t field, int32_t* used)
{
    CNode* reference = q.GetReferenceNode();
    if (!reference) {
        if (used) {
            *used = 0;
        }
        return nullptr;
    }
    CAnimationState* state = reference->GetAnimationState(frame, field, false);
    if (!state && frame >= 0) {
        const int32_t start = reference->GetStartFrame();
        frame = frame < start ? start : std::max(start, reference->GetEndFrame());
        state = reference->GetAnimationState(frame, field, false);
    }
    if (used) {
        *used = frame;
    }
    return state;
}

bool CSceneGraph::Data::IsCameraFlipped(CAnimationState* cameraState, bool eyeSpace, int32_t frame)
{
    if (cameraState && eyeSpace) {
        return true;
    }
    CNode* reference = m_camera.load() ? q.GetReferenceNode() : nullptr;
    CAnimationState* state = reference ? reference->GetAnimationState(frame, 0, false) : nullptr;
    if (!state) {
        return false;
    }
    const bool x = FacesBack(Degrees(state->GetAttribute(orvia::attr::XRotation, true)));
    const bool y = FacesBack(Degrees(state->GetAttribute(orvia::attr::YRotation, true)));
    return x != y;
}

CNode* CSceneGraph::Data::FirstInOrderWalk(const OrderWalk& walk) const
{
    return q.GetNextNodeInSet(nullptr, walk.filtered ? &walk.transformName : nullptr);
}

CNode* CSceneGraph::Data::NextInOrderWalk(const OrderWalk& walk, CNode* node, CNode*& root) const
{
    const QString* name = walk.filtered ? &walk.transformName : nullptr;
    if (!walk.group) {
        return q.GetNextNodeInSet(node, name);
    }
    if (!root) {
        if (node->GetChildCount() == 0 || IsDecliningTemplate(node->GetPrimitive())) {
            return q.GetNextNodeInSet(node, name);
        }
        root = node;
        return node->GetNextChild(nullptr);
    }
    if (walk.nested && node != root && node->GetChildCount() > 0 && !IsDecliningTemplate(node->GetPrimitive())) {
        root = node;
        return node->GetNextChild(nullptr);
    }
    CNode* next = root->GetNextChild(node);
    while (!next && walk.nested && root->GetParent() && root->GetParent() != root) {
        CNode* done = root;
        root = root->GetParent();
        next = root->GetNextChild(done);
    }
    if (next) {
        return next;
    }
    CNode* after = root;
    root = nullptr;
    return q.GetNextNodeInSet(after, name);
}

void CSceneGraph::Data::OrderNode(OrderWalk& walk, CNode* node, ZMap& zmap)
{
    CPrimitive* primitive = node->GetPrimitive();
    double depth = 0.0;
    // A node whose play was held (a pause on air) takes its place at the
    // frame it stands at, as it is drawn, not at the output's frame.
    const CTransformation* active = node->GetActiveTransformation();
    const int32_t frame = active && active->GetPlayState().GetTimeBase() != 0
        ? active->GetStart() + active->ResolveFrame(walk.frame)
        : walk.frame;
    const bool draws = node->GetRenderOrderInfo(frame, walk.field, walk.frameBufferFlag, walk.animating,
                                                walk.playing, walk.onOutput, &depth);
    if (walk.capture) {
        const int32_t category = primitive->GetRenderPassMask();
        if (node != walk.capture || category == orvia::ptype::kMaskCamera || category == orvia::ptype::kMaskLight) {
            return;
        }
    }
    CAnimationState* state = draws ? node->GetAnimationState(frame, walk.field, false) : nullptr;
    if (!state) {
        return;
    }
    if (walk.eyeSpace) {
        CGL* gl = GL(ContextTypeCurrent);
        primitive->Transform(state, frame, walk.field, true, true, true, true);
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        gl->Origin(&x, &y, &z);
        gl->LoadMatrixd(walk.savedModelview);
        depth = walk.cameraState->GetAttribute(orvia::attr::ZPosition, true) - z;
    }
    double z = state->GetAttribute(orvia::attr::ZPosition, true);
    int32_t count = 1;
    if (walk.polygonOffset) {
        z += primitive->GetDepthOffset();
        count = primitive->GetEffectCount() + 1;
    }
    double key = Single(depth);
    if (primitive->GetTypeId() == orvia::ptype::Events) {
        key = walk.flipped ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
        z = walk.flipped ? kEventDepth : -kEventDepth;
    }
    const double lookup = walk.singleLookup ? Single(z) : z;
    if (auto hit = walk.coplanar.find(lookup); hit != walk.coplanar.end()) {
        hit->second += count;
    } else {
        CoplanarNodes().Emplace(walk.coplanar, Single(z), count);
    }
    for (auto [it, end] = zmap.equal_range(key); it != end; ++it) {
        if (it->second == node) {
            return;
        }
    }
    ZMapNodes().Emplace(zmap, key, node);
}

bool CSceneGraph::BuildRenderOrder(int32_t mask, ZMap& zmap, int32_t frame, int32_t field)
{
    return BuildRenderOrder(mask, zmap, false, frame, field);
}

// Fills `zmap` with the render set's nodes whose primitive's category
// shares a bit with `mask` and that draw at the frame and field, keyed
// by depth, places each 3D template before the first of its characters,
// gives every ordered primitive its coplanar push-back and rebuilds the
// mask sets. With `eyeSpace` the depth is measured in the current
// modelview space from the reference camera. Returns the draw-forward flag.
bool CSceneGraph::BuildRenderOrder(int32_t mask, ZMap& zmap, bool eyeSpace, int32_t frame, int32_t field)
{
    ZMapNodes().Recycle(zmap);
    Data::OrderWalk walk;

    walk.mask = mask;
    walk.frame = frame;
    walk.field = field;
    walk.eyeSpace = eyeSpace;
    walk.animating = IsAnimating();
    walk.playing = IsRunning();
    // A scene that animates on output is on output by definition.
    walk.onOutput = walk.animating || IsOnOutput();
    const bool fastOrder = IsFastOrder();

    int32_t cameraFrame = 0;
    walk.cameraState = d->GetStateForFrame(frame, field, &cameraFrame);
    if (!walk.cameraState && eyeSpace) {
        CLogger::Instance().Log(7, "RenderOrder", "No camera state; no nodes ordered in zmap");
        return !fastOrder;
    }
    walk.flipped = d->IsCameraFlipped(walk.cameraState, eyeSpace, cameraFrame);
    if (eyeSpace) {
        CGL* gl = GL(ContextTypeCurrent);
        gl->MatrixMode(GL_MODELVIEW);
        gl->GetDoublev(GL_MODELVIEW_MATRIX, walk.savedModelview);
    }
    walk.group = GetOrderFlag(kGroupPriority);
    walk.nested = walk.group && GetOrderFlag(kNested);
    if (GetElementsStateBit0() && Data::s_activeTransitionOnly.load()) {
        walk.filtered = true;
        walk.transformName = GetActiveTransformName();
    }
    walk.polygonOffset = GetOrderFlag(kPolygonOffset);
    walk.singleLookup = !(d->m_formatVersion == 13 && !GetOrderFlag(kCoplanarFix));
    const orvia::ISceneOutput* defaultOutput = GetDefaultFrameBuffer();
    walk.frameBufferFlag = defaultOutput && defaultOutput->ShowsOwnScene(*this);
    walk.capture = GetCaptureNode();

    CNode* root = nullptr;
    for (CNode* node = d->FirstInOrderWalk(walk); node;) {
        CNode* parent = node->GetParent();
        if (parent && parent != node) {
            const bool outsideGroup = walk.group && !root;
            if ((outsideGroup && (node->GetChildCount() == 0 || walk.nested))
                || Data::IsDecliningTemplateParent(parent)) {
                node = GetNextNodeInSet(node, walk.filtered ? &walk.transformName : nullptr);
                continue;
            }
        }
        CPrimitive* primitive = node->GetPrimitive();
        const orvia::ITemplateRenderRole* role = TemplateRole(primitive);
        if (role && role->OrdersChildrenSeparately() && node->GetChildCount() > 0 && !role->DrawsAsOnePiece()) {
            walk.templatesA.push_back(node);
            walk.templatesB.push_back(node);
        }
        if (primitive && (primitive->GetRenderPassMask() & mask) != 0) {
            d->OrderNode(walk, node, zmap);
        }
        node = d->NextInOrderWalk(walk, node, root);
    }
    const bool forward = !fastOrder != walk.flipped;
    if (!walk.templatesA.empty()) {
        d->PlaceTemplates(zmap, walk.templatesA, walk.templatesB, forward);
    }
    d->AssignPushBacks(zmap, walk.coplanar, walk.polygonOffset, frame, field);
    // The walk's map gives its entries back for the next frame's order.
    CoplanarNodes().Recycle(walk.coplanar);
    UpdateMaskSets(zmap);
    CLogger::Instance().Log(1, "RenderOrder", "%d out of %d nodes in zmap for frame %d.%d",
                            static_cast<int32_t>(zmap.size()), static_cast<int32_t>(d->m_renderSet.Size()), frame,
                            field);
    return forward;
}

bool CSceneGraph::Data::IsDecliningTemplateParent(const CNode* parent)
{
    const CPrimitive* primitive = parent->GetPrimitive();
    return primitive && primitive->GetTypeId() == orvia::ptype::Template3D && !OrdersChildrenSeparately(primitive);
}

void CSceneGraph::Data::PlaceTemplates(ZMap& zmap, std::vector<CNode*>& listA, std::vector<CNode*>& listB, bool forward)
{
    // The entries in draw direction; entries inserted below land before the
    // current one in that direction and are never walked here.
    std::vector<ZMap::iterator> entries;
    entries.reserve(zmap.size());
    for (auto it = zmap.begin(); it != zmap.end(); ++it) {
        entries.push_back(it);
    }
    if (!forward) {
        std::reverse(entries.begin(), entries.end());
    }
    bool first = true;
    double previousKey = 0.0;
    for (ZMap::iterator entry : entries) {
        const double key = entry->first;
        CNode* node = entry->second;
        if (Holds(listB, node)) {
            Remove(listB, node);
            if (Holds(listA, node)) {
                // The template draws at its own depth.
                Remove(listA, node);
            } else {
                // Already placed before one of its characters.
                zmap.erase(entry);
            }
        } else if (CPrimitive* primitive = node->GetPrimitive();
                   primitive && primitive->GetTypeId() == orvia::ptype::Character3D && node->GetParent()
                   && Holds(listA, node->GetParent())) {
            CNode* parent = node->GetParent();
            const double placed = first ? (forward ? key - kTemplateGap : key + kTemplateGap) : (previousKey + key) * 0.5;
            zmap.emplace(placed, parent);
            Remove(listA, parent);
        }
        previousKey = key;
        first = false;
    }
}

void CSceneGraph::Data::AssignPushBacks(const ZMap& zmap, const std::map<double, int32_t>& coplanar, bool polygonOffset,
                                  int32_t frame, int32_t field)
{
    orvia::MapNodeRecycler<std::map<double, int32_t>>& nodes = CoplanarNodes();
    std::map<double, int32_t> remaining;
    std::map<double, int32_t> offsets;
    for (const auto& [depth, count] : coplanar)
        nodes.Emplace(remaining, depth, count);
    const bool singleLookup = !(m_formatVersion == 13 && !q.GetOrderFlag(kCoplanarFix));
    const double sign = q.GetOrderFlag(kPositivePushBack) ? 1.0 : -1.0;
    const bool trace = s_sceneTrace.load();
    for (auto it = zmap.rbegin(); it != zmap.rend(); ++it) {
        CNode* node = it->second;
        CPrimitive* primitive = node->GetPrimitive();
        CAnimationState* state = primitive ? node->GetAnimationState(frame, field, false) : nullptr;
        if (!state) {
            continue;
        }
        double z = state->GetAttribute(orvia::attr::ZPosition, true);
        int32_t unit = 1;
        if (polygonOffset) {
            z += primitive->GetDepthOffset();
            unit = primitive->GetEffectCount() + 1;
        }
        auto entry = remaining.find(singleLookup ? Single(z) : z);
        const int32_t count = entry == remaining.end() ? 0 : entry->second;
        float pushBack = 0.0f;
        if (!polygonOffset) {
            pushBack = static_cast<float>(sign * count * kPushBackStep);
        } else if (auto stored = offsets.find(Single(z)); stored != offsets.end()) {
            pushBack = static_cast<float>(stored->second - count);
        } else {
            nodes.Emplace(offsets, Single(z), count);
        }
        primitive->SetPushBack(pushBack);
        primitive->SetPolygonOffset(polygonOffset);
        if (trace && count > 1) {
            CLogger::Instance().Log(1, "RenderOrder", "Coplanar node \"%s\" pushback = %f (z=%f, cnt=%d)",
                                    node->GetName().c_str(), static_cast<double>(pushBack), z, count);
        }
        if (entry != remaining.end()) {
            entry->second -= unit;
        }
    }
    nodes.Recycle(remaining);
    nodes.Recycle(offsets);
}

// Rebuilds the mask set and the masked set from the ordered nodes.
void CSceneGraph::UpdateMaskSets(const ZMap& zmap)
{
    d->m_maskSet.clear();
    d->m_maskedSet.clear();
    const int32_t mode = GetMaskingMode();
    if (mode == 1) {
        return;
    }
    d->CollectMaskSets(zmap, true);
    if (d->m_maskSet.empty()) {
        return;
    }
    if (mode < 4) {
        d->CollectMaskSets(zmap, false);
    }
    CLogger::Instance().Log(1, "Scene", "Mask Mode %d, Mask Count %d, Masked Count %d", mode,
                            static_cast<int32_t>(d->m_maskSet.size()), static_cast<int32_t>(d->m_maskedSet.size()));
}

void CSceneGraph::Data::CollectMaskSets(const ZMap& zmap, bool masks)
{
    MaskSet& set = masks ? m_maskSet : m_maskedSet;
    const auto visit = [&](CNode* node) {
        CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
        if (primitive && primitive->IsMaskObject() == masks) {
            set.emplace(primitive->GetRenderTarget(), node);
        }
    };
    if (q.IsPlayableFlagClear()) {
        for (const auto& [depth, node] : zmap) {
            visit(node);
        }
    } else {
        for (auto it = zmap.rbegin(); it != zmap.rend(); ++it) {
            visit(it->second);
        }
    }
}

CSceneGraph::ZMap& CSceneGraph::CollectOrderedNodes(ZMap& out, NodePredicate predicate, void* context) const
{
    out.clear();
    const auto visit = [&](double depth, CNode* node) {
        CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
        if (primitive && primitive->IsVisible() && predicate && predicate(context, node)) {
            out.emplace(depth, node);
        }
    };
    if (d->m_drawForward) {
        for (const auto& [depth, node] : d->m_zmap) {
            visit(depth, node);
        }
    } else {
        for (auto it = d->m_zmap.rbegin(); it != d->m_zmap.rend(); ++it) {
            visit(it->first, it->second);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// View-frustum culling

void CSceneGraph::Data::ResetCullingStates()
{
    for (CNode* node = q.GetNextNodeInSet(nullptr, nullptr); node; node = q.GetNextNodeInSet(node, nullptr)) {
        if (CPrimitive* primitive = node->GetPrimitive()) {
            primitive->SetCullingState(3);
        }
    }
    m_cullingStatesSet = false;
}

std::set<CPrimitive*> CSceneGraph::Data::CullToViewFrustum()
{
    std::set<CPrimitive*> inside;
    CPrimitive* camera = m_camera.load();
    CNode* reference = camera ? camera->GetOwnerNode() : nullptr;
    if (!reference || !reference->GetPrimitive()) {
        return inside;
    }
    // Every pass tests anew: a primitive outside in one frame may move back
    // into view in the next.
    ResetCullingStates();
    m_cullingStatesSet = true;
    QString name;
    const bool filtered = q.GetElementsStateBit0() && s_activeTransitionOnly.load();
    if (filtered) {
        name = q.GetActiveTransformName();
    }
    const QString* walkName = filtered ? &name : nullptr;
    CGL* gl = GL(ContextTypeCurrent);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->LoadIdentity();
    for (CNode* node = q.GetNextNodeInSet(nullptr, walkName); node; node = q.GetNextNodeInSet(node, walkName)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || node->GetChildCount() > 0 || !primitive->IsVisible()) {
            continue;
        }
        const std::array<float, 6>& box = primitive->GetExtents();
        const bool flat = box[0] == box[1] && box[2] == box[3] && box[4] == box[5];
        if (flat || CPrimitive::IsEmptyBox(box.data())) {
            continue;
        }
        q.CullNode(node, inside);
    }
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
    return inside;
}

// ---------------------------------------------------------------------------
// Render pass

// The facts of one pass.
struct CSceneGraph::Data::PassContext
{
    int32_t frame = 0;
    int32_t field = 0;
    bool eventsOnly = false;
    bool bookkeeping = true;
    bool animating = false;
    bool triggerPass = false;
    bool excludeEvents = false;
    bool sceneCamera = false;   // text windows switch to the scene camera
    bool selection = false;     // a picking pass (GL_SELECT)
    bool fastOrder = false;     // drawn from the back; masks follow each node
    bool hotSpots = false;      // each drawn node's hot spots drawn over it
    orvia::ISceneOutput* output = nullptr; // the calling thread's
    ZMap filtered;
    ZMap deferred;
    CNode* previous = nullptr;
};

// Draws one frame or field (mask -1 every category) under the scene
// lock; true when nothing in the scene still animates. Options bit 0 or
// 1: no play bookkeeping (no triggers recorded). `eventsOnly` draws only
// event nodes and skips the pre- and post-frame hooks.
bool CSceneGraph::Render(int32_t mask, int32_t frame, int32_t field, uint32_t options, bool eventsOnly)
{
    // Outputs that render their current frame pass -1 for the field: the
    // whole frame.
    field = std::max(field, 0);
    // While the log times the pass, its lines carry the time since the
    // pass began (this thread's pass timer, kept from frame to frame).
    const RenderPassTiming timing(CLogger::Instance().IsEnabled());
    bool result = true;
    try {
        orvia::SceneLock::Guard guard(d->m_sceneLock);
        result = d->RenderNodes(mask, frame, field, options, eventsOnly);
        SwitchOffLightsAfterRender(*this);
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "CSceneGraph::Render caught exception");
        result = true;
    }
    return result;
}

bool CSceneGraph::Data::RenderNodes(int32_t mask, int32_t frame, int32_t field, uint32_t options, bool eventsOnly)
{
    orvia::ISceneOutput* defaultOutput = m_defaultOutput.load();
    if (!defaultOutput) {
        return false;
    }
    m_drawnCount.store(0);
    m_notDrawnCount.store(0);
    if (!q.GetNextNode(nullptr)) {
        return true;
    }
    PassContext pass;
    pass.frame = frame;
    pass.field = field;
    pass.eventsOnly = eventsOnly;
    pass.output = q.GetFrameBuffer();
    pass.bookkeeping = (options & 0x3u) == 0 && !(pass.output && pass.output->IsBookkeepingOff());

    // Changes made on air wait in their primitives' double buffers and are
    // swapped in here, between frames; a scene that holds its updates keeps
    // them until it releases them.
    if (!m_holdUpdates.load(std::memory_order_acquire) && !m_captureNode.load()) {
        ApplyPendingUpdates();
    }
    if (m_viewFrustumCulling) {
        CullToViewFrustum();
    } else if (m_cullingStatesSet) {
        ResetCullingStates();
    }
    m_drawForward = q.BuildRenderOrder(mask, m_zmap, false, frame, field);
    // A capture (one node rendered alone, e.g. into an object texture) is
    // not a frame of the output.
    if (!m_captureNode.load()) {
        defaultOutput->SetLastRenderedFrame(frame + 1);
    }
    if (m_zmap.empty()) {
        CLogger::Instance().Log(7, "RenderOrder", "No nodes in zmap");
        return true;
    }
    CGL* gl = GL(ContextTypeCurrent);
    gl->MatrixMode(GL_MODELVIEW);
    if (!m_maskSet.empty()) {
        gl->Enable(GL_STENCIL_TEST, nullptr);
    }
    RenderMaskLayerKeys(nullptr, frame, field, 4);
    const bool sameContext = GL(ContextTypeCurrent) == GL(ContextTypePBuf);
    if (!sameContext) {
        int renderMode = GL_RENDER;
        gl->GetIntegerv(GL_RENDER_MODE, &renderMode);
        pass.selection = renderMode == GL_SELECT;
    }
    pass.sceneCamera = pass.output && pass.output->WantsSceneCameraForText();
    pass.animating = q.IsAnimating();
    pass.fastOrder = q.IsFastOrder();
    pass.hotSpots = q.ShouldDrawHotSpots(pass.selection ? GL_SELECT : GL_RENDER, pass.animating,
                                         SceneRenderOnCanvasThread());
    if (field != 1 && (pass.animating || q.IsPlayingOffOutput())) {
        // Transforms queued while the scene ran take effect with this frame;
        // triggers recorded for it under the old transform no longer apply.
        if (q.ActivateDeferredTransforms() > 0) {
            m_startTriggers.Remove(frame);
            m_updateTriggers.Remove(frame);
            m_endTriggers.Remove(frame);
        }
        pass.triggerPass = pass.animating;
    }
    if (!eventsOnly) {
        PrepareFrame(m_zmap, m_drawForward, frame);
    }
    if (pass.animating) {
        CLogger::Instance().LogTimed("Scene", "Pre-Render Scene (%s)", RenderLogName(m_messageName));
    }
    pass.excludeEvents = pass.output && pass.output->ExcludesEvents();

    // The walk: a copy of the entries in draw direction, so that a node's
    // drawing cannot disturb it (a list of this thread's, reused).
    const DrawOrderLease lease;
    std::vector<std::pair<double, CNode*>>& order = lease.List();
    order.assign(m_zmap.begin(), m_zmap.end());
    if (!m_drawForward) {
        std::reverse(order.begin(), order.end());
    }
    for (std::size_t index = 0; index < order.size(); ++index) {
        CNode* next = index + 1 < order.size() ? order[index + 1].second : nullptr;
        DrawOrderedEntry(pass, order[index].first, order[index].second, next);
    }
    if (!eventsOnly) {
        FinishFrame(m_zmap, pass.filtered, pass.deferred, m_drawForward, frame, field);
    }
    FireTransitionEndEvents(m_zmap);
    bool allDone = true;
    q.EndOfPassUpdate(m_zmap, m_drawForward, frame, &allDone, pass.bookkeeping);
    CNode* reference = q.GetReferenceNode();
    if (!eventsOnly && reference && pass.bookkeeping) {
        if (CTransformation* t = reference->GetActiveTransformation()) {
            reference->RefreshStateCache(t);
        }
    }
    const bool busy = IsPassBusy();
    if (pass.animating) {
        CLogger::Instance().LogTimed("Scene", "Post-Render Scene (%s)", RenderLogName(m_messageName));
    }
    if (pass.bookkeeping) {
        q.RefreshOverlayLayer();
    }
    return allDone && !busy;
}

void CSceneGraph::Data::DrawOrderedEntry(PassContext& pass, double depth, CNode* node, CNode* next)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive) {
        return;
    }
    const bool event = primitive->GetTypeId() == orvia::ptype::Events;
    if ((pass.excludeEvents && event) || (pass.eventsOnly && !event) || primitive->GetCullingState() == 1
        || (m_renderFilter && m_renderFilter != primitive)) {
        return;
    }
    m_previousDrawNode = pass.previous;
    m_nextDrawNode = next;
    if (CTransformation* t = node->GetActiveTransformation()) {
        const int32_t f = t->GetStart() + t->ResolveFrame(pass.frame);
        if (!pass.fastOrder) {
            RenderMaskLayerKeys(node, pass.frame, pass.field, 1);
        }
        const orvia::ITemplateRenderRole* role = TemplateRole(primitive);
        if (role && role->DrawsThroughFilterPass()) {
            pass.filtered.emplace(depth, node);
            pass.deferred.emplace(depth, node);
            return;
        }
        if (primitive->IsMaskObject()) {
            // Masks are drawn again after the others.
            pass.deferred.emplace(depth, node);
        }
        orvia::ITextWindowRenderRole* window = primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow
            ? dynamic_cast<orvia::ITextWindowRenderRole*>(primitive)
            : nullptr;
        if (window && pass.selection && !window->GetPickFlag()) {
            // Not picked, but still the previous node of the next one.
            pass.previous = node;
            return;
        }
        const TextWindowCamera camera(window, pass.sceneCamera);
        if (pass.animating) {
            CLogger::Instance().LogTimed("Scene", "Pre-Render Node (%s)", RenderLogName(node->GetNodeName()));
        }
        node->SetRenderFlag(pass.bookkeeping);
        m_currentNodeName = node->GetNodeName();
        if (node->RenderPrimitive(f, pass.field)) {
            m_lastDrawnName = m_currentNodeName;
            if (pass.animating) {
                // Two names in one line: the second in a buffer of its own.
                thread_local std::string transformationName;
                CopyRenderLogText(t->GetName(), transformationName);
                CLogger::Instance().LogTimed("Scene", "Render Node (%s) @ %s (%d:%d)",
                                             RenderLogName(node->GetNodeName()), transformationName.c_str(), f,
                                             pass.field);
            }
            if (pass.bookkeeping) {
                RecordPassTriggers(pass, node, *t, f);
            }
            if (pass.hotSpots) {
                DrawSceneRenderHotSpots(*t, f);
            }
        } else {
            m_currentNodeName.clear();
            m_notDrawnCount.fetch_add(1);
        }
        if (pass.fastOrder) {
            RenderMaskLayerKeys(node, pass.frame, pass.field, 1);
            if (!next) {
                RenderMaskLayerKeys(nullptr, pass.frame, pass.field, 1);
            }
        }
    }
    pass.previous = node;
    if (pass.animating) {
        CLogger::Instance().LogTimed("Scene", "Post-Render Node (%s)", RenderLogName(node->GetNodeName()));
    }
    if (orvia::ISceneOutput* output = m_defaultOutput.load()) {
        output->NotifyNodeRendered(node);
    }
}

void CSceneGraph::Data::RecordPassTriggers(PassContext& pass, CNode* node, CTransformation& transformation, int32_t frame)
{
    const int32_t startFrame = node->GetStartFrame();
    const int32_t endFrame = node->GetEndFrame();
    const int32_t mark = node->GetArmState();
    bool start = frame == startFrame && (pass.triggerPass || mark != 1);
    const bool end = frame == endFrame && frame != startFrame && pass.triggerPass;
    if (frame == startFrame + 1 && mark == -1) {
        const QString setName = q.GetTransformSetName();
        start = transformation.GetName() == setName || !m_transformEvents->EventHoldsNode(setName, node);
    }
    const int32_t cue = pass.output ? pass.output->GetCueFrame() : 0;
    if (transformation.IsRunning()) {
        if (start && cue == 0 && !s_cueOverride.load()) {
            node->SetStartFiredLatch(true);
            RecordPassTrigger(m_startTriggers, cue, node);
        }
    } else if (node->GetStartFiredLatch()) {
        if (!start) {
            node->SetStartFiredLatch(false);
        }
    } else if (start) {
        RecordPassTrigger(m_startTriggers, cue, node);
    }
    if (end) {
        RecordPassTrigger(m_endTriggers, cue, node);
    }
}

bool CSceneGraph::Data::RecordPassTrigger(CTriggerMap& map, int32_t frame, CNode* node)
{
    return q.RecordTrigger(map, frame, node);
}

bool CSceneGraph::Data::IsPassBusy() const
{
    // Play-state bits 8, 9 and 12: the scene elements still move between states.
    constexpr uint32_t kMoving = (1u << 8) | (1u << 9) | (1u << 12);
    return (m_playState.load(std::memory_order_acquire) & kMoving) != 0;
}

void CSceneGraph::Data::PrepareFrame(const ZMap& zmap, bool forward, int32_t frame)
{
    for (CPrimitive* fixed : {m_camera.load(), m_globalLight.load()}) {
        if (fixed) {
            fixed->PrepareFrameEffects(frame);
        }
    }
    for (uint32_t index = 1; index <= static_cast<uint32_t>(kMaxLightIndex); ++index) {
        CNode* light = q.GetLightNode(index);
        CPrimitive* primitive = light ? light->GetPrimitive() : nullptr;
        if (primitive && primitive != m_globalLight.load() && primitive->GetCullingState() != 1) {
            primitive->PrepareFrameEffects(frame);
        }
    }
    const auto visit = [frame](CNode* node) {
        CPrimitive* p = node->GetPrimitive();
        if (p && p->GetCullingState() != 1 && (p->GetRenderPassMask() & orvia::ptype::kMaskTemplate) != 0
            && p->IsVisible()) {
            p->PrepareFrameEffects(frame);
        }
    };
    if (forward) {
        for (const auto& [depth, node] : zmap) {
            visit(node);
        }
    } else {
        for (auto it = zmap.rbegin(); it != zmap.rend(); ++it) {
            visit(it->second);
        }
    }
    // The dynamic object textures (out-of-date snapshots and plug-in
    // textures) are made before the frame draws the surfaces that show them;
    // never from inside a capture, which is itself such a rendering.
    if (!m_captureNode.load()) {
        q.GenerateObjectTextures(kObjectTexturesStale | kObjectTexturesPlugins, nullptr, 0);
    }
}

void CSceneGraph::Data::FinishFrame(const ZMap& zmap, const ZMap& filtered, const ZMap& deferred, bool forward,
                              int32_t frame, int32_t field)
{
    const auto visit = [](CNode* node) {
        CPrimitive* p = node->GetPrimitive();
        if (p && p->GetCullingState() != 1 && (p->GetRenderPassMask() & orvia::ptype::kMaskTemplate) != 0) {
            p->ApplyNodeEffects(node);
        }
    };
    if (forward) {
        for (const auto& [depth, node] : zmap) {
            visit(node);
        }
    } else {
        for (auto it = zmap.rbegin(); it != zmap.rend(); ++it) {
            visit(it->second);
        }
    }
    RenderFilteredTemplates(filtered, deferred, frame, field);
    for (CPrimitive* fixed : {m_camera.load(), m_globalLight.load()}) {
        if (fixed) {
            fixed->ApplyNodeEffects(fixed->GetOwnerNode());
        }
    }
    for (uint32_t index = 1; index <= static_cast<uint32_t>(kMaxLightIndex); ++index) {
        CNode* light = q.GetLightNode(index);
        CPrimitive* primitive = light ? light->GetPrimitive() : nullptr;
        if (primitive && primitive != m_globalLight.load() && primitive->GetCullingState() != 1) {
            primitive->ApplyNodeEffects(light);
        }
    }
}

int32_t CSceneGraph::Data::FireTransitionEndEvents(const ZMap& zmap)
{
    // Per transform name, the transformation of the z-map that ends last
    // (the map's nodes are this thread's, kept for the next frame).
    thread_local orvia::MapNodeRecycler<std::map<QString, CTransformation*>> nodes;
    std::map<QString, CTransformation*> lastEnding;
    for (const auto& [depth, node] : zmap) {
        CTransformation* t = node ? node->GetActiveTransformation() : nullptr;
        if (!t) {
            continue;
        }
        const int64_t end = int64_t{t->GetStart()} + t->GetLength() - 1;
        const QString name = t->GetName();
        auto it = lastEnding.find(name);
        if (it == lastEnding.end()) {
            nodes.Emplace(lastEnding, name, t);
        } else if (end > int64_t{it->second->GetStart()} + it->second->GetLength() - 1) {
            it->second = t;
        }
    }
    orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>();
    const orvia::ISceneOutput* output = q.GetFrameBuffer();
    const int32_t number = output ? output->GetNumber() : 0;
    for (const auto& [name, t] : lastEnding) {
        const int64_t reached = int64_t{t->GetCurrentFrame()} - t->GetStart();
        if (reached < int64_t{t->GetLength()} - 1) {
            continue;
        }
        // The manager's fired mark makes the announcement once per transition.
        if (m_transformEvents->MarkEventFired(name) && events) {
            events->FireTransitionEvent(number, -1, name, orvia::IPluginEvents::kTransitionEnded);
        }
    }
    nodes.Recycle(lastEnding);
    // Callers ignore the result.
    return orvia::E_NOTIMPL;
}
