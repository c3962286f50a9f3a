#include "output/effectsboard/YuvaTranscodeShader.h"

#include "gl/glsl/GLSLFragmentShader.h"
#include "gl/glsl/GLSLProgram.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

namespace orvia {

namespace {

constexpr GLenum kYuvaTextureRectangle = 0x84F5;
constexpr int32_t kYuvaHdLines = 576;

} // namespace

CYuvaTranscodeShader::~CYuvaTranscodeShader()
{
    Release();
}

void CYuvaTranscodeShader::Release()
{
    if (!EglContext::Current()) {
        // Without a context the names cannot be deleted; they go with the share group.
        m_texture = 0;
        m_program = nullptr;
        m_linked = false;
        return;
    }
    if (m_texture) {
        GLuint texture = m_texture;
        glDeleteTextures(1, &texture);
        m_texture = 0;
    }
    if (m_program) {
        m_program->Release();
        m_program = nullptr;
    }
    m_linked = false;
}

bool CYuvaTranscodeShader::Prepare(int32_t width, int32_t height, bool force)
{
    if (!force && IsPrepared() && width == m_width && height == m_height)
        return true;
    Release();
    if (width < 1 || height < 1)
        return false;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    m_texture = texture;
    glBindTexture(kYuvaTextureRectangle, texture);
    glTexParameteri(kYuvaTextureRectangle, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(kYuvaTextureRectangle, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(kYuvaTextureRectangle, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(kYuvaTextureRectangle, 0);
    m_width = width;
    m_height = height;
    m_program = new CGLSLProgram;
    m_program->SetName("TranscodeYuva");
    if (!m_program->Create())
        return false;
    auto* shader = new CGLSLFragmentShader;
    if (!shader->LoadFromFile("Shaders\\TranscodeYuva.frag")) {
        shader->Release();
        CLogger::Instance().Log(7, "FB", "The shader Shaders\\TranscodeYuva.frag did not load");
        return false;
    }
    if (!m_program->Attach(shader)) {
        if (!m_program->IsValid())
            shader->Release();
        return false;
    }
    m_linked = m_program->Link();
    return m_linked;
}

bool CYuvaTranscodeShader::Transcode(int32_t width, int32_t height)
{
    if (width < 1 || height < 1) {
        CLogger::Instance().Log(7, "FB", "Invalid width/height in TranscodeYuva");
        return false;
    }
    if (!IsPrepared() || width > m_width || height > m_height)
        return false;
    glBindTexture(kYuvaTextureRectangle, m_texture);
    glCopyTexSubImage2D(kYuvaTextureRectangle, 0, 0, 0, 0, 0, width, height);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_program->Use(true);
    // The drawing colour's red chooses the matrix (the shader's high-definition test).
    glColor4f(height > kYuvaHdLines ? 1.0f : 0.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(static_cast<float>(width), 0.0f);
    glVertex2f(static_cast<float>(width), 0.0f);
    glTexCoord2f(static_cast<float>(width), static_cast<float>(height));
    glVertex2f(static_cast<float>(width), static_cast<float>(height));
    glTexCoord2f(0.0f, static_cast<float>(height));
    glVertex2f(0.0f, static_cast<float>(height));
    glEnd();
    glFinish();
    m_program->Use(false);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    glBindTexture(kYuvaTextureRectangle, 0);
    return true;
}

} // namespace orvia
