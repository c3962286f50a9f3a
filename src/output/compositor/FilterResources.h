#pragma once

// CFilterResources: a frame buffer's filter-pass resources on one thread
// (IFilterResources): the filter target "Filter FB%d", a frame-buffer object
// with the picture in colour attachment 0, the alpha map in 1 and a depth
// texture, and the quality-filter and alpha-map programs (CFilterProgram).
//
// The target follows the drawing as the mask target does: the current
// viewport's size while the buffer draws into another target (viewport
// sizing) or before it has a picture size, else the buffer's picture size;
// it is made again when that size changes. The quality program resolves 8
// samples unless SetQualitySamples names 4 (code 256); a change of level
// builds the program again. Programs that do not link are answered as
// missing (null), so that the pass leaves the templates out rather than draw
// through a broken program.
//
// Made, used and deleted on its thread, with that thread's context current
// (the frame buffer keeps one per rendering thread beside its masks).

#include "output/masks/MaskTarget.h"
#include "output/compositor/FilterProgram.h"
#include "scene/ports/QualityFilterPass.h"

#include <cstdint>
#include <memory>

namespace orvia {

class CFrameBuffer;

class CFilterResources : public IFilterResources
{
public:
    // Sample codes of the quality filter.
    static constexpr int32_t kQuality4Samples = 256;
    static constexpr int32_t kQuality8Samples = 512;

    explicit CFilterResources(CFrameBuffer& buffer);
    ~CFilterResources() override;
    CFilterResources(const CFilterResources&) = delete;
    CFilterResources& operator=(const CFilterResources&) = delete;

    // 256 (4 samples) or 512 (8 samples); other codes keep the level.
    void SetQualitySamples(int32_t code);
    int32_t GetQualitySamples() const { return m_qualityCode; }
    // The target as it is (null before the first request or after a failure).
    CMaskTarget* CurrentTarget() const { return m_target.get(); }

    // ---- IFilterResources ----
    IOutputTarget* GetFilterTarget() override;
    IOutputProgram* GetQualityFilterProgram() override;
    IOutputProgram* GetAlphaMapProgram() override;
    void GetOutputSize(int32_t* width, int32_t* height) const override;
    void GetFrameRect(int32_t* width, int32_t* height) const override;

private:
    // The size the target is drawn at now.
    void TargetSize(int32_t* width, int32_t* height) const;
    CFilterProgram* Linked(std::unique_ptr<CFilterProgram>& slot, CFilterProgram::Kind kind);

    CFrameBuffer& m_buffer;
    std::unique_ptr<CMaskTarget> m_target;
    std::unique_ptr<CFilterProgram> m_quality;
    std::unique_ptr<CFilterProgram> m_alphaMap;
    int32_t m_qualityCode = kQuality8Samples;
};

} // namespace orvia
