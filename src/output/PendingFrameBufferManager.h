#pragma once

// CPendingFrameBufferManager: the frame-buffer manager while the output
// channels and their play-out are not built. It has no channel; each
// start-up or shutdown step logs one line on channel "Main" saying so and
// does nothing.

#include "output/FrameBufferManager.h"

namespace orvia {

class CPendingFrameBufferManager : public IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return 0; }
    ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }

    void SearchBoards() override;
    void StartFrameBuffers() override;
    void SetupGpu() override;
    void Init3D() override;
    void StopAll() override;
    void DeleteAll() override;
};

} // namespace orvia
