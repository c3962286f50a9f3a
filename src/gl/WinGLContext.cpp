#include "gl/WinGLContext.h"

#include "gl/CGL.h"
#include "gl/GLContextRegistry.h"
#include "gl/GLSelect.h"
#include "gl/MultisampleModes.h"
#include "gl/ViewportScale.h"
#include "platform/egl/EglConfigChooser.h"
#include "platform/egl/EglDisplay.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/ScopedContext.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace {

constexpr const char* kChannel = "GL";
// Samples per pixel of the multisample format.
constexpr int kWindowSamples = 4;

std::mutex g_shareMutex;   // guards g_windowContexts and g_shareRoot
int g_windowContexts = 0;
void* g_shareRoot = nullptr;

CGL* HostDriver()
{
    return GL(ContextTypeWin);
}

} // namespace

CWinGLContext::CWinGLContext(const CS& standard, std::shared_ptr<orvia::GLWindow> window, void* device, int)
    : CGLContext(standard), m_window(window)
{
    HostDriver();
    if (device) {
        m_device = device;
        m_ownDeviceInUse = false;
    } else if (!CheckWindow()) {
        CLogger::Instance().Log(7, kChannel, "A window render context needs a window or a device");
        return;
    } else {
        const orvia::WindowRect client = window->ClientRect();
        m_ownDevice.width = std::max(client.Width(), 1);
        m_ownDevice.height = std::max(client.Height(), 1);
        m_ownDevice.options.surface = orvia::EglSurfaceKind::Pbuffer;
        m_ownDevice.options.name = window->Name();
        m_device = &m_ownDevice;
    }
    const bool formatChosen = m_ownDeviceInUse ? ChooseMultisamplePixelFormat() || ChoosePixelFormat()
                                               : ChooseBitmapPixelFormat();
    if (!formatChosen) {
        return;
    }
    CreateNative();
    if (!m_nativeContext) {
        return;
    }
    JoinShareGroup();
    PrepareNewContext();
    const int size[2] = {m_standard.width, m_standard.height};
    CheckViewportSize(size, nullptr);
}

CWinGLContext::CWinGLContext(const CS& standard, int) : CGLContext(standard)
{
    HostDriver();
    JoinShareGroup();
}

CWinGLContext::~CWinGLContext()
{
    CGL* host = HostDriver();
    if (m_nativeContext) {
        if (IsCurrent()) {
            host->MakeCurrent(nullptr, nullptr);
        }
        UnregisterGLContext(this);
        if (!host->DeleteContext(m_nativeContext)) {
            CLogger::Instance().Log(15, kChannel, "The native context of a window render context cannot be "
                                                  "deleted (it is current on another thread)");
        }
    }
    LeaveShareGroup();
}

bool CWinGLContext::CheckWindow()
{
    std::shared_ptr<orvia::GLWindow> window = m_window.lock();
    if (!window || !window->IsWindow()) {
        m_window.reset();
        return false;
    }
    return true;
}

std::shared_ptr<orvia::GLWindow> CWinGLContext::GetWindow()
{
    return CheckWindow() ? m_window.lock() : nullptr;
}

// ---- pixel formats and creation ----------------------------------------------

bool CWinGLContext::ChooseConfig(int samples, bool multisample)
{
    auto* device = static_cast<orvia::HostDevice*>(m_device);
    orvia::EglDisplay& display = orvia::ServiceOrDefault<orvia::EglDisplay>();
    if (!device || !display.IsValid()) {
        return false;
    }
    orvia::EglConfigChooser::Choice choice;
    std::string error;
    if (!orvia::EglConfigChooser(display.Handle()).Choose(samples, &choice, &error)) {
        CLogger::Instance().Log(15, kChannel, "No pixel format for a window render context: %s", error.c_str());
        return false;
    }
    if (multisample && choice.samples == 0) {
        return false;
    }
    // What SetPixelFormat did: the device's surface gets this format.
    device->options.samples = choice.samples;
    TakeConfig(choice.config);
    m_multisampleFormat = multisample;
    return true;
}

bool CWinGLContext::ChooseMultisamplePixelFormat()
{
    return ChooseConfig(kWindowSamples, true);
}

bool CWinGLContext::ChoosePixelFormat()
{
    m_multisampleFormat = false;
    return ChooseConfig(0, false);
}

bool CWinGLContext::ChooseBitmapPixelFormat()
{
    m_multisampleFormat = false;
    return ChooseConfig(0, false);
}

void CWinGLContext::CreateNative()
{
    auto* device = static_cast<orvia::HostDevice*>(m_device);
    void* devices[1] = {device};
    void* native = HostDriver()->CreateContext(1, devices);
    if (!native) {
        CLogger::Instance().Log(15, kChannel, "The host driver cannot make the context of '%s' (%dx%d)%s",
                                device->options.name.c_str(), device->width, device->height,
                                HostDriver() == orvia::FallbackGL() ? ": no host driver is registered" : "");
        return;
    }
    m_nativeContext = native;
    TakePixelFormat(*device);
    if (!RegisterGLContext(this)) {
        CLogger::Instance().Log(15, kChannel, "The native context %p is registered already", native);
        HostDriver()->DeleteContext(native);
        m_nativeContext = nullptr;
    }
}

void CWinGLContext::JoinShareGroup()
{
    void* root = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_shareMutex);
        ++g_windowContexts;
        m_counted = true;
        if (!m_nativeContext) {
            return;
        }
        if (!g_shareRoot) {
            g_shareRoot = m_nativeContext;
            return;
        }
        root = g_shareRoot;
    }
    HostDriver()->ShareLists(root, m_nativeContext);
}

void CWinGLContext::LeaveShareGroup()
{
    // A construction that ended early never counted itself.
    if (!m_counted) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_shareMutex);
    --g_windowContexts;
    // A destroyed root hands the role on to the next window context made.
    if (g_windowContexts == 0 || (m_nativeContext && g_shareRoot == m_nativeContext)) {
        g_shareRoot = nullptr;
    }
}

void CWinGLContext::PrepareNewContext()
{
    // Set on the new context itself, borrowed for the moment; the caller's
    // context is current again afterwards.
    orvia::ScopedContext scope(NativeEglContext());
    if (!scope) {
        return;
    }
    orvia::ApplyMultisampleFilterHint(false);
    glEnable(GL_MULTISAMPLE);
}

void* CWinGLContext::ShareRoot()
{
    std::lock_guard<std::mutex> lock(g_shareMutex);
    return g_shareRoot;
}

int CWinGLContext::WindowContextCount()
{
    std::lock_guard<std::mutex> lock(g_shareMutex);
    return g_windowContexts;
}

// ---- current context, frames ---------------------------------------------------

bool CWinGLContext::MakeCurrent(bool on)
{
    if (!CheckWindow()) {
        return false;
    }
    if (on && !m_nativeContext) {
        CLogger::Instance().Log(7, kChannel, "A window render context without native context cannot be made "
                                             "current");
        return false;
    }
    const bool switched =
        on ? HostDriver()->MakeCurrent(m_nativeContext, m_device) : HostDriver()->MakeCurrent(nullptr, nullptr);
    if (!switched) {
        return false;
    }
    if (on && !m_madeCurrent) {
        m_madeCurrent = true;
        GetMaxTextureUnits();
    }
    return CGLContext::MakeCurrent(on);
}

bool CWinGLContext::IsCurrent()
{
    HostDriver();
    return m_nativeContext && orvia::EglContext::Current() == m_nativeContext;
}

bool CWinGLContext::ClearView()
{
    if (!CheckWindow()) {
        return false;
    }
    float size[3];
    SetViewport(size, 0, 0, m_standard.width, m_standard.height);
    glClearColor(m_clearColor.Red(), m_clearColor.Green(), m_clearColor.Blue(), m_clearColor.Alpha());
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

bool CWinGLContext::SwapBuffers()
{
    if (!CheckWindow()) {
        return false;
    }
    CGL* host = HostDriver();
    if (!host->SwapBuffers(m_device)) {
        return false;
    }
    // The surface has no back buffer: the frame is done once the driver has
    // finished it, and only then may a view's context or a readback take it.
    host->Finish();
    return true;
}

void* CWinGLContext::GetDevice()
{
    return CheckWindow() ? m_device : nullptr;
}

bool CWinGLContext::LockContext()
{
    return HostDriver()->LockContext(m_nativeContext);
}

bool CWinGLContext::UnlockContext()
{
    return HostDriver()->UnlockContext(m_nativeContext);
}

bool CWinGLContext::ShareLists(void* other)
{
    return HostDriver()->ShareLists(m_nativeContext, other);
}

// ---- viewports ---------------------------------------------------------------

void CWinGLContext::GetViewRect(orvia::WindowRect* out)
{
    if (!out) {
        return;
    }
    *out = {};
    std::shared_ptr<orvia::GLWindow> window = GetWindow();
    if (window && !window->ViewRect(out)) {
        *out = window->ClientRect();
    }
}

void CWinGLContext::SetViewport(float out[3], int x, int y, int width, int height)
{
    float ignored[3];
    float* size = out ? out : ignored;
    size[0] = size[1] = size[2] = 0.0f;
    if (!CheckWindow()) {
        return;
    }
    orvia::WindowRect rect;
    GetViewRect(&rect);
    const CViewportScale scale = CViewportScale::ForRect(m_standard, rect.Width(), rect.Height());
    const CViewportScale::Viewport viewport = scale.Scaled(size, x, y, width, height);
    if (viewport.apply) {
        HostDriver()->Viewport(viewport.x, viewport.y, viewport.width, viewport.height);
    }
}

void CWinGLContext::SetViewportScaled(float out[3], const float xy[2], const float size[2])
{
    float ignored[3];
    float* scaled = out ? out : ignored;
    scaled[0] = scaled[1] = scaled[2] = 0.0f;
    if (!xy || !size || !CheckWindow()) {
        return;
    }
    orvia::WindowRect rect;
    GetViewRect(&rect);
    const CViewportScale scale = CViewportScale::ForRect(m_standard, rect.Width(), rect.Height());
    const CViewportScale::Viewport viewport = scale.ScaledRounded(scaled, xy, size);
    if (viewport.apply) {
        HostDriver()->Viewport(viewport.x, viewport.y, viewport.width, viewport.height);
    }
}

void CWinGLContext::SetViewportRect(orvia::WindowRect* out, double* x, double* y, double* width, double* height)
{
    if (out) {
        *out = {};
    }
    if (!x || !y || !width || !height || !CheckWindow()) {
        return;
    }
    orvia::WindowRect rect;
    GetViewRect(&rect);
    const CViewportScale scale = CViewportScale::ForRect(m_standard, rect.Width(), rect.Height());
    int corners[4] = {0, 0, 0, 0};
    const CViewportScale::Viewport viewport = scale.ScaledRect(corners, *x, *y, *width, *height, rect.Height());
    if (viewport.apply) {
        HostDriver()->Viewport(viewport.x, viewport.y, viewport.width, viewport.height);
    }
    if (out) {
        *out = {corners[0], corners[1], corners[2], corners[3]};
    }
}

// ---- limits ------------------------------------------------------------------

int CWinGLContext::GetMaxTextureUnits()
{
    if (m_maxTextureUnits >= 0) {
        return m_maxTextureUnits;
    }
    if (!m_nativeContext) {
        return 0;
    }
    // Borrowed when it is not current here; the caller's context comes back.
    orvia::ScopedContext scope(NativeEglContext());
    if (!scope) {
        return 0;
    }
    int units = 0;
    HostDriver()->GetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    m_maxTextureUnits = std::max(units, 0);
    return m_maxTextureUnits;
}

bool CWinGLContext::AskMaxViewport()
{
    if (m_maxViewport[0] > 0) {
        return true;
    }
    if (!m_nativeContext) {
        return false;
    }
    orvia::ScopedContext scope(NativeEglContext());
    if (!scope) {
        return false;
    }
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    m_maxViewport[0] = dims[0];
    m_maxViewport[1] = dims[1];
    return m_maxViewport[0] > 0;
}

bool CWinGLContext::CheckViewportSize(const int size[2], int max[2])
{
    AskMaxViewport();
    if (max) {
        max[0] = m_maxViewport[0];
        max[1] = m_maxViewport[1];
    }
    return size && size[0] >= 1 && size[0] <= m_maxViewport[0] && size[1] >= 1 && size[1] <= m_maxViewport[1];
}
