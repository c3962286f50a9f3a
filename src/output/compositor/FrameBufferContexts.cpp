#include "output/compositor/FrameBufferContexts.h"

#include "gl/PBufferContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLEntries.h"
#include "platform/log/Logger.h"

#include <array>
#include <exception>

namespace orvia {

namespace {

struct Raster
{
    int width, height, numerator, denominator;
    float rate;
};

constexpr std::array<Raster, 9> kRasters = {{
    {720, 486, 9, 10, 29.97f},
    {720, 576, 1067, 1000, 25.0f},
    {1920, 1080, 1, 1, 29.97f},
    {1280, 720, 1, 1, 59.94f},
    {2048, 1556, 1, 1, 24.0f},
    {3840, 2160, 1, 1, 24.0f},
    {0, 0, 0, 0, 0.0f}, // 6: the buffer's own
    {720, 486, 12, 10, 29.97f},
    {720, 576, 1422, 1000, 25.0f},
}};

} // namespace

CFrameBufferContexts::CFrameBufferContexts(int32_t number) : m_number(number) {}

CFrameBufferContexts::~CFrameBufferContexts()
{
    DeletePBuffer();
}

bool CFrameBufferContexts::StandardRaster(int32_t number, const CS& own, CS* raster)
{
    if (!raster || number < 0 || number >= static_cast<int32_t>(kRasters.size()))
        return false;
    if (number == 6) {
        *raster = own;
        return true;
    }
    const Raster& r = kRasters[static_cast<size_t>(number)];
    *raster = CS(r.width, r.height, r.numerator, r.denominator, 0, 0, r.rate);
    return true;
}

bool CFrameBufferContexts::SizePBufferContext(int32_t standard, const CS& own, bool force, bool running)
{
    try {
        CS raster;
        if (!StandardRaster(standard, own, &raster)) {
            CLogger::Instance().Log(15, "Main", "SizePBufferContext failed, unknown resolution %d", standard);
            return false;
        }
        return SizeContextFromCS(raster, force, running);
    } catch (const std::exception&) {
        CLogger::Instance().Log(15, "Main", "SizePBufferContext failed, unknown exception");
        return false;
    }
}

bool CFrameBufferContexts::SizeContextFromCS(const CS& raster, bool force, bool running)
{
    if (raster.width <= 0 || raster.height <= 0)
        return false;
    std::unique_ptr<CPBufferContext>& slot = (running && m_primary) ? m_alternate : m_primary;
    if (force && slot) {
        slot->MakeCurrent(false);
        slot.reset();
    }
    const bool primary = &slot == &m_primary;
    const bool sized = EnsurePBufferContext(slot, raster, primary ? "primary" : "alternate");
    if (sized && primary && m_onResized)
        m_onResized(raster, force);
    return sized;
}

bool CFrameBufferContexts::EnsurePBufferContext(std::unique_ptr<CPBufferContext>& slot, const CS& raster,
                                                const char* which)
{
    if (slot && (!slot->HasSize(raster.width, raster.height) || slot->GetRequestedMode() != m_antialias)) {
        slot->MakeCurrent(false);
        slot.reset();
    }
    if (!slot) {
        std::unique_ptr<CPBufferContext> context = CreatePBufferContext(raster);
        if (!context)
            return false;
        CLogger::Instance().Log(1, "SplashScreen", "PBuffer context (%s) created (%d x %d) FSAAidx=%d", which,
                                raster.width, raster.height, m_antialias.load());
        slot = std::move(context);
        ++m_created;
    }
    if (!slot->IsCurrent() && !slot->MakeCurrent(true))
        return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

std::unique_ptr<CPBufferContext> CFrameBufferContexts::CreatePBufferContext(const CS& raster)
{
    if (raster.width <= 0 || raster.height <= 0)
        return nullptr;
    const int32_t mode = m_antialias.load();
    auto context = std::make_unique<CPBufferContext>(raster, nullptr, mode > 0, mode);
    if (!context->CreatePbuffer(nullptr))
        return nullptr;
    return context;
}

CPBufferContext* CFrameBufferContexts::GetRenderContext(bool create, int32_t standard, const CS& own)
{
    if (!m_primary && create) {
        SaveContext();
        SizePBufferContext(standard, own, false);
        RestoreContext();
    }
    return m_primary.get();
}

CPBufferContext* CFrameBufferContexts::GetAlternateContext(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    const CS raster(width, height, 1, 1, 0, 0, 29.97f);
    return EnsurePBufferContext(m_alternate, raster, "alternate") ? m_alternate.get() : nullptr;
}

CPBufferContext* CFrameBufferContexts::GetCaptureContext(int32_t width, int32_t height, bool running)
{
    if (running && m_primary)
        return GetAlternateContext(width, height);
    if (width <= 0 || height <= 0)
        return nullptr;
    const CS raster(width, height, 1, 1, 0, 0, 29.97f);
    return EnsurePBufferContext(m_primary, raster, "primary") ? m_primary.get() : nullptr;
}

CPBufferContext* CFrameBufferContexts::GetAlternateCaptureContext(int32_t width, int32_t height, bool running)
{
    return m_number < 1 ? GetCaptureContext(width, height, running) : GetAlternateContext(width, height);
}

bool CFrameBufferContexts::GetCurrentContextSize(int32_t* width, int32_t* height) const
{
    CPBufferContext* current = m_primary && m_primary->IsCurrent()       ? m_primary.get()
                               : m_alternate && m_alternate->IsCurrent() ? m_alternate.get()
                                                                         : nullptr;
    if (!current)
        return false;
    int w = 0;
    int h = 0;
    current->GetPbufferSize(&w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return true;
}

bool CFrameBufferContexts::ReleasePixelPackBuffer()
{
    if (!m_primary)
        return false;
    const bool wasCurrent = m_primary->IsCurrent();
    if (!wasCurrent && !m_primary->MakeCurrent(true))
        return false;
    // Pixel-buffer objects are an entry point looked up at run time.
    static const auto bindBuffer = ProcessGL().BindBuffer;
    if (bindBuffer)
        bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!wasCurrent)
        m_primary->MakeCurrent(false);
    return true;
}

bool CFrameBufferContexts::ApplyAntialias(int32_t mode, int32_t standard, const CS& own)
{
    m_antialias.store(mode);
    return SizePBufferContext(standard, own, false);
}

int32_t CFrameBufferContexts::DeleteAlternatePBuffer()
{
    if (!m_alternate)
        return 1;
    CLogger::Instance().Log(1, "SplashScreen", "Alternate PBuffer context %p deleted for FB%d",
                            static_cast<void*>(m_alternate.get()), m_number);
    m_alternate.reset();
    return 0;
}

int32_t CFrameBufferContexts::DeletePBuffer()
{
    const bool hadPrimary = m_primary != nullptr;
    if (hadPrimary) {
        CLogger::Instance().Log(1, "SplashScreen", "PBuffer context %p deleted for FB%d",
                                static_cast<void*>(m_primary.get()), m_number);
        m_primary.reset();
    }
    const int32_t alternate = DeleteAlternatePBuffer();
    if (alternate != 0 && m_alternate)
        return alternate;
    return hadPrimary ? 0 : 1;
}

void CFrameBufferContexts::ReleaseCurrent()
{
    if (m_primary && m_primary->IsCurrent())
        m_primary->MakeCurrent(false);
    if (m_alternate && m_alternate->IsCurrent())
        m_alternate->MakeCurrent(false);
}

bool CFrameBufferContexts::IsOwnContextCurrent() const
{
    return (m_primary && m_primary->IsCurrent()) || (m_alternate && m_alternate->IsCurrent());
}

} // namespace orvia

