// C3DTemplate: the look every glyph of a template shares, kept on its
// default format character: copied onto a new glyph, learnt back from an
// edited one, property by property, so that only what differs changes and a
// glyph is rebuilt only when its bevel changed.

#include "templates3d/template/Template3D.h"

#include "platform/services/ServiceSlot.h"
#include "render/GLObjectRelease.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/ports/TemplateCanvasHost.h"
#include "templates3d/template/TemplateTextState.h"

#include <algorithm>

namespace {

// The surface property ids the copy uses.
constexpr int32_t kStyleCornerLocation = 0;
constexpr int32_t kStyleCornerDepth = 1;
constexpr int32_t kStyleCornerStyle = 2;
constexpr int32_t kStyleScale = 3;
constexpr int32_t kStyleShininess = 4;
constexpr int32_t kStyleFlipH = 7;
constexpr int32_t kStyleFlipV = 8;
constexpr int32_t kStyleMethod = 9;
constexpr int32_t kStyleColour = 10;
constexpr int32_t kStyleColourOn = 12;
constexpr int32_t kStyleTextureType = 14;
constexpr int32_t kStyleRemoveTexture = 21;
constexpr int32_t kStyleExtendToAll = 23;
constexpr int32_t kStyleEnvironmentMapped = 24;
constexpr int32_t kStyleSmoothness = 28;
constexpr int32_t kStyleRebuildable = 29;
constexpr int32_t kStyleReflection = 35;
constexpr int32_t kStyleProjected = 36;
constexpr int32_t kStyleMapping = 41;
constexpr int32_t kStyleGeneration = 42;
constexpr int32_t kStyleCharacter = 0;   // the character as a whole

bool IsStyleWhiteSpace(const CCharacterPrimitive& glyph)
{
    return glyph.IsBlankGlyph() || glyph.GetCharCode() == 2;
}

template <class T, class Get, class Set>
bool CopyWhenDifferent(Get get, Set set, int32_t property, int32_t surface, int32_t layer)
{
    T from{};
    T to{};
    if (!get(true, property, surface, layer, &from))
        return false;
    const bool known = get(false, property, surface, layer, &to);
    if (known && from == to)
        return false;
    return set(property, surface, layer, from);
}

} // namespace

void C3DTemplate::SyncCharacterStyle(CCharacterPrimitive* glyph, bool toGlyph)
{
    if (!glyph || !m_pDefaultChar || glyph == m_pDefaultChar.get())
        return;
    if (IsStyleWhiteSpace(*glyph)) {
        if (!toGlyph)
            return;
        glyph->SetSceneCharacter(false);
    }
    bool copyColours = true;
    if (!m_bHasDefaultChar) {
        if (toGlyph)
            return;   // nothing learnt yet: the glyph keeps its own look
        // The first look learnt: the glyph first takes the application's
        // default ramps, and so does the caret character.
        glyph->ApplyEffectRamps(nullptr);
        m_bHasDefaultChar = true;
        if (m_pCaretChar && m_pCaretChar.get() != glyph && !m_bHasCaretChar) {
            m_pCaretChar->ApplyEffectRamps(nullptr);
            m_bHasCaretChar = true;
        }
        copyColours = m_text->rtfDepth == 0;
    }
    CCharacterPrimitive& source = toGlyph ? *m_pDefaultChar : *glyph;
    CCharacterPrimitive& target = toGlyph ? *glyph : *m_pDefaultChar;
    CopyCharacterStyle(source, target, copyColours);
}

void C3DTemplate::CopyCharacterStyle(CCharacterPrimitive& source, CCharacterPrimitive& target, bool copyColours)
{
    auto getDouble = [&](bool fromSource, int32_t id, int32_t s, int32_t l, double* v) {
        return (fromSource ? source : target).GetSurfaceDouble(id, s, l, v);
    };
    auto setDouble = [&](int32_t id, int32_t s, int32_t l, double v) { return target.SetSurfaceDouble(id, s, l, v); };
    auto getInt = [&](bool fromSource, int32_t id, int32_t s, int32_t l, int32_t* v) {
        return (fromSource ? source : target).GetSurfaceInt(id, s, l, v);
    };
    auto setInt = [&](int32_t id, int32_t s, int32_t l, int32_t v) { return target.SetSurfaceInt(id, s, l, v); };
    auto getBool = [&](bool fromSource, int32_t id, int32_t s, int32_t l, bool* v) {
        return (fromSource ? source : target).GetSurfaceBool(id, s, l, v);
    };
    auto setBool = [&](int32_t id, int32_t s, int32_t l, bool v) { return target.SetSurfaceBool(id, s, l, v); };

    for (int32_t number = 1; number <= source.GetSurfaceCount(); ++number) {
        const int32_t layers = std::max(1, source.Surfaces().LayerCount(number - 1));
        for (int32_t layer = 0; layer < layers; ++layer) {
            if (copyColours)
                CopyWhenDifferent<double>(getDouble, setDouble, kStyleColour, number, layer);
            CopyWhenDifferent<bool>(getBool, setBool, kStyleColourOn, number, layer);
            int32_t type = 0;
            int32_t targetType = 0;
            if (source.GetSurfaceInt(kStyleTextureType, number, layer, &type)
                && (!target.GetSurfaceInt(kStyleTextureType, number, layer, &targetType) || targetType != type)) {
                target.SetSurfaceDouble(kStyleRemoveTexture, number, layer, 0.0);
                target.SetSurfaceInt(kStyleTextureType, number, layer, type);
            }
            if (type == orvia::SurfaceLayer::kRamp && layer == 0)
                CopyRampWhenDifferent(source, target, number);
            for (int32_t id : {kStyleShininess})
                CopyWhenDifferent<double>(getDouble, setDouble, id, number, layer);
            for (int32_t id : {kStyleReflection, kStyleProjected, kStyleExtendToAll, kStyleFlipH, kStyleFlipV})
                CopyWhenDifferent<bool>(getBool, setBool, id, number, layer);
            for (int32_t id : {kStyleGeneration, kStyleMapping, kStyleMethod})
                CopyWhenDifferent<int32_t>(getInt, setInt, id, number, layer);
        }
    }
    CopyWhenDifferent<bool>(getBool, setBool, kStyleEnvironmentMapped, kStyleCharacter, 0);
    CopyWhenDifferent<bool>(getBool, setBool, kStyleRebuildable, kStyleCharacter, 0);
    // The bevel last: one rebuild for whatever of it changed.
    bool rebuild = false;
    for (int32_t id : {kStyleScale, kStyleCornerDepth, kStyleCornerLocation, kStyleCornerStyle, kStyleSmoothness})
        rebuild |= CopyWhenDifferent<double>(getDouble, setDouble, id, kStyleCharacter, 0);
    if (rebuild)
        target.RebuildGeometry();
}

void C3DTemplate::CopyRampWhenDifferent(const CCharacterPrimitive& source, CCharacterPrimitive& target,
                                        int32_t surfaceNumber)
{
    const orvia::SurfaceLayer* from = source.Surfaces().Surface(surfaceNumber - 1);
    if (!from || target.ShowsRamp(surfaceNumber, from->ramp, from->anchorCount))
        return;
    // A glyph renders its ramp texture again; a format character keeps the
    // anchors (ShowRamp knows which it is).
    target.ShowRamp(surfaceNumber, from->ramp, from->anchorCount);
}

void C3DTemplate::ApplyEffectParamsToCaretChar(const EFFPAR& effects, bool apply)
{
    m_effpar = effects;
    if (!apply || !m_pCaretChar)
        return;
    constexpr int32_t kFaceNumber = 1;
    constexpr int32_t kBevelsNumber = 2;
    constexpr int32_t kSidesNumber = 3;
    m_pCaretChar->SetSurfaceDouble(kStyleColour, kFaceNumber, 0, static_cast<double>(effects.faceColor));
    m_pCaretChar->SetSurfaceDouble(kStyleColour, kSidesNumber, 0, static_cast<double>(effects.edgeColor[0]));
    if (!effects.FaceTextureInUse() && !effects.EdgeTextureInUse(0) && !effects.faceHasRamp && !effects.edgeHasRamp[0]
        && !m_pCaretChar->GetRampDefaultSwitch(kBevelsNumber) && !CCharacterPrimitive::HasBevelsTextureDefault())
        return;
    // The textures need a GL context: the canvas view's when none is current.
    orvia::ITemplateCanvasView* view = orvia::HasCurrentContext() ? nullptr : orvia::Service<orvia::ITemplateCanvasView>();
    const bool madeCurrent = view && view->MakeCurrent();
    m_pCaretChar->ApplyEffectTextures(effects);
    if (madeCurrent)
        view->ReleaseContext();
}
