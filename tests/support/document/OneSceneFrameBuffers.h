#pragma once

// The channels of a canvas with one scene: what a canvas document needs to
// read and write a message without an output. Header-only, so the fuzz
// targets and benchmarks share it with the tests without linking their
// support library.

#include "output/FrameBufferManager.h"

class CSceneGraph;

namespace orvia::test {

// One channel, showing `scene` (on `buffer` when given).
class OneSceneFrameBuffers : public IFrameBufferManager
{
public:
    explicit OneSceneFrameBuffers(CSceneGraph* scene, ISceneOutput* buffer = nullptr) : m_scene(scene), m_buffer(buffer)
    {
    }
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return 1; }
    ISceneOutput* GetFrameBuffer(int32_t number) const override { return number == 0 ? m_buffer : nullptr; }
    CSceneGraph* GetScene(int32_t number) const override { return number == 0 ? m_scene : nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

private:
    CSceneGraph* m_scene;
    ISceneOutput* m_buffer;
};

} // namespace orvia::test
