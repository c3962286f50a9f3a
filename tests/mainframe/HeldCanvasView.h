#pragma once

// A canvas view whose render context is held until a test releases it: a
// canvas playback started on it stays in its start (`entered` set) until
// `held` goes false. Everything else it is asked does nothing.

#include "output/ports/OutputCanvasView.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace orvia::test {

class HeldCanvasView : public IOutputCanvasView
{
public:
    bool MakeCurrent(bool on) override
    {
        if (on) {
            entered = true;
            while (held.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void BeginFrame() override {}
    void PresentFrame(int32_t) override {}
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t, intptr_t, intptr_t) override {}
    void Invalidate() override {}
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }
    std::atomic<bool> held{true};
    std::atomic<bool> entered{false};
};

} // namespace orvia::test
