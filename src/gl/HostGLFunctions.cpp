#include "gl/HostGLFunctions.h"

#include "platform/egl/GLProc.h"
#include "platform/log/Logger.h"

#include <dlfcn.h>

#include <mutex>

namespace orvia {

HostGLFunctions g_hostGL;

namespace {

constexpr const char* kChannel = "GL";

std::once_flag g_loadOnce;

// The stand-in of an entry that cannot be found: does nothing, returns 0.
template <typename F>
struct StandIn;

template <typename R, typename... A>
struct StandIn<R (*)(A...)>
{
    static R Call(A...) { return R(); }
};

// The GLU library: the process's own when it is linked, otherwise opened once.
void* GluLibrary()
{
    static void* const handle = [] {
        void* h = dlopen("libGLU.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!h)
            CLogger::Instance().Log(15, kChannel, "libGLU.so.1 cannot be opened: %s", dlerror());
        return h;
    }();
    return handle;
}

void* GluEntry(const char* name)
{
    if (void* entry = dlsym(RTLD_DEFAULT, name))
        return entry;
    void* library = GluLibrary();
    return library ? dlsym(library, name) : nullptr;
}

template <typename F>
void Resolve(F& slot, void* entry, const char* name)
{
    if (entry) {
        slot = reinterpret_cast<F>(entry);
        return;
    }
    slot = &StandIn<F>::Call;
    CLogger::Instance().Log(15, kChannel, "Host driver entry %s is missing: the call does nothing", name);
}

void LoadTable(HostGLFunctions& table)
{
#define ORVIA_HOSTGL_RESOLVE_GL(name)                                                                    \
    Resolve(table.name, reinterpret_cast<void*>(GetGLProc("gl" #name)), "gl" #name);
#define ORVIA_HOSTGL_RESOLVE_GLU(name) Resolve(table.name, GluEntry("glu" #name), "glu" #name);
#define ORVIA_GL_OP(slot, result, name, parameters, arguments, host, ...)                                \
    ORVIA_HOSTGL_ENTRY(host, name, ORVIA_HOSTGL_RESOLVE_GL, ORVIA_HOSTGL_RESOLVE_GLU)
#include "gl/GLOperations.def"
    ORVIA_HOSTGL_OWN_GL_ENTRIES(ORVIA_HOSTGL_RESOLVE_GL)
#undef ORVIA_HOSTGL_RESOLVE_GL
#undef ORVIA_HOSTGL_RESOLVE_GLU
}

} // namespace

const HostGLFunctions& HostGLFunctions::Load()
{
    std::call_once(g_loadOnce, [] { LoadTable(g_hostGL); });
    return g_hostGL;
}

} // namespace orvia
