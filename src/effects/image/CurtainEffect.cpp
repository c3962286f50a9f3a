#include "effects/image/CurtainEffect.h"

#include "effects/image/CurtainParams.h"
#include "effects/image/WaveSheetDrawing.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

namespace {

constexpr double kSideGap = 0.01;
constexpr double kTopGap = 0.02;
constexpr int32_t kRight = 0, kLeft = 1, kTop = 2, kBottom = 3;

} // namespace

CCurtainEffect::CCurtainEffect() : CImageEffect(kKind, std::make_unique<CCurtainParams>(), true) {}

image::Point2f CCurtainEffect::Move(int32_t direction, double width, double height, double p)
{
    switch (direction) {
    case kRight: return {p * (width / 2.0 + kSideGap), 0.0};
    case kLeft: return {-p * (width / 2.0 + kSideGap), 0.0};
    case kTop: return {0.0, p * (height / 2.0 + kTopGap)};
    case kBottom: return {0.0, -p * (height / 2.0 + kTopGap)};
    default: return {0.0, 0.0};
    }
}

void CCurtainEffect::Deform(int32_t steps, double p)
{
    const auto& params = static_cast<const CCurtainParams&>(Params());
    const auto step = static_cast<int32_t>(steps * p + 0.5);
    m_grid.Raise(step, p, params.m_nAmplitude);
    if (step == 0)
        return;
    m_grid.Squeeze(params.m_nDirection == kTop || params.m_nDirection == kBottom, p);
}

bool CCurtainEffect::PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex)
{
    const auto& params = static_cast<const CCurtainParams&>(Params());
    m_steps = lastIndex - firstIndex;
    m_grid.Init(params.m_nColumns, params.m_nRows, params.m_nCycles, params.m_nSpeed);
    m_grid.Place(info.width, info.height, info.texS, info.texT);
    return true;
}

void CCurtainEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const auto& params = static_cast<const CCurtainParams&>(Params());
    Deform(m_steps, p);
    const image::Point2f move = Move(params.m_nDirection, info.width, info.height, p);
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(move.x, move.y, 0.0);
    image::DrawWaveSheet(m_grid);
    glPopMatrix();
    glPopAttrib();
}

} // namespace orvia
