#include "platform/egl/EglContext.h"

#include "platform/egl/EglConfigChooser.h"
#include "platform/egl/EglContextState.h"
#include "platform/egl/EglDisplay.h"
#include "platform/egl/EglThreadState.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/ScopedContext.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace orvia {

namespace {

constexpr const char* kChannel = "GL";

std::once_flag g_rootOnce;
std::atomic<EglContext*> g_root{nullptr};
std::string g_rootError;   // written once inside g_rootOnce

// The context attributes that gave the root its context; every later context
// is made with the same, so that the share group holds one kind of context.
std::vector<EGLint> g_contextAttributes{EGL_NONE};

std::atomic<uint64_t> g_nextId{1};
std::mutex g_liveMutex;
std::unordered_set<uint64_t> g_liveIds;

// Context attributes to try for the root, best first: 3.2 compatibility
// profile, then 3.0 (which has no profiles), then whatever the driver gives by
// default (Mesa's default desktop context is its highest compatibility version).
std::vector<std::vector<EGLint>> RootAttributeChoices(const EglDisplay& display)
{
    std::vector<std::vector<EGLint>> choices;
    if (display.HasCreateContext()) {
        choices.push_back({EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2,
                           EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                           EGL_NONE});
        choices.push_back({EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE});
    }
    choices.push_back({EGL_NONE});
    return choices;
}

std::string GLString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// Whether the current context takes immediate-mode drawing: compiling a
// glBegin/glEnd pair into a display list must raise no error. A core-profile
// context refuses display lists and glBegin alike.
bool ImmediateModeWorks()
{
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLuint list = glGenLists(1);
    if (list == 0) {
        return false;
    }
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    glEndList();
    glDeleteLists(list, 1);
    return glGetError() == GL_NO_ERROR;
}

// Whether the version string "4.5 (Compatibility Profile) Mesa ..." names 3.2
// or later, where the profile mask exists.
bool HasProfiles(const std::string& version)
{
    int major = 0;
    int minor = 0;
    if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2) {
        return false;
    }
    return major > 3 || (major == 3 && minor >= 2);
}

} // namespace

EglContext* EglContext::Root()
{
    std::call_once(g_rootOnce, [] {
        std::string error;
        EglContext* root = CreateRoot(&error);
        if (!root) {
            g_rootError = error;
            CLogger::Instance().Log(15, kChannel, "The root OpenGL context cannot be made: %s", error.c_str());
        }
        g_root.store(root, std::memory_order_release);
    });
    return g_root.load(std::memory_order_acquire);
}

std::string EglContext::RootError()
{
    Root();
    if (g_root.load(std::memory_order_acquire)) {
        return {};
    }
    return g_rootError.empty() ? orvia::ServiceOrDefault<EglDisplay>().Error() : g_rootError;
}

EglContext* EglContext::CreateRoot(std::string* error)
{
    EglDisplay& display = orvia::ServiceOrDefault<EglDisplay>();
    if (!display.IsValid()) {
        *error = display.Error();
        return nullptr;
    }
    Request request;
    request.width = 1;
    request.height = 1;
    request.root = true;
    request.options.name = "root";
    request.options.surface =
        display.HasSurfacelessContext() ? EglSurfaceKind::Surfaceless : EglSurfaceKind::Pbuffer;
    std::unique_ptr<EglContext> root = Build(request, RootAttributeChoices(display), error);
    if (!root || !InspectRoot(root.get(), error)) {
        return nullptr;
    }
    return root.release();
}

bool EglContext::InspectRoot(EglContext* root, std::string* error)
{
    ScopedContext scope(root);
    if (!scope) {
        *error = "the root context cannot be made current";
        return false;
    }
    EglDisplay::GLInfo info;
    info.vendor = GLString(GL_VENDOR);
    info.renderer = GLString(GL_RENDERER);
    info.version = GLString(GL_VERSION);
    info.shadingLanguageVersion = GLString(GL_SHADING_LANGUAGE_VERSION);
    GLint profile = GL_CONTEXT_COMPATIBILITY_PROFILE_BIT;
    if (HasProfiles(info.version)) {
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    }
    info.compatibilityProfile = (profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) != 0 && ImmediateModeWorks();
    glGetIntegerv(GL_MAX_SAMPLES, &info.maxSamples);
    while (glGetError() != GL_NO_ERROR) {
    }
    orvia::ServiceOrDefault<EglDisplay>().SetGLInfo(info);
    CLogger::Instance().Log(3, kChannel, "OpenGL %s | %s | %s | %s surface", info.version.c_str(),
                            info.renderer.c_str(), info.vendor.c_str(),
                            root->m_kind == EglSurfaceKind::Surfaceless ? "surfaceless" : "pbuffer");
    if (!info.compatibilityProfile) {
        *error = "the OpenGL context (" + info.version + ") has no compatibility profile: immediate mode is missing";
        return false;
    }
    return true;
}

std::unique_ptr<EglContext> EglContext::Create(int width, int height, const EglContextOptions& options,
                                               std::string* error)
{
    std::string reason;
    std::unique_ptr<EglContext> context;
    if (EglContext* root = Root(); !root) {
        reason = "no root context: " + RootError();
    } else if (CheckRequest(width, height, options, &reason)) {
        Request request;
        request.width = width;
        request.height = height;
        request.options = options;
        request.share = root->Handle();
        context = Build(request, {g_contextAttributes}, &reason);
    }
    if (!context) {
        CLogger::Instance().Log(15, kChannel, "OpenGL context '%s' (%dx%d) cannot be made: %s",
                                options.name.c_str(), width, height, reason.c_str());
        if (error) {
            *error = reason;
        }
    }
    return context;
}

bool EglContext::CheckRequest(int width, int height, const EglContextOptions& options, std::string* error)
{
    const bool pbuffer = options.surface == EglSurfaceKind::Pbuffer;
    if (width < 0 || height < 0 || (pbuffer && (width == 0 || height == 0))) {
        *error = "invalid size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    if (options.samples < 0) {
        *error = "invalid sample count " + std::to_string(options.samples);
        return false;
    }
    return true;
}

std::unique_ptr<EglContext> EglContext::Build(const Request& request,
                                              const std::vector<std::vector<EGLint>>& attributeChoices,
                                              std::string* error)
{
    EglDisplay& display = orvia::ServiceOrDefault<EglDisplay>();
    EglDisplay::BindOpenGLApi();
    Request made = request;
    if (made.options.surface == EglSurfaceKind::Surfaceless && !display.HasSurfacelessContext()) {
        CLogger::Instance().Log(3, kChannel, "No surfaceless contexts here: '%s' gets a pbuffer",
                                made.options.name.c_str());
        made.options.surface = EglSurfaceKind::Pbuffer;
        made.width = std::max(made.width, 1);
        made.height = std::max(made.height, 1);
    }
    const bool pbuffer = made.options.surface == EglSurfaceKind::Pbuffer;

    EglConfigChooser::Choice choice;
    if (!EglConfigChooser(display.Handle()).Choose(pbuffer ? made.options.samples : 0, &choice, error)) {
        return nullptr;
    }
    auto state = std::make_shared<EglContextState>();
    state->display = display.Handle();
    state->name = made.options.name.empty() ? "unnamed" : made.options.name;
    for (const std::vector<EGLint>& attributes : attributeChoices) {
        state->context = eglCreateContext(display.Handle(), choice.config, made.share, attributes.data());
        if (state->context != EGL_NO_CONTEXT) {
            if (made.root) {
                g_contextAttributes = attributes;
            }
            break;
        }
    }
    if (state->context == EGL_NO_CONTEXT) {
        *error = "eglCreateContext failed: " + EglDisplay::ErrorText(eglGetError());
        return nullptr;
    }
    if (pbuffer) {
        state->surface = CreatePbuffer(display.Handle(), choice.config, made.width, made.height, error);
        if (state->surface == EGL_NO_SURFACE) {
            eglDestroyContext(display.Handle(), state->context);
            return nullptr;
        }
    }
    int samples = choice.samples;
    if (!pbuffer) {
        // Frame-buffer objects of a surfaceless context take up to the
        // implementation's limit (the root has not read it while it is made).
        const int limit = made.root ? 0 : display.GetGLInfo().maxSamples;
        samples = std::min(made.options.samples, limit);
        if (samples != made.options.samples) {
            CLogger::Instance().Log(7, kChannel, "%d samples per pixel are not offered; '%s' uses %d",
                                    made.options.samples, state->name.c_str(), samples);
        }
    }
    return std::unique_ptr<EglContext>(new EglContext(std::move(state), made, choice.config, samples));
}

EGLSurface EglContext::CreatePbuffer(EGLDisplay display, EGLConfig config, int width, int height,
                                     std::string* error)
{
    EGLint maxWidth = 0;
    EGLint maxHeight = 0;
    eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_WIDTH, &maxWidth);
    eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_HEIGHT, &maxHeight);
    if ((maxWidth > 0 && width > maxWidth) || (maxHeight > 0 && height > maxHeight)) {
        *error = "pbuffer " + std::to_string(width) + "x" + std::to_string(height) + " exceeds the largest, "
               + std::to_string(maxWidth) + "x" + std::to_string(maxHeight);
        return EGL_NO_SURFACE;
    }
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, attributes);
    if (surface == EGL_NO_SURFACE) {
        *error = "eglCreatePbufferSurface failed: " + EglDisplay::ErrorText(eglGetError());
    }
    return surface;
}

EglContext::EglContext(std::shared_ptr<EglContextState> state, const Request& request, EGLConfig config,
                       int samples)
    : m_state(std::move(state)),
      m_config(config),
      m_kind(request.options.surface),
      m_width(request.width),
      m_height(request.height),
      m_samples(samples),
      m_root(request.root)
{
    m_state->id = g_nextId.fetch_add(1);
    m_state->self.store(this, std::memory_order_release);
    std::lock_guard<std::mutex> lock(g_liveMutex);
    g_liveIds.insert(m_state->id);
    CLogger::Instance().Log(1, kChannel, "OpenGL context '%s' made (%dx%d, %s, %d samples)",
                            m_state->name.c_str(), m_width, m_height,
                            m_kind == EglSurfaceKind::Surfaceless ? "surfaceless" : "pbuffer", m_samples);
}

EglContext::~EglContext()
{
    const std::thread::id me = std::this_thread::get_id();
    const std::thread::id owner = m_state->owner.load();
    EglThreadState& thread = EglThreadState::This();
    const bool valid = orvia::ServiceOrDefault<EglDisplay>().IsValid();
    if (owner != std::thread::id{} && owner != me) {
        CLogger::Instance().Log(15, kChannel, "OpenGL context '%s' destroyed while another thread holds it",
                                m_state->name.c_str());
    } else if (thread.current == m_state) {
        if (valid && thread.IsCurrent(*m_state)) {
            eglMakeCurrent(m_state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        thread.current.reset();
        m_state->Disown(me);
    } else if (owner == me) {
        CLogger::Instance().Log(7, kChannel, "OpenGL context '%s' destroyed while lent out to a scope",
                                m_state->name.c_str());
    }
    m_state->self.store(nullptr, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        g_liveIds.erase(m_state->id);
    }
    orvia::ServiceOrDefault<GLDeletionQueue>().ForgetContext(m_state->id);
    // After Terminate the handles are gone with the display.
    if (valid) {
        if (m_state->surface != EGL_NO_SURFACE) {
            eglDestroySurface(m_state->display, m_state->surface);
        }
        eglDestroyContext(m_state->display, m_state->context);
    }
}

void EglContext::DestroyRoot()
{
    delete g_root.exchange(nullptr, std::memory_order_acq_rel);
}

EglContext* EglContext::Current()
{
    EglThreadState& thread = EglThreadState::This();
    if (thread.current && thread.IsCurrent(*thread.current)) {
        return thread.current->self.load(std::memory_order_acquire);
    }
    return nullptr;
}

int EglContext::LiveCount()
{
    std::lock_guard<std::mutex> lock(g_liveMutex);
    return static_cast<int>(g_liveIds.size());
}

bool EglContext::IsLive(uint64_t id)
{
    std::lock_guard<std::mutex> lock(g_liveMutex);
    return g_liveIds.count(id) != 0;
}

bool EglContext::MakeCurrent()
{
    return Acquire(true);
}

bool EglContext::Acquire(bool releasePrevious)
{
    if (!orvia::ServiceOrDefault<EglDisplay>().IsValid()) {
        CLogger::Instance().Log(15, kChannel, "OpenGL context '%s' cannot be made current: %s",
                                m_state->name.c_str(), orvia::ServiceOrDefault<EglDisplay>().Error().c_str());
        return false;
    }
    EglThreadState& thread = EglThreadState::This();
    if (thread.IsCurrent(*m_state)) {
        return true;
    }
    const std::thread::id me = std::this_thread::get_id();
    std::thread::id holder{};
    const bool claimed = m_state->owner.compare_exchange_strong(holder, me);
    if (!claimed && holder != me) {
        CLogger::Instance().Log(7, kChannel, "OpenGL context '%s' is current on another thread",
                                m_state->name.c_str());
        return false;
    }
    if (!eglMakeCurrent(m_state->display, m_state->surface, m_state->surface, m_state->context)) {
        CLogger::Instance().Log(15, kChannel, "eglMakeCurrent of '%s' failed: %s", m_state->name.c_str(),
                                EglDisplay::ErrorText(eglGetError()).c_str());
        if (claimed) {
            m_state->Disown(me);
        }
        return false;
    }
    std::shared_ptr<EglContextState> previous = std::exchange(thread.current, m_state);
    if (releasePrevious && previous && previous != m_state) {
        previous->Disown(me);
    }
    orvia::ServiceOrDefault<GLDeletionQueue>().Drain();
    return true;
}

bool EglContext::DoneCurrent()
{
    EglThreadState& thread = EglThreadState::This();
    if (thread.current != m_state) {
        CLogger::Instance().Log(7, kChannel, "OpenGL context '%s' is not current on this thread",
                                m_state->name.c_str());
        return false;
    }
    // Another context bound behind our back stays as it is.
    if (thread.IsCurrent(*m_state)
        && !eglMakeCurrent(m_state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT)) {
        CLogger::Instance().Log(15, kChannel, "Releasing OpenGL context '%s' failed: %s", m_state->name.c_str(),
                                EglDisplay::ErrorText(eglGetError()).c_str());
        return false;
    }
    thread.current.reset();
    m_state->Disown(std::this_thread::get_id());
    return true;
}

bool EglContext::IsCurrent() const
{
    return EglThreadState::This().IsCurrent(*m_state);
}

EGLDisplay EglContext::Display() const
{
    return m_state->display;
}

EGLContext EglContext::Handle() const
{
    return m_state->context;
}

EGLSurface EglContext::Surface() const
{
    return m_state->surface;
}

uint64_t EglContext::Id() const
{
    return m_state->id;
}

const std::string& EglContext::Name() const
{
    return m_state->name;
}

} // namespace orvia
