#include "gl/GLContext.h"

#include "gl/CGL.h"
#include "gl/GLContextData.h"
#include "gl/GLContextRegistry.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglDisplay.h"
#include "platform/egl/GLHeaders.h"

#include <algorithm>

namespace {

// The display's config with this EGL_CONFIG_ID, or null.
EGLConfig ConfigById(int id)
{
    orvia::EglDisplay& display = orvia::ServiceOrDefault<orvia::EglDisplay>();
    if (id <= 0 || !display.IsValid()) {
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display.Handle(), attributes, &config, 1, &count) || count != 1) {
        return nullptr;
    }
    return config;
}

} // namespace

CGLContext::CGLContext() : CGLContext(CS()) {}

CGLContext::CGLContext(const CS& standard) : m_standard(standard)
{
    InitializeBase();
    m_drawingState.Reset();
}

CGLContext::~CGLContext() = default;

void CGLContext::Initialize()
{
    InitializeBase();
}

void CGLContext::InitializeBase()
{
    m_clearColor = orvia::ContextColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_secondColor = orvia::ContextColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_data = std::make_unique<GLContextData>();
    m_nativeContext = nullptr;
    m_device = nullptr;
    m_pixelFormat = 0;
    m_description = {};
}

bool CGLContext::MakeCurrent(bool on)
{
    m_data->Glew().MakeCurrent(on);
    return true;
}

bool CGLContext::ClearView()
{
    float size[3];
    SetViewport(size, m_standard.originX, m_standard.originY, m_standard.width, m_standard.height);
    glClearColor(m_clearColor.Red(), m_clearColor.Green(), m_clearColor.Blue(), m_clearColor.Alpha());
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

bool CGLContext::Flush()
{
    GL(ContextTypeCurrent)->Flush();
    return true;
}

void CGLContext::SetViewport(float out[3], int x, int y, int width, int height)
{
    if (out) {
        out[0] = static_cast<float>(width);
        out[1] = static_cast<float>(height);
        out[2] = 0.0f;
    }
    GL(ContextTypeCurrent)->Viewport(x, y, width, height);
}

bool CGLContext::SetClearColor(const float rgba[4])
{
    if (rgba) {
        m_clearColor = orvia::ContextColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    return ClearView();
}

bool CGLContext::DescribePixelFormat(void* /*device*/, int format)
{
    EGLConfig config = ConfigById(format);
    if (!config) {
        return false;
    }
    m_description = orvia::HostDevice::Describe(config);
    return true;
}

int CGLContext::BitCount()
{
    return std::min(m_description.colorBits + m_description.alphaBits, 32);
}

CS& CGLContext::CopyStandard(CS& out)
{
    out.CS::operator=(m_standard);
    return out;
}

CGLContext* CGLContext::Current()
{
    return FindGLContext(orvia::EglContext::Current());
}

void CGLContext::TakePixelFormat(const orvia::HostDevice& device)
{
    m_pixelFormat = device.pixelFormat;
    m_description = device.format;
}

void CGLContext::TakeConfig(EGLConfig config)
{
    m_pixelFormat = orvia::HostDevice::ConfigId(config);
    m_description = orvia::HostDevice::Describe(config);
}
