#pragma once

// CPicturePrimitive (type 42, the canvas's "Video Object"): a mesh whose
// model is a flat square with one material. The material's texture layers
// (images, movies, live objects) make up the picture: each frame the
// material is drawn flat into the card's own frame-buffer object at the
// video size of its output, so that all layers become one texture, and then
// the square is drawn in the scene with that texture, blended as the
// material's environment index says (0 decal, 2 blend by the layer's
// opacity, 4 replace, others modulate), or by an attached image effect that
// draws the picture itself.
//
// Its stored form is the mesh's (always with its geometry) followed by a
// tail of its own: version 2, the attached image effects (kind, record and
// an empty text each, ended by -1) and the card's two scale factors
// (docs/formats/mesh-primitive.md).

#include "gl/ports/ShadedObject.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/ports/ImageEffectAttachment.h"

#include <memory>

class CBlinnPhongShader;

namespace orvia {
class CFrameBufferObject;
}

class CPicturePrimitive : public C3DObjectPrimitive, private orvia::IShadedObject
{
public:
    static constexpr int32_t kTailVersion = 2;
    static constexpr int32_t kNoEffect = -1;
    // The card's frame-buffer object: a colour texture with a 24-bit depth buffer.
    static constexpr uint32_t kTargetFlags = 0x202;
    // The material's environment index that asks for each blend.
    static constexpr int32_t kEnvironmentDecal = 0;
    static constexpr int32_t kEnvironmentDefault = 1;
    static constexpr int32_t kEnvironmentBlend = 2;
    static constexpr int32_t kEnvironmentReplace = 4;
    // Surface int property 9: the layer's environment index.
    static constexpr int32_t kEnvironmentProperty = 9;
    static inline const char* const kMaterialName = "Default";

    // `build`: makes the square with its material and vertex buffer (the
    // canvas's insert); the factory makes the card without it and the stored
    // form supplies the geometry.
    explicit CPicturePrimitive(bool build = false);
    ~CPicturePrimitive() override;

    // The square: four corners at (+-1, +-1, 0) facing +z, texture
    // coordinates 0 to 1, two triangles in group "Default" with the white
    // material "Default"; completed as a loaded model.
    bool BuildQuad();
    // The shader of the material's environment index (0 decal, 1 the default
    // blend shader, 2 fade, 4 replace); false, changing nothing, for 3 and
    // values above 4. The programs are made when the card first draws.
    bool SelectShader();
    int32_t GetShaderMode() const { return m_shaderMode; }
    // The scale factors of the node's XScale and YScale while the card is
    // transformed.
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    void SetScale(float x, float y)
    {
        m_scaleX = x;
        m_scaleY = y;
    }
    // The card's own target (null once making it has failed).
    orvia::CFrameBufferObject* GetTarget() const { return m_target.get(); }
    orvia::IImageEffect* GetImageEffect() const { return m_effect.get(); }
    void SetImageEffect(std::unique_ptr<orvia::IImageEffect> effect);

    // Draws the material flat into the target at the output's video size
    // (the viewport's size without an output): the composited layers, or the
    // placeholder picture while the material has none. False without a
    // vertex buffer or a target.
    bool RenderToTexture(CAnimationState* state, const int32_t* frame, int32_t field);
    // Binds (or unbinds) the target's picture on texture unit 0 with the
    // material's colours and blend; the lit shader with it while the card is
    // lit. Always false.
    bool BindPictureTexture(bool bind);

    // Sizes the square so that it spans a `width` x `height` view at depth
    // -2: the point (0, 0, -2) is projected through the scene camera's view
    // and projection (GL's current matrices where the camera keeps none)
    // into the current viewport, and the window points (0, 0) and (width / 2,
    // height / 2) at its depth are taken back; the scale factors become the
    // differences of their x and y. False, changing nothing, without a GL
    // context or when the matrices do not invert.
    bool MeasureViewport(int32_t width, int32_t height);
    // MeasureViewport over the current GL viewport (the canvas's insert).
    bool FitToViewport();
    // Makes the target match the output's video size (the viewport's without
    // an output) now rather than at the next draw; false once making it has
    // failed.
    bool ResizeTarget();

    // ---- CPrimitive ----
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override;
    void Enable(int32_t argument) override;
    void ResetEffects() override;
    void Serialize(CArchive& ar) override;
    void Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                   bool translation) override;
    // Pass 1 draws only with a textured layer on the material.
    bool IsReadyToDraw(int32_t pass) override;
    bool SetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t value) override;
    // The square's size: 2.0 by 2.0.
    void GetTwoValues(double* first, double* second) override;
    // The target's colour texture; false without a target.
    bool GetTextureId(uint32_t* texture) override;
    // For an image effect that draws the picture: binds it with a texture
    // matrix that turns it upright (V flipped), or unbinds it. True.
    bool PushTextureMatrix(bool enable) override;
    // A card keeps its square: replacing its model is refused.
    bool ReplaceModelFromFile(const QString& path, bool triangleStrip, bool keepMaterials) override;

private:
    // IShadedObject
    std::optional<int32_t> SceneLightCount() const override;
    float TextureFade() const override;

    orvia::MaterialLayer* CardMaterial() const;
    bool EnsureTargetSize(int32_t width, int32_t height);
    void TargetSize(int32_t* width, int32_t* height) const;
    void DrawMaterialFlat(CAnimationState* state);
    void ApplyBlend(const orvia::MaterialLayer& material);
    CBlinnPhongShader* CurrentShader();
    CBlinnPhongShader* CurrentShaderFor(int32_t mode);
    // The shared placeholder picture of a card without a picture of its own.
    uint32_t AcquirePlaceholder();
    void ReleasePlaceholder();
    static void DrawCardSquare();
    void StoreTail(CArchive& ar);
    void LoadTail(CArchive& ar);

    std::unique_ptr<orvia::CFrameBufferObject> m_target;
    bool m_targetFailed = false;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int32_t m_shaderMode = 1;     // the mode SelectShader chose (1: the default shader)
    std::unique_ptr<CBlinnPhongShader> m_defaultShader;  // made at the first lit draw
    std::unique_ptr<CBlinnPhongShader> m_modeShader;     // the other modes', made likewise
    bool m_holdsPlaceholder = false;  // a use of the shared placeholder texture is held
    std::unique_ptr<orvia::IImageEffect> m_effect;
};
