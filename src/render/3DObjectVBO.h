#pragma once

// C3DObjectVBO: the vertex buffer of a 3D model: one index group for each
// group of the model (a mesh with its material's texture and opacity),
// indexed triangles, optionally turned into strips. Models without texture
// coordinates get them by a planar projection of the model's box (x to s,
// y to t).

#include "platform/dispatch/HResult.h"
#include "render/TexParams.h"
#include "render/VBO.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CAnimationState;
class CArchive;
class CMeshObject;

namespace orvia {

// The kinds of a material layer's texture, with the numbers the model's
// layers keep.
enum ModelLayerKind : int32_t
{
    kLayerNone = -1,         // no layer at this place
    kLayerFilePending = 0,   // image file not loaded yet (nothing to draw)
    kLayerFile = 1,
    kLayerMovie = 2,         // frames from the layer's movie
    kLayerSnapshot = 3,
    kLayerRamp = 4,
    kLayerLiveObject = 6,    // rendered each frame into the layer's frame buffer
    kLayerLiveFile = 7,
    kLayerPlugin = 8,        // asked of the plug-ins at each draw
};

// Whether the texture of a layer kind is asked for at every draw (the
// kind's frame source) instead of being kept with the layer.
inline bool IsFrameLayerKind(int32_t kind)
{
    return kind == kLayerMovie || kind == kLayerLiveObject || kind == kLayerPlugin;
}

// One texture layer of a group's material: its kind, its texture (for kinds
// that keep one) and how it is sampled.
struct ModelLayer
{
    int32_t kind = kLayerNone;
    uint32_t texture = 0;   // GL texture name
    TexParams params;
};

inline constexpr int kMaxModelLayers = 4;

// One group of a model as the buffer takes it.
struct ModelGroup
{
    const CMeshObject* mesh = nullptr;  // not owned; must live while the buffer loads
    std::vector<float> texCoords;       // two floats for each mesh vertex; empty: generated
    int32_t surface = 0;                // material index
    uint32_t texture = 0;               // GL texture name of the first layer; 0 untextured
    float opacity = 1.0f;
    // The material's colour (red, green, blue) the group is drawn in by the
    // draw with an animation state; the alpha is `opacity`.
    std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
    // The material's layers on texture units 0 to 3, used by the draw with
    // an animation state; all kLayerNone: `texture` alone on unit 0.
    std::array<ModelLayer, kMaxModelLayers> layers{};
};

// The textures of frame-sourced layers (movie frames, live object frame
// buffers, plug-in textures), asked at each draw; the 3D object primitive
// answers them.
class IModelLayerTextures
{
public:
    virtual ~IModelLayerTextures() = default;
    // The GL texture name to draw layer `layer` of group `group` with, for the
    // frame and field of `state`; 0 for none.
    virtual uint32_t FrameTexture(size_t group, int32_t layer, int32_t kind, const CAnimationState& state) = 0;
};

// Where a model's buffer finds the animation state of its owner node at a
// frame and field (the 3D object primitive answers it; tests give their own).
class IAnimationStateSource
{
public:
    virtual ~IAnimationStateSource() = default;
    // The state, or null when the owner has none at that frame and field.
    virtual const CAnimationState* GetAnimationStateAt(int32_t frame, int32_t field) = 0;
};

} // namespace orvia

class C3DObjectVBO : public CVBO
{
public:
    // A buffer for the model of `owner` (not owned); not loaded yet.
    C3DObjectVBO(void* owner, std::vector<orvia::ModelGroup> model);
    ~C3DObjectVBO() override;

    // Mode 0: builds the vertices and index groups from the model (strips when
    // they are wanted) and, with a context current, the GL buffers. kVboOk;
    // orvia::E_POINTER without a model; orvia::E_FAIL when it has no triangles;
    // orvia::E_INVALIDARG for another mode.
    int32_t Load(int32_t mode) override;
    bool IsLoaded() const { return m_loaded; }
    // False once making the GL buffers failed (the owner then draws the
    // model itself).
    bool BuffersAllocated() const { return !m_allocationFailed; }

    // The owner's triangle-strip setting: Load strips the groups when set.
    void SetStripWanted(bool wanted) { m_stripWanted = wanted; }
    bool StripWanted() const { return m_stripWanted; }
    // Turns the groups' triangle lists into strips (remaking the GL buffers
    // when there are any and a context is current). False when not loaded.
    bool Stripify();
    bool IsStripped() const { return m_stripped; }

    // Changes a group's texture and opacity (a material edit).
    bool SetGroupAppearance(size_t group, uint32_t texture, float opacity);

    // Draws the opaque groups, then the translucent ones; the groups drawn,
    // negative when the buffer is not loaded.
    int32_t Draw();
    // The same for a node's animation state, with each group's material
    // layers on texture units 0 to 3 (as many as the driver has; unit 0 alone
    // without multitexture): a layer of a frame kind takes its texture from
    // the layer source (SetLayerTextureSource) for the state, any other kind
    // its own; each unit gets the layer's environment mode (the blend index 2
    // as GL_BLEND), wrap and filters. A group without layers draws with its
    // texture as Draw() does. Nothing is drawn (negative) without a state or
    // when not loaded. The state's transformation is applied by the caller.
    int32_t Draw(const CAnimationState* state, int32_t reserved = 0);
    // While off, Draw(state) leaves every unit untextured (the owner's
    // texturing flag: an effect that draws the object through its own
    // program clears it). On by default.
    void SetTexturing(bool on) { m_texturing = on; }
    // Replaces a group's layers (a material edit).
    bool SetGroupLayers(size_t group, const std::array<orvia::ModelLayer, orvia::kMaxModelLayers>& layers);
    void SetLayerTextureSource(orvia::IModelLayerTextures* source) { m_layerSource = source; }
    // Asks the state source (SetAnimationStateSource) for the owner's state
    // at the frame and field and draws with it; negative without a source or
    // a state.
    int32_t DrawAtFrame(int32_t frame, int32_t field, int32_t reserved = 0);
    void SetAnimationStateSource(orvia::IAnimationStateSource* source) { m_stateSource = source; }

    // ---- stored form (docs/formats/object-vbo.md) ----
    // Stores the buffer's record, or loads one: the strip wish is taken
    // over, and a record of a loaded buffer loads the buffer again from the
    // model (its load result in LastLoadResult()). A bad record throws
    // CArchiveException (badSchema; endOfFile for a short one).
    void Serialize(CArchive& ar);
    // Records of the old 16-bit layout: while set, loading reads the group,
    // index and vertex counts as 16-bit words.
    void SetShortCounts(bool shortCounts) { m_shortCounts = shortCounts; }
    bool ShortCounts() const { return m_shortCounts; }
    // After a load: whether the stored counts (groups, indices of each group,
    // vertices) are those of the buffer as built from the model now; false
    // when the model changed since the record was written.
    bool StoredLayoutMatches() const { return m_storedLayoutMatches; }
    int32_t LastLoadResult() const { return m_lastLoadResult; }

    static constexpr int32_t kRecordVersion = 1;
    static constexpr uint32_t kRecordLoaded = 0x1;
    static constexpr uint32_t kRecordStripWanted = 0x2;
    static constexpr uint32_t kRecordStripped = 0x4;

    // The surface (material index) the texture page highlights, -1 for none:
    // after the model, the groups of that surface are drawn again untextured
    // and unlit, blended with kHighlightColour, so the surface shows in the
    // canvas while the page's Highlight box is ticked.
    void SetHighlightedSurface(int32_t surface) { m_highlightedSurface = surface; }
    int32_t HighlightedSurface() const { return m_highlightedSurface; }
    static constexpr float kHighlightColour[4] = {1.0f, 1.0f, 0.0f, 0.5f};

    // A property of the owner changed. Nothing to do: the buffer reads the
    // properties it needs when it loads.
    void OnPropertyChanged() {}

private:
    std::vector<orvia::ModelGroup> m_model;
    bool m_loaded = false;
    bool m_stripWanted = false;
    bool m_stripped = false;
    bool m_allocationFailed = false;
    int32_t m_highlightedSurface = -1;
    bool m_texturing = true;
    bool m_shortCounts = false;
    bool m_storedLayoutMatches = true;
    int32_t m_lastLoadResult = 0;
    orvia::IAnimationStateSource* m_stateSource = nullptr;
    orvia::IModelLayerTextures* m_layerSource = nullptr;

    // Sets the units up for a group; false when it has no layers.
    bool ApplyLayers(size_t group, const CAnimationState& state, int units);
    // Draws the highlighted surface's groups over a bound buffer (textures
    // off on `units` units); GL state is restored.
    void DrawHighlight(int units);
};
