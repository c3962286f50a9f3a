#pragma once

// The outputs of a canvas document in the scene proxy's tests: one output,
// showing the scene the test names (its current scene).

#include "output/FrameBufferManager.h"

class CSceneGraph;

namespace orvia::test {

class SceneDocumentChannels : public IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return 1; }
    ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t number) const override { return number == 0 ? scene : nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    CSceneGraph* scene = nullptr;
};

} // namespace orvia::test
