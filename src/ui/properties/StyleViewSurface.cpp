// The properties view's side of the surface page: the page's records loaded
// from the selected primitive, and a reported surface field written into
// every node selected in the timeline with undo.

#include "ui/properties/StyleView.h"

#include "ui/PropertiesWindow.h"
#include "ui/properties/SurfacePropPage.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoAttributeChange.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoModKF.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace orvia::ui::surface;

namespace {

constexpr double kStyleSurfacePercent = 100.0;
// The hints the views hear after a surface field changed: the low word 11,
// the high word what changed (54 a texture setting, 12 a colour).
constexpr uint32_t kStyleSurfaceHintLow = 11;
constexpr uint32_t kStyleSurfaceTextureHint = (54u << 16) | kStyleSurfaceHintLow;
constexpr uint32_t kStyleSurfaceColourHint = (12u << 16) | kStyleSurfaceHintLow;
// The hint of a cleared source and of a source to load (image or media).
constexpr uint32_t kStyleSurfaceSourceCleared = 16;
constexpr uint32_t kStyleSurfaceSourceToLoad = 14;
// The primitive types whose transparency is only their Transparency key.
constexpr int32_t kStyleSurfaceKeyOnlyTypes[] = {orvia::ptype::Group, orvia::ptype::AutoSpacingGroup};
// The types whose shine, transparency and LOD bias are animated attributes.
constexpr int32_t kStyleSurfaceAnimatedTypes[] = {
    orvia::ptype::Character3D, orvia::ptype::WavefrontObject, orvia::ptype::StudioObject,
    orvia::ptype::Image2D,     orvia::ptype::TextWindow,      orvia::ptype::VideoRegion,
    orvia::ptype::ClockTimer,  orvia::ptype::AnimatedElement, orvia::ptype::Flipbook,
    orvia::ptype::Template3D,  orvia::ptype::PluginObject,    orvia::ptype::PictureObject};
// The types whose record 0 takes its transparency and shine from the state.
constexpr int32_t kStyleSurfaceStateTypes[] = {orvia::ptype::Image2D,   orvia::ptype::TextWindow,
                                               orvia::ptype::VideoRegion, orvia::ptype::ClockTimer,
                                               orvia::ptype::AnimatedElement, orvia::ptype::Flipbook};

template <size_t N>
bool StyleSurfaceIsOneOf(int32_t type, const int32_t (&types)[N])
{
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// The per-surface texture attribute of a transform code: (channel + surface
// x 10 + 201) x 10 + the code's offset; -1 for other codes.
int32_t StyleSurfaceTextureAttribute(int32_t code, int32_t surface, int32_t channel)
{
    int32_t offset = -1;
    switch (code) {
    case kCodeXScale: offset = 0; break;
    case kCodeYScale: offset = 1; break;
    case kCodeXOffset: offset = 2; break;
    case kCodeYOffset: offset = 3; break;
    case kCodeRotation: offset = 4; break;
    case kCodeXCentre: offset = 6; break;
    case kCodeYCentre: offset = 7; break;
    default: return -1;
    }
    return (channel + surface * 10 + 201) * 10 + offset;
}

double StyleSurfaceReadDouble(CPrimitive& primitive, int32_t code, int32_t surface, int32_t channel, double fallback)
{
    double value = 0.0;
    return primitive.GetSurfaceDouble(code, surface, channel, &value) ? value : fallback;
}

int32_t StyleSurfaceReadBool(CPrimitive& primitive, int32_t code, int32_t surface, int32_t channel, int32_t fallback)
{
    bool value = false;
    if (!primitive.GetSurfaceBool(code, surface, channel, &value))
        return fallback;
    return value ? 1 : 0;
}

int32_t StyleSurfaceReadInt(CPrimitive& primitive, int32_t code, int32_t surface, int32_t channel, int32_t fallback)
{
    int32_t value = 0;
    return primitive.GetSurfaceInt(code, surface, channel, &value) ? value : fallback;
}

// The view's fill of one record from the object (its transparencies as the
// object keeps them).
void StyleSurfaceFillRecord(CPrimitive& primitive, int32_t surface, int32_t channel, SurfaceRecord* record)
{
    auto colour = [&](int32_t code) {
        const double value = StyleSurfaceReadDouble(primitive, code, surface, channel, 0.0);
        return std::isfinite(value) ? static_cast<uint32_t>(static_cast<int64_t>(value)) : 0u;
    };
    record->diffuseColour = colour(kCodeDiffuseColour);
    record->specularColour = colour(kCodeSpecularColour);
    record->colourFlag = StyleSurfaceReadBool(primitive, kCodeColourFlag, surface, channel, 1);
    record->shininess = StyleSurfaceReadDouble(primitive, kCodeShininess, surface, channel, 0.0);
    record->diffuseTransparency = StyleSurfaceReadDouble(primitive, kCodeDiffuseTransparency, surface, channel, 0.0);
    record->textureTransparency = StyleSurfaceReadDouble(primitive, kCodeTextureTransparency, surface, channel, 0.0);
    record->xScale = StyleSurfaceReadDouble(primitive, kCodeXScale, surface, channel, 0.0);
    record->yScale = StyleSurfaceReadDouble(primitive, kCodeYScale, surface, channel, 0.0);
    record->xOffset = StyleSurfaceReadDouble(primitive, kCodeXOffset, surface, channel, 0.0);
    record->yOffset = StyleSurfaceReadDouble(primitive, kCodeYOffset, surface, channel, 0.0);
    record->rotation = StyleSurfaceReadDouble(primitive, kCodeRotation, surface, channel, 0.0);
    record->xCentre = StyleSurfaceReadDouble(primitive, kCodeXCentre, surface, channel, 0.0);
    record->yCentre = StyleSurfaceReadDouble(primitive, kCodeYCentre, surface, channel, 0.0);
    record->textureFlag35 = StyleSurfaceReadBool(primitive, kCodeTextureFlag35, surface, channel, 0);
    record->textureFlag36 = StyleSurfaceReadBool(primitive, kCodeTextureFlag36, surface, channel, 0);
    record->flipHorizontal = StyleSurfaceReadBool(primitive, kCodeFlipHorizontal, surface, channel, 0);
    record->flipVertical = StyleSurfaceReadBool(primitive, kCodeFlipVertical, surface, channel, 0);
    record->textureSwitch = StyleSurfaceReadBool(primitive, kCodeTextureSwitch, surface, channel, 1);
    record->wrap = StyleSurfaceReadBool(primitive, kCodeWrap, surface, channel, 0);
    record->tiling = StyleSurfaceReadInt(primitive, kCodeTiling, surface, channel, 0);
    record->sourceKind = StyleSurfaceReadInt(primitive, kCodeSourceKind, surface, channel, kSourceKindNone);
    QString name;
    record->sourceName = primitive.GetSurfaceStringW(kCodeSourceName, surface, channel, &name) ? name : QString();
}

} // namespace

CSurfacePropPage* CStyleView::SurfacePage() const
{
    return m_pages->SurfacePage();
}

void CStyleView::LoadSurfaceRecords(CPrimitive* primitive, CAnimationState* state, bool keepArray)
{
    CSurfacePropPage* page = SurfacePage();
    if (!page || !primitive)
        return;
    const int32_t count = primitive->GetSurfaceCount() + 1;
    std::vector<SurfaceRecord>& records = page->Records();
    if (!keepArray || static_cast<int32_t>(records.size()) != count)
        records.assign(static_cast<size_t>(count), SurfaceRecord{});
    const int32_t channel = page->CurrentChannel();
    for (int32_t surface = 0; surface < count; ++surface)
        StyleSurfaceFillRecord(*primitive, surface, channel, &records[static_cast<size_t>(surface)]);
    const int32_t type = primitive->GetTypeId();
    if (state && StyleSurfaceIsOneOf(type, kStyleSurfaceKeyOnlyTypes) && primitive->GetOwnerNode()) {
        records[0].diffuseTransparency = state->GetAttribute(orvia::attr::Transparency, true);
    } else if (state && StyleSurfaceIsOneOf(type, kStyleSurfaceStateTypes)) {
        records[0].diffuseTransparency = kStyleSurfacePercent - state->GetAttribute(orvia::attr::Transparency, true);
        records[0].shininess = state->GetAttribute(orvia::attr::Shine, true);
    }
    bool value = false;
    page->ObjectSwitch(0) = primitive->GetBoolProperty(kCodeObjectSwitch, 0, &value) && value;
    page->ObjectSwitch(1) = StyleSurfaceReadBool(*primitive, kCodeWrap, 0, channel, 0) != 0;
    page->SetPrimitive(primitive);
}

void CStyleView::OnSurfaceChange(int32_t surface, int32_t code)
{
    CTimelineDoc* canvas = CanvasDoc();
    CSurfacePropPage* page = SurfacePage();
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    if (!scene || !page || surface < 0 || static_cast<size_t>(surface) >= page->Records().size())
        return;
    const SurfaceRecord record = page->Records()[static_cast<size_t>(surface)];
    const SurfaceRecord whole = page->Records().front();
    const int32_t channel = page->CurrentChannel();
    for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive)
            continue;
        const int32_t type = primitive->GetTypeId();
        // The animated form of shine, transparency and LOD bias (surface 0).
        int32_t attribute = -1;
        double value = 0.0;
        if (surface == 0 && code == kCodeShininess) {
            attribute = orvia::attr::Shine;
            value = whole.shininess;
        } else if (surface == 0 && code == kCodeDiffuseTransparency) {
            attribute = orvia::attr::Transparency;
            value = whole.diffuseTransparency;
        } else if (surface == 0 && code == kCodeBlur) {
            attribute = orvia::attr::LODBias;
            value = whole.blur;
        }
        if (attribute >= 0) {
            if (!m_pendingUndo) {
                m_pendingUndo = std::make_unique<CUndoList>();
                for (CNode* each = scene->GetNextTimelineNode(nullptr); each; each = scene->GetNextTimelineNode(each))
                    m_pendingUndo->Add(new CUndoModKF(each, m_currentFrame));
            }
            const bool transparency = attribute == orvia::attr::Transparency;
            const bool keyOnly = StyleSurfaceIsOneOf(type, kStyleSurfaceKeyOnlyTypes);
            if ((keyOnly && transparency) || (!keyOnly && StyleSurfaceIsOneOf(type, kStyleSurfaceAnimatedTypes))) {
                const double keyed = transparency ? kStyleSurfacePercent - value : value;
                canvas->SetAttributeKey(node, attribute, m_currentFrame, keyed, this);
            }
        }
        if (surface > primitive->GetSurfaceCount())
            continue;
        if (attribute < 0 && !m_pendingUndo) {
            m_pendingUndo = std::make_unique<CUndoList>();
            for (CNode* each = scene->GetNextTimelineNode(nullptr); each; each = scene->GetNextTimelineNode(each))
                m_pendingUndo->Add(new CUndoAttributeChange(code, surface, each));
        }
        if (!WriteSurfaceField(*primitive, *node, surface, channel, code, record))
            return;
    }
    CommitPendingUndo();
}

bool CStyleView::WriteSurfaceField(CPrimitive& primitive, CNode& node, int32_t surface, int32_t channel, int32_t code,
                                   const SurfaceRecord& record)
{
    CTimelineDoc* canvas = CanvasDoc();
    uint32_t hint = kStyleSurfaceTextureHint;
    const int32_t type = primitive.GetTypeId();
    switch (code) {
    case kCodeShininess:
        primitive.SetSurfaceDouble(code, surface, channel, record.shininess);
        break;
    case kCodeDiffuseTransparency:
        hint = kStyleSurfaceColourHint;
        if ((type == orvia::ptype::Character3D || type == orvia::ptype::Template3D) && surface == 0)
            canvas->SetAttributeKey(&node, orvia::attr::Transparency, m_currentFrame,
                                    kStyleSurfacePercent - record.diffuseTransparency, this);
        else
            primitive.SetSurfaceDouble(code, surface, channel, kStyleSurfacePercent - record.diffuseTransparency);
        break;
    case kCodeTextureTransparency:
        primitive.SetSurfaceDouble(code, surface, channel, record.textureTransparency);
        break;
    case kCodeFlipHorizontal:
        primitive.SetSurfaceBool(code, surface, channel, record.flipHorizontal != 0);
        break;
    case kCodeFlipVertical:
        primitive.SetSurfaceBool(code, surface, channel, record.flipVertical != 0);
        break;
    case kCodeTextureMode:
        primitive.SetSurfaceInt(code, surface, channel, record.textureMode);
        break;
    case kCodeDiffuseColour:
        hint = kStyleSurfaceColourHint;
        primitive.SetSurfaceDouble(code, surface, channel, static_cast<double>(record.diffuseColour));
        break;
    case kCodeSpecularColour:
        hint = kStyleSurfaceColourHint;
        primitive.SetSurfaceDouble(code, surface, channel, static_cast<double>(record.specularColour));
        break;
    case kCodeColourFlag:
        hint = kStyleSurfaceColourHint;
        primitive.SetSurfaceBool(code, surface, channel, record.colourFlag != 0);
        break;
    case kCodeSourceKind:
        hint = kStyleSurfaceColourHint;
        primitive.SetSurfaceInt(code, surface, channel, record.sourceKind);
        break;
    case kCodeSourceChosen:
        return WriteSurfaceSource(primitive, node, surface, channel, record);
    case kCodeSourceNone: {
        canvas->UpdateAllViews(this, (static_cast<uint32_t>(surface) << 16) | kStyleSurfaceSourceCleared, nullptr);
        SurfaceRecord* own = SurfacePage()->CurrentRecord();
        if (own)
            own->sourceKind = StyleSurfaceReadInt(primitive, kCodeSourceKind, surface, channel, kSourceKindNone);
        return true;
    }
    case kCodeWrap:
        primitive.SetSurfaceBool(code, surface, channel, record.wrap != 0);
        break;
    case kCodeObjectSwitch:
        primitive.SetBoolProperty(code, 0, SurfacePage()->ObjectSwitch(0));
        break;
    case kCodeTextureFlag35:
        primitive.SetSurfaceBool(code, surface, channel, record.textureFlag35 != 0);
        break;
    case kCodeTextureFlag36:
        primitive.SetSurfaceBool(code, surface, channel, record.textureFlag36 != 0);
        break;
    case kCodeTextureSwitch:
        primitive.SetSurfaceBool(code, surface, channel, record.textureSwitch != 0);
        break;
    case kCodeMediaChosen:
        // The page put the movie on the edited nodes; the canvas redraws.
        break;
    case kCodeMapping:
        primitive.SetSurfaceInt(code, surface, channel, record.mapping);
        break;
    case kCodeGenerate:
        primitive.SetSurfaceInt(code, surface, channel, record.generate);
        break;
    case kCodeTiling:
        primitive.SetSurfaceInt(code, surface, channel, record.tiling);
        break;
    default: {
        const int32_t attribute = StyleSurfaceTextureAttribute(code, surface, channel);
        if (attribute < 0)
            return true;
        const double values[] = {record.xScale, record.yScale, record.xOffset, record.yOffset, record.rotation};
        double value = code == kCodeXCentre ? record.xCentre : (code == kCodeYCentre ? record.yCentre : 0.0);
        if (code >= kCodeXScale && code <= kCodeRotation)
            value = values[code - kCodeXScale];
        primitive.SetSurfaceDouble(code, surface, channel, value);
        hint = (static_cast<uint32_t>(attribute) << 16) | kStyleSurfaceHintLow;
        break;
    }
    }
    canvas->UpdateAllViews(this, hint, &node);
    return true;
}

bool CStyleView::WriteSurfaceSource(CPrimitive& primitive, CNode& node, int32_t surface, int32_t channel,
                                    const SurfaceRecord& record)
{
    CTimelineDoc* canvas = CanvasDoc();
    switch (record.sourceKind) {
    case kSourceKindText:
    case kSourceKindTemplateText:
        primitive.SetSurfaceDouble(21, surface, channel, 0.0);
        if (primitive.SetSurfaceInt(kCodeSourceKind, surface, channel, record.sourceKind)) {
            primitive.SetSurfaceStringW(kCodeSourceName, surface, channel, record.sourceName);
            if (CSceneGraph* scene = node.GetScene())
                scene->GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, -1);
        }
        break;
    case kSourceKindRamp:
        if (!primitive.RenderRampTexture(surface, channel, record.ramp,
                                         static_cast<DrawingCasesDef>(static_cast<int32_t>(record.rampParameter))))
            return false;
        break;
    case kSourceKindPlugin:
        if (!primitive.SetPluginTextureSource(surface, channel, record.sourceName))
            return false;
        break;
    case kSourceKindFrameBufferSource:
        if (!primitive.SetStreamTextureSource(surface, channel, record.sourceName))
            return false;
        break;
    default: {
        // The canvas view loads the image for every edited node; it reads
        // the object as the image's name.
        const QByteArray name = record.sourceName.toLocal8Bit();
        canvas->UpdateAllViews(this, (static_cast<uint32_t>(surface) << 16) | kStyleSurfaceSourceToLoad,
                               const_cast<char*>(name.constData()));
        return true;
    }
    }
    canvas->UpdateAllViews(this, kStyleSurfaceTextureHint, &node);
    return true;
}
