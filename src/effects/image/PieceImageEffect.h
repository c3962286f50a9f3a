#pragma once

// CPieceImageEffect: the base of the kinds that cut the picture into a grid
// of rectangular pieces (Detonate, Crumble, Assemble): the pieces, laid
// out once per build by the kind with its own generator (a new random
// layout at every build), and each field drawn from its arrays with one
// glDrawArrays. Pieces that cannot be allocated prepare nothing; the
// failure is logged once, never shown in a window (builds run on playout
// threads too).

#include "effects/image/EffectPiece.h"
#include "effects/image/EffectRandom.h"
#include "effects/image/FieldArrays.h"
#include "effects/image/ImageEffect.h"

#include <vector>

namespace orvia {

class CPieceImageEffect : public CImageEffect
{
public:
    // Lays the pieces out anew for a picture of width x height (texture
    // extent texS x texT); false when they cannot be allocated.
    bool CreatePieces(double width, double height, double texS, double texT);

protected:
    CPieceImageEffect(int32_t kind, std::unique_ptr<CEffectParams2D> params, bool invertPercent);
    virtual int32_t PieceRows() const = 0;
    virtual int32_t PieceColumns() const = 0;
    // The kind's random rates of the new pieces.
    virtual void LayOut(std::vector<image::CEffectPiece>& pieces, CEffectRandom& random) = 0;

    bool PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex) override;
    // The pieces' quads into `arrays` in row-major order (front faces).
    void FillArrays(image::CFieldArrays& arrays) const;
    // Draws the field's arrays textured with the picture.
    static void DrawArrays(const image::CFieldArrays& arrays);
    int32_t FirstIndex() const { return m_firstIndex; }
    int32_t LastIndex() const { return m_lastIndex; }

    std::vector<image::CEffectPiece> m_pieces;

private:
    CEffectRandom m_random;
    bool m_failureLogged = false;
    int32_t m_firstIndex = 0;
    int32_t m_lastIndex = 0;
};

} // namespace orvia
