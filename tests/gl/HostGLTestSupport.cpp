#include "HostGLTestSupport.h"

#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLProc.h"

#include <cstring>

namespace orvia::test {

void HostGLTest::SetUp()
{
    ASSERT_NE(EglContext::Root(), nullptr) << "OpenGL cannot start: " << EglContext::RootError();
    CDualGL::Register();
    if (EglContext* current = EglContext::Current())
        current->DoneCurrent();
    SetCurrentContextType(ContextTypeWin);
}

void HostGLTest::TearDown()
{
    EXPECT_EQ(EglContext::Current(), nullptr) << "a test left a context current";
    if (EglContext* current = EglContext::Current())
        current->DoneCurrent();
    SetCurrentContextType(ContextTypeWin);
}

CDualGL& HostGLTest::Dual()
{
    return orvia::ServiceOrDefault<CDualGL>();
}

std::unique_ptr<EglContext> HostGLTest::MakeContext(int width, int height, EglSurfaceKind kind,
                                                    const char* name)
{
    EglContextOptions options;
    options.surface = kind;
    options.name = name;
    std::string error;
    std::unique_ptr<EglContext> context = EglContext::Create(width, height, options, &error);
    EXPECT_NE(context, nullptr) << error;
    return context;
}

TraceCapture::TraceCapture(CGL* gl, bool time) : m_gl(gl), m_time(time)
{
    m_file = std::tmpfile();
    m_gl->Log(m_file);
    m_gl->Time(time);
}

TraceCapture::~TraceCapture()
{
    m_gl->Time(false);
    m_gl->Log(nullptr); // closes the file
}

std::vector<std::string> TraceCapture::Take()
{
    std::vector<std::string> lines;
    if (!m_file)
        return lines;
    std::fflush(m_file);
    std::fseek(m_file, m_read, SEEK_SET);
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, m_file)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        lines.push_back(line);
    }
    m_read = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    return lines;
}

bool TraceCapture::Has(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& line : lines) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

namespace {

float ColourChannel(uint32_t rgba, int shift)
{
    return static_cast<float>((rgba >> shift) & 255u) / 255.0f;
}

} // namespace

void DrawQuadThrough(CGL* gl, int width, int height, uint32_t background, QuadRect quad, uint32_t colour)
{
    gl->Viewport(0, 0, width, height);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Ortho(0.0, width, 0.0, height, -1.0, 1.0);
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->ClearColor(ColourChannel(background, 24), ColourChannel(background, 16), ColourChannel(background, 8),
                   ColourChannel(background, 0));
    gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->Disable(GL_TEXTURE_2D, nullptr);
    gl->Color4f(ColourChannel(colour, 24), ColourChannel(colour, 16), ColourChannel(colour, 8),
                ColourChannel(colour, 0));
    gl->Begin(GL_QUADS);
    gl->Vertex2i(quad.x0, quad.y0);
    gl->Vertex2i(quad.x1, quad.y0);
    gl->Vertex2i(quad.x1, quad.y1);
    gl->Vertex2i(quad.x0, quad.y1);
    gl->End();
    gl->Finish();
}

void ExpectQuad(const Image& image, uint32_t background, QuadRect quad, uint32_t colour)
{
    ASSERT_FALSE(image.IsEmpty());
    const int top = image.height - 1;
    EXPECT_EQ(image.PixelRGBA(quad.x0, top - quad.y0), colour);
    EXPECT_EQ(image.PixelRGBA(quad.x1 - 1, top - (quad.y1 - 1)), colour);
    EXPECT_EQ(image.PixelRGBA((quad.x0 + quad.x1) / 2, top - (quad.y0 + quad.y1) / 2), colour);
    EXPECT_EQ(image.PixelRGBA(quad.x1, top - quad.y0), background);
    EXPECT_EQ(image.PixelRGBA(quad.x0, top - quad.y1), background);
    EXPECT_EQ(image.PixelRGBA(0, 0), background);
}

HostFramebuffer::HostFramebuffer(int width, int height)
{
    auto genFramebuffers = GetGLProcAs<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    auto bindFramebuffer = GetGLProcAs<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    auto genRenderbuffers = GetGLProcAs<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    auto bindRenderbuffer = GetGLProcAs<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    auto storage = GetGLProcAs<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
    auto attach = GetGLProcAs<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
    auto status = GetGLProcAs<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    if (!genFramebuffers || !bindFramebuffer || !genRenderbuffers || !bindRenderbuffer || !storage ||
        !attach || !status)
        return;
    genFramebuffers(1, &m_framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    genRenderbuffers(1, &m_colour);
    bindRenderbuffer(GL_RENDERBUFFER, m_colour);
    storage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    m_complete = status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

HostFramebuffer::~HostFramebuffer()
{
    auto bindFramebuffer = GetGLProcAs<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    auto deleteFramebuffers = GetGLProcAs<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    auto deleteRenderbuffers = GetGLProcAs<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
    if (bindFramebuffer)
        bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (deleteFramebuffers && m_framebuffer)
        deleteFramebuffers(1, &m_framebuffer);
    if (deleteRenderbuffers && m_colour)
        deleteRenderbuffers(1, &m_colour);
}

} // namespace orvia::test
