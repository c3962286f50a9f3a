// The canvas view's placement of new objects: the insert point of a canvas
// point and the first keys a new node gets. Positions are scene units: a canvas point becomes the scene point
// at the insert depth that the camera view (view angle 0, the reference
// camera's projection and view as the last drawing read them back) shows
// there, so that an object placed on the canvas shows at the same place on
// every output.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "core/preferences/Preferences.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "platform/services/ServiceSlot.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace attr = orvia::attr;

namespace {

constexpr int32_t kCameraViewAngle = 0;
constexpr int32_t kCurrentFrame = -1;
constexpr int32_t kDefaultEnd = -1;
// Material property 10 of surface 0: the object's colour.
constexpr int32_t kColourProperty = 10;
constexpr int32_t kWhite = 0xFFFFFF;

// Keys a first frame as a new node gets it: every value of the table at the
// frame, as a new key of the default interpolation.
void KeyFirstFrame(CNode& node, int32_t frame, std::initializer_list<std::pair<int32_t, double>> keys)
{
    for (const auto& [id, value] : keys)
        node.SetKeyFrame(id, frame, value, -1, 1, nullptr, false);
}

} // namespace

// The insert point of a canvas point (`x`, `y` pixels of the current
// frame buffer's camera view, from its top-left): the scene point at the
// insert depth that the camera view (view angle 0, drawn first when
// another angle is current) shows there. False, the insert point
// unchanged, without a frame buffer, context or an invertible view.
bool CMfcglView::ScreenToInsertPoint(double x, double y)
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || !EnsureContextCurrent())
        return false;
    // The placement looks through the camera view: drawn once, so that its
    // record holds the matrices the canvas shows the scene with.
    const uint32_t current = buffer->GetCurrentViewAngle();
    buffer->SetCurrentViewAngle(kCameraViewAngle);
    RenderView(false);
    buffer->SetCurrentViewAngle(current);
    CGL* gl = GL(ContextTypeCurrent);
    const orvia::CViewAngle& camera = buffer->GetViewAngle(kCameraViewAngle);
    if (!gl)
        return false;
    int32_t viewport[4];
    camera.GetViewport(viewport);
    const double depthPoint[3] = {0.0, 0.0, kInsertDepth};
    double depth[3] = {0.0, 0.0, 0.0};
    if (!camera.Project(*gl, depthPoint, depth))
        return false;
    // Canvas y runs down from the top; GL's window y up from the bottom.
    const double window[3] = {viewport[0] + x, viewport[1] + viewport[3] - y, depth[2]};
    double scene[3] = {0.0, 0.0, 0.0};
    if (!camera.Unproject(*gl, window, scene) || !std::isfinite(scene[0]) || !std::isfinite(scene[1]))
        return false;
    m_state->insertPoint = {scene[0], scene[1], kInsertDepth};
    return true;
}

// An interactive one lands beside its place by the insert offsets of the
// preferences unless `noPlacement` is set (or it is a MultiFX page).
// A new node for the primitive, keyed at its first frame: XPosition `x`,
// YPosition `y` (scene units), ZPosition the insert depth, the given X
// and Y scales, Z scale 1, rotations, centres and transparency 0, the
// identity quaternion (QuaternionRotation 1 when interactive and the
// scene turns by quaternions) and, where the object has one, its colour
// (white when it gives none). Timing: a flipbook starts at the current
// frame and runs its images (half of them when it halves its length), a
// MultiFX page starts at 0, any other object at `start` (-1: the current
// frame) and ends at `end` when it is not -1. Interactive: the node
// joins the undo history. The node is not added to a scene; null for a
// null primitive.
CNode* CMfcglView::CreateNode(CPrimitive* primitive, const QString& name, double x, double y, double xScale,
                              double yScale, bool interactive, int32_t start, int32_t end, bool noPlacement)
{
    if (!primitive)
        return nullptr;
    CNode* node = nullptr;
    try {
        node = new CNode(primitive, nullptr, true);
    } catch (const std::bad_alloc&) {
        CLogger::Instance().Log(15, "Main", "Out of Memory creating node");
        return nullptr;
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "Exception creating node");
        return nullptr;
    }
    const int32_t current = GetCurrentFrame();
    const int32_t first = start == kCurrentFrame ? current : start;
    int32_t keyFrame = first;
    switch (primitive->GetTypeId()) {
    case orvia::ptype::MultiFXPage:
        keyFrame = 0;
        node->SetStartFrame(0, false);
        if (end != kDefaultEnd)
            node->SetEndFrame(end, false, false);
        break;
    case orvia::ptype::Flipbook: {
        // A flipbook starts at the current frame and runs through its images.
        keyFrame = current;
        node->SetStartFrame(current, false);
        const auto* flipbook = dynamic_cast<const CFlipbookPrimitive*>(primitive);
        const int32_t images = flipbook ? std::max(flipbook->GetFrameCount(), 1) : 1;
        node->SetEndFrame(end == kDefaultEnd ? current + images - 1 : end, false, false);
        break;
    }
    default:
        node->SetStartFrame(first, false);
        if (end != kDefaultEnd)
            node->SetEndFrame(end, false, false);
        break;
    }
    node->SetName(name);
    KeyFirstFrame(*node, keyFrame,
                  {{attr::XPosition, x}, {attr::YPosition, y}, {attr::ZPosition, kInsertDepth}, {attr::XScale, xScale},
                   {attr::YScale, yScale}, {attr::ZScale, 1.0}, {attr::XRotation, 0.0}, {attr::YRotation, 0.0},
                   {attr::ZRotation, 0.0}, {attr::XCenter, 0.0}, {attr::YCenter, 0.0}, {attr::ZCenter, 0.0},
                   {attr::Transparency, 0.0}});
    const CSceneGraph* scene = GetCurrentScene();
    const bool quaternions = interactive && scene && scene->UsesQuaternions();
    KeyFirstFrame(*node, keyFrame,
                  {{attr::QuaternionRotation, quaternions ? 1.0 : 0.0}, {attr::QuaternionRotationX, 0.0},
                   {attr::QuaternionRotationY, 0.0}, {attr::QuaternionRotationZ, 0.0},
                   {attr::QuaternionRotationW, 1.0}, {attr::QuaternionSpins, 0.0}});
    if (primitive->IsAttributeAvailable(attr::RGBADiffuse, nullptr)) {
        int32_t colour = 0;
        if (!primitive->GetSurfaceInt(kColourProperty, 0, 0, &colour) || colour == 0)
            colour = kWhite;
        KeyFirstFrame(*node, keyFrame, {{attr::RGBADiffuse, static_cast<double>(colour)}});
    }
    if (interactive && m_state->document)
        m_state->document->RecordNodeAdded(node);
    if (interactive && !noPlacement && primitive->GetTypeId() != orvia::ptype::MultiFXPage)
        m_state->ApplyInsertOffsets(node);
    return node;
}

// The insert offsets of the preferences, each while its switch is on,
// move the new node by canvas pixels (up counted positive); each moved
// axis is announced.
void CMfcglView::Data::ApplyInsertOffsets(CNode* node)
{
    const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>();
    if (!node || !preferences)
        return;
    const double dx = preferences->IsOn(orvia::PrefInt::InsertOffsetXEnabled)
                          ? preferences->Get(orvia::PrefInt::InsertOffsetX) : 0.0;
    const double dy = preferences->IsOn(orvia::PrefInt::InsertOffsetYEnabled)
                          ? preferences->Get(orvia::PrefInt::InsertOffsetY) : 0.0;
    if (dx == 0.0 && dy == 0.0)
        return;
    // The node itself moves by whole pixels: no grid snap remainder.
    ResetSnapRemainders();
    owner.MoveNodeByDelta(kMouseShift, dx, dy, node);
    ResetSnapRemainders();
    if (!document)
        return;
    for (const int32_t attribute : {attr::XPosition, attr::YPosition, attr::ZPosition})
        document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kAttributeChanged, attribute), node);
}
