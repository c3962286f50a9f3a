#pragma once

// CGlow2DWnd (kind 10, "Edge - Border"): a soft glowing edge around the
// contents of a 2D text window. The window's own drawing goes into an
// off-screen buffer, is copied into a rectangle texture, blurred at the
// window's pixel size by ping-pong passes between two buffers, combined
// with a tinted copy of the window's image (the face) and drawn back over
// the window's place. The edge colour is one colour or a gradient over the
// four corners; the glow may be offset from the text.
//
// The blur program is shared by all text-window glows of the process.

#include "effects/ObjectEffect.h"

#include <algorithm>
#include <array>
#include <memory>

class CAnimationState;
class CEffectProgramShare;
class CGLSLProgram;
class CWindow2D;

namespace orvia {
class CFrameBufferObject;
}

class CGlow2DWnd : public CObjectEffect
{
public:
    static constexpr const char* kName = "Edge - Border";
    static constexpr uint32_t kStoredVersion = 1;
    // The most blur passes drawn, whatever a message stores.
    static constexpr int32_t kMaxBlurSteps = 256;
    using Colour = std::array<float, 4>;
    // Corners of the edge gradient, in the order kept.
    enum Corner : size_t
    {
        kBottomLeft = 0,
        kTopLeft = 1,
        kTopRight = 2,
        kBottomRight = 3,
    };

    explicit CGlow2DWnd(CPrimitive* owner);
    ~CGlow2DWnd() override;

    bool Initialize() override;
    // Lets go of the frame-buffer objects (they belong to one context); the
    // next draw makes them again in the context it draws in.
    void ReleaseResources() override;
    void PreRender(int32_t frame, int32_t field) override;
    void PostRender(int32_t frame, int32_t field) override;
    void DrawEffect() override;
    void Serialize(CArchive& ar) override;
    void OnKeyFramesChanged(int32_t prune) override { (void)prune; }

    // Makes the blur buffers and the window texture at the window's size.
    void ResizeBuffers(double width, double height);

    const std::array<Colour, 4>& GetCornerColours() const { return m_CornerColor; }
    void SetCornerColour(Corner corner, const Colour& colour) { m_CornerColor[corner] = colour; }
    const Colour& GetFaceColour() const { return m_FaceColor; }
    void SetFaceColour(const Colour& colour) { m_FaceColor = colour; }
    bool GetSingleEdgeColour() const { return m_bSingleEdgeColor; }
    void SetSingleEdgeColour(bool on) { m_bSingleEdgeColor = on; }
    float GetStrength() const { return m_fStrength; }
    void SetStrength(float strength) { m_fStrength = strength; }
    int32_t GetBlurSteps() const { return m_nBlurSteps; }
    void SetBlurSteps(int32_t steps) { m_nBlurSteps = steps; }
    float GetOffsetX() const { return m_fOffsetX; }
    float GetOffsetY() const { return m_fOffsetY; }
    void SetOffset(float x, float y);
    double GetWidth() const { return m_dWidth; }
    double GetHeight() const { return m_dHeight; }
    // The passes drawn: the stored steps within 0..kMaxBlurSteps.
    int32_t BlurPassCount() const { return std::clamp(m_nBlurSteps, 0, kMaxBlurSteps); }
    // Which blur buffer holds the blurred picture after `steps` passes: 1
    // after an even number (none included), 2 after an odd one.
    static int32_t ResultBuffer(int32_t steps) { return steps % 2 == 0 ? 1 : 2; }

    static int32_t SharedInstanceCount();
    // One hold on the kind's shared programs for the whole process, taken at
    // start-up with an output's context current (EffectProgramWarmUp.h):
    // built then, they outlive every message that uses them. False when
    // they could not be built.
    static bool HoldSharedProgramsForProcess();

private:
    // The kind's GL objects, shared by all its instances.
    static CEffectProgramShare& Share();
    bool HasWindowSize() const;
    // The window's state that PreRender changes so that the window draws
    // flat, unrotated and opaque into the primary buffer.
    void SaveWindowState(CWindow2D& window, int32_t frame, int32_t field);
    void RestoreWindowState(CWindow2D& window, int32_t frame, int32_t field);
    void CopyWindowPicture(const CWindow2D& window);
    void Blur(int32_t width, int32_t height);
    void CompositeInto(orvia::CFrameBufferObject& target, orvia::CFrameBufferObject& blurred, int32_t width,
                       int32_t height);
    // The composite drawn back over the window's place: flat over its
    // pixels, or under the scene camera on the window's plane with the text
    // drawn again in 3D beneath it.
    // The blur passes and the composite of the face and edge layers; the
    // buffer that holds the composite.
    orvia::CFrameBufferObject& BlurAndComposite();
    // The composite on a quad of `width` x `height` under the current
    // matrices, with the given alpha; `rowsDown` for a quad whose y counts
    // down (text pixels).
    void DrawPicture(orvia::CFrameBufferObject& composite, float alpha, bool rowsDown, GLfloat width, GLfloat height);
    void PlaceFlat(const CWindow2D& window, orvia::CFrameBufferObject& composite, float alpha);
    void PlaceInScene(CWindow2D& window, orvia::CFrameBufferObject& composite, CAnimationState* state, float alpha);

    std::array<Colour, 4> m_CornerColor{Colour{1, 1, 1, 1}, Colour{1, 1, 1, 1}, Colour{1, 1, 1, 1}, Colour{1, 1, 1, 1}};
    Colour m_FaceColor{1, 1, 1, 1};
    bool m_bSingleEdgeColor = true;
    float m_fStrength = 1.05f;
    int32_t m_nBlurSteps = 8;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
    std::unique_ptr<orvia::CFrameBufferObject> m_pBlurFBO1;
    std::unique_ptr<orvia::CFrameBufferObject> m_pBlurFBO2;
    std::unique_ptr<orvia::CFrameBufferObject> m_pPrimaryFBO;
    GLuint m_nWindowTexture = 0;
    GLenum m_nTextureTarget = GL_TEXTURE_RECTANGLE;
    double m_dWidth = 0.0;
    double m_dHeight = 0.0;
    bool m_holdsShare = false;
    // Between PreRender and PostRender of one draw: the window draws into
    // the primary buffer (or, while the scene makes object textures, into
    // the object texture), with what PreRender changed kept to put back.
    // Each window has its own effect, so two windows drawn on two threads
    // never share these.
    struct Capture
    {
        bool active = false;
        bool intoObjectTexture = false;
        bool sceneCamera = false;
        bool opacityFromTransparency = true;
        bool rotationSaved = false;
        std::array<double, 3> rotation{};
        std::array<GLfloat, 16> modelView{};
        std::array<GLint, 4> viewport{};
    };
    Capture m_capture;
};
