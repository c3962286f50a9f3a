#include "gl/GLSelect.h"

#include "gl/CGL.h"

#include <atomic>

namespace {

// The calling thread's selection state. `t_forgetCount` is the value of
// g_forgetCount when the thread last checked its current CGL.
thread_local int32_t t_contextType = ContextTypeWin;
thread_local CGL* t_currentGL = nullptr;
thread_local uint64_t t_forgetCount = 0;

// The registered objects by context type (index 0 unused).
std::atomic<CGL*> g_objects[6] = {};
// Raised each time a CGL object is destroyed: threads then check that their
// current CGL is still one that GL() hands out.
std::atomic<uint64_t> g_forgetCount{0};

constexpr unsigned int kTypeCount = 6;

// Whether `gl` is an object that GL() hands out now.
bool IsHandedOut(const CGL* gl)
{
    for (unsigned int type = 1; type < kTypeCount; ++type) {
        if (g_objects[type].load(std::memory_order_acquire) == gl)
            return true;
    }
    return gl == orvia::FallbackGL();
}

// The calling thread's current CGL, dropped when a CGL was destroyed since the
// thread last looked and its own is no longer handed out (it may be the one
// that went).
CGL* ThreadCurrentGL()
{
    const uint64_t forgets = g_forgetCount.load(std::memory_order_acquire);
    if (forgets != t_forgetCount) {
        t_forgetCount = forgets;
        if (t_currentGL && !IsHandedOut(t_currentGL))
            t_currentGL = nullptr;
    }
    return t_currentGL;
}

} // namespace

CGL* GL(int type)
{
    if (type == ContextTypeCurrent)
        type = t_contextType;
    if (static_cast<unsigned int>(type) >= kTypeCount)
        return ThreadCurrentGL();
    if (type == ContextTypeThread) {
        if (CGL* current = ThreadCurrentGL())
            return current;
        type = ContextTypeWin;
    }
    CGL* gl = g_objects[type].load(std::memory_order_acquire);
    if (!gl)
        gl = orvia::FallbackGL();
    t_currentGL = gl;
    return gl;
}

namespace orvia {

void RegisterGLObjects(CGL* zarn, CGL* win, CGL* dual, CGL* pbuf, CGL* dvi)
{
    g_objects[ContextTypeZarn].store(zarn, std::memory_order_release);
    g_objects[ContextTypeWin].store(win, std::memory_order_release);
    g_objects[ContextTypeDual].store(dual, std::memory_order_release);
    g_objects[ContextTypePBuf].store(pbuf, std::memory_order_release);
    g_objects[ContextTypeDVI].store(dvi, std::memory_order_release);
}

CGL* FallbackGL()
{
    // Made on first use and never destroyed: threads may still draw while
    // the process exits. Constructing a CGL sets the constructing thread's
    // context type; a lookup must not change it.
    static CGL* const fallback = [] {
        const int32_t type = t_contextType;
        CGL* gl = new CGL;
        t_contextType = type;
        return gl;
    }();
    return fallback;
}

void ForgetGL(const CGL* gl)
{
    if (!gl)
        return;
    for (unsigned int type = 1; type < kTypeCount; ++type) {
        CGL* expected = const_cast<CGL*>(gl);
        g_objects[type].compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    }
    if (t_currentGL == gl)
        t_currentGL = nullptr;
    g_forgetCount.fetch_add(1, std::memory_order_acq_rel);
}

int32_t CurrentContextType()
{
    return t_contextType;
}

void SetCurrentContextType(int32_t type)
{
    t_contextType = type;
}

} // namespace orvia
