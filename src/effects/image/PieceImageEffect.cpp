#include "effects/image/PieceImageEffect.h"

#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

#include <new>

namespace orvia {

CPieceImageEffect::CPieceImageEffect(int32_t kind, std::unique_ptr<CEffectParams2D> params, bool invertPercent)
    : CImageEffect(kind, std::move(params), invertPercent)
{
}

bool CPieceImageEffect::CreatePieces(double width, double height, double texS, double texT)
{
    try {
        m_random.Reseed();
        m_pieces = image::GridPieces(PieceRows(), PieceColumns(), width, height, texS, texT);
        LayOut(m_pieces, m_random);
        return true;
    } catch (const std::bad_alloc&) {
        m_pieces.clear();
        if (!m_failureLogged)
            CLogger::Instance().Log(7, "Effects", "Error generating display list. (%d x %d pieces of a %s effect)",
                                    PieceRows(), PieceColumns(), qPrintable(GetKindName(GetKind())));
        m_failureLogged = true;
        return false;
    }
}

bool CPieceImageEffect::PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex)
{
    m_firstIndex = firstIndex;
    m_lastIndex = lastIndex;
    return CreatePieces(info.width, info.height, info.texS, info.texT);
}

void CPieceImageEffect::FillArrays(image::CFieldArrays& arrays) const
{
    arrays.Clear();
    arrays.Reserve(m_pieces.size(), false);
    for (const image::CEffectPiece& piece : m_pieces)
        arrays.AppendQuad(piece);
}

void CPieceImageEffect::DrawArrays(const image::CFieldArrays& arrays)
{
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    arrays.Draw();
    glPopAttrib();
}

} // namespace orvia
