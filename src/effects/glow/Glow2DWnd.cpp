#include "effects/glow/Glow2DWnd.h"

#include "effects/EffectGL.h"
#include "effects/EffectProgramShare.h"
#include "effects/ShaderProgramBuild.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "output/render/FrameBufferObject.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

namespace {

constexpr uint32_t kBlurFlags = orvia::CFrameBufferObject::kColourTexture | orvia::CFrameBufferObject::kRectangle;

bool BuildEdgeProgram(CEffectProgramShare::Objects& objects)
{
    CGLSLProgram* program =
        orvia::effects::BuildShaderProgram(CGlow2DWnd::kName, {{GL_FRAGMENT_SHADER, "Shaders\\Blur2DText.frag"}});
    if (!program) {
        return false;
    }
    objects.programs.push_back(program);
    return true;
}

CWindow2D* WindowOf(CPrimitive* target)
{
    return target && target->GetTypeId() == orvia::ptype::TextWindow ? dynamic_cast<CWindow2D*>(target) : nullptr;
}

// The quad of the window's pixels, with the pixels as its texture
// coordinates (rectangle textures).
void PixelQuad(int32_t width, int32_t height)
{
    const auto w = static_cast<GLfloat>(width);
    const auto h = static_cast<GLfloat>(height);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(0, h);
    glVertex2f(0, h);
    glTexCoord2f(w, h);
    glVertex2f(w, h);
    glTexCoord2f(w, 0);
    glVertex2f(w, 0);
    glEnd();
}

void ReadColour(CArchive& ar, CGlow2DWnd::Colour& colour)
{
    ar >> colour[0] >> colour[1] >> colour[2] >> colour[3];
}

void WriteColour(CArchive& ar, const CGlow2DWnd::Colour& colour)
{
    ar << colour[0] << colour[1] << colour[2] << colour[3];
}

} // namespace

CGlow2DWnd::CGlow2DWnd(CPrimitive* owner) : CObjectEffect(owner)
{
    m_nType = orvia::effects::kTextWindowGlow;
    m_strName = QString::fromLatin1(kName);
}

CGlow2DWnd::~CGlow2DWnd()
{
    m_pBlurFBO1.reset();
    m_pBlurFBO2.reset();
    m_pPrimaryFBO.reset();
    if (m_nWindowTexture != 0) {
        glDeleteTextures(1, &m_nWindowTexture);
        m_nWindowTexture = 0;
    }
    if (m_holdsShare) {
        Share().Release();
    }
}

int32_t CGlow2DWnd::SharedInstanceCount()
{
    return Share().InstanceCount();
}

void CGlow2DWnd::SetOffset(float x, float y)
{
    m_fOffsetX = x;
    m_fOffsetY = y;
}

bool CGlow2DWnd::Initialize()
{
    if (!m_pBlurFBO1) {
        m_pBlurFBO1 = std::make_unique<orvia::CFrameBufferObject>(QStringLiteral("Glow2DWnd - 1"));
    }
    if (!m_pBlurFBO2) {
        m_pBlurFBO2 = std::make_unique<orvia::CFrameBufferObject>(QStringLiteral("Glow2DWnd - 2"));
    }
    if (!m_pPrimaryFBO) {
        m_pPrimaryFBO = std::make_unique<orvia::CFrameBufferObject>(QStringLiteral("Glow2DWnd - Primary"));
    }
    if (!m_holdsShare) {
        m_holdsShare = Share().Acquire(BuildEdgeProgram);
    }
    return m_holdsShare;
}

void CGlow2DWnd::ResizeBuffers(double width, double height)
{
    if (!m_pBlurFBO1 || !m_pBlurFBO2) {
        return;
    }
    const auto w = static_cast<int32_t>(width);
    const auto h = static_cast<int32_t>(height);
    // A size of 0 is refused (and logged) by the buffers; the effect keeps
    // what it has.
    m_pBlurFBO1->Create(h, w, kBlurFlags);
    m_pBlurFBO2->Create(h, w, kBlurFlags);
    if (m_nWindowTexture != 0) {
        glDeleteTextures(1, &m_nWindowTexture);
        m_nWindowTexture = 0;
    }
    if (w > 0 && h > 0) {
        glGenTextures(1, &m_nWindowTexture);
        glBindTexture(m_nTextureTarget, m_nWindowTexture);
        glTexImage2D(m_nTextureTarget, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(m_nTextureTarget, 0);
    }
    m_dWidth = width;
    m_dHeight = height;
}

bool CGlow2DWnd::HasWindowSize() const
{
    return m_dWidth >= 1.0 && m_dHeight >= 1.0 && m_nWindowTexture != 0 && m_pBlurFBO1 && m_pBlurFBO1->IsValid()
           && m_pBlurFBO2 && m_pBlurFBO2->IsValid();
}

void CGlow2DWnd::PreRender(int32_t, int32_t)
{
    EnsureInitialized();
    CWindow2D* window = WindowOf(m_pTarget);
    if (!m_pPrimaryFBO || !window || !window->GetSceneGraph() || orvia::effects::InSelectionMode()) {
        return;
    }
    const orvia::engine2d::Rect32& rect = window->GetCanvasRect();
    const bool sized = rect.Width() == m_dWidth && rect.Height() == m_dHeight && HasWindowSize();
    if (!sized && rect.Width() > 0 && rect.Height() > 0) {
        ResizeBuffers(rect.Width(), rect.Height());
    }
    // The primary buffer takes the canvas's size: the window draws into it
    // where it would draw on the canvas.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!m_pPrimaryFBO->HasSize(viewport[2], viewport[3])) {
        m_pPrimaryFBO->Create(viewport[3], viewport[2], 0);
    }
    if (!m_pPrimaryFBO->IsValid()) {
        return;
    }
    m_pPrimaryFBO->Bind(GL_FRAMEBUFFER);
    glClearColor(m_FaceColor[0], m_FaceColor[1], m_FaceColor[2], 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Flat and unrotated into the buffer.
    m_savedSceneCamera = window->GetUseSceneCamera();
    window->SetUseSceneCamera(false);
}

void CGlow2DWnd::PostRender(int32_t, int32_t)
{
    CWindow2D* window = WindowOf(m_pTarget);
    if (!m_pPrimaryFBO || !m_pPrimaryFBO->IsBound() || !window || !window->GetSceneGraph() || orvia::effects::InSelectionMode()) {
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const orvia::engine2d::Rect32& rect = window->GetCanvasRect();
    const int32_t x = rect.left;
    const int32_t y = viewport[3] - rect.bottom;
    if (HasWindowSize()) {
        glEnable(m_nTextureTarget);
        glBindTexture(m_nTextureTarget, m_nWindowTexture);
        glCopyTexImage2D(m_nTextureTarget, 0, GL_RGBA, x, y, rect.Width(), rect.Height(), 0);
        // The blur's input.
        m_pBlurFBO1->BindTexture(0, 0);
        glCopyTexImage2D(m_nTextureTarget, 0, GL_RGBA, x, y, rect.Width(), rect.Height(), 0);
    }
    m_pPrimaryFBO->Unbind();
    window->SetUseSceneCamera(m_savedSceneCamera);
    DrawEffect();
}

void CGlow2DWnd::Blur(int32_t width, int32_t height)
{
    CGLSLProgram* program = Share().Program(0);
    program->Use(true);
    if (CGLSLUniform* strength = program->GetUniform("Strength")) {
        strength->SetFloatv(&m_fStrength, 1);
    }
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    for (int32_t pass = 0; pass < BlurPassCount(); ++pass) {
        orvia::CFrameBufferObject& target = pass % 2 == 0 ? *m_pBlurFBO2 : *m_pBlurFBO1;
        orvia::CFrameBufferObject& source = pass % 2 == 0 ? *m_pBlurFBO1 : *m_pBlurFBO2;
        target.Bind(GL_FRAMEBUFFER);
        source.BindTexture(0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        PixelQuad(width, height);
        target.Unbind();
    }
    program->Use(false);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

void CGlow2DWnd::CompositeInto(orvia::CFrameBufferObject& target, orvia::CFrameBufferObject& blurred, int32_t width,
                               int32_t height)
{
    target.Bind(GL_FRAMEBUFFER);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const bool faceFirst = m_pTarget->GetSceneGraph() != nullptr;
    const auto drawFace = [&] {
        glBindTexture(m_nTextureTarget, m_nWindowTexture);
        glColor4f(m_FaceColor[0], m_FaceColor[1], m_FaceColor[2], 1.0f);
        PixelQuad(width, height);
    };
    const auto drawEdge = [&] {
        blurred.BindTexture(0, 0);
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glTranslatef(-m_fOffsetX, -m_fOffsetY, 0.0f);
        const auto w = static_cast<GLfloat>(width);
        const auto h = static_cast<GLfloat>(height);
        glBegin(GL_QUADS);
        glColor4fv(m_CornerColor[kBottomLeft].data());
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glColor4fv(m_CornerColor[kTopLeft].data());
        glTexCoord2f(0, h);
        glVertex2f(0, h);
        glColor4fv(m_CornerColor[kTopRight].data());
        glTexCoord2f(w, h);
        glVertex2f(w, h);
        glColor4fv(m_CornerColor[kBottomRight].data());
        glTexCoord2f(w, 0);
        glVertex2f(w, 0);
        glEnd();
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    };
    if (faceFirst) {
        drawFace();
        drawEdge();
    } else {
        drawEdge();
        drawFace();
    }
    target.Unbind();
}

void CGlow2DWnd::DrawEffect()
{
    CWindow2D* window = WindowOf(m_pTarget);
    if (!window || !m_holdsShare || !HasWindowSize()) {
        return;
    }
    const auto width = static_cast<int32_t>(m_dWidth);
    const auto height = static_cast<int32_t>(m_dHeight);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glEnable(m_nTextureTarget);
    Blur(width, height);
    orvia::CFrameBufferObject& blurred = ResultBuffer(BlurPassCount()) == 1 ? *m_pBlurFBO1 : *m_pBlurFBO2;
    orvia::CFrameBufferObject& composite = ResultBuffer(BlurPassCount()) == 1 ? *m_pBlurFBO2 : *m_pBlurFBO1;
    CompositeInto(composite, blurred, width, height);
    // Back over the window's place on the canvas.
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    const orvia::engine2d::Rect32& rect = window->GetCanvasRect();
    glTranslatef(static_cast<GLfloat>(rect.left), static_cast<GLfloat>(viewport[3] - rect.bottom), 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    composite.BindTexture(0, 0);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    PixelQuad(width, height);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void CGlow2DWnd::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStoredVersion << static_cast<uint32_t>(m_bSingleEdgeColor ? 1 : 0);
        WriteColour(ar, m_CornerColor[kBottomLeft]);
        WriteColour(ar, m_CornerColor[kTopLeft]);
        WriteColour(ar, m_CornerColor[kBottomRight]);
        WriteColour(ar, m_CornerColor[kTopRight]);
        WriteColour(ar, m_FaceColor);
        ar << m_fStrength << m_nBlurSteps << m_fOffsetX << m_fOffsetY << m_dWidth << m_dHeight;
        return;
    }
    (void)orvia::archive::ReadDword(ar); // any version reads the same
    m_bSingleEdgeColor = orvia::archive::ReadDwordFlagIsOne(ar);
    ReadColour(ar, m_CornerColor[kBottomLeft]);
    ReadColour(ar, m_CornerColor[kTopLeft]);
    ReadColour(ar, m_CornerColor[kBottomRight]);
    ReadColour(ar, m_CornerColor[kTopRight]);
    ReadColour(ar, m_FaceColor);
    ar >> m_fStrength;
    m_nBlurSteps = orvia::archive::ReadLong(ar);
    ar >> m_fOffsetX >> m_fOffsetY;
    const double width = orvia::archive::ReadDouble(ar);
    const double height = orvia::archive::ReadDouble(ar);
    m_dWidth = width;
    m_dHeight = height;
    InitializeAfterLoad();
}

CEffectProgramShare& CGlow2DWnd::Share()
{
    static CEffectProgramShare share;
    return share;
}
