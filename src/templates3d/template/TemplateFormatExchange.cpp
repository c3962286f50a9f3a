// C3DTemplate: the format of the selection as the editing tools exchange it:
// the font of the selected characters and the colours, file textures and
// colour ramps of their three surfaces, read into an effect record and
// applied back from one; the template's edge effects travel beside it as an
// edge list (TemplateEdgeExchange.cpp).

#include "templates3d/template/Template3D.h"

#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterRampBlock.h"
#include "templates3d/characters/CharacterSurfaces.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/richtext/CharFormat.h"
#include "text/richtext/RichTextPara.h"

#include <cmath>
#include <cstring>

namespace {

// The surface property holding a surface's colour word.
constexpr int32_t kSurfaceColour = 10;
// The surfaces as the surface properties number them: the face, then the
// two others, whose colours the record keeps in its first two edge slots.
constexpr int32_t kFaceSurface = 1;
constexpr int32_t kOtherSurfaces[] = {2, 3};
// The surface properties of a surface's texture: its kind, its file, and
// the removal of the texture.
constexpr int32_t kSurfaceTextureKind = 14;
constexpr int32_t kSurfaceTextureFile = 22;
constexpr int32_t kSurfaceRemoveTexture = 21;
constexpr int32_t kSurfaceRamp = 33;
// The source word of a texture file named by an effect record.
constexpr uint32_t kRecordTextureSource = 4;

// One surface's texture as the record keeps it: its switch, its ramp
// switch, its ramp (anchors, count, drawing case) and its file name (the
// face, or other surface 0 or 1).
struct RecordTexture
{
    uint8_t* textureOn;
    int32_t* rampOn;
    AnchorInformation* ramp;
    int32_t* rampCount;
    int32_t* drawingCase;
    int32_t slot;   // -1 the face
};

RecordTexture TextureOf(EFFPAR& record, int32_t slot)
{
    if (slot < 0)
        return {&record.faceHasTexture, &record.faceHasRamp, record.faceRamp, &record.faceRampCount,
                &record.faceDrawingCase, slot};
    return {&record.edgeHasTexture[slot], &record.edgeHasRamp[slot], record.edgeRamp[slot],
            &record.edgeRampCount[slot], &record.edgeDrawingCase[slot], slot};
}

// The surface's ramp into the record when it shows one; whether it did.
bool ReadSurfaceRamp(CPrimitive& source, int32_t surface, const RecordTexture& texture)
{
    QString name;
    CharacterRampBlock ramp;
    uint32_t size = sizeof ramp;
    if (!source.GetSurfaceStringW(kSurfaceTextureFile, surface, 0, &name) || name.isEmpty()
        || !source.GetSurfaceBlock(kSurfaceRamp, surface, 0, &ramp, &size) || size != sizeof ramp)
        return false;
    std::memcpy(texture.ramp, ramp.anchors.data(), sizeof(AnchorRamp));
    *texture.rampCount = static_cast<int32_t>(ramp.anchorCount);
    *texture.drawingCase = ROVUColorGradient::DrawingCase(ramp.anchors.data());
    *texture.rampOn = 1;
    *texture.textureOn = 1;
    return true;
}

std::string TextureNameOf(const EFFPAR& record, int32_t slot)
{
    return slot < 0 ? record.FaceTextureName() : record.EdgeTextureName(slot);
}

bool TextureInUse(const EFFPAR& record, int32_t slot)
{
    return slot < 0 ? record.FaceTextureInUse() : record.EdgeTextureInUse(slot);
}

// The surface's file texture (a picture or a movie file) into the record,
// else its texture switched off there.
void ReadSurfaceTexture(CPrimitive& source, int32_t surface, EFFPAR& record, int32_t slot)
{
    const RecordTexture texture = TextureOf(record, slot);
    int32_t kind = orvia::SurfaceLayer::kNoTexture;
    QString file;
    const bool known = source.GetSurfaceInt(kSurfaceTextureKind, surface, 0, &kind);
    if (known && kind == orvia::SurfaceLayer::kRamp && ReadSurfaceRamp(source, surface, texture))
        return;
    const bool isFile = known && (kind == orvia::SurfaceLayer::kImageFile || kind == orvia::SurfaceLayer::kMovieFile)
        && source.GetSurfaceStringW(kSurfaceTextureFile, surface, 0, &file) && !file.isEmpty();
    *texture.textureOn = isFile ? 1 : 0;
    *texture.rampOn = 0;
    if (!isFile)
        return;
    *texture.rampOn = 0;
    if (slot < 0)
        record.SetFaceTextureName(file.toStdString());
    else
        record.SetEdgeTextureName(slot, file.toStdString());
}

// The surface's texture gives way to the record's file (none when its
// switch is off or it names a ramp); true when the surface changed.
bool ApplySurfaceTexture(CPrimitive& target, int32_t surface, const EFFPAR& record, int32_t slot)
{
    bool changed = false;
    auto* character = dynamic_cast<CCharacterPrimitive*>(&target);
    // A ramp goes first (a format character keeps one without a texture).
    if (character)
        changed = character->RemoveRamp(surface);
    if (target.SetSurfaceDouble(kSurfaceRemoveTexture, surface, 0, 0.0)) {
        target.SetSurfaceInt(kSurfaceTextureKind, surface, 0, orvia::SurfaceLayer::kNoTexture);
        changed = true;
    }
    // A ramp switched on is drawn whatever the texture switch says, as in 2D text.
    const bool rampOn = slot < 0 ? record.faceHasRamp != 0 : record.edgeHasRamp[slot] != 0;
    if (character && rampOn) {
        AnchorRamp anchors;
        std::memcpy(anchors.data(), slot < 0 ? record.faceRamp : record.edgeRamp[slot], sizeof anchors);
        const int32_t count = slot < 0 ? record.faceRampCount : record.edgeRampCount[slot];
        return character->ShowRamp(surface, anchors, count > 0 ? static_cast<uint32_t>(count) : 0) || changed;
    }
    const std::string name = TextureNameOf(record, slot);
    if (!character || !TextureInUse(record, slot) || name.empty())
        return changed;
    // A movie file becomes a movie layer, any other a picture file; a file
    // that cannot be had leaves the surface without a texture.
    return character->AssignTexture(surface - 1, QString::fromStdString(name), nullptr, kRecordTextureSource, 0, 0,
                                    nullptr, true) == 1
        || changed;
}

} // namespace

bool C3DTemplate::GetSelectionFormat(orvia::LogFontA* font, EFFPAR* record, CEdgeParamStore* edges) const
{
    if (!font || !record)
        return false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (!m_pPara)
            return false;
        int32_t first = 0;
        int32_t end = 0;
        m_pPara->GetSelection(&first, &end);
        const bool selected = first < end && first < m_pPara->GetCharCount();
        *font = orvia::CharFormatToLogFont(selected ? m_pPara->GetCharFormat(first) : m_pPara->GetCurrentCharFormat());
    }
    *record = m_effpar;
    if (edges)
        ExportEdgeEffects(*edges);
    // The first selected glyph answers for the surfaces; the caret character
    // (the look of new text) without one.
    CPrimitive* source = nullptr;
    if (CNode* node = GetNextSelectedNode(nullptr))
        source = node->GetPrimitive();
    if (!source)
        source = m_pCaretChar ? m_pCaretChar.get() : m_pDefaultChar.get();
    if (!source)
        return true;
    double colour = 0.0;
    if (source->GetSurfaceDouble(kSurfaceColour, kFaceSurface, 0, &colour))
        record->faceColor = static_cast<uint32_t>(std::lround(colour));
    for (int32_t n = 0; n < 2; ++n) {
        if (source->GetSurfaceDouble(kSurfaceColour, kOtherSurfaces[n], 0, &colour))
            record->edgeColor[n] = static_cast<uint32_t>(std::lround(colour));
    }
    ReadSurfaceTexture(*source, kFaceSurface, *record, -1);
    for (int32_t n = 0; n < 2; ++n)
        ReadSurfaceTexture(*source, kOtherSurfaces[n], *record, n);
    return true;
}

void C3DTemplate::ApplyCharFormat(int32_t first, int32_t end, const orvia::CharFormat2A& format)
{
    std::unique_ptr<CRichTextPara> fresh;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (!m_pPara)
            return;
        const int32_t count = m_pPara->GetCharCount();
        const int32_t stop = end < 0 || end > count ? count : end;
        if (first < 0 || first >= stop)
            return;
        fresh = std::make_unique<CRichTextPara>(*m_pPara);
        fresh->SetCharFormat(first, stop, format);
    }
    RelayoutInNewFormats(std::move(fresh));
}

void C3DTemplate::ApplyEffectRecord(const EFFPAR& record, const CEdgeParamStore* edges)
{
    // The surface setters reach the selected glyphs (every glyph and the
    // caret character when the selection reaches the end) and the default
    // character.
    SetSurfaceDouble(kSurfaceColour, kFaceSurface, 0, static_cast<double>(record.faceColor));
    for (int32_t n = 0; n < 2; ++n)
        SetSurfaceDouble(kSurfaceColour, kOtherSurfaces[n], 0, static_cast<double>(record.edgeColor[n]));
    bool retextured = false;
    ForEachSurfaceTarget([&](CPrimitive& target) {
        bool changed = ApplySurfaceTexture(target, kFaceSurface, record, -1);
        for (int32_t n = 0; n < 2; ++n)
            changed |= ApplySurfaceTexture(target, kOtherSurfaces[n], record, n);
        retextured |= changed;
        return changed;
    });
    if (retextured)
        UpdateVBOs(false);
    if (edges)
        ApplyEdgeEffects(*edges);
}
