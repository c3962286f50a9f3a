#pragma once

// CFrameCompositor: the compositor of one frame buffer's output frames.
// A frame starts cleared (unless the caller cleared the target) and each
// pass (2 then 1 for an interlaced frame) draws its entries: a whole frame
// from a clear stencil, a field through its interlace mask; with
// kRenderOffscreen through its own pass target; an entry whose cut
// effect runs into the buffer's effect target, which the effect then
// composites in its own projection. The streaming inputs hear of each
// pass, the profiler of each item. The
// compositor reads the frame from its description (FrameDescription) and
// asks the output only through its item drawer (IFrameItemDrawer). The
// frame is then read back in strips (none when the output reads nothing
// back), converted to YUVA first when option 37 asks and the back-end
// does not.

#include "output/compositor/OutputCompositor.h"
#include "output/compositor/PassTarget.h"

#include <cstdint>

class CGL;

namespace orvia {

class IFrameItemDrawer;
struct FrameDescription;
struct OnAirEntry;
struct OnAirFrame;

class CFrameCompositor final : public IOutputCompositor
{
public:
    explicit CFrameCompositor(IFrameItemDrawer& drawer);
    bool Compose(const FrameDescription& frame) override;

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

    bool DrawPasses(OnAirFrame& onAir, const FrameDescription& frame, CGL& gl);
    // Draws one entry; false when it keeps the frame from having finished.
    bool DrawEntry(OnAirEntry& entry, const PassContext& pass, StencilState& stencil, CGL& gl);
    void DrawEffect(const OnAirEntry& entry, int32_t bufferNumber, bool out);
    void ReadBack(const FrameDescription& frame, CGL& gl);
    void ReportException(char site) const;

    IFrameItemDrawer& m_drawer;
    CPassTarget m_passTarget;
};

} // namespace orvia
