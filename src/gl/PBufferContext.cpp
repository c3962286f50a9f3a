#include "gl/PBufferContext.h"

#include "gl/CGL.h"
#include "gl/GLContextRegistry.h"
#include "gl/GLSelect.h"
#include "gl/MultisampleModes.h"
#include "platform/egl/EglConfigChooser.h"
#include "platform/egl/EglDisplay.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kChannel = "GL";

std::atomic<int> g_pbuffers{0};
std::atomic<bool> g_bindTexImageLogged{false};

CGL* PbufferDriver()
{
    return GL(ContextTypePBuf);
}

void ShowMessage(const std::string& text)
{
    orvia::PromptRequest request;
    request.text = QString::fromStdString(text);
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

// The pbuffer error prompt for a size the display cannot make.
std::string CannotCreateText(int width, int height)
{
    char text[96];
    std::snprintf(text, sizeof text, "PBUFFER ERROR:  CANNOT CREATE %d x %d PBUFFER\n", width, height);
    return text;
}

EGLint ConfigAttribute(EGLConfig config, EGLint attribute)
{
    EGLint value = 0;
    eglGetConfigAttrib(orvia::ServiceOrDefault<orvia::EglDisplay>().Handle(), config, attribute, &value);
    return value;
}

} // namespace

CPBufferContext::CPBufferContext(const CS& standard, orvia::GLContextOwner* owner, bool multisample, int mode)
    : CGLContext(standard), m_owner(owner), m_multisample(multisample), m_mode(mode),
      m_requestedMode(mode)
{
}

CPBufferContext::~CPBufferContext()
{
    if (m_counted) {
        const int count = --g_pbuffers;
        CLogger::Instance().Log(1, kChannel, "DeAllocating pbuffer down to %d", count);
    }
    ReleasePbuffer();
}

int CPBufferContext::PbufferCount()
{
    return g_pbuffers.load();
}

// ---- pixel format --------------------------------------------------------------

const char* CPBufferContext::NoAccelerationText() const
{
    return "NonDisplay Buffer could not find a HW Accelerated PFD. Software emulation will be used. \n"
           "This may adversely affect performance";
}

bool CPBufferContext::ChoosePixelFormat()
{
    bool nicest = false;
    const int samples = SamplesForMode(m_mode, &nicest);
    if (samples == 0) {
        m_multisample = false;
    }
    return ChooseConfig(samples, nicest);
}

bool CPBufferContext::ChooseConfig(int samples, bool nicest)
{
    orvia::EglDisplay& display = orvia::ServiceOrDefault<orvia::EglDisplay>();
    if (!display.IsValid()) {
        return false;
    }
    const orvia::EglConfigChooser chooser(display.Handle());
    orvia::EglConfigChooser::Choice choice;
    std::string error;
    if (!chooser.Choose(samples, &choice, &error)) {
        CLogger::Instance().Log(15, kChannel, "No pixel format for a %dx%d pbuffer: %s", m_standard.width,
                                m_standard.height, error.c_str());
        return false;
    }
    if (ConfigAttribute(choice.config, EGL_CONFIG_CAVEAT) == EGL_SLOW_CONFIG) {
        // Used after the warning rather than refused, without multisampling.
        ShowMessage(NoAccelerationText());
        if (!chooser.Choose(0, &choice, &error)) {
            return false;
        }
        choice.samples = 0;
    }
    m_multisample = choice.samples > 0;
    m_samples = choice.samples;
    m_nicest = nicest;
    TakeConfig(choice.config);
    m_mode = ModeForSamples(m_samples, nicest);
    return true;
}

// ---- creation --------------------------------------------------------------------

void CPBufferContext::Initialize()
{
    CreatePbuffer(nullptr);
}

bool CPBufferContext::CreatePbuffer(void* /*device*/)
{
    if (m_nativeContext) {
        return true;
    }
    if (!m_counted) {
        m_counted = true;
        const int count = ++g_pbuffers;
        CLogger::Instance().Log(1, kChannel, "Allocating pbuffer up to %d", count);
    }
    if (m_standard.width <= 0 || m_standard.height <= 0) {
        CLogger::Instance().Log(7, kChannel, "A pbuffer of %d x %d cannot be made", m_standard.width,
                                m_standard.height);
        ShowMessage("PBUFFER ERROR:  ERROR_INVALID_DATA\n");
        return false;
    }
    if (!ChoosePixelFormat()) {
        return false;
    }
    return CreateNative() && FinishCreation();
}

bool CPBufferContext::CreateNative()
{
    m_pbufferDevice = {};
    m_pbufferDevice.width = m_standard.width;
    m_pbufferDevice.height = m_standard.height;
    m_pbufferDevice.options.surface = orvia::EglSurfaceKind::Pbuffer;
    m_pbufferDevice.options.samples = m_samples;
    m_pbufferDevice.options.name = "pbuffer " + std::to_string(m_standard.width) + "x"
                                 + std::to_string(m_standard.height);
    void* devices[1] = {&m_pbufferDevice};
    void* native = PbufferDriver()->CreateContext(1, devices);
    if (!native) {
        CLogger::Instance().Log(15, kChannel, "The host driver cannot make a %dx%d pbuffer%s", m_standard.width,
                                m_standard.height,
                                PbufferDriver() == orvia::FallbackGL() ? ": no host driver is registered" : "");
        ShowMessage(CannotCreateText(m_standard.width, m_standard.height));
        return false;
    }
    m_nativeContext = native;
    m_device = &m_pbufferDevice;
    TakePixelFormat(m_pbufferDevice);
    if (!RegisterGLContext(this)) {
        // Nothing of ours is in the registry: delete without unregistering.
        PbufferDriver()->DeleteContext(native);
        m_nativeContext = nullptr;
        m_device = nullptr;
        CLogger::Instance().Log(15, kChannel, "The native context %p is registered already", native);
        return false;
    }
    return true;
}

bool CPBufferContext::FinishCreation()
{
    // Every context shares with the root from its creation; the host driver
    // confirms it for the context current here (or the root).
    void* current = orvia::EglContext::Current();
    if (!PbufferDriver()->ShareLists(current ? current : orvia::EglContext::Root(), m_nativeContext)) {
        return FailCreation("it cannot share with the other contexts");
    }
    if (!HasSize(m_standard.width, m_standard.height)) {
        return FailCreation("its size is not the one asked for");
    }
    if (!MakeCurrent(true)) {
        return FailCreation("it cannot be made current");
    }
    glViewport(0, 0, m_standard.width, m_standard.height);
    orvia::ApplyMultisampleFilterHint(m_nicest);
    if (m_samples > 0) {
        glEnable(GL_MULTISAMPLE);
    }
    MakeCurrent(false);
    return true;
}

bool CPBufferContext::FailCreation(const char* reason)
{
    CLogger::Instance().Log(15, kChannel, "The %dx%d pbuffer is released again: %s", m_standard.width,
                            m_standard.height, reason);
    ReleasePbuffer();
    return false;
}

void CPBufferContext::ReleasePbuffer()
{
    if (!m_nativeContext) {
        return;
    }
    CGL* driver = PbufferDriver();
    if (IsCurrent()) {
        driver->MakeCurrent(nullptr, nullptr);
    }
    // Out of the registry before the handle dies, so no thread can find it.
    UnregisterGLContext(this);
    if (!driver->DeleteContext(m_nativeContext)) {
        CLogger::Instance().Log(15, kChannel, "The native context of a %dx%d pbuffer cannot be deleted (it is "
                                              "current on another thread)", m_standard.width, m_standard.height);
    }
    m_nativeContext = nullptr;
    m_device = nullptr;
}

// ---- current context and frames -----------------------------------------------

bool CPBufferContext::SwitchTo(bool on, void* device)
{
    if (on && !m_nativeContext) {
        CLogger::Instance().Log(7, kChannel, "A pbuffer context without pbuffer cannot be made current");
        return false;
    }
    CGL* driver = PbufferDriver();
    if (!(on ? driver->MakeCurrent(m_nativeContext, device) : driver->MakeCurrent(nullptr, nullptr))) {
        return false;
    }
    return CGLContext::MakeCurrent(on);
}

bool CPBufferContext::MakeCurrent(bool on)
{
    return SwitchTo(on, m_device);
}

bool CPBufferContext::IsCurrent()
{
    PbufferDriver();
    return m_nativeContext && orvia::EglContext::Current() == m_nativeContext;
}

bool CPBufferContext::SwapBuffers()
{
    if (!IsCurrent()) {
        return false;
    }
    CGL* driver = PbufferDriver();
    if (!driver->SwapBuffers(m_device)) {
        return false;
    }
    driver->Finish();
    return true;
}

bool CPBufferContext::LockContext()
{
    return !m_locked.exchange(true);
}

bool CPBufferContext::UnlockContext()
{
    return m_locked.exchange(false);
}

bool CPBufferContext::BindTexImage(bool on)
{
    if (!g_bindTexImageLogged.exchange(true)) {
        CLogger::Instance().Log(3, kChannel, "Pbuffers cannot be bound as textures here; copy the frame into a "
                                             "texture instead");
    }
    return false;
}

// ---- size -------------------------------------------------------------------

void CPBufferContext::GetPbufferSize(int* width, int* height)
{
    EGLint w = 0;
    EGLint h = 0;
    if (orvia::EglContext* context = NativeEglContext(); context && context->Surface() != EGL_NO_SURFACE) {
        eglQuerySurface(context->Display(), context->Surface(), EGL_WIDTH, &w);
        eglQuerySurface(context->Display(), context->Surface(), EGL_HEIGHT, &h);
    }
    if (width) {
        *width = w;
    }
    if (height) {
        *height = h;
    }
}

bool CPBufferContext::HasSize(int width, int height)
{
    int w = 0;
    int h = 0;
    GetPbufferSize(&w, &h);
    return w == width && h == height;
}

bool CPBufferContext::HasSize(const int size[2])
{
    return size && HasSize(size[0], size[1]);
}

// ---- rectangle texture ---------------------------------------------------------

unsigned int CPBufferContext::GetTextureTarget() const
{
    return GL_TEXTURE_RECTANGLE;
}

bool CPBufferContext::CreateRectTexture()
{
    DeleteRectTexture();
    // Errors left by earlier calls must not count against this one.
    while (glGetError() != GL_NO_ERROR) {
    }
    glEnable(GL_TEXTURE_RECTANGLE);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0 || glGetError() != GL_NO_ERROR) {
        glDisable(GL_TEXTURE_RECTANGLE);
        return false;
    }
    m_rectTexture = name;
    glBindTexture(GL_TEXTURE_RECTANGLE, name);
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, 4, m_standard.width, m_standard.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glDisable(GL_TEXTURE_RECTANGLE);
    return true;
}

void CPBufferContext::DeleteRectTexture()
{
    if (m_rectTexture != 0) {
        glDeleteTextures(1, &m_rectTexture);
        // Forgotten, so that a later texture given the same name is not
        // taken for ours.
        m_rectTexture = 0;
    }
}

bool CPBufferContext::HasRectTexture()
{
    CGL* gl = GL(ContextTypeCurrent);
    return m_rectTexture != 0 && gl->IsTexture(m_rectTexture);
}

void CPBufferContext::BindRectTexture(bool on)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (on) {
        gl->Enable(GL_TEXTURE_RECTANGLE, nullptr);
        gl->BindTexture(GL_TEXTURE_RECTANGLE, m_rectTexture);
    } else {
        gl->Disable(GL_TEXTURE_RECTANGLE, nullptr);
    }
}
