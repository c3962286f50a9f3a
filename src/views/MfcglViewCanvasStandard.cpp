// The canvas view and the standard of its canvas: the 4:3 frame shown
// inside a 16:9 safe title, whether the canvas standard is a built-in one,
// and the view's canvas following a frame buffer's standard.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "core/preferences/Preferences.h"
#include "gl/VideoStandards.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"

#include <cmath>

namespace {

// A 16:9 area loses an eighth of its width on each side to become 4:3.
constexpr int32_t kSafeTitle4x3Narrowing = 8;

} // namespace

// The 4:3 frame inside a 16:9 safe title (canvas pixels, y from the
// top): the safe title narrowed by an eighth of its width on each side,
// kept until a resize or a new canvas resolution empties it.
QRect CMfcglView::GetSafeTitle4x3()
{
    const QRect cached = m_state->safeTitleCache[1];
    if (cached.width() != 0 || cached.height() != 0)
        return cached;
    // In the canvas's own pixels: the main frame's canvas when there is one.
    const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    const CS canvas = frame ? frame->GetCanvasStandard() : GetCanvasCS();
    const QRect safe = GetSafeAreaRect(QRect(0, 0, canvas.width, canvas.height));
    const int32_t side = safe.width() / kSafeTitle4x3Narrowing;
    const QRect narrowed = safe.adjusted(side, 0, -side, 0);
    m_state->safeTitleCache = {narrowed, narrowed};
    return narrowed;
}

void CMfcglView::ForgetSafeTitle4x3()
{
    m_state->safeTitleCache = {};
}

void CMfcglView::Data::DrawSafeTitle4x3(int32_t width, int32_t height)
{
    QRectF share;
    {
        std::lock_guard lock(backgroundLock);
        share = safeTitle4x3Share;
    }
    if (share.isEmpty())
        return;
    const auto left = static_cast<float>(std::lround(share.left() * width));
    const auto right = static_cast<float>(std::lround(share.right() * width));
    const auto top = static_cast<float>(std::lround((1.0 - share.top()) * height));
    const auto bottom = static_cast<float>(std::lround((1.0 - share.bottom()) * height));
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    Data::DrawFrameLines(left, bottom, right, top);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    Data::DrawFrameLines(left + 1.0f, bottom + 1.0f, right - 1.0f, top - 1.0f);
}

// The share of the raster the 4:3 frame takes, for the canvas frames to
// draw; empty without a main frame, while the preference hides it or on a
// canvas standard of the user's own (its safe title need not be 16:9).
void CMfcglView::Data::RefreshSafeTitle4x3(const QRectF& rasterCanvas)
{
    const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    QRectF share;
    const CS canvas = frame ? frame->GetCanvasStandard() : owner.GetCanvasCS();
    if (frame && frame->Preferences().IsOn(orvia::PrefInt::Show4x3SafeTitle) && canvas.width > 0 &&
        canvas.height > 0 && owner.IsCanvasStandardBuiltIn()) {
        const QRect rect = owner.GetSafeTitle4x3();
        const double w = canvas.width;
        const double h = canvas.height;
        share = QRectF(rasterCanvas.left() + rect.left() / w * rasterCanvas.width(),
                       rasterCanvas.top() + rect.top() / h * rasterCanvas.height(),
                       rect.width() / w * rasterCanvas.width(), rect.height() / h * rasterCanvas.height());
    }
    std::lock_guard lock(backgroundLock);
    safeTitle4x3Share = share;
}

// The canvas standard in force (the current buffer's, else the main
// frame's) is one of the built-in standards.
bool CMfcglView::IsCanvasStandardBuiltIn() const
{
    CS standard;
    if (orvia::CFrameBuffer* buffer = GetFrameBuffer()) {
        buffer->GetCS(&standard);
    } else if (const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>()) {
        standard = frame->GetCanvasStandard();
    } else {
        return false;
    }
    for (int row = 0; row < kBuiltInStandardCount; ++row) {
        if (row == kUserStandardRow)
            continue;
        const std::optional<CS> builtIn = BuiltInStandard(row);
        if (builtIn && builtIn->IsEqual(standard))
            return true;
    }
    return false;
}

// The view's canvas follows a frame buffer's standard; true when it
// already did.
bool CMfcglView::ApplyFrameBufferStandard(const CS& standard)
{
    // The view's context keeps square pixels: the width takes the aspect.
    CS square = standard;
    if (standard.aspectDenominator != 0)
        square.width = static_cast<int>(static_cast<double>(standard.width) * standard.aspectNumerator /
                                        standard.aspectDenominator);
    square.aspectNumerator = 1;
    square.aspectDenominator = 1;
    if (square.IsEqual(GetAppliedCS()))
        return true;
    // Drawn again, the frame keeping its size.
    SetCanvasCS(standard, true, false);
    return true;
}
