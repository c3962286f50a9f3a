#pragma once

// CTextObject: a mesh built from text: the font, how the glyph outlines are
// extruded (corner depth, location and style, curve smoothness), how the
// characters and lines are spaced and justified, and the scale vector whose
// z is the extrusion depth (0 for flat text).
//
// Changing a setting that shapes the geometry (corners, smoothness, font)
// marks the geometry invalid; whoever builds the mesh clears the mark.

#include "core/types/ExtrusionData.h"
#include "core/types/MeshObject.h"
#include "core/types/Vector.h"

#include <cstdint>
#include <memory>

class CFontData;

class CTextObject : public CMeshObject
{
    ORVIA_DECLARE_DYNAMIC(CTextObject)

public:
    enum CornerLocation : int32_t { kFrontFaceOnly = 0, kBackFaceOnly = 1, kBothFaces = 2 };
    enum CornerStyle : int32_t {
        kSquare = 0,
        kBevel = 1,
        kOuterRound = 2,
        kInnerRound = 3,
        kStepDown = 4,
        kStepUp = 5,
    };
    enum Justification : int32_t { kLeft = 0, kCenter = 1, kRight = 2 };

    static constexpr uint32_t kAdjustSpacingForCorners = 0x1;
    static constexpr uint32_t kScaleCorners = 0x2;
    static constexpr uint32_t kGeometryInvalid = 0x10000000;

    // Square corners of depth 0 on the front face, curve smoothness 5, no
    // font, no extra spacing, left-justified, scale (1, 1, 0).
    CTextObject();
    CTextObject(const CTextObject&) = default;
    CTextObject& operator=(const CTextObject&) = default;
    ~CTextObject() override;

    std::unique_ptr<CNamedObject> Duplicate() const override;

    float GetCornerDepth() const { return m_fCornerDepth; }
    // False (and nothing changes) for a negative or non-finite depth.
    bool SetCornerDepth(float depth);
    float GetMaximumCornerDepth() const { return m_fMaximumCornerDepth; }
    // Set by whoever builds the mesh: the deepest corner the outlines allow.
    void SetMaximumCornerDepth(float depth) { m_fMaximumCornerDepth = depth; }

    int32_t GetCornerLocation() const { return m_nCornerLocation; }
    bool IsFrontFaceOnly() const { return m_nCornerLocation == kFrontFaceOnly; }
    bool IsBackFaceOnly() const { return m_nCornerLocation == kBackFaceOnly; }
    bool IsBothFaces() const { return m_nCornerLocation == kBothFaces; }
    // False (and nothing changes) for a value outside 0 to 2.
    bool SetCornerLocation(int32_t location);

    int32_t GetCornerStyle() const { return m_nCornerStyle; }
    bool ShouldSquareCorners() const { return m_nCornerStyle == kSquare; }
    bool ShouldBevelCorners() const { return m_nCornerStyle == kBevel; }
    bool ShouldOuterRoundCorners() const { return m_nCornerStyle == kOuterRound; }
    bool ShouldInnerRoundCorners() const { return m_nCornerStyle == kInnerRound; }
    bool ShouldStepDownCorners() const { return m_nCornerStyle == kStepDown; }
    bool ShouldStepUpCorners() const { return m_nCornerStyle == kStepUp; }
    // False (and nothing changes) for a value outside 0 to 5.
    bool SetCornerStyle(int32_t style);

    uint32_t GetCurveSmoothness() const { return m_nCurveSmoothness; }
    // False (and nothing changes) for 0: a curve needs at least one segment.
    bool SetCurveSmoothness(uint32_t smoothness);

    // The font (not owned).
    CFontData* GetFontData() const { return m_pFontData; }
    // Uses the font and marks the geometry invalid, so the mesh is rebuilt.
    void SetFontData(CFontData* font);
    // Only sets the pointer.
    void SetFontDataPtr(CFontData* font) { m_pFontData = font; }

    float GetInterCharacterSpacing() const { return m_fInterCharacterSpacing; }
    void SetInterCharacterSpacing(float spacing) { m_fInterCharacterSpacing = spacing; }
    float GetInterLineSpacing() const { return m_fInterLineSpacing; }
    void SetInterLineSpacing(float spacing) { m_fInterLineSpacing = spacing; }

    int32_t GetJustification() const { return m_nJustification; }
    void SetJustification(int32_t justification) { m_nJustification = justification; }
    bool ShouldLeftJustify() const { return m_nJustification == kLeft; }
    bool ShouldCenterJustify() const { return m_nJustification == kCenter; }
    bool ShouldRightJustify() const { return m_nJustification == kRight; }

    uint32_t GetTextFlags() const { return m_dwTextFlags; }
    uint32_t ShouldAdjustSpacingForCorners() const { return m_dwTextFlags & kAdjustSpacingForCorners; }
    void SetAdjustSpacingForCorners() { m_dwTextFlags |= kAdjustSpacingForCorners; }
    void ClearAdjustSpacingForCorners() { m_dwTextFlags &= ~kAdjustSpacingForCorners; }
    uint32_t ShouldScaleCorners() const { return m_dwTextFlags & kScaleCorners; }
    void SetScaleCorners() { m_dwTextFlags |= kScaleCorners; }
    void ClearScaleCorners() { m_dwTextFlags &= ~kScaleCorners; }
    uint32_t IsGeometryInvalid() const { return m_dwTextFlags & kGeometryInvalid; }
    void SetGeometryInvalid() { m_dwTextFlags |= kGeometryInvalid; }
    void ClearGeometryInvalid() { m_dwTextFlags &= ~kGeometryInvalid; }

    CVector GetScale() const { return m_vScale; }
    // A new scale marks the geometry invalid (the mesh is built at its scale).
    virtual void SetScale(double x, double y, double z)
    {
        if (x != m_vScale.x || y != m_vScale.y || z != m_vScale.z)
            SetGeometryInvalid();
        m_vScale.SetVector(x, y, z);
    }

    // The extrusion settings of this object: its corners and smoothness, the
    // scale's z as the depth, corner scaling from the text flags, no
    // texturing, texture repeat 1.
    ExtrusionData GetExtrusionData() const;

    // Whether meshes are stored with the objects that own them (process-wide,
    // on at start).
    static void SetSaveMeshes(bool save);
    static bool GetSaveMeshes();

private:
    float m_fCornerDepth = 0.0f;
    int32_t m_nCornerLocation = kFrontFaceOnly;
    int32_t m_nCornerStyle = kSquare;
    uint32_t m_nCurveSmoothness = 5;
    CFontData* m_pFontData = nullptr;
    float m_fInterCharacterSpacing = 0.0f;
    float m_fInterLineSpacing = 0.0f;
    int32_t m_nJustification = kLeft;
    float m_fMaximumCornerDepth = 0.0f;
    uint32_t m_dwTextFlags = 0;
    [[maybe_unused]] int32_t m_nReserved = 0;
    CVector m_vScale{1.0, 1.0, 0.0};
};
