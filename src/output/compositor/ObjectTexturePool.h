#pragma once

// CObjectTexturePool: a frame buffer's object-texture back end on one thread
// (IObjectTextureResources): the targets the scene renders object snapshots
// into, pooled by size and start frame (frame-buffer objects with a colour
// texture, FramebufferTextureTarget, made on the calling thread's context),
// and the canvas view whose render context they are made on (the buffer's
// IOutputCanvasView). Without a canvas view the buffer makes no object
// textures (HasCanvasView answers false). The pbuffer path is not used:
// targets are always frame-buffer objects.
//
// Made, used and deleted on its thread (the frame buffer keeps one per
// rendering thread beside its masks). The targets are GL objects of the
// context they were made on: the pool is dropped with that thread's
// resources, with a context current.

#include "output/FramebufferTextureTarget.h"
#include "scene/ports/ObjectTextureResources.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvia {

class CFrameBuffer;

class CObjectTexturePool : public IObjectTextureResources
{
public:
    explicit CObjectTexturePool(CFrameBuffer& buffer);
    ~CObjectTexturePool() override;
    CObjectTexturePool(const CObjectTexturePool&) = delete;
    CObjectTexturePool& operator=(const CObjectTexturePool&) = delete;

    // Targets made so far and held now.
    int32_t GetTargetCount() const { return static_cast<int32_t>(m_pool.size()); }
    bool GetUseObjectTextures() const { return m_useObjectTextures.load(); }

    // ---- IObjectTextureResources ----
    bool HasCanvasView() const override;
    bool MakeViewContextCurrent() override;
    void ReleaseViewContext() override;
    void InvalidateView() override;
    IObjectTextureTarget* FindTarget(int32_t width, int32_t height, int32_t startFrame) override;
    IObjectTextureTarget* CreateTarget(int32_t width, int32_t height, int32_t startFrame, uint32_t flags) override;
    void SetUseObjectTextures(bool on) override { m_useObjectTextures.store(on); }

private:
    struct Pooled
    {
        std::unique_ptr<FramebufferTextureTarget> target;
        int32_t startFrame;
    };

    CFrameBuffer& m_buffer;
    std::vector<Pooled> m_pool;
    // Set while this pool made the view's context current (MakeViewContextCurrent).
    bool m_madeViewCurrent = false;
    std::atomic<bool> m_useObjectTextures{false};
};

} // namespace orvia
