// The allocation counter of the render-path tests (AllocationCount.h): the
// program's malloc, calloc, realloc and operator new, replaced here, count
// the allocations of the thread that armed the counter; a malloc is counted
// when it comes from the program's own code, not from inside the OpenGL
// driver. The sanitizer builds bring their own allocator, which replacing
// malloc would break: there the sanitizer's allocation hook counts instead,
// every allocation once, by the same rule (the frames of the sanitizer
// itself, up to the allocation function the code called, are left out).

#include "support/AllocationCount.h"
#include "support/FailingAllocation.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef ORVIA_SANITIZED
// The sanitizers' allocation hooks (their common interface; gcc ships no
// header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#else
// The C library's own allocator, which the program's malloc forwards to.
extern "C" void* __libc_malloc(size_t bytes);
extern "C" void* __libc_calloc(size_t count, size_t bytes);
extern "C" void* __libc_realloc(void* p, size_t bytes);
#endif

namespace orvia::test::allocations {

thread_local bool t_counting = false;
thread_local bool t_inHook = false;
std::atomic<int64_t> g_counted{0};

void Trace(void* const* frames, int depth)
{
    static const bool trace = std::getenv("ORVIA_ALLOC_TRACE") != nullptr;
    if (!trace)
        return;
    static const char kLine[] = "---- allocation on the render path\n";
    [[maybe_unused]] const ssize_t written = write(2, kLine, sizeof(kLine) - 1);
    backtrace_symbols_fd(frames, depth, 2);
}

// Whether a library is the OpenGL driver's (or its compiler's).
bool IsDriverLibrary(const char* path)
{
    for (const char* name : {"libGL", "libEGL", "libgbm", "libglapi", "_dri.so", "libgallium", "libLLVM"}) {
        if (path && std::strstr(path, name))
            return true;
    }
    return false;
}

// Whether, walking outwards from frames[first] through the C, C++ and Qt
// libraries, the program's own code comes before the driver's.
bool CalledByTheProgram(void* const* frames, int depth, int first)
{
    Dl_info own{};
    dladdr(reinterpret_cast<void*>(&CalledByTheProgram), &own);
    for (int i = first; i < depth; ++i) {
        Dl_info info{};
        if (!dladdr(frames[i], &info))
            continue;
        if (IsDriverLibrary(info.dli_fname))
            return false;
        if (info.dli_fbase == own.dli_fbase)
            return true;
    }
    return false;
}

constexpr int kTraceDepth = 32;

#ifndef ORVIA_SANITIZED

thread_local bool t_inNew = false; // operator new's own malloc is counted once

// An operator new of the counting thread, called from `caller` (its
// return address): counted unless the OpenGL driver called it, directly or
// through the C, C++ and Qt libraries (the driver's C++ code allocates with
// the program's operator new).
void NoteAllocation(void* caller)
{
    if (!t_counting || t_inHook)
        return;
    t_inHook = true;
    void* frames[kTraceDepth];
    const int depth = backtrace(frames, kTraceDepth);
    int first = depth;
    for (int i = 0; i < depth; ++i) {
        if (frames[i] == caller) {
            first = i;
            break;
        }
    }
    // A caller the walk does not reach is counted.
    if (first == depth || CalledByTheProgram(frames, depth, first)) {
        g_counted.fetch_add(1, std::memory_order_relaxed);
        Trace(frames, depth);
    }
    t_inHook = false;
}

// A malloc of the counting thread: counted when the program called it.
void NoteMalloc()
{
    if (!t_counting || t_inHook || t_inNew)
        return;
    t_inHook = true;
    void* frames[kTraceDepth];
    const int depth = backtrace(frames, kTraceDepth);
    if (CalledByTheProgram(frames, depth, 2)) {
        g_counted.fetch_add(1, std::memory_order_relaxed);
        Trace(frames, depth);
    }
    t_inHook = false;
}

// operator new's malloc, counted once (as the new).
void* AllocateOnce(std::size_t bytes, void* caller)
{
    NoteAllocation(caller);
    t_inNew = true;
    void* p = std::malloc(bytes ? bytes : 1);
    t_inNew = false;
    return p;
}

void* Allocate(std::size_t bytes, void* caller)
{
    // A test may ask for this one to fail (support/FailingAllocation.h).
    RefuseAllocationIfAsked();
    void* p = AllocateOnce(bytes, caller);
    if (!p)
        throw std::bad_alloc();
    return p;
}

#else // ORVIA_SANITIZED

// The allocation functions that code calls, as the program exports them
// (the sanitizer's interceptors); the frames below them are the sanitizer's.
bool IsAllocationFunction(const char* name)
{
    static const char* const kNames[] = {
        "malloc", "calloc", "realloc", "reallocarray", "aligned_alloc", "posix_memalign", "memalign",
        "valloc", "pvalloc", "strdup", "strndup", "_Znwm", "_Znam", "_ZnwmRKSt9nothrow_t",
        "_ZnamRKSt9nothrow_t", "_ZnwmSt11align_val_t", "_ZnamSt11align_val_t",
        "_ZnwmSt11align_val_tRKSt9nothrow_t", "_ZnamSt11align_val_tRKSt9nothrow_t"};
    if (!name)
        return false;
    // The sanitizer's malloc is named after its interceptor as well.
    static const char kInterceptor[] = "__interceptor_";
    if (std::strncmp(name, kInterceptor, sizeof(kInterceptor) - 1) == 0)
        name += sizeof(kInterceptor) - 1;
    for (const char* known : kNames) {
        if (std::strcmp(name, known) == 0)
            return true;
    }
    return false;
}

// Every allocation of the counting thread: counted when the program called it.
void OnAllocation(const volatile void*, size_t)
{
    if (!t_counting || t_inHook)
        return;
    t_inHook = true;
    void* frames[kTraceDepth];
    const int depth = backtrace(frames, kTraceDepth);
    int caller = depth;
    for (int i = 1; i < depth; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) && IsAllocationFunction(info.dli_sname)) {
            caller = i + 1;
            break;
        }
    }
    if (CalledByTheProgram(frames, depth, caller)) {
        g_counted.fetch_add(1, std::memory_order_relaxed);
        Trace(frames, depth);
    }
    t_inHook = false;
}

void OnFree(const volatile void*) {}

// Installed before any test runs.
[[maybe_unused]] const bool g_hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree) != 0;

#endif // ORVIA_SANITIZED

} // namespace orvia::test::allocations

#ifndef ORVIA_SANITIZED
extern "C" void* malloc(size_t bytes)
{
    orvia::test::allocations::NoteMalloc();
    return __libc_malloc(bytes);
}
extern "C" void* calloc(size_t count, size_t bytes)
{
    orvia::test::allocations::NoteMalloc();
    return __libc_calloc(count, bytes);
}
extern "C" void* realloc(void* p, size_t bytes)
{
    orvia::test::allocations::NoteMalloc();
    return __libc_realloc(p, bytes);
}

void* operator new(std::size_t bytes)
{
    return orvia::test::allocations::Allocate(bytes, __builtin_return_address(0));
}
void* operator new[](std::size_t bytes)
{
    return orvia::test::allocations::Allocate(bytes, __builtin_return_address(0));
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    return orvia::test::allocations::AllocateOnce(bytes, __builtin_return_address(0));
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    return orvia::test::allocations::AllocateOnce(bytes, __builtin_return_address(0));
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
#endif // ORVIA_SANITIZED

namespace orvia::test {

AllocationCount::AllocationCount()
{
    // The first call of backtrace loads its unwinder (and allocates).
    void* frames[4];
    backtrace(frames, 4);
    allocations::g_counted = 0;
    allocations::t_counting = true;
}

AllocationCount::~AllocationCount()
{
    allocations::t_counting = false;
}

int64_t AllocationCount::Counted() const
{
    return allocations::g_counted.load();
}

} // namespace orvia::test
