#pragma once

// C2DCharPrimitive (type 17, "Animated Element"): one element of a text
// window (a character, an embedded object or a placed template) that moves
// on a scene node of its own for advanced text effects. The window makes it
// when it gives the element a node (CWindow2D::GetCharNode) and reads it back
// with the window's record (docs/formats/text-window.md, "Element nodes").
//
// The primitive measures its element in the window's pixels and keeps the
// rectangle as a quad in the canvas's object units (a normal pair, and a
// second pair for the object-texture context), and keys its node's centre at
// the quad's middle so that rotation and scale turn about the element.
//
// Threads: made, measured and loaded on the user-interface thread; the
// element and window pointers are not owned and are cleared by the window
// before either goes (CWindow2D::ReleaseCharNodes).

#include "render/GLObjectRelease.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/ports/CharElementPrimitive.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CAnimationState;
class CArchive;
class CGL;
class CLegacyRow;
class CNode;
class CMyElementObj;
class CWindow2D;

class C2DCharPrimitive : public CPrimitive, public orvia::ICharElementPrimitive
{
public:
    // The record version written; later versions are refused.
    static constexpr uint32_t kRecordVersion = 3;
    // The largest side of a composed texture bitmap, pixels.
    static constexpr int32_t kMaxTextureSide = 4096;
    static constexpr size_t kBitmapHeaderSize = 40;
    // The numbered property of a surface's texture file name.
    static constexpr int32_t kTextureNameProperty = 22;

    // The composed texture of a template element: a 40-byte bitmap-info
    // header and its rows (bottom row first, each padded to 4 bytes).
    struct TextureBitmap
    {
        std::array<uint8_t, kBitmapHeaderSize> header{};
        std::vector<uint8_t> bits;
        int32_t Width() const;
        int32_t Height() const;
        int32_t BitCount() const;
    };

    // Empty: the type factory's primitive, bound later (SetWindow, SetElement).
    C2DCharPrimitive();
    // The primitive of an element of the window: the element switches to
    // animation mode and the vertical centre follows its row.
    C2DCharPrimitive(CMyElementObj* element, CWindow2D* window);
    ~C2DCharPrimitive() override;

    // Registers the maker of type 17 with the primitive factory, and the
    // loader of the pictures text windows embed (2D images); safe to call
    // more than once; the application calls it at start-up.
    static void RegisterType();

    // ---- primitive overrides ----
    // Draws the element as one textured quad on the node (2DCharPrimitiveDraw.cpp):
    // a character from the window's glyph page, an embedded image from its
    // texture, a template from its composed texture bitmap.
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    // Measures an element whose size is not known yet; a template with a
    // bitmap is placed at its box.
    void Enable(int32_t argument) override;
    // Bit 1 saves the colour and viewport and enables texturing, bit 2
    // restores them; the window's own render state comes first.
    void SetGLRenderState(int32_t stateNumber, CAnimationState* state) override;
    void Serialize(CArchive& ar) override;
    // The node came (back) into its scene: the element is taken back as
    // Reload does. (The scene loading a message links its nodes without this.)
    void OnMadeOrphan() override { Reload(); }
    // The node leaves its scene: an element that the node still draws is
    // marked deleted (the window no longer draws or stores it); taken back
    // when the node returns. An element the window took back from animation
    // (its effects switched off) stays as it is.
    void OnLeavingScene(bool releaseMedia, bool leaving) override;
    // A character element has no texture file: property 22 (the texture
    // name) is answered empty, and false like every other property.
    bool GetStringValue(int32_t property, int32_t index, std::string* value) override;
    // "owned by <window name>"; empty without a window.
    QString GetOwnerDescription() const override;
    int32_t GetSurfaceCount() const override { return 1; }

    // ---- ICharElementPrimitive ----
    void BeginAnimating(CMyElementObj* element, CWindow2D* window) override;
    void SetWindow(CWindow2D* window) override { m_pWindow = window; }
    // Takes the element; a character's font and position are recorded.
    CMyElementObj* SetElement(CMyElementObj* element) override;
    CMyElementObj* GetElement() const override { return m_pElement; }
    CWindow2D* GetWindow() const override { return m_pWindow; }
    void SetMaskInside(bool inside) override { m_bMaskInside = inside; }
    void SetMaskGroup(uint8_t group) override { m_nMaskGroup = group; }
    // Whether the output interlaces its stencil (alternate lines kept out
    // by the stencil's low bit); set from the frame buffer.
    void SetStencilInterlaced(bool on) { m_bStencilInterlaced = on; }
    bool IsStencilInterlaced() const { return m_bStencilInterlaced; }
    // First prepare clears its mark; then, with window, element and node:
    // a character or embedded object is refreshed and measured; a template
    // answers whether it has a texture bitmap; other kinds answer true.
    bool Prepare() override;
    void Reload() override;

    bool IsMaskInside() const { return m_bMaskInside; }
    uint8_t GetMaskGroup() const { return m_nMaskGroup; }

    // The quad from a window rectangle (pixels, y down) in object units,
    // and the node's centre keys at its start frame; false without a node,
    // without a GL or when the projection fails (the quad is kept then).
    bool SetPositionFromWindowRect(double left, double top, double right, double bottom);
    // The element's font and effects: a character's from the window's
    // display data; a template's own pair, else its default pair when it
    // keeps one; false for other elements, without a window or element,
    // and for a template with neither pair.
    bool GetFontAndEffect(LOGFONTA* font, EFFPAR* effects) const;
    // Measures a character element from its cached glyph quad.
    bool MeasureCharElement();
    // Composes a template element into a 32-bit texture bitmap whose sides
    // are the powers of two over its box (no bitmap above 4096 pixels); with
    // `setPosition` the quad is placed over the box.
    bool BuildRowTexture(bool setPosition);
    // The texture of a box: each side the power of two not below it; false
    // for an empty box or one above kMaxTextureSide.
    static bool TextureSizeFor(int32_t boxWidth, int32_t boxHeight, int32_t* width, int32_t* height);
    // How far a glyph's picture drops for its vertical sub-pixel offset.
    static double GlyphDrop(double offset);
    // The GL viewport of the window's placement (editing: the view's).
    void SetWindowViewport(CGL& gl, bool editing);
    // The node's transform about the element: position plus the quad
    // offset, centre, scale (with the row scale) and rotation; colour and
    // opacity from the state.
    void ApplyTransform(CAnimationState* state, int32_t frame, int32_t field);

    // The quad of the current context (or of the object texture with the flag).
    float GetQuadWidth(bool objectTexture) const;
    float GetQuadHeight(bool objectTexture) const;
    const std::array<float, 2>& GetQuadOffset() const { return m_afQuadOffset; }
    double GetRowScale() const { return m_dRowScale; }
    bool IsCentreOnRow() const { return m_bCentreOnRow; }
    bool IsFirstPrepare() const { return m_bFirstPrepare; }
    const TextureBitmap* GetTextureBitmap() const { return m_pTexture.get(); }
    void SetTextureBitmap(std::unique_ptr<TextureBitmap> texture)
    {
        m_pTexture = std::move(texture);
        m_bTextureDirty = true;
    }

private:
    // The mask group's stencil around the element's quad when the scene
    // masks in mode 1: the test by group, mask-inside and interlace before
    // the quad, and the interlace's test (or no test) after it.
    bool MasksInModeOne() const;
    // The top and bottom of the element's row in window pixels; false
    // without a row or for an empty one.
    bool RowSpan(double* top, double* bottom) const;
    void BeginMaskStencil(CGL& gl) const;
    void EndMaskStencil(CGL& gl) const;
    struct GlyphTarget
    {
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    static std::unique_ptr<TextureBitmap> MakeBitmap(int32_t width, int32_t height);
    static void OverlayGlyph(TextureBitmap& bitmap, const std::vector<uint32_t>& pixels, int32_t glyphWidth,
                             int32_t glyphHeight, const GlyphTarget& target, bool blend);
    bool CopyRowGlyphs(TextureBitmap& bitmap, CLegacyRow& row, const orvia::engine2d::Rect32& box, bool reversed,
                       bool& first);
    bool BindRowTexture(CGL& gl);
    bool KeepsTemplateCentre(CNode& node) const;
    static void DrawQuad(CGL& gl, const float v[4], const float t[4]);
    void DrawElementQuad(CGL& gl, float width, float height);
    void Construct();
    bool InObjectTextureContext() const;
    void StoreRecord(CArchive& ar);
    void LoadRecord(CArchive& ar);
    static std::unique_ptr<TextureBitmap> ReadTexture(CArchive& ar);

    CMyElementObj* m_pElement = nullptr;   // not owned
    CWindow2D* m_pWindow = nullptr;        // not owned
    std::unique_ptr<TextureBitmap> m_pTexture;
    std::array<float, 2> m_afQuadSize{};
    std::array<float, 2> m_afQuadOffset{};
    std::array<float, 2> m_afTexQuadSize{};
    std::array<float, 2> m_afTexQuadOffset{};
    double m_dRowScale = 1.0;
    bool m_bCentreOnRow = false;
    bool m_bFirstPrepare = true;
    int32_t m_nFontId = 0;
    std::array<int32_t, 2> m_anElementPos{};
    bool m_bMaskInside = false;
    uint8_t m_nMaskGroup = 0;
    bool m_bStencilInterlaced = false;
    // The GL texture of the composed bitmap, made on the GL that draws it.
    uint32_t m_nTextureName = 0;
    orvia::GLObjectMaker m_textureMaker;   // the GL that made m_nTextureName (not owned)
    bool m_bTextureDirty = true;
};
