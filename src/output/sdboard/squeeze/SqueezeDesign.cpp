#include "output/sdboard/squeeze/SqueezeDesign.h"

namespace orvia {

namespace {

constexpr double kSqueezeDefaultShare = 0.3;
constexpr double kSqueezeDefaultOffset = 0.6;

struct SqueezeEndFields
{
    int32_t SqueezeSettings::*height, SqueezeSettings::*width, SqueezeSettings::*x, SqueezeSettings::*y;
};

SqueezeEndFields SqueezeEnd(int32_t video, bool end)
{
    if (video == CSqueezeDesign::kVideoA)
        return end ? SqueezeEndFields{&SqueezeSettings::aEndHeight, &SqueezeSettings::aEndWidth, &SqueezeSettings::aEndX,
                                      &SqueezeSettings::aEndY}
                   : SqueezeEndFields{&SqueezeSettings::aStartHeight, &SqueezeSettings::aStartWidth,
                                      &SqueezeSettings::aStartX, &SqueezeSettings::aStartY};
    return end ? SqueezeEndFields{&SqueezeSettings::bEndHeight, &SqueezeSettings::bEndWidth, &SqueezeSettings::bEndX,
                                  &SqueezeSettings::bEndY}
               : SqueezeEndFields{&SqueezeSettings::bStartHeight, &SqueezeSettings::bStartWidth,
                                  &SqueezeSettings::bStartX, &SqueezeSettings::bStartY};
}

} // namespace

void CSqueezeDesign::Load(SqueezeSettings& r, bool end, int32_t pictureWidth, int32_t pictureHeight)
{
    for (int32_t video : {kVideoA, kVideoB}) {
        const SqueezeEndFields f = SqueezeEnd(video, end);
        Video& v = Of(video);
        v.height = r.*f.height;
        v.width = r.*f.width;
        v.x = r.*f.x;
        v.y = r.*f.y;
    }
    Video& a = Of(kVideoA);
    Video& b = Of(kVideoB);
    a.clipTop = r.aClipTop, a.clipBottom = r.aClipBottom, a.clipLeft = r.aClipLeft, a.clipRight = r.aClipRight;
    b.clipTop = r.bClipTop, b.clipBottom = r.bClipBottom, b.clipLeft = r.bClipLeft, b.clipRight = r.bClipRight;
    a.on = r.aOn;
    b.on = r.bOn;
    layerOrder = r.layerOrder;
    backgroundOn = r.backgroundOn;
    graphicPlaneOn = r.graphicPlaneOn;
    graphicOnTop = r.graphicOnTop;
    uint16_t& initialised = end ? r.endInitialised : r.startInitialised;
    if (initialised)
        return;
    a.height = static_cast<int32_t>(pictureHeight * kSqueezeDefaultShare);
    a.width = static_cast<int32_t>(pictureWidth * kSqueezeDefaultShare);
    a.on = 1;
    layerOrder = 0;
    b.height = a.height;
    b.width = a.width;
    b.x = static_cast<int32_t>(pictureWidth * kSqueezeDefaultOffset);
    b.y = static_cast<int32_t>(kSqueezeDefaultOffset * (pictureHeight / 2));
    b.on = 1;
    if (!end) {
        r.aFrames = r.bFrames = kDefaultFrames;
        r.aEase = r.bEase = 1;
    }
    initialised = 1;
}

void CSqueezeDesign::Store(SqueezeSettings& r, bool end) const
{
    for (int32_t video : {kVideoA, kVideoB}) {
        const SqueezeEndFields f = SqueezeEnd(video, end);
        const Video& v = Of(video);
        r.*f.height = v.height;
        r.*f.width = v.width;
        r.*f.x = v.x;
        r.*f.y = v.y;
    }
    const Video& a = Of(kVideoA);
    const Video& b = Of(kVideoB);
    r.aClipTop = a.clipTop, r.aClipBottom = a.clipBottom, r.aClipLeft = a.clipLeft, r.aClipRight = a.clipRight;
    r.bClipTop = b.clipTop, r.bClipBottom = b.clipBottom, r.bClipLeft = b.clipLeft, r.bClipRight = b.clipRight;
    r.aOn = a.on;
    r.bOn = b.on;
    r.layerOrder = layerOrder;
    r.backgroundOn = backgroundOn;
    r.graphicPlaneOn = graphicPlaneOn;
    r.graphicOnTop = graphicOnTop;
}

int32_t CSqueezeDesign::Carry(float& carry, float lost)
{
    carry += lost;
    // A carry of exactly one is kept: it moves the picture at the next step.
    if (carry == 1.0f)
        return 0;
    const auto whole = static_cast<int32_t>(carry);
    carry -= static_cast<float>(whole);
    return whole;
}

void CSqueezeDesign::ApplyAnchor(Video& v, int32_t previousWidth, int32_t previousHeight)
{
    const int32_t dW = v.width - previousWidth;
    const int32_t dH = v.height - previousHeight;
    switch (v.anchor) {
    case Anchor::UpperLeft:
        return;
    case Anchor::UpperRight:
        v.x -= dW;
        return;
    case Anchor::LowerLeft:
        v.y -= dH / 2;
        v.y -= Carry(m_carryY, static_cast<float>(dH) * 0.5f - static_cast<float>(dH / 2));
        return;
    case Anchor::LowerRight:
        v.x -= dW;
        v.y -= dH / 2;
        v.y -= Carry(m_carryY, static_cast<float>(dH) * 0.5f - static_cast<float>(dH / 2));
        return;
    case Anchor::Centre:
        v.x -= dW / 2;
        v.x -= Carry(m_carryX, static_cast<float>(dW) * 0.5f - static_cast<float>(dW / 2));
        v.y -= dH / 4;
        v.y -= Carry(m_carryY, static_cast<float>(dH) * 0.25f - static_cast<float>(dH / 4));
        return;
    }
}

void CSqueezeDesign::SetWidth(int32_t video, int32_t width)
{
    Video& v = Of(video);
    const int32_t previousWidth = v.width, previousHeight = v.height;
    v.width = width;
    if (v.lockAspect)
        v.height = width * m_limit / kLineWidth;
    ApplyAnchor(v, previousWidth, previousHeight);
}

void CSqueezeDesign::SetHeight(int32_t video, int32_t height)
{
    Video& v = Of(video);
    const int32_t previousWidth = v.width, previousHeight = v.height;
    v.height = height;
    if (v.lockAspect)
        v.width = height * kLineWidth / m_limit;
    ApplyAnchor(v, previousWidth, previousHeight);
}

void CSqueezeDesign::Justify(int32_t video, Edge where)
{
    Video& v = Of(video);
    switch (where) {
    case Edge::Top:
        v.y = -kClipUnit * v.clipTop;
        return;
    case Edge::Left:
        v.x = -kClipUnit * v.clipLeft;
        return;
    case Edge::Right:
        v.x = kClipUnit * v.clipRight + kLineWidth - v.width;
        return;
    case Edge::Centre:
        v.x = (kClipUnit * (v.clipRight - v.clipLeft) + kLineWidth - v.width) / 2;
        v.y = (m_limit - kClipUnit * v.clipTop - v.height) / 4;
        return;
    case Edge::Bottom:
        v.y = (m_limit - kClipUnit * v.clipTop - v.height) / 2;
        return;
    }
}

CSqueezeCommands::Preview CSqueezeDesign::Preview(int32_t video) const
{
    const Video& v = Of(video);
    CSqueezeCommands::Preview p;
    p.x = v.x, p.y = v.y, p.width = v.width, p.height = v.height;
    p.clipTop = v.clipTop, p.clipBottom = v.clipBottom, p.clipLeft = v.clipLeft, p.clipRight = v.clipRight;
    p.graphicPlaneOn = graphicPlaneOn;
    p.backgroundOn = backgroundOn;
    p.videoOn = v.on;
    p.graphicOnTop = graphicOnTop;
    p.layerOrder = layerOrder;
    p.singleVideo = singleVideo;
    return p;
}

std::string CSqueezeDesign::PreviewCommand(int32_t video) const
{
    return CSqueezeCommands::LivePreview(video == kVideoA ? CSqueezeCommands::kVideoA : CSqueezeCommands::kVideoB,
                                         Preview(video));
}

} // namespace orvia
