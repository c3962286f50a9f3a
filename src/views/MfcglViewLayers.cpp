// The canvas view's import of a layered picture (a Photoshop document): each
// layer becomes an image node of its own, named after the file and the
// layer, placed where the layer lies in the document (relative to the first
// layer placed, y growing upwards) and keyed with the layer's transparency;
// the first layer is placed through the scene's camera.
// The texture pool reads the layers; each is the pool's "<file>[<index>]".

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "platform/timer/PrecisionTimer.h"
#include "render/Dib.h"
#include "render/TexInfo.h"
#include "render/TextureManager.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/MacroRecording.h"

#include <array>
#include <utility>

namespace {

const char* const kLayersLogChannel = "Textures";
constexpr uint32_t kLayersLoadOptions = 0x42;
constexpr double kLayersOpaque = 255.0;
constexpr double kLayersPercent = 100.0;
// A layer the document left unnamed (or named ";;;").
const QString kLayersBlankName = QStringLiteral(";;;");

QString LayerDisplayName(const TexInfo& info, int32_t index)
{
    const QString name = info.strName.toLower();
    if (name.isEmpty() || name == kLayersBlankName)
        return QStringLiteral("layer %1").arg(index);
    return name;
}

// Keeps the calling thread's log timer for the import and gives the old one
// back.
class LayersLogTimer
{
public:
    LayersLogTimer() : m_previous(CLogger::SetThreadTimer(&m_timer)) { m_timer.Start(); }
    ~LayersLogTimer() { CLogger::SetThreadTimer(m_previous); }
    LayersLogTimer(const LayersLogTimer&) = delete;
    LayersLogTimer& operator=(const LayersLogTimer&) = delete;

private:
    CPrecisionTimer m_timer;
    CPrecisionTimer* m_previous;
};

// The first layer is placed as the scene's camera sees it: the view angle
// in use takes the camera's eye offset as its model-view matrix and the
// camera's projection.
void LayersViewFromCamera(CMfcglView& view, const CSceneGraph& scene)
{
    auto* camera = dynamic_cast<orvia::ICameraRole*>(scene.GetCamera());
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    if (!camera || !buffer)
        return;
    orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    double eyeOffset[16];
    camera->GetEyeOffsetMatrix(eyeOffset);
    angle.SetModelView(eyeOffset);
    double projection[16];
    if (camera->GetProjectionMatrix(projection))
        angle.SetProjection(projection);
}

} // namespace

// Moves the node's position at `frame` by (dx, dy) scene units: its keys
// there, or (global key frames) all its keys alike.
void CMfcglView::Data::OffsetLayerNode(CNode& node, int32_t frame, double dx, double dy)
{
    CAnimationState* state = node.GetAnimationState(frame, 0, false);
    if (!state)
        return;
    const bool global = document && document->IsGlobalKeyframes();
    const std::array<std::pair<int32_t, double>, 2> moves = {
        std::pair<int32_t, double>{orvia::attr::XPosition, dx}, std::pair<int32_t, double>{orvia::attr::YPosition, dy}};
    for (const auto& [axis, delta] : moves) {
        if (delta == 0.0)
            continue;
        const double value = state->GetAttribute(axis, true) + delta;
        if (global)
            node.OffsetAttributeKeys(axis, frame, value, false, false);
        else
            node.SetKeyFrame(axis, frame, value, -1, 1, nullptr, true);
    }
}

int32_t CMfcglViewCommands::ImportPhotoshopLayers(CMfcglView& view, const QString& path, const QString& name,
                                                  bool asOneImage)
{
    if (view.m_pContext)
        view.EnsureContextCurrent();
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    const int32_t count = asOneImage ? 1 : pool.GetLayerCount(path, kLayersLoadOptions);
    if (count <= 1) {
        CDib::m_bMergeLayers.store(false);
        view.ImportImage(path, name);
        return asOneImage ? 0 : count;
    }
    if (orvia::IsMacroRecording())
        orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.ImportFile otPhotoshopLayers, \"%1\"").arg(path));
    CLogger& log = CLogger::Instance();
    const QByteArray pathText = path.toUtf8();
    log.Log(1, kLayersLogChannel, "Processing %d layers for %s", count, pathText.constData());
    LayersLogTimer timer;
    CDib::m_bMergeLayers.store(false);
    CSceneGraph* scene = view.GetCurrentScene();
    const int32_t frame = view.GetCurrentFrame();
    // A camera changed since the last drawing is read again before the
    // layers are placed.
    if (view.m_pContext)
        view.m_state->ResetCursorDepth(true);
    // The reference: the first layer placed, its size in document pixels,
    // and the scene units of one document pixel as its image is drawn.
    int32_t referenceWidth = 0;
    int32_t referenceHeight = 0;
    double unitX = 0.0;
    double unitY = 0.0;
    CNode* changed = nullptr;
    for (int32_t index = 0; index < count && scene && view.m_state->document; ++index) {
        const QString key = QStringLiteral("%1[%2]").arg(path).arg(index);
        TexInfo info;
        if (!pool.GetTexInfoDefault(&info, key) || !info.HasSize()) {
            log.Log(7, kLayersLogChannel, "Layer \"%s\" was not uploaded", key.toUtf8().constData());
            continue;
        }
        const QString nodeName = QStringLiteral("%1 - %2").arg(name, LayerDisplayName(info, index));
        C2DObjectPrimitive* image = view.ImportImage(key, nodeName, false);
        CNode* node = image ? image->GetOwnerNode() : nullptr;
        // Embedded into a text window: it stays where the text puts it.
        if (!node || node != view.m_state->document->GetSelectedNode(scene))
            continue;
        if (index == 0)
            LayersViewFromCamera(view, *scene);
        if (referenceWidth == 0) {
            image->UpdateGeometry();
            double width = 0.0;
            double height = 0.0;
            image->GetObjectSize(&width, &height);
            referenceWidth = info.nWidth;
            referenceHeight = info.nHeight;
            unitX = width / info.nWidth;
            unitY = height / info.nHeight;
        }
        // The layer's centre, y upwards, from the point of the document half
        // the reference's size in from its top left corner.
        const double x = info.nLeft + (info.nWidth - referenceWidth) * 0.5;
        const double y = -info.nTop - (info.nHeight - referenceHeight) * 0.5;
        view.m_state->OffsetLayerNode(*node, frame, x * unitX, y * unitY);
        if (info.nTransparency != 0)
            node->SetKeyFrame(orvia::attr::Transparency, frame, info.nTransparency / kLayersOpaque * kLayersPercent, -1,
                              1, nullptr, true);
        if (x != 0.0 || y != 0.0 || info.nTransparency != 0)
            changed = node;
    }
    if (changed && view.m_state->document)
        view.m_state->document->UpdateAllViews(nullptr, orvia::hint::kAttributeChanged, changed);
    view.m_state->InvalidateWhole();
    log.LogTimed(kLayersLogChannel, "Imported %d layers for %s", count, pathText.constData());
    return count;
}
