// The canvas view's side of the layers of a canvas frame: the stored
// background of the message the view shows (a solid colour or a ramp) is
// copied from the document on the user-interface thread, and the frame
// buffer's canvas frames draw the copy under the scene and the view's
// overlay over it, on the user-interface thread or on the canvas play
// thread.

#include "views/MfcglView.h"

#include "document/TimelineDoc.h"
#include "document/message/MessageEntry.h"
#include "document/message/StoredBackground.h"
#include "objects2d/background/Background.h"
#include "output/FrameBuffer.h"

#include "platform/gl/GLHeaders.h"

#include <cmath>
#include <cstring>

namespace {

// The drawable copy of a stored background; null for none.
std::shared_ptr<CBackground> CopyOf(const orvia::CStoredBackground& stored)
{
    if (stored.GetType() == orvia::CStoredBackground::kRamp) {
        auto ramp = std::make_shared<CBackground>(CBackground::kRamp);
        AnchorRamp anchors{};
        static_assert(sizeof(anchors) == orvia::CStoredBackground::kAnchorBytes);
        std::memcpy(anchors.data(), stored.GetAnchors().data(), sizeof(anchors));
        ramp->SetRamp(anchors, stored.GetDrawingCase());
        return ramp;
    }
    return std::make_shared<CBackground>(CBackground::kSolid, stored.GetColour(), stored.GetAlpha());
}

// A rectangle of lines through pixel centres.
void DrawFrameLines(float left, float bottom, float right, float top)
{
    glBegin(GL_LINE_LOOP);
    glVertex2f(left + 0.5f, bottom + 0.5f);
    glVertex2f(right - 0.5f, bottom + 0.5f);
    glVertex2f(right - 0.5f, top - 0.5f);
    glVertex2f(left + 0.5f, top - 0.5f);
    glEnd();
}

} // namespace

void CMfcglView::RefreshCanvasBackground()
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    CSceneGraph* scene = buffer ? buffer->GetScene() : nullptr;
    std::shared_ptr<CBackground> copy;
    if (scene && m_pDocument) {
        const auto* stored
            = dynamic_cast<const orvia::CStoredBackground*>(m_pDocument->GetMessageEntry(scene).background.get());
        if (stored)
            copy = CopyOf(*stored);
    }
    // The safe area of the main frame, as shares of the canvas for frames of any size.
    CS standard;
    if (buffer)
        buffer->GetCS(&standard);
    QRectF share(0.1, 0.1, 0.8, 0.8);
    if (standard.width > 0 && standard.height > 0) {
        const QRect safe = GetSafeAreaRect(QRect(0, 0, standard.width, standard.height));
        const double w = standard.width;
        const double h = standard.height;
        share = QRectF(safe.left() / w, safe.top() / h, safe.width() / w, safe.height() / h);
    }
    std::lock_guard lock(m_backgroundLock);
    m_background = std::move(copy);
    m_backgroundScene = scene;
    m_safeAreaShare = share;
}

bool CMfcglView::DrawCanvasBackground(const CSceneGraph& scene, int32_t width, int32_t height)
{
    std::shared_ptr<CBackground> background;
    {
        std::lock_guard lock(m_backgroundLock);
        if (m_backgroundScene == &scene)
            background = m_background;
    }
    if (!background)
        return false;
    background->RenderRect(0, 0, width, height);
    return true;
}

bool CMfcglView::DrawCanvasOverlay(int32_t width, int32_t height)
{
    if (!m_bOverlayEnabled.load() || width <= 0 || height <= 0)
        return false;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    glColor4ub(77, 77, 51, 255);
    DrawFrameLines(0.0f, 0.0f, w, h);
    QRectF share;
    {
        std::lock_guard lock(m_backgroundLock);
        share = m_safeAreaShare;
    }
    // Rounded to whole pixels; GL counts y from the bottom.
    const auto left = static_cast<float>(std::lround(share.left() * width));
    const auto right = static_cast<float>(std::lround(share.right() * width));
    const auto top = static_cast<float>(std::lround((1.0 - share.top()) * height));
    const auto bottom = static_cast<float>(std::lround((1.0 - share.bottom()) * height));
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x3333);
    glColor4ub(200, 200, 80, 255);
    DrawFrameLines(left, bottom, right, top);
    glDisable(GL_LINE_STIPPLE);
    return true;
}
