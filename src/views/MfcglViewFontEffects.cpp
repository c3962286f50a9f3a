// The font, effect and texture change notices of the canvas view (codes 9,
// 12, 14, 15 and 16 of OnUpdate, MfcglViewUpdate.cpp): an edit made in the
// font bar, the colour controls or the surface page goes to the selected
// objects of the current scene (text windows, 3D characters, 3D templates
// and 3D models), and the document's current font and effects follow so
// that the next text typed takes them. Text windows record each change as
// a text edit step. The 3D work runs with the view's context current.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "core/types/FontData.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoEditText.h"
#include "objects2d/clocks/ClockTimer.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureManager.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterRampBlock.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/window/Window2D.h"
#include "views/ports/SurfacePage.h"

#include <GL/gl.h>
#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The font edits (code 9's high word).
constexpr uint32_t kFontEditWhole = 0;
constexpr uint32_t kFontEditFace = 1;
constexpr uint32_t kFontEditHeight = 2;
constexpr uint32_t kFontEditWeight = 3;
constexpr uint32_t kFontEditItalic = 4;
constexpr uint32_t kFontEditUnderline = 5;
constexpr int32_t kFontEditBold = 700;
constexpr int32_t kFontEditNormal = 400;
constexpr uint8_t kFontEditDefaultCharSet = 1;

// The effect edits (code 12's high word).
constexpr uint32_t kEffectEditWhole = 0;
constexpr uint32_t kEffectEditFace = 1;
constexpr uint32_t kEffectEditEdge = 2;
constexpr uint32_t kEffectEditSides = 3;
constexpr uint32_t kEffectEditEdgeSetting = 4;
constexpr uint32_t kEffectEditFaceRamp = 5;
constexpr uint32_t kEffectEditEdgeRamp = 6;
constexpr uint32_t kEffectEditSidesRamp = 7;
constexpr uint32_t kEffectEditLast = 7;
constexpr int32_t kEffectEditDefaultEdge = 1;
// The record's apply mode while the text engine takes a font.
constexpr int32_t kEffectApplyFont = 1;
constexpr int32_t kEffectApplyNone = 0;

// Material properties of 3D objects (all surfaces: 0).
constexpr int32_t kMaterialColour = 10;
constexpr int32_t kMaterialTextureFile = 13;
constexpr int32_t kMaterialTextureState = 14;
constexpr int32_t kMaterialTextureValue = 21;
constexpr int32_t kMaterialFontState = 29;
constexpr int32_t kMaterialRamp = 34;
constexpr int32_t kMaterialTextureByName = 38;
constexpr int32_t kMaterialAllSurfaces = 0;
constexpr int32_t kTextureStateNone = 0;
constexpr int32_t kTextureStateFirstKind = 1;
constexpr int32_t kTextureStateSecondKind = 2;

// The surfaces of 3D text the colour edits address: the face, the edge
// (the bevel's sides) and the sides.
constexpr int32_t kSurfaceOfFace = 1;
constexpr int32_t kSurfaceOfEdge = 3;
constexpr int32_t kSurfaceOfSides = 2;

constexpr uint32_t kEffectColourMask = 0xFFFFFFu;
// A surface that shows a ramp is white under it.
constexpr uint32_t kEffectRampUnderColour = 0xFFFFFFu;
// The texture states a ramp may take a channel from: none, or a ramp.
constexpr int32_t kTextureStateRamp = 4;

// A colour ramp for 3D text: its anchors, how many are in use and how
// they are drawn.
struct EffectEditRamp
{
    AnchorRamp anchors{};
    int32_t count = 0;
    int32_t drawingCase = kDrawCorners;
};

// The gradient a ramp edit names: the notice's value points to an entry
// number of the palette set's current group (the palette the operator chose
// the gradient from); null for no number, a number outside the palette or
// a solid entry.
const ROVUColorGradient::Entry* EffectEditGradient(const void* object)
{
    const ROVUColorGradient* palettes = orvia::Service<ROVUColorGradient>();
    if (!object || !palettes)
        return nullptr;
    const int32_t number = *static_cast<const int32_t*>(object);
    const ROVUColorGradient::Entry* entry = palettes->GetEntry(palettes->GetCurrentGroup(), number);
    return entry && entry->solid == 0 ? entry : nullptr;
}

EffectEditRamp EffectEditRampOf(const AnchorInformation* anchors, int32_t count, int32_t drawingCase)
{
    EffectEditRamp ramp;
    std::copy(anchors, anchors + kAnchorCount, ramp.anchors.begin());
    ramp.count = count;
    ramp.drawingCase = drawingCase;
    return ramp;
}

int32_t EffectEditAnchorsInUse(const AnchorRamp& anchors)
{
    return static_cast<int32_t>(
        std::count_if(anchors.begin(), anchors.end(), [](const AnchorInformation& anchor) { return anchor.inUse != 0; }));
}

// The channel of the surface a ramp goes to: the first without a texture
// or with a ramp; `units` when every channel the context can draw is taken.
int32_t EffectEditRampChannel(CPrimitive& object, int32_t surface, int32_t units)
{
    for (int32_t channel = 0; channel < units; ++channel) {
        const int32_t state = object.GetSurfaceIntValue(kMaterialTextureState, surface, channel);
        if (state == kTextureStateNone || state == kTextureStateRamp)
            return channel;
    }
    return units;
}

// Whether a ramp on the template becomes its default ramp: its text is
// empty or wholly selected.
bool EffectEditRampCoversTemplate(const C3DTemplate& textTemplate)
{
    const qsizetype length = textTemplate.GetText().size();
    if (length == 0)
        return true;
    int32_t first = 0;
    int32_t end = 0;
    textTemplate.GetSelectionRange(&first, &end);
    return first <= 0 && end >= length;
}

// The ramp (or, without one, the plain colour on channel 0) on a surface of
// a 3D character or template; nothing on a channel the context cannot draw.
void ApplyEffectEditRamp(CPrimitive& object, C3DTemplate* textTemplate, int32_t surface, const EffectEditRamp* ramp,
                         uint32_t plainColour, int32_t units)
{
    if (!ramp) {
        if (units > 0)
            object.SetSurfaceDouble(kMaterialColour, surface, 0, static_cast<double>(plainColour & kEffectColourMask));
        return;
    }
    const int32_t channel = EffectEditRampChannel(object, surface, units);
    if (channel >= units)
        return;
    object.SetSurfaceDouble(kMaterialColour, surface, channel, static_cast<double>(kEffectRampUnderColour));
    if (!object.RenderRampTexture(surface, channel, ramp->anchors, static_cast<DrawingCasesDef>(ramp->drawingCase)))
        return;
    if (textTemplate && EffectEditRampCoversTemplate(*textTemplate)) {
        CharacterRampBlock block;
        block.anchors = ramp->anchors;
        block.anchorCount = static_cast<uint32_t>(std::max(ramp->count, 0));
        textTemplate->SetSurfaceBool(kMaterialRamp, surface, channel, true);
        textTemplate->SetSurfaceBlock(kMaterialRamp, surface, channel, &block, sizeof block);
    }
}

// The 3D character of a node (a template's caret character for a
// template), the node's template and its text window.
struct FontEditTarget
{
    CCharacterPrimitive* character = nullptr;
    C3DTemplate* textTemplate = nullptr;
    CWindow2D* window = nullptr;
};

FontEditTarget FontEditTargetOf(CNode& node)
{
    FontEditTarget target;
    CPrimitive* primitive = node.GetPrimitive();
    target.character = dynamic_cast<CCharacterPrimitive*>(primitive);
    if (!target.character) {
        target.textTemplate = dynamic_cast<C3DTemplate*>(primitive);
        if (target.textTemplate)
            target.character = target.textTemplate->GetCaretCharacter();
    }
    target.window = dynamic_cast<CWindow2D*>(primitive);
    return target;
}

// The text of the font face (at most the record's face field).
QString FontEditFaceName(const LOGFONTA& font)
{
    return QString::fromLatin1(font.lfFaceName, static_cast<qsizetype>(strnlen(font.lfFaceName, sizeof font.lfFaceName)));
}

// The sign of the byte-wise comparison of two fonts (0 when equal).
int32_t FontEditCompare(const LOGFONTA& a, const LOGFONTA& b)
{
    const int result = std::memcmp(&a, &b, sizeof a);
    return result == 0 ? 0 : (result < 0 ? -1 : 1);
}

// The surface page's texture channel (0 without the page).
int32_t TextureChannelOfSurfacePage()
{
    const orvia::views::ISurfacePage* page = orvia::Service<orvia::views::ISurfacePage>();
    return page ? page->CurrentChannel() : 0;
}

// A running clock stops where it is before its font or effects change.
void StopClockForEdit(CPrimitive* primitive)
{
    if (auto* clock = dynamic_cast<CClockTimer*>(primitive); clock && clock->IsRunning())
        clock->Stop(0.0);
}

} // namespace

// Code 9: one attribute of the font (or a whole font) for every selected
// object: text windows take it through their engine (a text edit step
// each), 3D characters and templates the 3D font data of it, when there is
// such data; a face without it is reported once per selected object,
// unless the effect record asks for no warning.
bool CMfcglView::Data::UpdateFont(UpdateCall& call)
{
    if (!document)
        return true;
    if (call.argument > kFontEditUnderline || (call.argument == kFontEditWhole && !call.object))
        return false;
    CSceneGraph* scene = owner.GetCurrentScene();
    LOGFONTA working = document->GetCurrentTextFont();
    EFFPAR effects = document->GetCurrentTextEffects();
    const int32_t styleNumber = document->GetCurrentTextStyleNumber();
    owner.EnsureContextCurrent();
    CGlyphFontCache& fonts = orvia::ServiceOrDefault<CGlyphFontCache>();
    bool foundFontData = false;
    for (CNode* node = scene ? document->GetNextTimelineNode(nullptr, scene) : nullptr; node;
         node = document->GetNextTimelineNode(node, scene)) {
        const FontEditTarget target = FontEditTargetOf(*node);
        if (target.character && target.character->GetFontData()) {
            working = target.character->GetFontData()->FDLogFont();
            working.lfWidth = 0;
        } else if (target.window) {
            working = target.window->LegacyWindow().DefaultFont();
        }
        const auto value = reinterpret_cast<intptr_t>(call.object);
        switch (call.argument) {
        case kFontEditWhole:
            std::memcpy(&working, call.object, sizeof working);
            fontDiffers = 0;
            break;
        case kFontEditFace:
            if (call.object) {
                std::memset(working.lfFaceName, 0, sizeof working.lfFaceName);
                std::strncpy(working.lfFaceName, static_cast<const char*>(call.object), sizeof working.lfFaceName - 1);
            }
            working.lfCharSet = kFontEditDefaultCharSet;
            break;
        case kFontEditHeight:
            working.lfHeight = static_cast<int32_t>(value);
            break;
        case kFontEditWeight:
            working.lfWeight = value == 1 ? kFontEditBold : kFontEditNormal;
            break;
        case kFontEditItalic:
            working.lfItalic = static_cast<uint8_t>(value & 0xFF);
            break;
        default:
            // Underline: a 3D template keeps its own.
            if (!target.textTemplate)
                working.lfUnderline = static_cast<uint8_t>(value & 0xFF);
            break;
        }
        if (call.argument != kFontEditWhole && fontDiffers == 0)
            fontDiffers = FontEditCompare(working, document->GetCurrentTextFont());
        if (target.window) {
            StopClockForEdit(target.window);
            CPelmar2dCGWnd& engine = target.window->LegacyWindow();
            effects.applyMode = kEffectApplyFont;
            if (fontDiffers != 0 && engine.TextSelected()) {
                effects.NewGuid();
                fontDiffers = 0;
            }
            engine.SetFontEffectData(working, effects);
            owner.RecordTextUndo(target.window, CUndoEditText::kEditChangeFont);
            effects.applyMode = kEffectApplyNone;
        }
        // The edited font is left pending for the next 3D font lookup, which
        // this one is for 3D text; other objects leave it pending.
        viewFonts.SetPending(working);
        if (!target.character && !target.textTemplate)
            continue;
        CFontData* data = viewFonts.TakePendingFontData();
        foundFontData = data != nullptr;
        CPrimitive* text3D = target.textTemplate ? static_cast<CPrimitive*>(target.textTemplate) : target.character;
        if (!data) {
            if (effects.fontWarning == 0) {
                text3D->SetSurfaceInt(kMaterialFontState, kMaterialAllSurfaces, 0, 0);
                orvia::PromptRequest request;
                request.text = QStringLiteral("Font %1 is not available\n").arg(FontEditFaceName(working));
                orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
            }
            continue;
        }
        if (target.textTemplate)
            target.textTemplate->ApplyDefaultFont(working);
        else
            target.character->SetFontData(data);
        text3D->SetSurfaceInt(kMaterialFontState, kMaterialAllSurfaces, 0, 1);
        fonts.ReleaseCachedFont(data);
    }
    document->RestoreTextStyle(working, effects, styleNumber);
    // Without font data from the last lookup (or with nothing selected) the
    // font stays pending for the next one.
    if (!foundFontData)
        viewFonts.SetPending(working);
    owner.ReleaseContext(false);
    InvalidateWhole();
    return true;
}

// Code 12: an edit of the effect record of the selected text window (else
// the document's current record), which then becomes the document's; the
// face, edge and sides colours go to the surfaces of the selected 3D text.
bool CMfcglView::Data::UpdateTextEffect(UpdateCall& call)
{
    if (!document || call.argument > kEffectEditLast)
        return false;
    // The tree's message read sends the whole-record code with its font,
    // not a record: no whole record is taken from the notice.
    if (call.argument == kEffectEditWhole)
        return false;
    owner.EnsureContextCurrent();
    CNode* selected = document->GetSelectedNode();
    CPrimitive* selectedObject = selected ? selected->GetPrimitive() : nullptr;
    auto* window = selectedObject && selectedObject->GetRenderPassMask() == orvia::ptype::kMaskTextWindow
        ? dynamic_cast<CWindow2D*>(selectedObject)
        : nullptr;
    EFFPAR target = window ? window->LegacyWindow().DefaultEffects() : document->GetCurrentTextEffects();
    StopClockForEdit(selectedObject);
    const auto value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(call.object));
    switch (call.argument) {
    case kEffectEditFace:
        target.SetFaceColorWithAlpha(value);
        target.faceHasRamp = 0;
        break;
    case kEffectEditEdge: {
        // The document keeps no current edge yet: the edit goes to the
        // edge the colour controls show first.
        target.SetEdgeColorWithAlpha(kEffectEditDefaultEdge, value);
        target.edgeHasRamp[kEffectEditDefaultEdge] = 0;
        break;
    }
    case kEffectEditEdgeSetting:
        target.edgeSetting = static_cast<int32_t>(value);
        break;
    case kEffectEditFaceRamp:
    case kEffectEditEdgeRamp:
    case kEffectEditSidesRamp: {
        // A gradient of the palette set becomes the face's or the edge's
        // ramp; the sides' ramp changes the record only for a text window.
        const ROVUColorGradient::Entry* gradient = EffectEditGradient(call.object);
        if (!gradient)
            return false;
        if (call.argument == kEffectEditSidesRamp && !window)
            break;
        const int32_t count = EffectEditAnchorsInUse(gradient->anchors);
        if (call.argument == kEffectEditFaceRamp) {
            std::copy(gradient->anchors.begin(), gradient->anchors.end(), target.faceRamp);
            target.faceRampCount = count;
            target.faceDrawingCase = gradient->drawingCase;
            target.faceHasRamp = 1;
        } else {
            std::copy(gradient->anchors.begin(), gradient->anchors.end(), target.edgeRamp[kEffectEditDefaultEdge]);
            target.edgeRampCount[kEffectEditDefaultEdge] = count;
            target.edgeDrawingCase[kEffectEditDefaultEdge] = gradient->drawingCase;
            target.edgeHasRamp[kEffectEditDefaultEdge] = 1;
        }
        break;
    }
    default:
        // 3 changes nothing in the record.
        break;
    }
    if (call.argument != kEffectEditSidesRamp && fontDiffers == 0 &&
        !target.IsBasicallyTheSame(document->GetCurrentTextEffects()))
        fontDiffers = 1;
    target.applyMode = kEffectApplyNone;
    if (window) {
        CPelmar2dCGWnd& engine = window->LegacyWindow();
        if (fontDiffers != 0 && engine.TextSelected()) {
            target.NewGuid();
            fontDiffers = 0;
        }
        engine.SetFontEffectData(document->GetCurrentTextFont(), target);
        owner.RecordTextUndo(window, CUndoEditText::kEditChangeFont);
    }
    document->RestoreTextStyle(document->GetCurrentTextFont(), target, document->GetCurrentTextStyleNumber());
    if (call.argument == kEffectEditFace || call.argument == kEffectEditEdge || call.argument == kEffectEditSides) {
        const int32_t surface = call.argument == kEffectEditFace ? kSurfaceOfFace
            : call.argument == kEffectEditEdge                   ? kSurfaceOfEdge
                                                                 : kSurfaceOfSides;
        const int32_t channel = TextureChannelOfSurfacePage();
        CSceneGraph* scene = owner.GetCurrentScene();
        for (CNode* node = scene ? document->GetNextTimelineNode(nullptr, scene) : nullptr; node;
             node = document->GetNextTimelineNode(node, scene)) {
            CPrimitive* primitive = node->GetPrimitive();
            if (auto* character = dynamic_cast<CCharacterPrimitive*>(primitive)) {
                if (call.argument == kEffectEditSides) {
                    character->ApplyEffectTextures(document->GetCurrentTextEffects());
                } else {
                    character->SetSurfaceDouble(kMaterialColour, surface, 0, static_cast<double>(value & kEffectColourMask));
                    character->SetSurfaceBool(kMaterialRamp, surface, 0, false);
                }
            } else if (auto* textTemplate = dynamic_cast<C3DTemplate*>(primitive)) {
                textTemplate->SetSurfaceDouble(kMaterialColour, surface, 0, static_cast<double>(value & kEffectColourMask));
                textTemplate->SetSurfaceBool(kMaterialRamp, surface, 0, false);
                if (textTemplate->GetSurfaceIntValue(kMaterialTextureState, surface, channel) != 0 &&
                    textTemplate->SetSurfaceDouble(kMaterialTextureValue, surface, channel, 0.0))
                    textTemplate->SetSurfaceInt(kMaterialTextureState, surface, channel, kTextureStateNone);
            }
        }
    }
    if (call.argument >= kEffectEditFaceRamp)
        ApplyRampEdit(call.argument, target, call.object);
    owner.ReleaseContext(false);
    owner.SetTemplateBarTarget();
    InvalidateWhole();
    return true;
}

// The ramp edits on the selected 3D text: the face ramp (5) on the faces
// while the record's face ramp is on, the edge ramp (6) on the bevels while
// the edge's ramp is on, the gradient (7) on the sides always; without a
// ramp the surface takes the record's plain colour.
void CMfcglView::Data::ApplyRampEdit(uint32_t edit, const EFFPAR& record, const void* gradientNumber)
{
    const ROVUColorGradient::Entry* gradient = EffectEditGradient(gradientNumber);
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!scene || !gradient)
        return;
    if (textureUnits < 0) {
        int units = 0;
        if (CGL* gl = GL(ContextTypeCurrent))
            gl->GetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
        textureUnits = std::max(units, 0);
    }
    std::optional<EffectEditRamp> ramp;
    int32_t surface = kSurfaceOfSides;
    uint32_t plainColour = record.edgeColor[kEffectEditDefaultEdge];
    if (edit == kEffectEditFaceRamp) {
        surface = kSurfaceOfFace;
        plainColour = record.faceColor;
        if (record.faceHasRamp != 0)
            ramp = EffectEditRampOf(record.faceRamp, record.faceRampCount, record.faceDrawingCase);
    } else if (edit == kEffectEditEdgeRamp) {
        surface = kSurfaceOfEdge;
        if (record.edgeHasRamp[kEffectEditDefaultEdge] != 0)
            ramp = EffectEditRampOf(record.edgeRamp[kEffectEditDefaultEdge], record.edgeRampCount[kEffectEditDefaultEdge],
                                    record.edgeDrawingCase[kEffectEditDefaultEdge]);
    } else {
        ramp = EffectEditRampOf(gradient->anchors.data(), EffectEditAnchorsInUse(gradient->anchors), gradient->drawingCase);
    }
    for (CNode* node = document->GetNextTimelineNode(nullptr, scene); node;
         node = document->GetNextTimelineNode(node, scene)) {
        CPrimitive* primitive = node->GetPrimitive();
        auto* textTemplate = dynamic_cast<C3DTemplate*>(primitive);
        if (!dynamic_cast<CCharacterPrimitive*>(primitive) && !textTemplate)
            continue;
        ApplyEffectEditRamp(*primitive, textTemplate, surface, ramp ? &*ramp : nullptr, plainColour, textureUnits);
    }
}

// Codes 14 and 15: the image (its name the notice's text) becomes the
// texture of the surface (the high word) on the surface page's channel of
// every selected 3D model or 3D text object that can have the picture.
bool CMfcglView::Data::UpdateTextureAssigned(UpdateCall& call)
{
    if (owner.IsCanvasPlaybackRunning())
        EnsureFrameBufferContext(false);
    const auto surface = static_cast<int32_t>(call.argument);
    const int32_t channel = TextureChannelOfSurfacePage();
    const bool firstKind = call.code == orvia::hint::kTextureAssigned;
    const int32_t property = firstKind ? kMaterialTextureFile : kMaterialTextureByName;
    const int32_t kind = firstKind ? kTextureStateFirstKind : kTextureStateSecondKind;
    const QString name = call.object ? QString::fromLocal8Bit(static_cast<const char*>(call.object)) : QString();
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!document || !scene || name.isEmpty())
        return true;
    owner.EnsureContextCurrent();
    CTextureManager& textures = orvia::ServiceOrDefault<CTextureManager>();
    for (CNode* node = document->GetNextTimelineNode(nullptr, scene); node;
         node = document->GetNextTimelineNode(node, scene)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || !primitive->IsMeshOr3DText() || !textures.FindImage(primitive, name, surface, channel))
            continue;
        if (primitive->SetSurfaceDouble(kMaterialTextureValue, surface, channel, 0.0))
            primitive->SetSurfaceInt(kMaterialTextureState, surface, channel, kTextureStateNone);
        if (primitive->SetSurfaceStringW(property, surface, channel, name))
            primitive->SetSurfaceInt(kMaterialTextureState, surface, channel, kind);
    }
    owner.ReleaseContext(false);
    InvalidateWhole();
    return true;
}

// Code 16: the surface's texture (the high word) on the surface page's
// channel goes from every selected 3D character, 3D model, 3D template and
// plug-in object; other objects keep theirs.
bool CMfcglView::Data::UpdateTextureRemoved(UpdateCall& call)
{
    if (owner.IsCanvasPlaybackRunning())
        EnsureFrameBufferContext(false);
    const auto surface = static_cast<int32_t>(call.argument);
    const int32_t channel = TextureChannelOfSurfacePage();
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!document || !scene)
        return true;
    owner.EnsureContextCurrent();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    namespace ptype = orvia::ptype;
    for (CNode* node = document->GetNextTimelineNode(nullptr, scene); node;
         node = document->GetNextTimelineNode(node, scene)) {
        CPrimitive* primitive = node->GetPrimitive();
        const int32_t type = primitive ? primitive->GetTypeId() : -1;
        const bool textured = type == ptype::Character3D || type == ptype::WavefrontObject ||
                              type == ptype::StudioObject || type == ptype::Template3D ||
                              type == ptype::PluginObject || type == ptype::ColladaObject ||
                              type == ptype::PictureObject;
        if (textured && primitive->SetSurfaceDouble(kMaterialTextureValue, surface, channel, 0.0))
            primitive->SetSurfaceInt(kMaterialTextureState, surface, channel, kTextureStateNone);
    }
    QGuiApplication::restoreOverrideCursor();
    owner.ReleaseContext(false);
    InvalidateWhole();
    return true;
}
