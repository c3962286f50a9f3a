// CWindow2D::Render: takes over the display data a clock or updater handed
// in, then places the window, draws its contents and ends the placement
// (Window2DPlacement.cpp); the content of each kind is drawn here.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"
#include "text/window/ObjectTextureSnapshot.h"
#include "text/window/AncestorTransform.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"

#include <atomic>
#include <vector>

void CWindow2D::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    // Display data handed in by another thread is installed before drawing.
    if (std::shared_ptr<const CDioTlsData> pending = m_state->pendingTlsData.exchange(nullptr)) {
        std::shared_ptr<const CDioTlsData> replaced = m_state->engineWindow.DisplayData().SetTlsData(std::move(pending));
        CDioTlsData::Release(replaced);
    }
    // Drawn alone by its scene's object-texture pass, the window is an
    // object texture for the draw (scaled by its node, a crawl or roll where
    // its play puts it, no editing marks); the mode it had comes back after.
    struct SnapshotMode
    {
        std::atomic<bool>& mode;
        const bool restore;
        SnapshotMode(std::atomic<bool>& m, bool snapshot) : mode(m), restore(snapshot && !m.exchange(true)) {}
        ~SnapshotMode()
        {
            if (restore)
                mode.store(false);
        }
        SnapshotMode(const SnapshotMode&) = delete;
        SnapshotMode& operator=(const SnapshotMode&) = delete;
    } snapshotMode(m_state->objectTexture, orvia::textwindow::IsObjectTextureSnapshot(*this));
    // Without the scene camera the parents' transforms reach the window
    // through a state of its own.
    CAnimationState* drawn = m_state->useSceneCamera ? state : m_state->BuildOwnAnimationState(state, frame ? *frame : 0, field);
    if (!SetupTransform(nullptr, drawn, frame ? *frame : 0, field))
        return;
    DrawContents(drawn, frame, field);
    EndTransform();
}

namespace {

// Ancestors walked at most: a damaged tree with a cycle ends here.
constexpr int kMostAncestors = 256;

// The centre a group turns and scales about, relative to its place: a
// primitive keeps it relative or absolute, as the scene's transform reads it.
orvia::textwindow::AncestorTransform::Triple RelativeCentreOf(const CNode& group, const CAnimationState& state)
{
    orvia::textwindow::AncestorTransform::Triple centre{};
    for (int32_t axis = 0; axis < 3; ++axis)
        centre[axis] = state.GetAttribute(orvia::attr::XCenter + axis, true);
    const CPrimitive* primitive = group.GetPrimitive();
    if (primitive && !primitive->GetCentreRelative()) {
        for (int32_t axis = 0; axis < 3; ++axis)
            centre[axis] -= state.GetAttribute(orvia::attr::XPosition + axis, true);
    }
    return centre;
}

} // namespace

CAnimationState* CWindow2D::Data::BuildOwnAnimationState(CAnimationState* state, int32_t frame, int32_t field)
{
    CNode* node = owner.GetOwnerNode();
    CNode* parent = node ? node->GetParent() : nullptr;
    if (!parent || parent == node) {
        ownAnimState.reset();
        return state;
    }
    if (!state)
        return state;
    if (!ownAnimState)
        ownAnimState = OwnedPtr<CAnimationState>(new CAnimationState(node), [](CAnimationState* made) { delete made; });
    CAnimationState& own = *ownAnimState;
    own = CAnimationState(node);
    own.Blend(*state);
    // A playing scene's ancestors stand at their transformations' current frames.
    const CSceneGraph* scene = owner.GetSceneGraph();
    const int32_t at = scene && scene->IsRunning(false, false) ? -1 : frame;
    auto read = [](const CAnimationState& from, int32_t first) {
        return orvia::textwindow::AncestorTransform::Triple{from.GetAttribute(first, true), from.GetAttribute(first + 1, true),
                                                            from.GetAttribute(first + 2, true)};
    };
    // Composed as the scene composes a model child's matrix: the offset is
    // turned and scaled by each group above before the group's place is added.
    orvia::textwindow::AncestorTransform placed(read(own, orvia::attr::XPosition), read(own, orvia::attr::XRotation),
                                                read(own, orvia::attr::XScale));
    int depth = 0;
    for (CNode* ancestor = parent; ancestor && ancestor != node && depth < kMostAncestors;
         ancestor = ancestor->GetParent(), ++depth) {
        if (const CAnimationState* theirs = ancestor->GetAnimationState(at, field, false))
            placed.Under(read(*theirs, orvia::attr::XPosition), read(*theirs, orvia::attr::XRotation),
                         read(*theirs, orvia::attr::XScale), RelativeCentreOf(*ancestor, *theirs));
        if (ancestor->GetParent() == ancestor)
            break;
    }
    const orvia::textwindow::AncestorTransform::Triple angles = placed.Angles();
    for (int32_t axis = 0; axis < 3; ++axis) {
        own.SetAttribute(orvia::attr::XPosition + axis, placed.Position()[axis]);
        own.SetAttribute(orvia::attr::XScale + axis, placed.Scale()[axis]);
        own.SetAttribute(orvia::attr::XRotation + axis, angles[axis]);
    }
    return &own;
}

// The content of the kind: element list of clocks and timers; text blocks,
// legacy elements, or element list and template fields of the others.
void CWindow2D::Data::DrawContentOfKind(CAnimationState* state, const Rect32* clip, bool renderFlag, CGL* gl)
{
    switch (this->kind) {
    case kClock:
    case kTimerUp:
    case kTimerDown:
        owner.DrawElementList(state, clip, gl);
        return;
    case kSpline:
        // Text on a spline draws itself through its own kind.
        return;
    default:
        break;
    }
    const bool blocks = this->kind != kText && owner.UsesTextBlocks();
    if (blocks) {
        const bool legacy = legacyFontTable != nullptr;
        if (!renderFlag) {
            if (!legacy)
                owner.DrawTextBlocks(0, state, clip, gl);
            if (this->kind != kTypeOn)
                owner.DrawTextBlocks(1, state, clip, gl);
        } else {
            if (this->kind != kTypeOn)
                owner.DrawTextBlocks(1, state, clip, gl);
            if (!legacy)
                owner.DrawTextBlocks(0, state, clip, gl);
        }
        return;
    }
    if (legacyFontTable) {
        owner.DrawLegacyElements(state, clip, gl);
        return;
    }
    std::vector<CLegacy2DElement*>& fields = drawScratch.templates;
    fields.clear();
    owner.CollectRowBasedElements(&fields, clip);
    if (!renderFlag) {
        owner.DrawElementList(state, clip, gl);
        DrawElementArray(fields, renderFlag, gl);
    } else {
        DrawElementArray(fields, renderFlag, gl);
        owner.DrawElementList(state, clip, gl);
    }
}

// The visible template fields, front to back when `forward`.
void CWindow2D::Data::DrawElementArray(const std::vector<CLegacy2DElement*>& fields, bool forward, CGL* gl)
{
    boundGlyphTexture = 0;
    glyphBatchOpen = false;
    const std::shared_ptr<const CDioTlsData> data = engineWindow.DisplayData().GetTlsData();
    auto draw = [&](CLegacy2DElement* element) {
        if (element && element->Visible())
            owner.DrawRows(element, data.get(), gl);
    };
    if (forward) {
        for (CLegacy2DElement* element : fields)
            draw(element);
    } else {
        for (auto it = fields.rbegin(); it != fields.rend(); ++it)
            draw(*it);
    }
    owner.EndGlyphBatch(gl);
}
