// CAutoSpacingPrimitive's layout on its scene: the children are listed,
// linked at the default spacing, measured through GL, fitted into the
// spacing area (CSpacingLayout) and the group is moved so that its content
// sits aligned in the area.

#include "objects2d/spacing/AutoSpacingPrimitive.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "objects2d/BorrowedViewContext.h"
#include "objects2d/Objects2dLog.h"
#include "objects2d/spacing/SceneSpacingEntries.h"
#include "objects2d/spacing/SpacingAreaMemory.h"
#include "platform/services/ServiceSlot.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace {

const QString kLayoutDefaultTransform = QStringLiteral("Default");
// The depth at which a pixel area is taken into the scene.
constexpr double kAreaDepth = -2.0;

// The primitive's lock for the length of a scope.
class PrimitiveLock
{
public:
    explicit PrimitiveLock(CPrimitive& primitive) : m_primitive(primitive) { m_primitive.Lock(); }
    ~PrimitiveLock() { m_primitive.Unlock(); }
    PrimitiveLock(const PrimitiveLock&) = delete;
    PrimitiveLock& operator=(const PrimitiveLock&) = delete;

private:
    CPrimitive& m_primitive;
};

// Sets the flag for the life of a scope.
class BusyFlag
{
public:
    explicit BusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_flag;
};

// The viewport set to the output's raster for the life of a scope.
class OutputViewport
{
public:
    OutputViewport(CGL* gl, const CS& standard) : m_gl(gl)
    {
        m_gl->PushAttrib(GL_VIEWPORT_BIT);
        m_gl->Viewport(0, 0, standard.width, standard.height);
    }
    ~OutputViewport() { m_gl->PopAttrib(); }
    OutputViewport(const OutputViewport&) = delete;
    OutputViewport& operator=(const OutputViewport&) = delete;

private:
    CGL* m_gl;
};

struct Matrices
{
    double modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int viewport[4] = {0, 0, 0, 0};

    explicit Matrices(CGL* gl)
    {
        gl->GetDoublev(GL_MODELVIEW_MATRIX, modelview);
        gl->GetDoublev(GL_PROJECTION_MATRIX, projection);
        gl->GetIntegerv(GL_VIEWPORT, viewport);
    }
};

} // namespace

orvia::SpacingRect CAutoSpacingPrimitive::PixelRect(CAnimationState* state)
{
    const auto [left, right, top, bottom] = m_adRegionBounds;
    if (right - left == 0.0 || bottom - top == 0.0)
        return {};
    CNode* node = GetOwnerNode();
    if (!state && node)
        state = node->GetAnimationState(GetCurrentFrame(), 0, false);
    CGL* gl = GL(ContextTypeCurrent);
    const CS standard = GetOutputRect();
    OutputViewport viewport(gl, standard);
    const Matrices m(gl);
    // The depth of the area in window terms, then its corners back into the scene.
    double wx = 0.0;
    double wy = 0.0;
    double depth = 0.0;
    if (!gl->Project(0.0, 0.0, kAreaDepth, m.modelview, m.projection, m.viewport, &wx, &wy, &depth))
        return {};
    const double height = standard.height;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0, z = 0.0;
    if (!gl->UnProject(left, height - bottom, depth, m.modelview, m.projection, m.viewport, &x0, &y0, &z)
        || !gl->UnProject(right, height - top, depth, m.modelview, m.projection, m.viewport, &x1, &y1, &z))
        return {};
    (void)state;  // the group's own depth does not move the area
    return {std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
}

orvia::SpacingRect CAutoSpacingPrimitive::ReferenceRect(CNode& reference)
{
    CPrimitive* primitive = reference.GetPrimitive();
    if (!primitive)
        return {};
    const int32_t frame = primitive->GetCurrentFrame();
    CAnimationState* state = reference.GetAnimationState(frame, 0, true);
    float box[6];
    MakeEmptyBox(box);
    {
        const bool translation = primitive->GetTranslationEnabled();
        const bool scale = primitive->GetScaleEnabled();
        const bool rotation = primitive->GetRotationEnabled();
        const bool inherit = primitive->GetInheritParentEnabled();
        primitive->SetTransformEnables(translation, scale, false, false);
        primitive->DrawBoundingBox(box, kBoundsParentSpace | (m_bKeyFirstFrame ? kBoundsFromStart : 0u), state);
        primitive->SetTransformEnables(translation, scale, rotation, inherit);
    }
    if (IsEmptyBox(box))
        return {};
    const orvia::SpacingRect rect{box[0], box[1], box[2], box[3]};
    // The pixel rectangle of the reference, kept as the area in canvas pixels.
    CGL* gl = GL(ContextTypeCurrent);
    const CS standard = GetOutputRect();
    OutputViewport viewport(gl, standard);
    const Matrices m(gl);
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0, z = 0.0;
    if (gl->Project(rect.left, rect.bottom, box[4], m.modelview, m.projection, m.viewport, &x0, &y0, &z)
        && gl->Project(rect.right, rect.top, box[4], m.modelview, m.projection, m.viewport, &x1, &y1, &z)) {
        const double height = standard.height;
        m_adRegionBounds = {std::min(x0, x1), std::max(x0, x1), height - std::max(y0, y1), height - std::min(y0, y1)};
    }
    return rect;
}

orvia::SpacingRect CAutoSpacingPrimitive::GetRegionRect(CAnimationState* state)
{
    CSceneGraph* scene = GetSceneGraph();
    if (!scene || m_strReferenceNode.isEmpty())
        return PixelRect(state);
    CNode* reference = scene->FindNodeW(m_strReferenceNode, nullptr);
    return reference ? ReferenceRect(*reference) : orvia::SpacingRect{};
}

int32_t CAutoSpacingPrimitive::UpdateLayout(bool* changed)
{
    CSceneGraph* scene = GetSceneGraph();
    CNode* node = GetOwnerNode();
    if (!scene || !node)
        return kNoScene;
    // Placing the group moves its children, which asks for a layout again.
    if (m_bInLayout)
        return orvia::CSpacingLayout::kDone;
    BusyFlag busy(m_bInLayout);
    orvia::BorrowedViewContext context(scene);
    PrimitiveLock lock(*this);
    try {
        return RunSceneLayout(*node, changed);
    } catch (const std::exception&) {
        orvia::Objects2dLog(15, "Main", "Unexpected exception updating Bullet Region layout");
    }
    return orvia::CSpacingLayout::kDone;
}

int32_t CAutoSpacingPrimitive::RunSceneLayout(CNode& node, bool* changed)
{
    CTransformation* transformation =
        m_bKeyFirstFrame ? node.FindTransformation(kLayoutDefaultTransform) : node.GetActiveTransformation();
    if (!transformation)
        return kNoTransformation;
    const int32_t frame = m_bKeyFirstFrame ? transformation->GetStart() : GetCurrentFrame();
    orvia::CSceneSpacingEntries entries(*this, node, frame, m_bKeyFirstFrame);
    CAnimationState* state = entries.EvaluateGroupState();
    const double current = state ? state->GetAttribute(m_bVertical ? orvia::attr::YPosition : orvia::attr::XPosition,
                                                       true)
                                 : 0.0;
    const orvia::SpacingRect area = GetRegionRect(state);
    double position = current;
    const int32_t result = UpdateLayout(entries, area, current, &position);
    if (result == orvia::CSpacingLayout::kDone || result == orvia::CSpacingLayout::kDidNotFit) {
        PlaceGroup(node, position, 1);
        entries.EnableEntries();
    }
    if (changed && entries.GetShownBefore() != entries.Count())
        *changed = true;
    return result;
}

namespace {

// The raster of the scene's frame buffer; none without one.
std::optional<orvia::CSpacingAreaMemory::Raster> RasterOf(const CSceneGraph* scene)
{
    CS standard;
    orvia::ISceneOutput* output = scene ? scene->GetDefaultFrameBuffer() : nullptr;
    if (!output || !output->GetCanvasStandard(*scene, &standard))
        return std::nullopt;
    return orvia::CSpacingAreaMemory::Raster{standard.width, standard.height};
}

} // namespace

std::array<double, 4> CAutoSpacingPrimitive::GetDefaultRegion(CSceneGraph* scene, bool force)
{
    const std::optional<orvia::CSpacingAreaMemory::Raster> raster = RasterOf(scene);
    if (orvia::CSpacingAreaMemory* memory = orvia::Service<orvia::CSpacingAreaMemory>())
        return memory->DefaultArea(raster, force);
    return raster ? orvia::CSpacingAreaMemory::MarginArea(*raster) : std::array<double, 4>{};
}

void CAutoSpacingPrimitive::RememberArea()
{
    orvia::CSpacingAreaMemory* memory = orvia::Service<orvia::CSpacingAreaMemory>();
    if (const auto raster = RasterOf(GetSceneGraph()); memory && raster)
        memory->Remember(m_adRegionBounds, *raster);
}

void CAutoSpacingPrimitive::ResetEffects()
{
    CPrimitive::ResetEffects();
    RememberArea();
}

void CAutoSpacingPrimitive::TakeSpacingFrom(CSceneGraph& scene)
{
    // A new group starts with a margin of 5% of its scene's raster.
    if (RasterOf(&scene))
        m_adRegionBounds = GetDefaultRegion(&scene, true);
}

void CAutoSpacingPrimitive::Respace(bool* changed, CNode*)
{
    UpdateLayout(changed);
}
