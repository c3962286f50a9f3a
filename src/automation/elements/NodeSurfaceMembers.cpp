#include "automation/elements/NodeSurfaceMembers.h"

#include "automation/OnAirRedraw.h"
#include "automation/elements/ElementProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "effects/EffectParams.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/ImageHost.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QImageReader>

#include <algorithm>

namespace orvia::automation {

namespace {

// The primitive's per-surface properties used here.
constexpr int32_t kNodeSurfaceImageFile = 13;
constexpr int32_t kNodeSurfaceKind = 14;
constexpr int32_t kNodeSurfaceTextureName = 22;
constexpr int32_t kNodeSurfaceName = 37;
constexpr int32_t kNodeSurfaceMovieFile = 38;
// Texture kinds of a layer.
constexpr int32_t kNodeTextureImage = 1;
constexpr int32_t kNodeTextureMovie = 2;
// A node at this edit level or above is locked while the editor plays out.
constexpr int32_t kNodePlayoutLockedLevel = 3;
// The hint words of a texture change on the selected node.
constexpr uint32_t kNodeTextureHintLow = 1;
constexpr uint32_t kNodeTextureHintHigh = 2;
// The hint words of an effect parameter change.
constexpr uint32_t kNodeEffectHintLow = 11;
constexpr uint32_t kNodeEffectHintHigh = 25;
// The view's plain invalidation.
constexpr uint32_t kNodeSurfaceRedraw = 1;
const QString kNodeSurfaceSeparator = QStringLiteral("?");

// Whether the node's scene is the one its document (or the canvas view) shows.
bool IsShownScene(const CNode& node, IElementCanvas& canvas)
{
    CSceneGraph* scene = node.GetScene();
    ISceneDocument* document = scene ? scene->GetDocument() : nullptr;
    return scene && ((document && document->GetCurrentScene() == scene) || canvas.CurrentScene() == scene);
}

// The texture layers of a model surface's material (surface from 1).
int32_t ModelSurfaceUnits(const C3DObjectPrimitive& object, int32_t surface)
{
    int32_t units = 0;
    while (units < CNodeSurfaceMembers::kMaxUnits && object.GetGroupMaterialLayer(surface - 1, units))
        ++units;
    return units;
}

// The layers of a surface that hold a texture, counted from 0 up to the
// first that holds none.
int32_t TexturedLayerCount(CPrimitive& primitive, int32_t surface)
{
    int32_t units = 0;
    int32_t kind = 0;
    while (units < CNodeSurfaceMembers::kMaxUnits && primitive.GetSurfaceInt(kNodeSurfaceKind, surface, units, &kind) &&
           kind != 0)
        ++units;
    return units;
}

// Whether every layer below `unit` holds a texture and `unit` lies within
// the driver's units: a layer is filled from the bottom up.
bool IsUnitFree(CPrimitive& primitive, int32_t surface, int32_t unit, int32_t driverUnits)
{
    if (unit >= driverUnits || unit < 0)
        return false;
    for (int32_t below = 0; below < std::min(unit, driverUnits); ++below) {
        int32_t kind = 0;
        if (!primitive.GetSurfaceInt(kNodeSurfaceKind, surface, below, &kind) || kind == 0)
            return false;
    }
    return true;
}

void TellTextureChanged(CNode& node, CPrimitive& primitive, IElementCanvas& canvas)
{
    // An output that holds the scene on air draws it with the new texture.
    RedrawNodeOnAir(&node);
    if (canvas.SelectedNode() == &node)
        CNodeSurfaceMembers::UpdateViewsForNode(node, kNodeTextureHintLow, kNodeTextureHintHigh);
    else if (IsShownScene(node, canvas))
        CElementProxy::RedrawCanvasView(&primitive, kNodeSurfaceRedraw);
}

// A 2D image or a movie takes the file as its picture.
bool ReplaceFlatImage(CPrimitive& primitive, const QString& path)
{
    if (auto* image = dynamic_cast<C2DObjectPrimitive*>(&primitive))
        return image->SetImageFile(path, true);
    if (auto* movie = dynamic_cast<CMoviePrimitive*>(&primitive))
        return movie->SetMovieFile(path, false, false, false);
    return false;
}

} // namespace

QString CNodeSurfaceMembers::SurfaceNames(CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    switch (primitive ? primitive->GetTypeId() : -1) {
    case ptype::Character3D:
    case ptype::Template3D:
        return QStringLiteral("All?Face?Bevels?Sides?");
    case ptype::WavefrontObject:
    case ptype::StudioObject:
    case ptype::PluginObject:
    case ptype::PictureObject: {
        const int32_t count = primitive->GetSurfaceCount();
        QString names = count != 0 ? QStringLiteral("All") + kNodeSurfaceSeparator : QString();
        for (int32_t surface = 1; surface <= count; ++surface) {
            QString name;
            if (primitive->GetSurfaceStringW(kNodeSurfaceName, surface, 0, &name))
                names += name + kNodeSurfaceSeparator;
        }
        return names;
    }
    case ptype::Image2D:
    case ptype::Media:
        return QStringLiteral("Face?");
    default:
        return QStringLiteral("No Valid Surfaces?");
    }
}

QString CNodeSurfaceMembers::SurfaceTex(CNode& node, int32_t surface, int32_t unit)
{
    QString name;
    CPrimitive* primitive = node.GetPrimitive();
    if (!primitive || !primitive->GetSurfaceStringW(kNodeSurfaceTextureName, surface, unit, &name) || name.isEmpty())
        return QStringLiteral("None");
    return name;
}

int32_t CNodeSurfaceMembers::SurfaceUnits(CNode& node, int32_t surface)
{
    CPrimitive* primitive = node.GetPrimitive();
    switch (primitive ? primitive->GetTypeId() : -1) {
    case ptype::WavefrontObject:
    case ptype::StudioObject:
    case ptype::PictureObject: {
        auto* object = dynamic_cast<C3DObjectPrimitive*>(primitive);
        if (!object)
            return 0;
        const int32_t count = object->GetSurfaceCount();
        if (surface != 0)
            return surface <= count ? ModelSurfaceUnits(*object, surface) : 0;
        int32_t most = 0;
        for (int32_t each = 1; each <= count; ++each)
            most = std::max(most, ModelSurfaceUnits(*object, each));
        return most;
    }
    case ptype::Character3D:
    case ptype::Template3D:
    case ptype::PluginObject: {
        if (surface != 0)
            return TexturedLayerCount(*primitive, surface);
        int32_t most = 0;
        for (int32_t each = 1; each <= primitive->GetSurfaceCount(); ++each)
            most = std::max(most, TexturedLayerCount(*primitive, each));
        return most;
    }
    default:
        return 0;
    }
}

bool CNodeSurfaceMembers::ApplyNodeTexture(CNode& node, int32_t surface, int32_t unit, const QString& path)
{
    IElementCanvas* canvas = Service<IElementCanvas>();
    CPrimitive* primitive = node.GetPrimitive();
    if (!canvas || !canvas->HasActiveView() || !primitive)
        return false;
    if (canvas->IsPlayoutMode() && node.GetEditLevel() >= kNodePlayoutLockedLevel)
        return false;
    const int32_t typeId = primitive->GetTypeId();
    bool applied = false;
    if (typeId == ptype::Image2D || typeId == ptype::Media) {
        const bool current = canvas->MakeCurrent();
        applied = ReplaceFlatImage(*primitive, path);
        if (current)
            canvas->ReleaseContext();
        TellTextureChanged(node, *primitive, *canvas);
        return applied;
    }
    if (!IsUnitFree(*primitive, surface, unit, kMaxUnits)) {
        TellTextureChanged(node, *primitive, *canvas);
        return false;
    }
    const bool movie = CMovieMgr::IsMovieFileExtension(path);
    QString resolved = path;
    if (!ImageHostResolvePath(resolved, movie ? QStringLiteral("MOVIES") : QStringLiteral("IMAGES")))
        resolved = path;
    // An image that cannot be read leaves the layer as it was, unannounced.
    if (!movie && !QImageReader(resolved).canRead())
        return false;
    const bool current = canvas->MakeCurrent();
    primitive->Lock();
    // Without a texture pool to fill (no render context) a model's layer
    // keeps the file and loads it when its textures are next made.
    const bool taken =
        primitive->SetSurfaceStringW(movie ? kNodeSurfaceMovieFile : kNodeSurfaceImageFile, surface, unit, resolved) ||
        SurfaceTex(node, surface, unit) == resolved;
    if (taken) {
        primitive->SetSurfaceInt(kNodeSurfaceKind, surface, unit, movie ? kNodeTextureMovie : kNodeTextureImage);
        applied = true;
    }
    primitive->Unlock();
    if (current)
        canvas->ReleaseContext();
    TellTextureChanged(node, *primitive, *canvas);
    return applied;
}

int32_t CNodeSurfaceMembers::SetEffectParam(CNode& node, const QString& effect, const QString& parameter,
                                            const Variant& value)
{
    CPrimitive* primitive = node.GetPrimitive();
    if (!primitive || !effects::FindEffectByName(*primitive, effect))
        return kNoSuchEffect;
    const int32_t result = effects::SetEffectParam(*primitive, effect, parameter, value);
    if (result >= 0)
        UpdateViewsForNode(node, kNodeEffectHintLow, kNodeEffectHintHigh);
    return result;
}

Variant CNodeSurfaceMembers::GetEffectParam(CNode& node, const QString& effect, const QString& parameter)
{
    CPrimitive* primitive = node.GetPrimitive();
    return primitive ? effects::GetEffectParam(*primitive, effect, parameter) : Variant();
}

void CNodeSurfaceMembers::UpdateViewsForNode(CNode& node, uint32_t low, uint32_t high)
{
    // The change reaches air too when an output holds the node's scene.
    RedrawNodeOnAir(&node);
    if (!UiThread::IsUiThread())
        return;
    const uint32_t hint = high << 16 | low;
    CSceneGraph* scene = node.GetScene();
    if (ISceneDocument* document = scene ? scene->GetDocument() : nullptr) {
        if (document->GetCurrentScene() == scene)
            document->UpdateAllViews(hint, &node);
        return;
    }
    // A scene of the program's outputs: the canvas view's document, when
    // the view shows it.
    IElementCanvas* canvas = Service<IElementCanvas>();
    if (canvas && scene && canvas->CurrentScene() == scene)
        canvas->UpdateDocumentViews(hint, &node);
}

} // namespace orvia::automation
