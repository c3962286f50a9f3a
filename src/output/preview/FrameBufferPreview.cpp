#include "output/preview/FrameBufferPreview.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/EglDisplay.h"
#include "platform/egl/GLEntries.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"

#include <chrono>
#include <limits>
#include <new>
#include <thread>

namespace orvia {

namespace {

constexpr int32_t kPlainOutputKind = 1;

// Frame-buffer objects and the blit that copies the output into the window.
bool PreviewCloneSupported()
{
    return EglContext::Root() != nullptr && ProcessGL().GenFramebuffers && ProcessGL().BlitFramebuffer;
}

} // namespace

CFrameBufferPreview::CFrameBufferPreview() = default;

CFrameBufferPreview::~CFrameBufferPreview() = default;

bool CFrameBufferPreview::RoleHasClone(int32_t role)
{
    const int32_t plain = static_cast<int32_t>(static_cast<uint32_t>(role) & ~(static_cast<uint32_t>(kRoleDownstream) | kRoleRecreate));
    return plain == kRoleAir || plain == kRole3D || plain == kRole3DLeft;
}

QString CFrameBufferPreview::UnavailableText()
{
    const EglDisplay::GLInfo info = orvia::ServiceOrDefault<EglDisplay>().GetGLInfo();
    return QStringLiteral("The Clone Canvas feature is unavailable\n\n") +
           QStringLiteral("Please verify the VGA card and driver in this system meet the minimum specifications for "
                          "this feature.\n\n") +
           QString::asprintf("Running on a %s from %s.  OpenGL v%s is supported.\n\n", info.renderer.c_str(),
                             info.vendor.c_str(), info.version.c_str());
}

void CFrameBufferPreview::ShowPreviewClone(CFrameBuffer& buffer, const IFrameBufferManager* manager)
{
    if (buffer.GetOutputKind() == kPlainOutputKind)
        return; // the plain output window has no clone
    const int32_t role = manager ? manager->GetFrameBufferRole(buffer.GetBoardSlot()) : kRoleNone;
    if (!RoleHasClone(role))
        return;
    {
        std::unique_ptr<CVirtualOutputWnd> closed;
        std::lock_guard lock(m_cloneLock);
        if (m_clone && !m_clone->IsAlive())
            closed = std::move(m_clone); // closed by the user
        if (m_clone) {
            m_clone->RestorePlacement();
            m_clone->Show(CVirtualOutputWnd::kShow);
            return;
        }
    }
    if (manager && manager->HasCanvasView() && PreviewCloneSupported()) {
        auto window = std::make_unique<CVirtualOutputWnd>(
            QStringLiteral("Preview Clone %1").arg(buffer.GetNumber()), &buffer, CVirtualOutputWnd::Mirror{});
        if (window->Create(QStringLiteral("Preview Clone Window"), nullptr)) {
            window->RestorePlacement();
            window->Show(CVirtualOutputWnd::kShow);
            std::lock_guard lock(m_cloneLock);
            m_clone = std::move(window);
        }
        return;
    }
    PromptRequest request;
    request.text = UnavailableText();
    request.icon = PromptIcon::Warning;
    request.buttons = PromptButtons::OK;
    buffer.Prompt(request);
}

bool CFrameBufferPreview::DrawIntoClone(const uint8_t* pixels, int32_t width, int32_t height)
{
    std::lock_guard lock(m_cloneLock);
    if (!m_clone || !pixels || width <= 0 || height <= 0 || !m_clone->IsAlive())
        return false;
    m_clone->DrawFrame(pixels, width, height);
    return true;
}

void CFrameBufferPreview::RenameClone(int32_t number)
{
    std::lock_guard lock(m_cloneLock);
    if (m_clone)
        m_clone->SetTitle(QStringLiteral("Preview Clone %1").arg(number));
}

bool CFrameBufferPreview::PreviewTo(CFrameBuffer& source, CFrameBuffer* target)
{
    if (!target)
        return false;
    const int32_t width = source.GetWidth();
    const int32_t height = source.GetHeight();
    std::vector<uint8_t> own;
    std::vector<uint8_t>* pixels = m_pixels;
    const uint64_t bytes = width > 0 && height > 0 ? static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4
                                                   : 0;
    if (!pixels && bytes > 0 && bytes <= std::numeric_limits<size_t>::max() / 2) {
        try {
            own.assign(static_cast<size_t>(bytes), 0);
            pixels = &own; // goes with this call
        } catch (const std::bad_alloc&) {
            pixels = nullptr;
        }
    } else if (pixels) {
        pixels->assign(static_cast<size_t>(bytes), 0);
    }
    const uint32_t format = target->GetPixelFormat() == kGlRgba ? kGlRgba : kGlBgra;
    bool shown = false;
    if (pixels && bytes > 0) {
        // The frame the canvas shows now (the root buffer's for a clone).
        const CFrameBuffer* root = source.GetCloneParent() ? source.GetCloneParent() : &source;
        const int32_t cue = source.GetCueFrame();
        source.SetCueFrame(root->GetCurrentFrame());
        const bool rendered = source.RenderPreviewFrame(pixels->data(), width, height, format);
        source.SetCueFrame(cue);
        if (rendered) {
            target->StopForPreview();
            CLogger& log = CLogger::Instance();
            if (log.IsEnabled()) {
                CSceneManager* canvas = source.GetCanvasSceneManager();
                if (CPlayItem* item = canvas ? canvas->GetCurrentItem() : nullptr)
                    log.Log(1, "OSG", "Previewing %s to FB%d", qPrintable(item->GetName()), target->GetNumber());
            }
            shown = target->ShowPicture(pixels->data());
            if (shown)
                target->NotifySceneListChanged(nullptr);
        }
    }
    CLogger& log = CLogger::Instance();
    if (log.IsEnabled()) {
        if (shown)
            log.Log(1, "Playlist", "Preview of FB%d to FB%d", source.GetNumber(), target->GetNumber());
        else
            log.Log(7, "Playlist", "Preview of FB%d to FB%d FAILED: swap=%p, pbuf=%p", source.GetNumber(),
                    target->GetNumber(), static_cast<void*>(m_pixels), source.GetPreviewContext());
    }
    return shown;
}

void CFrameBufferPreview::StopForPreview(CFrameBuffer& target)
{
    if (target.IsRunning()) {
        target.Stop(true);
        for (int32_t step = 0; step < kStopWaitSteps && target.IsRunning(); ++step)
            std::this_thread::sleep_for(std::chrono::milliseconds(kStopWaitStepMs));
    } else {
        target.Stop(true);
    }
    if (CSceneManager* output = target.GetOutputSceneManager())
        output->EndOutput();
}

} // namespace orvia
