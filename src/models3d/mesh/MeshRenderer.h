#pragma once

// MeshRenderer: how a mesh primitive puts its model on screen with the
// calling thread's current context: the render state around every draw,
// the stencil masking of the stencil output mode, the buffered draw through
// the model's vertex buffer, the direct draw (vertex buffer, immediate mode
// or depth-sorted tree), the editor's pivot axes, and the movie layers moved
// on once per frame (fields 0 and 2, never field 1).

#include "models3d/sorttree/SortPolygon.h"

#include <cstdint>

class CAnimationState;
class CGL;

namespace orvia {

class DepthSortTree;
class IMeshDrawHost;
class IMovieLayers;
class MeshVertexBuffer;
struct MeshModel;

// The primitive's drawing settings.
struct MeshRenderSettings
{
    bool polygonOffset = false;
    float polygonOffsetUnits = 0.0f;
    uint8_t stencilReference = 0;  // 0: no stencil masking
    bool stencilEqual = false;     // draw where the stencil equals the reference, else where it differs
    bool sphereMap = false;
    bool reflectionMap = false;
    bool depthSorted = false;      // translucent drawing through the depth-sort tree
    bool showPivotAxes = false;
    bool vertexBufferOnly = false;
};

class MeshRenderer
{
public:
    // The stencil passes of the framework draw: before and after drawing.
    static constexpr int32_t kStencilPassBefore = 4;
    static constexpr int32_t kStencilPassAfter = 2;
    static constexpr float kPivotAxisLength = 0.3f;
    static constexpr float kSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};

    // Nothing is owned; all must outlive the renderer. `buffer`, `tree` and
    // `movies` may be null.
    MeshRenderer(const MeshModel& model, IMeshDrawHost& host, const MeshRenderSettings& settings);

    void SetVertexBuffer(MeshVertexBuffer* buffer) { m_buffer = buffer; }
    void SetTree(const DepthSortTree* tree) { m_tree = tree; }
    void SetMovies(IMovieLayers* movies) { m_movies = movies; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }

    // Polygon offset and colour material on, or off with the textures of
    // units 0 to 3. Always true.
    bool SetRenderState(bool begin);
    // Stencil masking in the stencil output mode with a reference: on for
    // the pass before drawing, off for the pass after.
    void SetStencilState(int32_t pass);
    // The vertex buffer's draw of the state (with the node's transformation),
    // then the movies moved on for fields 0 and 2. Always true.
    bool RenderBuffered(const CAnimationState* state, int32_t frame, int32_t field);
    // The direct draw, with material, stencil, texture generation, the
    // depth-sorted path and the pivot axes.
    void Render(const CAnimationState* state, int32_t frame, int32_t field);
    // Moves every open movie layer of the model on by one frame.
    void AdvanceMovies();
    // Whether the pivot axes are drawn now: wanted, shown by the host, and
    // the current context is not the pbuffer context.
    bool PivotAxesDrawn() const;

private:
    void DrawBuffer(const CAnimationState* state);
    void NameGroupsWhenPicking(CGL& gl) const;
    void ApplyTextureGeneration(CGL& gl) const;
    void StencilBeforeDraw(CGL& gl) const;
    void DrawNormal(CGL& gl, const CAnimationState* state);
    void DrawDepthSorted(CGL& gl);
    void DrawPivotAxes(CGL& gl) const;
    bool StencilMasking() const;

    const MeshModel& m_model;
    IMeshDrawHost& m_host;
    const MeshRenderSettings& m_settings;
    MeshVertexBuffer* m_buffer = nullptr;
    const DepthSortTree* m_tree = nullptr;
    IMovieLayers* m_movies = nullptr;
    bool m_loaded = true;
};

} // namespace orvia
