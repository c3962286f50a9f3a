#include "gl/HostGL.h"

#include "gl/ContextData.h"
#include "gl/GLCmdList.h"
#include "gl/GLExtensionMap.h"
#include "gl/HostGLFunctions.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLEntries.h"

#include <utility>

CHostGL::CHostGL()
{
    orvia::HostGLFunctions::Load();
    m_contextMap.GL(this);
}

CHostGL::~CHostGL() = default;

// ---- identity, command list and per-context state ----

const char* CHostGL::Version()
{
    return reinterpret_cast<const char*>(orvia::g_hostGL.GetString(GL_VERSION));
}

void CHostGL::CommandList(CGLCmdList* list)
{
    if (CContextData* data = ContextData())
        data->SetCommandList(list);
}

CGLCmdList* CHostGL::CommandList()
{
    return nullptr;
}

bool CHostGL::HasExtension(const char* name)
{
    CContextData* data = ContextData();
    CGLExtensionMap* extensions = data ? data->ExtensionMap() : nullptr;
    return extensions && extensions->HasExtension(name);
}

orvia::GLProc CHostGL::GetFunction(const char* name)
{
    CContextData* data = ContextData();
    CGLExtensionMap* extensions = data ? data->ExtensionMap() : nullptr;
    return extensions ? extensions->GetFunction(name) : nullptr;
}

CContextData* CHostGL::ContextData(void* context)
{
    return m_contextMap.ContextData(context);
}

CContextData* CHostGL::ContextData()
{
    return ContextData(CurrentContext());
}

void CHostGL::InBegin(bool on)
{
    if (CContextData* data = ContextData())
        data->InBegin(on);
}

bool CHostGL::InBegin()
{
    CContextData* data = ContextData();
    return data && data->InBegin();
}

// ---- blending ----

namespace {
thread_local bool t_coverageAlpha = false;
PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparateEntry()
{
    return orvia::ProcessGL().BlendFuncSeparate;
}
} // namespace

bool CHostGL::SetCoverageAlpha(bool on)
{
    return std::exchange(t_coverageAlpha, on);
}

void CHostGL::BlendFunc(unsigned int sfactor, unsigned int dfactor)
{
    CGL::BlendFunc(sfactor, dfactor);
    if (t_coverageAlpha && sfactor == GL_SRC_ALPHA && BlendFuncSeparateEntry())
        BlendFuncSeparateEntry()(sfactor, dfactor, GL_ONE, dfactor);
    else
        orvia::g_hostGL.BlendFunc(sfactor, dfactor);
    TimeLog("BlendFunc");
}

// ---- operations with a context argument the host does not use ----

void CHostGL::DrawBuffer(unsigned int mode, void* context)
{
    CGL::DrawBuffer(mode, context);
    orvia::g_hostGL.DrawBuffer(mode);
    TimeLog("DrawBuffer");
}

void CHostGL::Enable(unsigned int cap, void* context)
{
    CGL::Enable(cap, context);
    orvia::g_hostGL.Enable(cap);
    TimeLog("Enable");
}

void CHostGL::Disable(unsigned int cap, void* context)
{
    CGL::Disable(cap, context);
    orvia::g_hostGL.Disable(cap);
    TimeLog("Disable");
}

// ---- primitives and display lists, with the command-list hooks ----

int CHostGL::Begin(unsigned int mode)
{
    if (CGLCmdList* list = CommandList())
        list->Clear();
    CGL::Begin(mode);
    orvia::g_hostGL.Begin(mode);
    TimeLog("Begin");
    InBegin(true);
    return GL_RENDER;
}

void CHostGL::End()
{
    CGL::End();
    orvia::g_hostGL.End();
    TimeLog("End");
    InBegin(false);
    if (CGLCmdList* list = CommandList())
        list->Execute(this);
}

void CHostGL::CallList(unsigned int list)
{
    CGLCmdList* commands = CommandList();
    const bool replay = commands && !InBegin();
    if (replay)
        commands->Clear();
    CGL::CallList(list);
    orvia::g_hostGL.CallList(list);
    if (replay)
        commands->Execute(this);
    TimeLog("CallList");
}

void CHostGL::CallLists(int n, unsigned int type, const void* lists)
{
    CGLCmdList* commands = CommandList();
    const bool replay = commands && !InBegin();
    if (replay)
        commands->Clear();
    CGL::CallLists(n, type, lists);
    orvia::g_hostGL.CallLists(n, type, lists);
    if (replay)
        commands->Execute(this);
    TimeLog("CallLists");
}

// ---- forwarded operations: base trace line, driver entry, time log ----
//
// Generated from the rows of gl/GLOperations.def whose host column is GL or
// GLU; the table of driver entries has a member of the operation's name for
// each (gl/HostGLFunctions.h).

#define ORVIA_HOSTGL_BODY_GL(payload, result, name, parameters, arguments)                               \
    ORVIA_HOSTGL_FORWARD_BODY(CHostGL, result, name, parameters, arguments, name)
#define ORVIA_HOSTGL_BODY_GLU ORVIA_HOSTGL_BODY_GL
#define ORVIA_HOSTGL_BODY_GL_OWN ORVIA_GLOP_NOTHING
#define ORVIA_HOSTGL_BODY_WIN ORVIA_GLOP_NOTHING
#define ORVIA_HOSTGL_BODY_WIN_AS ORVIA_GLOP_NOTHING
#define ORVIA_HOSTGL_BODY_NONE ORVIA_GLOP_NOTHING
#define ORVIA_GL_OP(slot, result, name, parameters, arguments, host, ...)                                \
    ORVIA_GLOP_SELECT(ORVIA_HOSTGL_BODY_, host, result, name, parameters, arguments)
#include "gl/GLOperations.def"

