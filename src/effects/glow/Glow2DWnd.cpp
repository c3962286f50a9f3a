#include "effects/glow/Glow2DWnd.h"

#include "effects/EffectGL.h"
#include "effects/EffectProgramShare.h"
#include "effects/ShaderProgramBuild.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/egl/GLEntries.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

namespace {

// CWindow2D::SetGLRenderState: enter glyph drawing.
constexpr int32_t kEnterGlyphDrawing = 1;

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

// Layers blended by their alpha, the coverage adding up in the target's alpha
// (the plain blend where the driver lacks separate alpha factors).
void BlendCoverage()
{
    if (const auto separate = orvia::ProcessGL().BlendFuncSeparate) {
        separate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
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

bool CGlow2DWnd::HoldSharedProgramsForProcess()
{
    return Share().Acquire(BuildEdgeProgram);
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
    if (m_holdsShare) {
        HoldShaderProgram(Share().Program(0));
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
    // Buffers of another context (the canvas's, drawn now on an output) do
    // not count: they are made again in this one.
    return m_dWidth >= 1.0 && m_dHeight >= 1.0 && m_nWindowTexture != 0 && m_pBlurFBO1 && m_pBlurFBO1->IsValid()
           && m_pBlurFBO1->IsOnCurrentContext() && m_pBlurFBO2 && m_pBlurFBO2->IsValid()
           && m_pBlurFBO2->IsOnCurrentContext();
}

void CGlow2DWnd::ReleaseResources()
{
    // The buffers belong to the calling thread's context; the window
    // texture is shared and stays. The next draw makes the buffers again.
    for (auto* buffer : {&m_pBlurFBO1, &m_pBlurFBO2, &m_pPrimaryFBO}) {
        if (*buffer) {
            *buffer = std::make_unique<orvia::CFrameBufferObject>((*buffer)->GetName());
        }
    }
}

void CGlow2DWnd::PreRender(int32_t frame, int32_t field)
{
    EnsureInitialized();
    CWindow2D* window = WindowOf(m_pTarget);
    m_capture.active = false;
    if (!m_pPrimaryFBO || !window || !window->GetSceneGraph() || orvia::effects::InSelectionMode()) {
        return;
    }
    // While the scene makes object textures the window draws into the
    // object texture as it would; else into the primary buffer, which takes
    // the drawing target's size so that the window lands where it would
    // land on the target.
    m_capture.intoObjectTexture = window->GetSceneGraph()->IsGeneratingObjectTextures();
    if (!m_capture.intoObjectTexture) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const GLint width = viewport[0] + viewport[2];
        const GLint height = viewport[1] + viewport[3];
        if (!m_pPrimaryFBO->HasSize(width, height) || !m_pPrimaryFBO->IsOnCurrentContext()) {
            m_pPrimaryFBO->Create(height, width, 0);
        }
        if (!m_pPrimaryFBO->IsValid()) {
            return;
        }
        m_pPrimaryFBO->Bind(GL_FRAMEBUFFER);
    }
    glClearColor(m_FaceColor[0], m_FaceColor[1], m_FaceColor[2], 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    SaveWindowState(*window, frame, field);
    glGetFloatv(GL_MODELVIEW_MATRIX, m_capture.modelView.data());
    glGetIntegerv(GL_VIEWPORT, m_capture.viewport.data());
    m_capture.active = true;
}

void CGlow2DWnd::SaveWindowState(CWindow2D& window, int32_t frame, int32_t field)
{
    m_capture.sceneCamera = window.GetUseSceneCamera();
    m_capture.opacityFromTransparency = window.GetOpacityFromTransparency();
    m_capture.rotationSaved = false;
    CNode* node = window.GetOwnerNode();
    CAnimationState* state = node ? node->GetAnimationState(frame, field) : nullptr;
    if (m_capture.sceneCamera && state) {
        for (size_t axis = 0; axis < 3; ++axis) {
            const int32_t attribute = orvia::attr::XRotation + static_cast<int32_t>(axis);
            m_capture.rotation[axis] = state->GetAttribute(attribute, true);
            state->SetAttribute(attribute, 0.0);
        }
        m_capture.rotationSaved = true;
    }
    // Flat, unrotated and opaque into the buffer.
    window.SetUseSceneCamera(false);
    window.SetOpacityFromTransparency(false);
}

void CGlow2DWnd::RestoreWindowState(CWindow2D& window, int32_t frame, int32_t field)
{
    window.SetUseSceneCamera(m_capture.sceneCamera);
    window.SetOpacityFromTransparency(m_capture.opacityFromTransparency);
    CNode* node = window.GetOwnerNode();
    CAnimationState* state = node ? node->GetAnimationState(frame, field) : nullptr;
    if (m_capture.rotationSaved && state) {
        for (size_t axis = 0; axis < 3; ++axis) {
            state->SetAttribute(orvia::attr::XRotation + static_cast<int32_t>(axis), m_capture.rotation[axis]);
        }
    }
    m_capture.rotationSaved = false;
}

void CGlow2DWnd::CopyWindowPicture(const CWindow2D& window)
{
    // The window's pixels where its flat draw has just put them; the
    // buffers follow the window's size (also on its first draw, and under
    // the scene camera, whose draws place the window elsewhere).
    const orvia::engine2d::Rect32& rect = window.GetTargetRect();
    const bool sized = rect.Width() == m_dWidth && rect.Height() == m_dHeight && HasWindowSize();
    if (!sized && rect.Width() > 0 && rect.Height() > 0) {
        ResizeBuffers(rect.Width(), rect.Height());
    }
    if (!HasWindowSize()) {
        return;
    }
    const auto width = static_cast<GLsizei>(m_dWidth);
    const auto height = static_cast<GLsizei>(m_dHeight);
    // Into the storage the buffers were made with: a frame allocates nothing.
    glEnable(m_nTextureTarget);
    glBindTexture(m_nTextureTarget, m_nWindowTexture);
    glCopyTexSubImage2D(m_nTextureTarget, 0, 0, 0, rect.left, rect.top, width, height);
    // The blur's input.
    m_pBlurFBO1->BindTexture(0, 0);
    glCopyTexSubImage2D(m_nTextureTarget, 0, 0, 0, rect.left, rect.top, width, height);
    glBindTexture(m_nTextureTarget, 0);
    glDisable(m_nTextureTarget);
}

void CGlow2DWnd::PostRender(int32_t frame, int32_t field)
{
    CWindow2D* window = WindowOf(m_pTarget);
    if (!m_capture.active || !window) {
        return;
    }
    m_capture.active = false;
    CopyWindowPicture(*window);
    if (!m_capture.intoObjectTexture) {
        m_pPrimaryFBO->Unbind();
    }
    RestoreWindowState(*window, frame, field);
    // The scene's viewport (the window's draw and its switch back to the
    // scene camera leave their own).
    glViewport(m_capture.viewport[0], m_capture.viewport[1], m_capture.viewport[2], m_capture.viewport[3]);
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
    // Each pass replaces what its target held.
    glBlendFunc(GL_ONE, GL_ZERO);
    for (int32_t pass = 0; pass < BlurPassCount(); ++pass) {
        orvia::CFrameBufferObject& target = pass % 2 == 0 ? *m_pBlurFBO2 : *m_pBlurFBO1;
        orvia::CFrameBufferObject& source = pass % 2 == 0 ? *m_pBlurFBO1 : *m_pBlurFBO2;
        target.Bind(GL_FRAMEBUFFER);
        // The kernel's taps fall on pixel centres: one texel each, not the
        // four of a filtered read that weighs the neighbours by nothing.
        source.BindTexture(0, GL_NEAREST);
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
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // The layers cover each other by their alpha, and the coverage adds up
    // in the picture's alpha for the placed quad to blend by.
    BlendCoverage();
    // The face goes under the edge while the scene's playable flag is set
    // (and for a window without a scene); over it otherwise.
    CSceneGraph* scene = m_pTarget->GetSceneGraph();
    const bool faceFirst = !scene || scene->UpdatePlayableFlag(false);
    const auto drawFace = [&] {
        glBindTexture(m_nTextureTarget, m_nWindowTexture);
        glColor4f(m_FaceColor[0], m_FaceColor[1], m_FaceColor[2], 1.0f);
        PixelQuad(width, height);
    };
    const auto drawEdge = [&] {
        // Filtered: the edge's offset may fall between pixels.
        blurred.BindTexture(0, GL_LINEAR);
        // Moved by the offset, the edge shows nothing from beyond the
        // picture's border (not its outer pixels repeated).
        glTexParameteri(m_nTextureTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(m_nTextureTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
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
    orvia::CFrameBufferObject& composite = BlurAndComposite();
    // The window's transparency shows on the placed picture.
    CNode* node = window->GetOwnerNode();
    CAnimationState* state =
        node ? node->GetAnimationState(window->GetCurrentFrame(), window->GetCurrentField()) : nullptr;
    const auto alpha =
        static_cast<float>(state ? 1.0 - state->GetAttribute(orvia::attr::Transparency, true) * 0.01 : 1.0);
    if (window->GetUseSceneCamera()) {
        PlaceInScene(*window, composite, state, alpha);
    } else {
        PlaceFlat(*window, composite, alpha);
    }
}

orvia::CFrameBufferObject& CGlow2DWnd::BlurAndComposite()
{
    const auto width = static_cast<int32_t>(m_dWidth);
    const auto height = static_cast<int32_t>(m_dHeight);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT
                 | GL_TRANSFORM_BIT);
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
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnable(m_nTextureTarget);
    Blur(width, height);
    orvia::CFrameBufferObject& blurred = ResultBuffer(BlurPassCount()) == 1 ? *m_pBlurFBO1 : *m_pBlurFBO2;
    orvia::CFrameBufferObject& composite = ResultBuffer(BlurPassCount()) == 1 ? *m_pBlurFBO2 : *m_pBlurFBO1;
    CompositeInto(composite, blurred, width, height);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    return composite;
}

void CGlow2DWnd::DrawPicture(orvia::CFrameBufferObject& composite, float alpha, bool rowsDown, GLfloat width,
                             GLfloat height)
{
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(m_nTextureTarget);
    // Filtered: the picture may be placed between pixels, or turned.
    composite.BindTexture(0, GL_LINEAR);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    const auto tw = static_cast<GLfloat>(m_dWidth);
    const auto th = static_cast<GLfloat>(m_dHeight);
    // The picture's bottom row goes to the bottom of the quad: y = 0 when
    // rows count up, y = height when they count down.
    const GLfloat bottom = rowsDown ? height : 0.0f;
    const GLfloat top = rowsDown ? 0.0f : height;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, bottom);
    glTexCoord2f(0, th);
    glVertex2f(0, top);
    glTexCoord2f(tw, th);
    glVertex2f(width, top);
    glTexCoord2f(tw, 0);
    glVertex2f(width, bottom);
    glEnd();
    glPopAttrib();
}

void CGlow2DWnd::PlaceFlat(const CWindow2D& window, orvia::CFrameBufferObject& composite, float alpha)
{
    // Target pixels, rows from the bottom: the picture over the window's place.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLint targetWidth = viewport[0] + viewport[2];
    const GLint targetHeight = viewport[1] + viewport[3];
    const orvia::engine2d::Rect32& rect = window.GetTargetRect();
    glViewport(0, 0, targetWidth, targetHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, targetWidth, 0, targetHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(static_cast<GLfloat>(rect.left), static_cast<GLfloat>(rect.top), 0.0f);
    DrawPicture(composite, alpha, false, static_cast<GLfloat>(m_dWidth), static_cast<GLfloat>(m_dHeight));
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void CGlow2DWnd::PlaceInScene(CWindow2D& window, orvia::CFrameBufferObject& composite, CAnimationState* state,
                              float alpha)
{
    // The window placed as its own draw places it under the scene camera:
    // text pixels (rows down from the window's top left) on the node's
    // plane, with its position and rotation. The text is drawn again in 3D
    // in the primitive's own draw state, and the picture, taken flat, goes
    // over the same pixels.
    const int32_t frame = window.GetCurrentFrame();
    const int32_t field = window.GetCurrentField();
    glPushMatrix();
    // The scene's model-view the window's draw started from (its flat draw
    // left its own).
    glLoadMatrixf(m_capture.modelView.data());
    if (window.SetupTransform(nullptr, state, frame, field)) {
        // The window's glyph drawing state, as the primitive's draw enters it.
        glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_LIGHTING_BIT);
        window.SetGLRenderState(kEnterGlyphDrawing, nullptr);
        window.DrawContents(state, &frame, field);
        glPopAttrib();
        DrawPicture(composite, alpha, true, static_cast<GLfloat>(window.GetWindowRect().Width()),
                    static_cast<GLfloat>(window.GetWindowRect().Height()));
        window.EndTransform();
    }
    glPopMatrix();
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
