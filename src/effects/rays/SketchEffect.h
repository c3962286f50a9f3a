#pragma once

// CSketchEffect (kind 4, "Sketch"): lines along the feature edges of a 3D
// object or of a 3D text's glyphs, drawn right after the object, which
// draws without lighting while the effect exists. The lines come from the
// target's vertex buffer for the effect's detail value and are cached
// until the detail changes. Colour and detail follow key records exactly
// as the edge rays' colour and intensity do (the same records and stored
// form, the detail in the intensity's place); the line width is neither
// keyed nor stored.
//
// A 3D text's own primitive has no vertex buffer: the lines are those of
// each of its glyphs, drawn under each glyph's matrix.
//
// The detail is the cosine of the angle between two faces below which
// their common edge is a line: 1.0 draws every edge that bends at all,
// 0.0 only the edges whose faces meet at a right angle or sharper.

#include "effects/ObjectEffect.h"
#include "effects/rays/EdgeRayKeyRecords.h"
#include "render/VboGeometry.h"

#include <map>

class CVBO;

class CSketchEffect : public CObjectEffect
{
public:
    static constexpr const char* kName = "Sketch";
    // Groups of SetKey: 1 the detail alone, 2 the colour alone, else both.
    enum KeyGroup : int32_t
    {
        kAllGroups = 0,
        kDetailGroup = 1,
        kColourGroup = 2,
    };
    // A detail change smaller than this keeps the cached lines.
    static constexpr float kDetailTolerance = 0.0001f;
    static constexpr int32_t kDefaultLineWidth = 1;

    explicit CSketchEffect(CPrimitive* owner);
    // Gives the owner back the lighting it had when the effect was made.
    ~CSketchEffect() override;

    bool Initialize() override { return true; }
    void PostRender(int32_t frame, int32_t field) override;
    void DrawEffect() override;
    void Serialize(CArchive& ar) override;
    void OnKeyFramesChanged(int32_t prune) override;
    int32_t GetNextKeyFrame() const override;
    int32_t GetPrevKeyFrame() const override;

    void EvaluateKeys();
    void SetKey(int32_t group);
    // The lines of `buffer` for the current detail: extracted again when
    // the detail moved beyond the tolerance since they were, or when the
    // buffer gave none; the number of lines (0 when there are none).
    int32_t UpdateLines(CVBO& buffer);

    float GetDetail() const { return m_values.value; }
    void SetDetail(float detail) { m_values.value = detail; }
    std::array<float, 3> GetColour() const { return m_values.colour; }
    void SetColour(float red, float green, float blue) { m_values.colour = {red, green, blue}; }
    int32_t GetLineWidth() const { return m_nLineWidth; }
    void SetLineWidth(int32_t width) { m_nLineWidth = width; }
    bool GetSavedLighting() const { return m_bSavedLighting; }
    const orvia::effects::KeyRecords<orvia::effects::EdgeRayKey>& GetKeys() const { return m_keys.Records(); }
    // How many times the lines were extracted.
    int32_t GetExtractionCount() const { return m_extractions; }

    // The feature angle in degrees for a detail value.
    static float DetailAngle(float detail);

private:
    struct CachedLines
    {
        float detail = 0.0f;
        int32_t count = -1;
        size_t vertices = 0;
        orvia::VboEdges lines;
    };
    void DrawLines(const CPrimitive& drawn, const orvia::VboEdges& lines) const;

    orvia::effects::EdgeRayValues m_values{{0.2f, 0.2f, 0.2f}, 0.96f};
    int32_t m_nLineWidth = kDefaultLineWidth;
    bool m_bSavedLighting = true;
    orvia::effects::CEdgeRayKeyRecords m_keys;
    // The lines of each buffer drawn, with the detail they were extracted for.
    std::map<const CVBO*, CachedLines> m_lines;
    int32_t m_extractions = 0;
};
