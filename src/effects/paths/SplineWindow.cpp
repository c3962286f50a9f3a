#include "effects/paths/SplineWindow.h"

#include "effects/paths/FxData.h"
#include "effects/paths/MotionPath.h"
#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "output/ports/AutomationRunMode.h"
#include "platform/services/ServiceSlot.h"
#include "platform/egl/GLHeaders.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementObj.h"

#include <algorithm>
#include <climits>

namespace {

std::unique_ptr<CPrimitive> MakeSplineWindow(int32_t /*typeId*/, int32_t /*index*/)
{
    return std::make_unique<CSplineWindow>();
}

} // namespace

const char* const CSplineWindow::kNoPathMessage = "No path was entered!";

CSplineWindow::CSplineWindow()
    : CWindow2D(kSpline)
{
    SetTypeId(orvia::ptype::SplineWindow);
    // The engine lays the text out as one line, as for a crawl.
    LegacyWindow().SetKind(kCrawl);
}

CSplineWindow::~CSplineWindow() = default;

void CSplineWindow::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::SplineWindow, &MakeSplineWindow);
}

void CSplineWindow::SetFades(int32_t fadeOut, int32_t fadeIn)
{
    m_fadeOut = fadeOut;
    m_fadeIn = fadeIn;
    if (m_motionPath) {
        m_motionPath->SetFadeOut(fadeOut);
        m_motionPath->SetFadeIn(fadeIn);
    }
}

void CSplineWindow::SetPathData(std::unique_ptr<CFxData> data)
{
    m_pathData = std::move(data);
    if (!m_pathData) {
        m_motionPath.reset();
        return;
    }
    RebuildMotionPath();
}

void CSplineWindow::RebuildMotionPath()
{
    if (!m_pathData) {
        return;
    }
    m_motionPath = std::make_unique<CMotionPath>(GetOwnerNode(), kMotionLength);
    m_motionPath->SetFadeOut(m_fadeOut);
    m_motionPath->SetFadeIn(m_fadeIn);
    m_motionPath->SetBaseline(m_baseline);
    m_motionPath->SetPathData(*m_pathData);
}

CCompiler::TextRect CSplineWindow::TextBounds() const
{
    const CMyDisplayData& data = LegacyWindow().DisplayData();
    CCompiler::TextRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    bool any = false;
    for (const auto& element : data.ElementList().Elements()) {
        if (!element || element->IsDeleted()) {
            continue;
        }
        const orvia::engine2d::Rect32 rect = element->GetRect(&data);
        bounds.left = std::min(bounds.left, rect.left);
        bounds.top = std::min(bounds.top, rect.top);
        bounds.right = std::max(bounds.right, rect.right);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
        any = true;
    }
    return any ? bounds : CCompiler::TextRect{};
}

bool CSplineWindow::UsesFieldMode() const
{
    const orvia::ISceneOutput* output = GetFrameBuffer();
    const bool interlacedPlay = output && output->UsesFields() && output->IsPlaying();
    return interlacedPlay || IsPlayEnabled();
}

void CSplineWindow::Enable(int32_t argument)
{
    CWindow2D::Enable(argument);
    if (!m_motionPath) {
        return;
    }
    m_motionPath->SetOwner(GetOwnerNode());
    m_motionPath->Setup(GetOutputRect().frameRate, UsesFieldMode(), TextBounds());
}

int32_t CSplineWindow::TimeIndexFor(int32_t frame, int32_t field) const
{
    const bool frozen = m_animate == 0;
    int32_t f = frame;
    if (frozen && m_showAtFrame >= 0) {
        f = m_showAtFrame;
    } else if (const CNode* node = GetOwnerNode()) {
        f = frame - node->GetStartFrame();
    }
    return m_motionPath ? m_motionPath->TimeIndex(f, field, frozen) : f;
}

bool CSplineWindow::DrawsPathLine(CGL& gl) const
{
    // Only for editing: not as an object texture, not off screen, not live,
    // and under an automation client only with its second flag set.
    const orvia::IAutomationRunMode* mode = orvia::Service<orvia::IAutomationRunMode>();
    const bool automationAllows = !mode || !mode->IsUnderAutomationClient() || mode->IsSecondAutomationFlagSet();
    return !IsObjectTexture() && &gl != GL(ContextTypePBuf) && !IsPlayEnabled() && automationAllows;
}

void CSplineWindow::RenderOnPath(CGL* gl, int32_t frame, int32_t field)
{
    if (!m_motionPath || !gl) {
        return;
    }
    gl->MatrixMode(GL_MODELVIEW);
    if (DrawsPathLine(*gl)) {
        m_motionPath->DrawPath(*gl);
    }
    DrawTextOnPath(*gl, TimeIndexFor(frame, field));
}

void CSplineWindow::DrawTextOnPath(CGL& gl, int32_t time)
{
    if (!m_motionPath) {
        return;
    }
    CMyDisplayData& data = LegacyWindow().DisplayData();
    ResetGlyphBatchState();
    for (const auto& element : data.ElementList().Elements()) {
        if (!element || element->IsDeleted() || element->AnimationMode() ||
            element->Kind() != orvia::engine2d::kElementCharacter) {
            continue;
        }
        auto* character = static_cast<CMyCharObj*>(element.get());
        if (character->IsSpace() || !CacheChar(character)) {
            continue;
        }
        const orvia::engine2d::Rect32 rect = character->GetRect(&data);
        if (!m_motionPath->PlaceCharacter(gl, time, {rect.left, rect.top, rect.right, rect.bottom})) {
            continue;
        }
        DrawCachedGlyphQuad(character, &data, &gl);
        // The matrix changes with every character: each is its own batch.
        EndGlyphBatch(&gl);
        gl.PopMatrix();
    }
    EndGlyphBatch(&gl);
}
