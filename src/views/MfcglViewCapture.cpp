// The canvas pictured at any size: the current frame buffer renders its
// scene (without the editing overlay) into a target this view chooses and
// reads the pixels back into the caller's buffer. Still exports, the
// automation snapshots and the image objects all take their canvas
// pictures here.
//
// Target: the view's scratch frame-buffer object when the caller asks for
// it or "Force_FBOCapture" in "Settings" is set (and the driver offers
// frame-buffer objects, with blits when the buffer antialiases); else a
// caller's pixel buffer or the frame buffer's own render context. This view
// has no window surface of its own, so where the render would go to the
// view's window it goes through the scratch object as well.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"
#include "gl/GLCapabilities.h"
#include "gl/GLFunctionTable.h"
#include "gl/HostGL.h"
#include "gl/PBufferContext.h"
#include "output/FrameBufferManager.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/GLEntries.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"


namespace {

const char* const kCaptureSettingsSection = "Settings";
const char* const kCaptureForceFboSetting = "Force_FBOCapture";

bool CaptureHasFrameBufferObjects()
{
    const orvia::GLCapabilities caps = orvia::Capabilities();
    if (caps.read)
        return caps.framebufferObject;
    const CGLFunctionTable* table = CGLFunctionTable::Load();
    return table && table->GenFramebuffers && table->BindFramebuffer;
}

bool CaptureHasFrameBufferBlit()
{
    const orvia::GLCapabilities caps = orvia::Capabilities();
    if (caps.read)
        return caps.framebufferBlit;
    const CGLFunctionTable* table = CGLFunctionTable::Load();
    return table && table->framebufferBlit;
}

bool CaptureHasPixelBuffers()
{
    const orvia::GLCapabilities caps = orvia::Capabilities();
    return !caps.read || caps.pbuffer;
}

// The picture is drawn as an output draws its frames: over transparent
// black with the alpha a coverage (the layers' keys add up as on air, not
// their alpha squared), its colour premultiplied. Restored afterwards.
class CaptureCoverageAlpha
{
public:
    CaptureCoverageAlpha() : m_previous(CHostGL::SetCoverageAlpha(true))
    {
        if (const auto separate = orvia::ProcessGL().BlendFuncSeparate)
            separate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    ~CaptureCoverageAlpha()
    {
        CHostGL::SetCoverageAlpha(m_previous);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    CaptureCoverageAlpha(const CaptureCoverageAlpha&) = delete;
    CaptureCoverageAlpha& operator=(const CaptureCoverageAlpha&) = delete;

private:
    const bool m_previous;
};

// A render context the capture drew into, made current for it and let go
// of afterwards as the capture found it.
struct CaptureContextTarget
{
    CPBufferContext* context = nullptr;
    bool wasCurrent = false;
};

} // namespace

bool CMfcglView::Data::CaptureThroughScratchFBO(orvia::CFrameBuffer& buffer, const CaptureRequest& request)
{
    const bool viewWasCurrent = owner.IsContextCurrent();
    if (!viewWasCurrent && !owner.EnsureContextCurrent())
        return false;
    bool rendered = false;
    if (owner.CreateScratchFBO(QSize(request.width, request.height), false, 0) && scratchFBO->Bind()) {
        glViewport(0, 0, scratchFBO->Width(), scratchFBO->Height());
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        const CaptureCoverageAlpha coverage;
        buffer.RenderFrame(request.width, request.height, request.pixels, request.format, request.origin,
                           request.size, scratchFBO.get(), false);
        scratchFBO->Unbind();
        rendered = true;
    }
    if (!viewWasCurrent)
        owner.ReleaseContext(true);
    return rendered;
}

// The render into a pixel buffer: the caller's (or the chosen) one, else
// the frame buffer's own context when no pixels are read back here (the
// caller reads that context's picture itself). False when no such target
// could be made current: the caller then renders through the scratch
// object.
bool CMfcglView::Data::CaptureThroughContext(orvia::CFrameBuffer& buffer, const CaptureRequest& request,
                                             CPBufferContext* pbuffer)
{
    const bool viewWasCurrent = owner.IsContextCurrent();
    CaptureContextTarget target;
    target.context = pbuffer;
    if (!target.context && !request.pixels)
        target.context = buffer.GetRenderContext(false);
    if (!target.context)
        return false;
    target.wasCurrent = target.context->IsCurrent();
    if (!target.wasCurrent && !target.context->MakeCurrent(true)) {
        if (viewWasCurrent)
            owner.EnsureContextCurrent();
        return false;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    {
        const CaptureCoverageAlpha coverage;
        buffer.RenderFrame(request.width, request.height, request.pixels, request.format, request.origin,
                           request.size, nullptr, false);
    }
    if (viewWasCurrent)
        owner.EnsureContextCurrent();
    else if (!target.wasCurrent)
        target.context->MakeCurrent(false);
    return true;
}

// The current frame buffer's scene rendered at `width` x `height` without the view's background and
// read back (rows bottom first) into `pixels` in `format` (origin and size: the rectangle read; null,
// all of it). Null pixels render without reading. Refused (logged, nothing touched) while the output
// is started and no pixel buffer or frame-buffer object is free to draw in.
void CMfcglView::CapturePixels(int32_t width, int32_t height, uint8_t* pixels, const int32_t* origin,
                               const int32_t* size, uint32_t format, bool useFBO, CPBufferContext* pbuffer,
                               bool renderOnly)
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    const Data::CaptureRequest request{width, height, pixels, origin, size, format};
    if (renderOnly) {
        if (buffer)
            buffer->RenderFrame(width, height, pixels, format, origin, size,
                                useFBO ? m_state->scratchFBO.get() : nullptr, true);
        m_state->EndCapturePlayState(buffer);
        return;
    }
    if (!useFBO)
        useFBO = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QString::fromLatin1(kCaptureSettingsSection),
                                                          QString::fromLatin1(kCaptureForceFboSetting), 0) != 0;
    if (useFBO && (!CaptureHasFrameBufferObjects()
                   || (!CaptureHasFrameBufferBlit() && buffer && buffer->GetAntialiasOn())))
        useFBO = false;
    const orvia::IFrameBufferManager* manager = GetFrameBufferMgr();
    if (!pbuffer && !useFBO && buffer && manager && manager->GetCount() > 1)
        pbuffer = buffer->GetAlternateContext(width, height);
    // A started output draws on its own context: with no pixel buffer of
    // its own to draw in, the capture would take the output's picture.
    if (buffer && !pbuffer && !useFBO && buffer->IsRunning()) {
        CLogger::Instance().Log(7, "Main", "CapturePixels aborting; PBuffer in use on FB%d", buffer->GetNumber());
        return;
    }
    CLogger::Instance().Log(1, "Main", "Canvas CapturePixels on FB%d, %d x %d, FBO=%d, AltPBuf=%p",
                            buffer ? buffer->GetNumber() : -1, width, height, useFBO ? 1 : 0,
                            static_cast<void*>(pbuffer));
    if (buffer) {
        if (pixels)
            buffer->SetPlayPending(true);
        else
            buffer->SetPlayState(true);
        ++m_state->captureCount;
        // The view's own background is an editing aid: it stays off the picture.
        const bool backgroundShown = m_state->viewBackground.IsShown();
        m_state->viewBackground.SetShown(false);
        const bool drawn = !useFBO && CaptureHasPixelBuffers() && m_state->CaptureThroughContext(*buffer, request, pbuffer);
        if (!drawn)
            m_state->CaptureThroughScratchFBO(*buffer, request);
        m_state->viewBackground.SetShown(backgroundShown);
    }
    m_state->EndCapturePlayState(buffer);
}

void CMfcglView::Data::EndCapturePlayState(orvia::CFrameBuffer* buffer)
{
    if (buffer)
        buffer->SetPlayState(false);
    else
        playState = false;
}

// How many captures rendered.
int32_t CMfcglView::GetCaptureCount() const
{
    return m_state->captureCount;
}
