#pragma once

// CFlipboardEffect: the "Flipboard" image effect (kind 16): the picture cut
// into tiles that turn over like the letters of a split-flap board, each
// when a front sweeping from a corner, an edge or the centre reaches it (or
// all at once), through at most 180 degrees. The backs of the tiles show
// nothing (they are culled) or the record's back picture: a graphic's
// pixels stored with it, the picture of another 2D image of the scene,
// taken again from that image's texture at every build, or a text window's
// picture drawn when it is chosen and at every Refresh. Each field is
// one glDrawArrays of the front quads and, with a back picture, one of the
// back quads.

#include "effects/image/EffectPiece.h"
#include "effects/image/EffectRandom.h"
#include "effects/image/ImageEffect.h"

#include <vector>

namespace orvia {

class CFlipboardEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 16;
    CFlipboardEffect();
    ~CFlipboardEffect() override;

    // Lays the tiles out anew (new axes and rates; no start steps yet) for a
    // picture of width x height with texture extent texS x texT.
    bool CreatePieces(double width, double height, double texS, double texT);
    // With an object on the backs: a text window is drawn again into the
    // back picture (the fields are prepared anew); false, nothing rebuilt,
    // when the scene has no object of the source's name. Then the image
    // effects' refresh.
    bool Refresh() override;

protected:
    bool PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex) override;
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;

private:
    bool HasBack() const;
    void UploadBackPicture();
    // The picture of the scene's image named as the source into the
    // record; false (the old picture kept) without such an image.
    bool GrabBackFromObject();
    CNode* BackSourceNode() const;
    void DeleteBackTexture();

    std::vector<image::CEffectPiece> m_front;
    std::vector<image::CEffectPiece> m_back;
    CEffectRandom m_random;
    uint32_t m_backTexture = 0;
    int32_t m_steps = 0;
    bool m_failureLogged = false;
};

} // namespace orvia
