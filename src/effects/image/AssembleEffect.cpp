#include "effects/image/AssembleEffect.h"

#include "effects/image/AssembleParams.h"
#include "effects/image/PieceMotion.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

CAssembleEffect::CAssembleEffect() : CPieceImageEffect(kKind, std::make_unique<CAssembleParams>(), false) {}

int32_t CAssembleEffect::PieceRows() const
{
    return static_cast<const CAssembleParams&>(Params()).m_nRows;
}

int32_t CAssembleEffect::PieceColumns() const
{
    return static_cast<const CAssembleParams&>(Params()).m_nColumns;
}

void CAssembleEffect::LayOut(std::vector<image::CEffectPiece>& pieces, CEffectRandom& random)
{
    image::LayOutAssemble(pieces, static_cast<const CAssembleParams&>(Params()), GetLength(), random);
}

bool CAssembleEffect::PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex)
{
    glGetFloatv(GL_CURRENT_COLOR, m_colour);
    return CPieceImageEffect::PrepareLayout(info, firstIndex, lastIndex);
}

void CAssembleEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    (void)info;
    const double time = p * (LastIndex() - FirstIndex());
    const std::vector<float> alpha = image::PlaceAssemble(m_pieces, p, time);
    const bool alphaBuild = static_cast<const CAssembleParams&>(Params()).m_bAlphaBuild != 0;
    image::CFieldArrays arrays;
    arrays.Reserve(m_pieces.size(), alphaBuild);
    for (size_t k = 0; k < m_pieces.size(); ++k) {
        arrays.AppendQuad(m_pieces[k]);
        if (alphaBuild)
            arrays.ColourLastQuad(m_colour[0], m_colour[1], m_colour[2], alpha[k]);
    }
    // Without Alpha Build every piece has the same alpha: one colour.
    if (!alphaBuild)
        glColor4f(m_colour[0], m_colour[1], m_colour[2], alpha.empty() ? 1.0f : alpha.front());
    DrawArrays(arrays);
}

} // namespace orvia
