#pragma once

// orvia::CStoredBackground: the solid or ramp colour background of a canvas
// as the message file keeps it: the base primitive's record, then the
// background's own (version 1; type 0 solid with colour and alpha, type 1
// ramp with render target, drawing case and twelve 16-byte anchors; version
// 0 ends the record). A message's background passes through open and save
// unchanged. It is not drawn here: the output channels draw the canvas
// background when they are built.
//
// Reading throws CArchiveException badSchema for any other version or type
// (a 2D image record stored in this place, version 23, included), and
// endOfFile for a short record.

#include "scene/primitive/Primitive.h"

#include <array>
#include <cstdint>

namespace orvia {

class CStoredBackground : public CPrimitive
{
public:
    static constexpr uint32_t kRecordVersion = 1;
    static constexpr int32_t kSolid = 0;
    static constexpr int32_t kRamp = 1;
    static constexpr std::size_t kAnchorBytes = 12 * 16;

    // type 0 solid, 1 ramp; colour red in the low byte; alpha 0 to 1.
    CStoredBackground(int32_t type = kSolid, uint32_t colour = 0, float alpha = 1.0f);

    void Serialize(CArchive& ar) override;
    // The kind the message header stores: 3 for a ramp, 2 otherwise.
    int32_t GetBackgroundKind() const { return m_type == kRamp ? 3 : 2; }

    int32_t GetType() const { return m_type; }
    uint32_t GetColour() const { return m_colour; }
    float GetAlpha() const { return m_alpha; }
    void SetRamp(const std::array<uint8_t, kAnchorBytes>& anchors, int32_t drawingCase, int32_t target);
    const std::array<uint8_t, kAnchorBytes>& GetAnchors() const { return m_anchors; }
    int32_t GetDrawingCase() const { return m_drawingCase; }

private:
    void LoadBackground(CArchive& ar);

    std::array<uint8_t, kAnchorBytes> m_anchors{};
    int32_t m_drawingCase = 0;
    int32_t m_renderTarget = 0;
    int32_t m_type;
    uint32_t m_colour;
    float m_alpha;
};

} // namespace orvia
