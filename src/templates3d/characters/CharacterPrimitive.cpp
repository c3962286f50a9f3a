// CCharacterPrimitive: construction and destruction, the rebuild of the
// glyph, the link with a rich-text glyph, the clip marks, the movie and the
// small overrides.

#include "templates3d/characters/CharacterPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/log/Logger.h"
#include "render/GLObjectRelease.h"
#include "render/3DTextVBO.h"
#include "render/PrimitiveTextureProperties.h"
#include "render/TexParams.h"
#include "render/TextureManager.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/ports/CharacterMoviePlayback.h"
#include "templates3d/template/Template3D.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextRun.h"

#include <vector>

namespace {

constexpr int32_t kFollowTemplateMultisample = 2;   // multisampling off for a character alone
constexpr uint16_t kFirstReservedGlyphId = 0xFFFE;
constexpr uint32_t kApplyToChildren = 0x1;

// The bytes of a character code, lowest first, up to the first zero byte.
std::string BytesOf(uint32_t code)
{
    std::string bytes;
    for (; code != 0 && bytes.size() < 4; code >>= 8) {
        const char byte = static_cast<char>(code & 0xFF);
        if (byte == 0)
            break;
        bytes.push_back(byte);
    }
    return bytes;
}

CRichTextLine* LineOf(const CRichTextGlyph* glyph)
{
    return glyph && glyph->GetRun() ? glyph->GetRun()->GetLine() : nullptr;
}

std::unique_ptr<CPrimitive> MakeSceneCharacter(int32_t, int32_t)
{
    return std::make_unique<CCharacterPrimitive>(0, 1);
}

} // namespace

CCharacterPrimitive::CCharacterPrimitive(int32_t code, int32_t sceneCharacter)
    : m_nCharCode(code), m_bSceneCharacter(sceneCharacter)
{
    SetTypeId(orvia::ptype::Character3D);
    SetMultisampleMode(kFollowTemplateMultisample);
    InitialiseMaterials();
}

CCharacterPrimitive::CCharacterPrimitive(int32_t code, CFontData* font, C3DTemplate* owner, uint16_t glyphId,
                                         int32_t buildParameter, double horizontalScale, int32_t textFlags)
    : m_nCharCode(code), m_nGlyphId(glyphId), m_bSceneCharacter(1)
{
    (void)buildParameter;   // the engine builds from the text or the glyph id; the parameter chooses nothing
    SetTypeId(orvia::ptype::Character3D);
    InitialiseMaterials();
    const CVector scale = m_CharObject.GetScale();
    m_CharObject.SetScale(scale.x * horizontalScale, scale.y, scale.z);

    const uint32_t bits = static_cast<uint32_t>(code);
    if (glyphId == kNoGlyphId && (bits & 0xFF00u) != 0) {
        const std::string pair{static_cast<char>((bits >> 8) & 0xFF), static_cast<char>(bits & 0xFF)};
        m_CharObject.SetText(pair, 0);
    } else {
        const bool given = glyphId != kNoGlyphId;
        const uint32_t shifted = given && (bits & 0xFF) == 0 ? bits >> 8 : bits;
        m_CharObject.SetText(BytesOf(shifted), textFlags | (given ? CCharacterObject::kTextGlyphIdGiven : 0));
    }
    if (glyphId < kFirstReservedGlyphId) {
        m_CharObject.ClearGlyphIds();
        m_CharObject.AddGlyphId(glyphId);
    }
    m_DrawParams.SetFlags(kDrawPassFlags);

    CFontData* chosen = font ? font : GetDefaultFontData();
    if (!chosen) {
        // No font at all: the character waits, geometry-pending, for a record or a font.
        SetMultisampleMode(kFollowTemplateMultisample);
        return;
    }
    AdoptFontData(chosen);
    m_CharObject.Vertical(owner && owner->GetParaOption22() ? 1 : 0);
    BuildGlyphMesh();
    CTextObject::SetSaveMeshes(true);
    m_nMeshCount = m_CharObject.GetMeshElementCount();
    m_nPolygonCount = m_PolyMesh.Count();
    m_bGeometryPending = false;
    m_bRebuildable = true;
    SetMultisampleMode(owner ? owner->GetMultisampleMode() : kFollowTemplateMultisample);
    m_bVboDeferred = owner != nullptr;
    m_bSceneCharacter = 1;
    if (!owner)
        AcquireVertexBuffer();
}

CCharacterPrimitive::~CCharacterPrimitive()
{
    m_PolyMesh.Clear();
    DeleteDisplayList();
    if (m_pMovie) {
        m_pMovie->SetOwner(this);
        m_pMovie.reset();
    }
    ReleaseAllTextures();
    m_EdgeGeometry.Clear();
    ReleaseCachedBuffer();
    DetachFromGlyph();
    if (m_fontReferenced)
        ReleaseCachedFont(m_CharObject.GetFontData());
}

void CCharacterPrimitive::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::Character3D, &MakeSceneCharacter);
}

void CCharacterPrimitive::InitialiseMaterials()
{
    for (int32_t surface = 0; surface < orvia::CharacterSurfaces::kSurfaceCount; ++surface) {
        orvia::SurfaceLayer* layer = m_surfaces.Surface(surface);
        layer->specular = {0.5f, 0.5f, 0.5f, 1.0f};
        layer->emission = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    // The background box is clear until a colour is given.
    m_surfaces.Surface(3)->diffuse = {0.0f, 0.0f, 0.0f, 0.0f};
}

void CCharacterPrimitive::RebuildGeometry()
{
    if (!IsSceneCharacter())
        return;
    ReleaseCachedBuffer();
    if (!m_bRebuildable)
        return;
    m_bGeometryPending = true;
    m_CharObject.SetGeometryInvalid();
    BuildGlyphMesh();
    m_nMeshCount = m_CharObject.GetMeshElementCount();
    m_nPolygonCount = m_PolyMesh.Count();
    CTextObject::SetSaveMeshes(true);
    m_bGeometryPending = false;
    DeleteDisplayList();
    if (!m_bVboDeferred)
        RefreshVertexBuffer();
}

void CCharacterPrimitive::SetGlyph(CRichTextGlyph* glyph)
{
    if (m_bGlyphLinked && glyph == m_pGlyph)
        return;
    CNode* node = GetOwnerNode();
    CRichTextGlyph* old = m_bGlyphLinked ? m_pGlyph : nullptr;
    m_pGlyph = glyph;
    m_bGlyphLinked = true;
    if (node && old && old->GetNode() == node)
        old->SetNode(nullptr);
    if (!glyph)
        return;
    if (CRichTextLine* line = LineOf(glyph))
        line->SetClipped(*glyph, m_bClippedV);
    if (node && glyph->GetNode() != node)
        glyph->SetNode(node);
}

void CCharacterPrimitive::DetachFromGlyph()
{
    if (!m_bGlyphLinked || !m_pGlyph)
        return;
    CRichTextGlyph* glyph = m_pGlyph;
    m_pGlyph = nullptr;
    if (glyph->GetNode() && glyph->GetNode() == GetOwnerNode())
        glyph->SetNode(nullptr);
}

C3DTemplate* CCharacterPrimitive::FindTemplate() const
{
    const CNode* owner = GetOwnerNode();
    for (const CNode* node = owner ? owner->GetParent() : nullptr; node; node = node->GetParent()) {
        CPrimitive* primitive = node->GetPrimitive();
        if (primitive && primitive->GetTypeId() == orvia::ptype::Template3D)
            return dynamic_cast<C3DTemplate*>(primitive);
        if (node->GetParent() == node)
            break;
    }
    return nullptr;
}

bool CCharacterPrimitive::IsInTemplateBuffer() const
{
    if (IsBlankGlyph() || !m_pVBO)
        return false;
    if (const CRichTextGlyph* glyph = GetGlyph()) {
        if (m_bClippedH || m_bClippedV || glyph->IsHidden())
            return false;
    }
    return true;
}

void CCharacterPrimitive::HideClippedH()
{
    m_bClippedH = true;
    SetVisible(false, kApplyToChildren);
}

void CCharacterPrimitive::HideClippedV()
{
    m_bClippedV = true;
    SetVisible(false, kApplyToChildren);
    if (const CRichTextGlyph* glyph = GetGlyph()) {
        if (CRichTextLine* line = LineOf(glyph))
            line->SetClipped(*glyph, true);
    }
}

void CCharacterPrimitive::ShowUnclipped()
{
    m_bClippedH = false;
    m_bClippedV = false;
    const CNode* node = GetOwnerNode();
    const CNode* parent = node ? node->GetParent() : nullptr;
    CPrimitive* parentPrimitive = parent && parent != node ? parent->GetPrimitive() : nullptr;
    if (!parentPrimitive || parentPrimitive->IsVisible())
        SetVisible(true, kApplyToChildren);
    if (const CRichTextGlyph* glyph = GetGlyph()) {
        if (CRichTextLine* line = LineOf(glyph))
            line->SetClipped(*glyph, false);
    }
}

void CCharacterPrimitive::GetCachedExtents(double extents[4]) const
{
    for (std::size_t i = 0; i < m_Extents.size(); ++i)
        extents[i] = m_Extents[i];
}

bool CCharacterPrimitive::SetMovieFrameRate(int32_t rate)
{
    if (!m_pMovie || !m_pMovie->IsLoaded())
        return false;
    m_pMovie->SetFrameRate(rate);
    return true;
}

bool CCharacterPrimitive::SetMoviePlaying(bool playing)
{
    if (m_pMovie)
        m_pMovie->SetPlaying(playing);
    return true;
}

void CCharacterPrimitive::SetMovie(std::unique_ptr<orvia::ICharacterMovie> movie)
{
    m_pMovie = std::move(movie);
    if (m_pMovie)
        m_pMovie->SetOwner(this);
}

bool CCharacterPrimitive::TakeMediaFrame(int32_t frame)
{
    return m_pMovie && m_pMovie->TakeFrame(frame);
}

void CCharacterPrimitive::SetIntProperty(int32_t word, bool writeThrough, int32_t layer)
{
    struct Pooled
    {
        int32_t surface;
        QString name;
        TexParams before;
    };
    std::vector<Pooled> pooled;
    const orvia::PrimitiveTextureProperties properties(this);
    for (int32_t surface = 0; surface < GetSurfaceCount(); ++surface) {
        const orvia::SurfaceLayer* at = m_surfaces.Layer(surface, layer);
        if (!at || at->fileName.isEmpty())
            continue;
        TexParams params;
        params.LoadFromPrimitive(&properties, surface, layer);
        pooled.push_back({surface, at->fileName, params});
    }
    CPrimitive::SetIntProperty(word, writeThrough, layer);
    for (const Pooled& entry : pooled) {
        TexParams after;
        after.LoadFromPrimitive(&properties, entry.surface, layer);
        TexData* record = orvia::ServiceOrDefault<CTextureManager>().Rekey(entry.name, entry.before, after, true);
        orvia::SurfaceLayer* at = m_surfaces.Layer(entry.surface, layer);
        if (record && at) {
            at->texture = record->TextureName();
            at->hasTexture = at->texture != 0;
            at->pooled = true;
        }
    }
}

void CCharacterPrimitive::DeleteDisplayList()
{
    const uint32_t list = GetWinDL();
    if (list == 0)
        return;
    // Display lists belong to the share group; any current context of it may delete them.
    if (orvia::HasCurrentContext()) {
        GL(ContextTypeCurrent)->DeleteLists(list, 1);
        SetWinDL(0);
    }
}
