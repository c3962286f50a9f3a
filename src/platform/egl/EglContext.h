#pragma once

// EglContext: an OpenGL compatibility-profile context on the process's EGL
// display.
//
// Every context shares objects with the hidden root context made at start-up
// (Root()): textures, buffers, display lists, programs and shaders made in one
// are usable in all. EGL fixes the share group at creation, so there is no way
// to join it later; Create() therefore always shares with the root. Frame-buffer
// and vertex-array objects stay private to the context that made them.
//
// A context draws into its own pbuffer surface, or is surfaceless and draws into
// frame-buffer objects the caller binds. It is current on one thread at a time:
// MakeCurrent() on a context that another thread holds fails with a log line.
// Borrow contexts for a while with ScopedContext, which gives the caller's own
// context back afterwards. Making a context current drains the deferred
// deletions that wait for it (GLDeletionQueue).

#include "platform/egl/EglHeaders.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvia {

struct EglContextState;

// Where a context draws.
enum class EglSurfaceKind
{
    Pbuffer,       // its own off-screen EGL surface of the given size
    Surfaceless,   // no surface: the caller binds a frame-buffer object
};

struct EglContextOptions
{
    EglSurfaceKind surface = EglSurfaceKind::Pbuffer;
    // Multisample count wanted (0: none). For a pbuffer it is the surface's; a
    // surfaceless context reports the count its frame-buffer objects may use.
    // Fewer samples are taken, with a log line, when the driver refuses.
    int samples = 0;
    std::string name;   // names the context in log lines
};

class EglContext
{
public:
    // The hidden root context, made on the first call (thread-safe); null when
    // OpenGL cannot start, RootError() then says why. Owned by the process and
    // released by EglDisplay::Terminate().
    static EglContext* Root();
    static std::string RootError();

    // A new context sharing with the root. A pbuffer needs a positive size; a
    // surfaceless context records the size of the frame buffers it will draw.
    // Null with the reason in *error (and the log) when it cannot be made.
    static std::unique_ptr<EglContext> Create(int width, int height, const EglContextOptions& options = {},
                                              std::string* error = nullptr);

    // The Orvia context current on the calling thread, or null.
    static EglContext* Current();
    // Contexts alive now, the root included.
    static int LiveCount();
    // Whether the context with this id is still alive.
    static bool IsLive(uint64_t id);

    // Releases the context (and its surface). Must not be current on another
    // thread; when it is current here, nothing is current afterwards.
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes the context current on the calling thread (with its surface, if
    // any). False, with a log line, when another thread holds it or EGL refuses.
    bool MakeCurrent();
    // Releases the context from the calling thread; false when it is not
    // current here.
    bool DoneCurrent();
    // Whether the context is current on the calling thread.
    bool IsCurrent() const;

    EGLDisplay Display() const;
    EGLContext Handle() const;
    EGLSurface Surface() const;   // EGL_NO_SURFACE when surfaceless
    EGLConfig Config() const { return m_config; }
    EglSurfaceKind SurfaceKind() const { return m_kind; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Samples() const { return m_samples; }
    uint64_t Id() const;
    const std::string& Name() const;
    bool IsRoot() const { return m_root; }

private:
    friend class EglDisplay;
    friend class ScopedContext;

    // What Build() makes: the request after defaults and checks.
    struct Request
    {
        int width = 0;
        int height = 0;
        EglContextOptions options;
        EGLContext share = EGL_NO_CONTEXT;
        bool root = false;
    };

    EglContext(std::shared_ptr<EglContextState> state, const Request& request, EGLConfig config, int samples);

    static EglContext* CreateRoot(std::string* error);
    // Fills in the root's OpenGL strings and checks for a compatibility profile.
    static bool InspectRoot(EglContext* root, std::string* error);
    static std::unique_ptr<EglContext> Build(const Request& request,
                                             const std::vector<std::vector<EGLint>>& attributeChoices,
                                             std::string* error);
    static EGLSurface CreatePbuffer(EGLDisplay display, EGLConfig config, int width, int height,
                                    std::string* error);
    static bool CheckRequest(int width, int height, const EglContextOptions& options, std::string* error);
    // Called by EglDisplay::Terminate.
    static void DestroyRoot();

    // Makes the context current; `releasePrevious` gives up the thread's
    // previous context (MakeCurrent), or keeps holding it so that a
    // ScopedContext can return to it.
    bool Acquire(bool releasePrevious);
    const std::shared_ptr<EglContextState>& State() const { return m_state; }

    std::shared_ptr<EglContextState> m_state;
    EGLConfig m_config = nullptr;
    EglSurfaceKind m_kind = EglSurfaceKind::Pbuffer;
    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    bool m_root = false;
};

} // namespace orvia
