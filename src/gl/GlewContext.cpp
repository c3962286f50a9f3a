#include "gl/GlewContext.h"

#include "gl/EGLFunctionTable.h"
#include "gl/GLCapabilities.h"
#include "gl/GLFunctionTable.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

#include <mutex>

namespace {

// The CGlewContext whose MakeCurrent(true) made the calling thread's
// selection, so that destroying another context leaves the selection alone.
thread_local const CGlewContext* t_selector = nullptr;

std::mutex g_capabilitiesMutex;   // one reader at a time; see ReadCapabilities

GLint IntegerOf(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void CopyGLFlags(const CGLFunctionTable& gl, orvia::GLCapabilities* caps)
{
    caps->multitexture = gl.multitexture;
    caps->vertexBufferObject = gl.vertexBufferObject;
    caps->pixelBufferObject = gl.pixelBufferObject;
    caps->framebufferObject = gl.framebufferObject;
    caps->framebufferBlit = gl.framebufferBlit;
    caps->framebufferMultisample = gl.framebufferMultisample;
    caps->shaderObjects = gl.shaderObjects;
    caps->textureNonPowerOfTwo = gl.textureNonPowerOfTwo;
    caps->textureRectangle = gl.textureRectangle;
    caps->textureFilterAnisotropic = gl.textureFilterAnisotropic;
    caps->generateMipmap = gl.generateMipmap;
    caps->blendFuncSeparate = gl.blendFuncSeparate;
    caps->packedDepthStencil = gl.packedDepthStencil;
}

// The four limits, in their reading order; each is 0 when the driver does not
// know the name (the error is dropped).
void ReadLimits(orvia::GLCapabilities* caps)
{
    caps->maxColorAttachments = IntegerOf(GL_MAX_COLOR_ATTACHMENTS);
    caps->maxRenderbufferSize = IntegerOf(GL_MAX_RENDERBUFFER_SIZE);
    caps->maxSamples = IntegerOf(GL_MAX_SAMPLES);
    caps->maxIntegerSamples = IntegerOf(GL_MAX_INTEGER_SAMPLES);
    while (glGetError() != GL_NO_ERROR) {
    }
}

void LogLimits(const orvia::GLCapabilities& caps)
{
    CLogger& log = CLogger::Instance();
    log.Log(1, "FBO", "%d maximum color attachments supported", caps.maxColorAttachments);
    log.Log(1, "FBO", "%d maximum renderbuffer size supported", caps.maxRenderbufferSize);
    log.Log(1, "FBO", "%d maximum samples supported", caps.maxSamples);
    log.Log(1, "FBO", "%d maximum integer samples supported", caps.maxIntegerSamples);
}

} // namespace

CGlewContext::~CGlewContext()
{
    InitTables();
    if (t_selector == this) {
        glewSetContext(nullptr);
        eglewSetContext(nullptr);
        t_selector = nullptr;
    }
}

bool CGlewContext::InitGL()
{
    if (m_gl) {
        return true;
    }
    const CGLFunctionTable* table = CGLFunctionTable::Load();
    if (!table) {
        glewSetContext(nullptr);
        return false;
    }
    m_gl = table;
    glewSetContext(table);
    glewSetGlobalContext(table);
    return true;
}

bool CGlewContext::InitWGL()
{
    if (m_wgl) {
        return true;
    }
    const CEGLFunctionTable* table = CEGLFunctionTable::Load();
    if (!table) {
        eglewSetContext(nullptr);
        return false;
    }
    m_wgl = table;
    eglewSetContext(table);
    eglewSetGlobalContext(table);
    return true;
}

bool CGlewContext::Init()
{
    return InitGL() && InitWGL() && ReadCapabilities();
}

bool CGlewContext::InitTables()
{
    const bool gl = InitGL();
    const bool wgl = InitWGL();
    if (gl && wgl) {
        ReadCapabilities();
    }
    return gl && wgl;
}

bool CGlewContext::MakeCurrent(bool on)
{
    const bool ready = InitTables();
    glewSetContext(on ? m_gl : nullptr);
    eglewSetContext(on ? m_wgl : nullptr);
    t_selector = on ? this : nullptr;
    return ready;
}

bool CGlewContext::ReadCapabilities()
{
    if (orvia::CapabilitiesRead()) {
        return true;
    }
    const CGLFunctionTable* gl = orvia::ThreadGLTable();
    const CEGLFunctionTable* wgl = orvia::ThreadEGLTable();
    if (!gl || !wgl || !glGetString(GL_VERSION)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(g_capabilitiesMutex);
    if (orvia::CapabilitiesRead()) {
        return true;
    }
    orvia::GLCapabilities caps;
    caps.pbuffer = wgl->pbuffer;
    caps.surfaceless = wgl->surfaceless;
    CopyGLFlags(*gl, &caps);
    ReadLimits(&caps);
    LogLimits(caps);
    orvia::StoreCapabilities(caps);
    return true;
}
