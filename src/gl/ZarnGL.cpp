#include "gl/ZarnGL.h"

#include "gl/ContextData.h"
#include "gl/HostGLFunctions.h"
#include "gl/LocalMatrix.h"
#include "gl/PelEntryTypes.h"

#include <atomic>

// Construction, tables, contexts and the lock-and-forward pattern. The video
// operations are in ZarnGLVideo.cpp, animations, escapes and registers in
// ZarnGLAnimation.cpp, the host-side state in ZarnGLState.cpp.

namespace {

std::atomic<uint64_t> g_nextSerial{1};

using PelIndex = PelVTable::Index;

} // namespace

// What each thread keeps: for which object (by serial, never reused), its
// selected context, that context's data, and the context the renderer last
// accepted on the thread.
struct CZarnGL::ThreadState
{
    uint64_t owner = 0;
    void* context = nullptr;
    CContextData* data = nullptr;
    void* accepted = nullptr;
};

CZarnGL::CZarnGL() : m_serial(g_nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

CZarnGL::CZarnGL(std::string folder)
    : m_folder(std::move(folder)), m_fixedFolder(true), m_serial(g_nextSerial.fetch_add(1))
{
    LoadTables();
}

CZarnGL::~CZarnGL()
{
    m_videoTable.Free();
    m_gluTable.Free();
    m_glTable.Free();
    m_pelTable.Free();
}

CZarnGL::ThreadState& CZarnGL::State()
{
    static thread_local ThreadState state;
    if (state.owner != m_serial)
        state = ThreadState{m_serial, nullptr, nullptr, nullptr};
    return state;
}

// ---- tables and identity ----

void CZarnGL::LoadTables()
{
    if (!m_fixedFolder)
        m_folder = VTable::ConfiguredFolder();
    m_pelTable.Folder(m_folder);
    m_glTable.Folder(m_folder);
    m_gluTable.Folder(m_folder);
    m_videoTable.Folder(m_folder);
    m_pelTable.LoadLibraryA(kRendererGLLibrary);
    m_glTable.LoadLibraryA(kRendererGLLibrary);
    m_gluTable.LoadLibraryA(kRendererGLULibrary);
    m_videoTable.LoadLibraryA(kRendererVideoLibrary);
}

void CZarnGL::LoadFunctionTable()
{
    LoadTables();
    TimeLog("LoadFunctionTable");
}

void CZarnGL::UnloadFunctionTable()
{
    m_pelTable.Free();
    m_glTable.Free();
    m_gluTable.Free();
    m_videoTable.Free();
    m_videoType = -1;
    TimeLog("UnloadFunctionTable");
}

// Null while no renderer library is loaded (no board, no version).
const char* CZarnGL::Version()
{
    return m_pelTable.Loaded() ? m_pelTable.Version() : nullptr;
}

int CZarnGL::Build()
{
    return m_pelTable.Build();
}

bool CZarnGL::IsZarn()
{
    return true;
}

int CZarnGL::BitCount(void*)
{
    return 32;
}

bool CZarnGL::AlphaSupported(void*)
{
    return true;
}

// ---- per-thread context and the call lock ----

void* CZarnGL::CurrentContext()
{
    ThreadState& state = State();
    if (state.data && state.data->Dead())
        LookUpAgain(state);
    return state.context;
}

void CZarnGL::LookUpAgain(ThreadState& state)
{
    state.data = ContextMap().Find(state.context);
    if (!state.data)
        state.context = nullptr;
}

void CZarnGL::CurrentContext(void* context)
{
    ThreadState& state = State();
    state.context = context;
    state.data = context ? ContextData(context) : nullptr;
}

CContextData* CZarnGL::ContextData(void* context)
{
    return CHostGL::ContextData(context);
}

CContextData* CZarnGL::LockCurrentData()
{
    ThreadState& state = State();
    CContextData* data = state.data;
    if (!data)
        return nullptr;
    data->LockContext();
    if (!data->Dead())
        return data;
    // The context was deleted (on this or another thread): look it up again.
    data->UnlockContext();
    LookUpAgain(state);
    data = state.data;
    if (data)
        data->LockContext();
    return data;
}

CZarnGL::CallLock::~CallLock()
{
    if (m_data)
        m_data->UnlockContext();
}

CContextData* CZarnGL::CurrentData()
{
    CContextData* data = State().data;
    return data && !data->Dead() ? data : nullptr;
}

CLocalMatrix* CZarnGL::CurrentMatrix()
{
    CContextData* data = CurrentData();
    return data ? data->LocalMatrix() : nullptr;
}

bool CZarnGL::LockContext(void* context)
{
    CContextData* data = context ? ContextData(context) : nullptr;
    return data && data->LockContext();
}

bool CZarnGL::UnlockContext(void* context)
{
    CContextData* data = context ? ContextData(context) : nullptr;
    return data && data->UnlockContext();
}

bool CZarnGL::LockList()
{
    CContextData* data = CurrentData();
    return data && data->LockList();
}

bool CZarnGL::UnlockList()
{
    CContextData* data = CurrentData();
    return data && data->UnlockList();
}

// ---- contexts ----

void* CZarnGL::CreateContext(int count, void** devices)
{
    CGL::CreateContext(count, devices);
    const TimeLogOnReturn timing(*this, "CreateContext");
    auto create = Pel<pelCreateContext_t*>(PelIndex::pelCreateContext);
    return create ? create(count, devices) : nullptr;
}

bool CZarnGL::DeleteContext(void* context)
{
    {
        const CallLock lock(*this);
        CGL::DeleteContext(context);
        if (auto remove = Pel<pelDeleteContext_t*>(PelIndex::pelDeleteContext))
            remove(context);
    }
    // Retires the data (under its own lock, after any call on it in another
    // thread has finished); this thread's selection, and every other
    // thread's, finds it dead at the next call. Done after this thread's own
    // context lock is released, so that two threads deleting each other's
    // current contexts cannot wait for each other.
    ContextMap().FreeContext(context);
    TimeLog("DeleteContext");
    return true;
}

bool CZarnGL::MakeCurrent(void* context, void* device)
{
    if (!context) {
        CurrentContext(nullptr);
        return false;
    }
    bool accepted = false;
    {
        const CallLock lock(*this);
        CGL::MakeCurrent(context, device);
        ThreadState& state = State();
        if (auto makeCurrent = Pel<pelMakeCurrent_t*>(PelIndex::pelMakeCurrent)) {
            accepted = makeCurrent(context) != 0;
            if (accepted)
                state.accepted = context;
        } else {
            accepted = context == state.accepted;
        }
        TimeLog("MakeCurrent");
    }
    CurrentContext(context);
    return accepted;
}

void* CZarnGL::GetCurrentContext()
{
    CGL::GetCurrentContext();
    return CurrentContext();
}

void* CZarnGL::GetCurrentDevice()
{
    CGL::GetCurrentDevice();
    return nullptr;
}

bool CZarnGL::ShareLists(void* context1, void* context2)
{
    CGL::ShareLists(context1, context2);
    return context1 == context2;
}

bool CZarnGL::SwapBuffers(void* device)
{
    const CallLock lock(*this);
    CGL::SwapBuffers(device);
    if (auto swap = Pel<pelSwapBuffers_t*>(PelIndex::__pelSwapBuffers))
        swap();
    TimeLog("SwapBuffers");
    return true;
}

void CZarnGL::DrawBuffer(unsigned int mode, void* context)
{
    const CallLock lock(*this);
    CGL::DrawBuffer(mode, context);
    if (auto select = Pel<pelSelectBuffer_t*>(PelIndex::pelSelectBuffer))
        select(context, mode);
    TimeLog("DrawBuffer");
}

void CZarnGL::WaitForField(unsigned int field, void* context)
{
    const CallLock lock(*this);
    CGL::WaitForField(field, context);
    if (auto wait = Pel<pelWaitForField_t*>(PelIndex::pelWaitForField))
        wait(context, field);
    TimeLog("WaitForField");
}

// ---- OpenGL operations with a body of their own here ----

void CZarnGL::Enable(unsigned int cap, void* context)
{
    const CallLock lock(*this);
    CGL::Enable(cap, context);
    if (auto enable = GLEntry<decltype(&::glEnable)>(GlVTable::Index::glEnable))
        enable(cap);
    TimeLog("Enable");
}

void CZarnGL::Disable(unsigned int cap, void* context)
{
    const CallLock lock(*this);
    CGL::Disable(cap, context);
    if (auto disable = GLEntry<decltype(&::glDisable)>(GlVTable::Index::glDisable))
        disable(cap);
    TimeLog("Disable");
}

int CZarnGL::Begin(unsigned int mode)
{
    const CallLock lock(*this);
    CGL::Begin(mode);
    if (auto begin = GLEntry<decltype(&::glBegin)>(GlVTable::Index::glBegin))
        begin(mode);
    TimeLog("Begin");
    return GL_RENDER;
}

unsigned int CZarnGL::GetError()
{
    const CallLock lock(*this);
    CGL::GetError();
    const TimeLogOnReturn timing(*this, "GetError");
    auto error = GLEntry<decltype(&::glGetError)>(GlVTable::Index::glGetError);
    return error ? error() : GL_INVALID_OPERATION;
}

// ---- the plain forwards ----
//
// Every row of gl/GLOperations.def whose host column is GL, GLU or GL_OWN,
// except those with a body of their own (the list below), locks, traces,
// calls the entry of the same name ("gl" or "glu" + name) in the OpenGL or
// GLU table with the arguments unchanged, times itself, unlocks, and answers
// the entry's result, or 0 (false, null) without the entry. An operation
// whose name the table lacks only locks, traces and times itself.

// The operations written by hand (here, ZarnGLState.cpp): each name maps to
// the marker that the selector below recognises.
#define ORVIA_ZARN_OWN_Version ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_DrawBuffer ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_Enable ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_Disable ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_Begin ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_GetError ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_GetFloatv ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_GetDoublev ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_Scalef ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_Translatef ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_Rotatef ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_LoadIdentity ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_MatrixMode ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_PushMatrix ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_PopMatrix ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_LoadMatrixd ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_MultMatrixd ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_Ortho ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_Frustum ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_Viewport ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_Perspective ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_LookAt ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_ClipPlane ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_GetClipPlane ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_TexImage2D ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_BindTexture ORVIA_ZARN_MARK
#define ORVIA_ZARN_OWN_DeleteTextures ORVIA_ZARN_MARK

// ORVIA_ZARN_KIND(name) is OWN for a name listed above and FORWARD for any
// other: a listed name expands to two words, which moves OWN into the place
// that the second macro argument picks.
#define ORVIA_ZARN_MARK ~, OWN
#define ORVIA_ZARN_SECOND(first, second, ...) second
#define ORVIA_ZARN_SECOND_I(...) ORVIA_ZARN_SECOND(__VA_ARGS__)
#define ORVIA_ZARN_KIND(name) ORVIA_ZARN_SECOND_I(ORVIA_ZARN_OWN_##name, FORWARD, ~)
#define ORVIA_ZARN_PASTE(a, b) ORVIA_ZARN_PASTE_I(a, b)
#define ORVIA_ZARN_PASTE_I(a, b) a##b

#define ORVIA_ZARN_BODY(table, entries, prefix, result, name, parameters, arguments)                     \
    ORVIA_ZARN_PASTE(ORVIA_ZARN_BODY_, ORVIA_ZARN_KIND(name))(table, entries, prefix, result, name,      \
                                                               parameters, arguments)
#define ORVIA_ZARN_BODY_OWN(...)
#define ORVIA_ZARN_BODY_FORWARD(table, entries, prefix, result, name, parameters, arguments)             \
    result CZarnGL::name parameters                                                                      \
    {                                                                                                    \
        const CallLock lock(*this);                                                                      \
        CGL::name arguments;                                                                             \
        const TimeLogOnReturn timing(*this, #name);                                                      \
        constexpr long index = orvia::EntryIndexOf<entries>(#prefix, #name);                             \
        if constexpr (index < 0) {                                                                       \
            return static_cast<result>(0);                                                               \
        } else {                                                                                         \
            auto entry = reinterpret_cast<decltype(&::prefix##name)>(table[index]);                      \
            return entry ? static_cast<result>(entry arguments) : static_cast<result>(0);                \
        }                                                                                                \
    }

#define ORVIA_ZARNGL_BODY_GL(payload, result, name, parameters, arguments)                               \
    ORVIA_ZARN_BODY(m_glTable, GlEntries, gl, result, name, parameters, arguments)
#define ORVIA_ZARNGL_BODY_GL_OWN ORVIA_ZARNGL_BODY_GL
#define ORVIA_ZARNGL_BODY_GLU(payload, result, name, parameters, arguments)                              \
    ORVIA_ZARN_BODY(m_gluTable, GluEntries, glu, result, name, parameters, arguments)
#define ORVIA_ZARNGL_BODY_WIN ORVIA_GLOP_NOTHING
#define ORVIA_ZARNGL_BODY_WIN_AS ORVIA_GLOP_NOTHING
#define ORVIA_ZARNGL_BODY_NONE ORVIA_GLOP_NOTHING
#define ORVIA_GL_OP(slot, result, name, parameters, arguments, host, ...)                                \
    ORVIA_GLOP_SELECT(ORVIA_ZARNGL_BODY_, host, result, name, parameters, arguments)
#include "gl/GLOperations.def"
