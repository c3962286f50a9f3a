#pragma once

// CEdgeRays (kind 3, "Edge Rays"): light rays stream from the silhouette
// of a 3D object or of a 3D text's glyphs away from the scene's first
// positional light. The rays are quads extruded from the silhouette edges
// seen from the light (the target's vertex buffer's edge data), fully
// weighted in the effect's colour at the edge and transparent at the far
// end, blended over the scene without writing depth. Colour and intensity
// follow the effect's own key records, mirrored as "AoE" keys; the
// effect draws in the post-scene pass (once per glyph of a template).

#include "effects/ObjectEffect.h"
#include "effects/rays/EdgeRayKeyRecords.h"

namespace orvia {
struct VboEdges;
}

class CEdgeRays : public CObjectEffect
{
public:
    static constexpr const char* kName = "Edge Rays";
    // Parameter groups of SetKey (any other value keys both).
    enum KeyGroup : int32_t
    {
        kAllGroups = 0,
        kColourGroup = 1,
        kIntensityGroup = 2,
    };

    explicit CEdgeRays(CPrimitive* owner);
    ~CEdgeRays() override;

    void PostRenderScene() override { DrawEffect(); }
    void DrawEffect() override;
    void Serialize(CArchive& ar) override;
    void OnKeyFramesChanged(int32_t prune) override;
    int32_t GetNextKeyFrame() const override;
    int32_t GetPrevKeyFrame() const override;

    // The colour and intensity at the owner's current frame, from the keys.
    void EvaluateKeys();
    // The current values of one group as a key at the owner's current frame.
    void SetKey(int32_t group);

    float GetIntensity() const { return m_values.value; }
    void SetIntensity(float intensity) { m_values.value = intensity; }
    std::array<float, 3> GetColour() const { return m_values.colour; }
    void SetColour(float red, float green, float blue) { m_values.colour = {red, green, blue}; }
    const orvia::effects::KeyRecords<orvia::effects::EdgeRayKey>& GetKeys() const { return m_keys.Records(); }

    // The rays of the target at its current frame: the light in the
    // target's object space and the quads from the vertex buffer. False
    // (nothing to draw) without a buffer, a positional light or its state.
    bool ComputeRays(orvia::VboEdges* rays);
    // Vertex colours of `quads` ray quads: the edge in the colour at the
    // intensity, the far end transparent.
    std::vector<float> RayColours(int32_t quads) const;

private:
    bool FindLightPosition(float light[4]) const;

    orvia::effects::EdgeRayValues m_values{{1.0f, 1.0f, 1.0f}, 0.1f};
    orvia::effects::CEdgeRayKeyRecords m_keys;
};
