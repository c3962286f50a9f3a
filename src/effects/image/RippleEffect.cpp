#include "effects/image/RippleEffect.h"

#include "effects/image/RippleParams.h"
#include "effects/image/WaveSheetDrawing.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

CRippleEffect::CRippleEffect() : CImageEffect(kKind, std::make_unique<CRippleParams>(), true) {}

int32_t CRippleEffect::Step(int32_t lastIndex, int32_t fieldIndex, double p)
{
    return static_cast<int32_t>((lastIndex - fieldIndex) * p + 0.5);
}

bool CRippleEffect::PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex)
{
    (void)firstIndex;
    const auto& params = static_cast<const CRippleParams&>(Params());
    m_lastIndex = lastIndex;
    m_grid.Init(params.m_nColumns, params.m_nRows, params.m_nCycles, params.m_nSpeed);
    m_grid.Place(info.width, info.height, info.texS, info.texT);
    return true;
}

void CRippleEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)info;
    const auto& params = static_cast<const CRippleParams&>(Params());
    m_grid.Raise(Step(m_lastIndex, fieldIndex, p), p, params.m_nAmplitude);
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    image::DrawWaveSheet(m_grid);
    glPopAttrib();
}

} // namespace orvia
