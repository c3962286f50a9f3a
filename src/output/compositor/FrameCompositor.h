#pragma once

// CFrameCompositor: the compositor of one frame buffer's output frames.
// A frame starts cleared (unless the caller cleared the target) and each
// pass (2 then 1 for an interlaced frame) draws its entries: a whole frame
// from a clear stencil, a field through its interlace mask; with
// kRenderOffscreen through its own pass target; an entry whose cut
// effect runs into the buffer's effect target, which the effect then
// composites in its own projection. The streaming inputs hear of each
// pass, the profiler of each item. The
// frame is then read back in strips (none when the output reads nothing
// back), converted to YUVA first when option 37 asks and the back-end
// does not.

#include "output/compositor/OutputCompositor.h"
#include "output/compositor/PassTarget.h"

#include <cstdint>

class CGL;

namespace orvia {

class CFrameBuffer;
struct OnAirEntry;
struct OnAirPass;

class CFrameCompositor final : public IOutputCompositor
{
public:
    explicit CFrameCompositor(CFrameBuffer& buffer);
    bool Compose(OnAirFrame& frame, const CompositeTarget& target) override;

    // The rows of strip `index` of `strips` over `height` lines: every strip
    // takes height / strips rows and the last one the rest.
    static void GetStripRows(int32_t height, int32_t strips, int32_t index, int32_t* y, int32_t* rows);

    // The pass target of kRenderOffscreen frames (null until one is made)
    // and its release, on the context that made it.
    CFrameBufferObject* GetPassTarget() const { return m_passTarget.Get(); }
    void ReleaseTargets() { m_passTarget.Release(); }

private:
    struct PassContext;
    struct StencilState;

    bool DrawPasses(OnAirFrame& frame, const CompositeTarget& target, CGL& gl);
    // Draws one entry; false when it keeps the frame from having finished.
    bool DrawEntry(OnAirEntry& entry, const PassContext& pass, StencilState& stencil, CGL& gl);
    void ReadBack(const CompositeTarget& target, CGL& gl);
    void ReportException(char site) const;

    CFrameBuffer& m_buffer;
    CPassTarget m_passTarget;
};

} // namespace orvia
