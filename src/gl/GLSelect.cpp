#include "gl/GLSelect.h"

#include "gl/CGL.h"

#include <atomic>

namespace {

// The calling thread's selection state.
thread_local int32_t t_contextType = ContextTypeWin;
thread_local CGL* t_currentGL = nullptr;

// The registered objects by context type (index 0 unused).
std::atomic<CGL*> g_objects[6] = {};

constexpr unsigned int kTypeCount = 6;

} // namespace

CGL* GL(int type)
{
    if (type == ContextTypeCurrent)
        type = t_contextType;
    if (static_cast<unsigned int>(type) >= kTypeCount)
        return t_currentGL;
    if (type == ContextTypeThread) {
        if (CGL* current = t_currentGL)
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

int32_t CurrentContextType()
{
    return t_contextType;
}

void SetCurrentContextType(int32_t type)
{
    t_contextType = type;
}

} // namespace orvia
