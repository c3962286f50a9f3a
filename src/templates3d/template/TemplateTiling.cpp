// C3DTemplate: the tiling mode of the texture on its characters, applied
// through the glyph subset (TemplateSubsetTiling.cpp).

#include "templates3d/template/Template3D.h"

#include "render/TexInfo.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/common/TemplateSubset.h"
#include "text/richtext/RichTextPara.h"

namespace {

bool TilingActsOnSelection(int32_t mode)
{
    return mode >= C3DTemplate::kTilingSelection && mode <= C3DTemplate::kTilingSelectionByLine;
}

// The world length of one output pixel on the template's plane comes from
// the screen scale, which measures ten.
constexpr double kTilingPixelsPerScreenScale = 10.0;

} // namespace

void C3DTemplate::SetTilingMode(int32_t mode)
{
    SetFlag(kEdgeModeFlag, true);
    if (m_pPara) {
        ApplyTilingMode(mode);
        UpdateVBOs(false);
    }
    if (mode >= kTilingOff && mode <= kTilingUnscaled)
        m_nTilingMode = mode;
}

void C3DTemplate::ApplyTilingMode(int32_t mode)
{
    int32_t first = 0;
    int32_t end = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (!m_pPara)
            return;
        if (TilingActsOnSelection(mode))
            m_pPara->GetSelection(&first, &end);
        else
            end = m_pPara->GetCharCount();
    }
    C3DTemplateSubset subset(this);
    subset.ApplyTiling(mode, first, end);
}

void C3DTemplate::ApplyTilingModeToRange(int32_t mode, int32_t first, int32_t end)
{
    if (mode == kTilingByChar)
        mode = kTilingSelectionByChar;
    else if (mode == kTilingByWord)
        mode = kTilingRangeByWord;
    C3DTemplateSubset subset(this);
    subset.ApplyTiling(mode, first, end);
}

bool C3DTemplate::GetUnscaledTextureSpan(double* width, double* height) const
{
    const orvia::SurfaceLayer* face = m_pDefaultChar ? m_pDefaultChar->Surfaces().Surface(0) : nullptr;
    if (!face || face->fileName.isEmpty())
        return false;
    // The pool's entry of the name: a picture kept in memory, else a texture.
    TexInfo info;
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    if (!pool.GetTexInfoDefault(&info, face->fileName, orvia::kTexPicture | orvia::kTexNoReference)
        && !pool.GetTexInfoDefault(&info, face->fileName, orvia::kTexNoReference))
        return false;
    if (!info.HasSize())
        return false;
    const double worldPerPixelX = GetScreenScale(false, true) / kTilingPixelsPerScreenScale;
    const double worldPerPixelY = GetScreenScale(true, true) / kTilingPixelsPerScreenScale;
    if (!(worldPerPixelX > 0.0) || !(worldPerPixelY > 0.0))
        return false;
    *width = info.nWidth * worldPerPixelX;
    *height = info.nHeight * worldPerPixelY;
    return true;
}
