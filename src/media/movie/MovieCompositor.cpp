#include "media/movie/MovieCompositor.h"

#include "media/movie/MovieMgr.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

namespace orvia {

namespace {

constexpr const char* kCompositorLog = "Movies";

// Saves the matrices the composite replaces with identities and puts them
// back (unit 0's texture matrix, which the movie programs' vertex part reads).
class IdentityMatrices
{
public:
    IdentityMatrices()
    {
        for (const GLenum mode : kModes) {
            glMatrixMode(mode);
            glPushMatrix();
            glLoadIdentity();
        }
    }
    ~IdentityMatrices()
    {
        for (const GLenum mode : kModes) {
            glMatrixMode(mode);
            glPopMatrix();
        }
        glMatrixMode(GL_MODELVIEW);
    }
    IdentityMatrices(const IdentityMatrices&) = delete;
    IdentityMatrices& operator=(const IdentityMatrices&) = delete;

private:
    static constexpr GLenum kModes[] = {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE};
};

} // namespace

bool CMovieCompositor::EnsureTarget(int32_t width, int32_t height)
{
    // Kept on the context that made it only (frame-buffer objects are per context).
    if (m_target.IsValid() && m_target.Width() == width && m_target.Height() == height
        && m_target.IsOnCurrentContext())
        return true;
    if (m_target.Create(width, height))
        return true;
    CLogger::Instance().Log(7, kCompositorLog, "Cannot make the %dx%d movie composite", width, height);
    return false;
}

void CMovieCompositor::DrawFullTexture()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

uint32_t CMovieCompositor::Composite(CMovieMgr& manager, uint32_t frameTexture, int32_t width, int32_t height)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (frameTexture == 0 || !gl || !EnsureTarget(width, height) || !m_target.Bind())
        return 0;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_POLYGON_BIT);
    bool drawn = false;
    {
        gl->ActiveTexture(GL_TEXTURE0);
        const IdentityMatrices identities;
        for (const GLenum off : {GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING, GL_CULL_FACE, GL_ALPHA_TEST, GL_SCISSOR_TEST,
                                 GL_STENCIL_TEST}) {
            glDisable(off);
        }
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, frameTexture);
        if (manager.BeginDraw(true)) {
            DrawFullTexture();
            manager.EndDraw();
            drawn = true;
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glPopAttrib();
    m_target.Unbind();
    if (!drawn) {
        CLogger::Instance().Log(3, kCompositorLog, "No movie program to composite %s with",
                                manager.GetMovieName().toUtf8().constData());
        return 0;
    }
    return m_target.Texture();
}

} // namespace orvia
