// CWindow2D: where a playing crawl or roll has moved its text, the
// object-texture and scene-camera switches, and the scroll-bar toggle.

#include "text/window/Window2D.h"

#include "gl/GLSelect.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/2DTextMgr.h"
#include "text/window/TextBlockMap.h"

#include <cmath>

namespace {

constexpr int32_t kGLSelectCurrent = -1;
constexpr int32_t kGLSelectPbuffer = 4;

bool InPbufferContext()
{
    return GL(kGLSelectCurrent) == GL(kGLSelectPbuffer);
}

} // namespace

std::array<float, 2> CWindow2D::ComputePlayScrollOffset(const CAnimationState* state)
{
    std::array<float, 2> out{0.0f, 0.0f};
    if (!state || (m_nKind != kCrawl && m_nKind != kRoll))
        return out;
    if (UsesTextManager(InPbufferContext()))
        return out;

    // The text's extent: from the laid-out blocks while the scene plays (or
    // without a node), else from the elements.
    const CNode* node = GetOwnerNode();
    const CSceneGraph* scene = GetSceneGraph();
    Rect32 extent{};
    if ((!node || (scene && scene->IsRunning())) && m_pTextBlocks) {
        extent = m_pTextBlocks->Bounds();
    } else {
        GetTextExtents(-1, &extent);
    }
    if (extent.right <= extent.left || extent.bottom <= extent.top)
        extent = {0, 0, m_nWidth, m_nHeight};
    const int32_t box[4] = {extent.left, extent.top, extent.right, extent.bottom};
    float runOut[2] = {0.0f, 0.0f};
    GetRunOutOffset(runOut, box);

    const double pct = state->GetAttribute(orvia::attr::EffectPct, false) * 0.01;
    const float projectionWidth = m_rcfProjection[2] - m_rcfProjection[0];
    const float projectionHeight = m_rcfProjection[3] - m_rcfProjection[1];
    if (m_nKind == kCrawl) {
        const double edge = m_nCrawlDirection == 1 ? extent.right : extent.left - projectionWidth;
        out[0] = static_cast<float>(pct * (edge + runOut[0]));
    } else {
        const double edge = m_nRollDirection == 1 ? extent.bottom : extent.top - projectionHeight;
        out[1] = static_cast<float>(pct * (edge + runOut[1]));
    }
    // The legacy window keeps the rounded offsets as its scroll position.
    m_wnd.SetScrollPositions(static_cast<int32_t>(std::lround(out[0])), static_cast<int32_t>(std::lround(out[1])));
    return out;
}

void CWindow2D::SetObjectTextureMode(bool on)
{
    m_bObjectTexture = on;
    const bool inPbuffer = InPbufferContext();
    if (!on) {
        if (!inPbuffer)
            UpdateScrollBars(0.0, 0.0, false);
        m_nLastPlayCounter = -1;
        ReleaseTextBlocks(nullptr);
        if (m_pTextMgr)
            m_pTextMgr->Reset();
        m_bEnabled = false;
    } else if (!inPbuffer) {
        HideScrollBars();
    }
}

void CWindow2D::ToggleScrollBars()
{
    m_bShowScrollBars = !m_bShowScrollBars;
    if (m_bObjectTexture)
        return;
    if (m_bShowScrollBars)
        UpdateScrollBars(0.0, 0.0, true);
    else
        HideScrollBars();
}

void CWindow2D::Refresh()
{
    // A moving window without a rate of its own gets the one that passes its
    // text in the node's length (a stored "_Animation Rate" wins).
    if ((m_nKind == kCrawl || m_nKind == kRoll || m_nKind == kTypeOn) && GetAnimationRate(false) == 0.0) {
        orvia::Variant stored;
        const bool present = GetInternalProperty(QString::fromLatin1(kAnimationRateProperty), &stored, 0);
        if (!present && GetOwnerNode())
            SetAnimationRate(GetDefaultAnimationRate());
    }
    CPrimitive::Refresh();
}
