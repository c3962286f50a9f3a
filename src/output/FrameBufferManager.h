#pragma once

// IFrameBufferManager: the output channels of a canvas as their owner, the
// canvas document, sees them: which channel is current, the scene each one
// shows, and the start-up and shutdown steps of the whole set (board search,
// start of each channel, GPU set-up, 3D canvas set-up; stopping and deleting
// them all).
//
// The document makes one at construction and owns it for its whole life.
// Channel numbers count from 0.

#include <cstdint>

class CSceneGraph;

namespace orvia {

class CFrameBuffer;
class ISceneOutput;
class IOutputDocument;

class IFrameBufferManager
{
public:
    virtual ~IFrameBufferManager() = default;

    virtual int32_t GetCurrentNumber() const = 0;
    virtual int32_t GetCount() const = 0;
    // The channel `number`, or null.
    virtual ISceneOutput* GetFrameBuffer(int32_t number) const = 0;
    // The scene channel `number` shows, or null.
    virtual CSceneGraph* GetScene(int32_t number) const = 0;

    // Start-up, in this order.
    virtual void SearchBoards() = 0;
    virtual void StartFrameBuffers() = 0;
    virtual void SetupGpu() = 0;
    virtual void Init3D() = 0;
    // The role configured for an output's board slot (7: none), and whether
    // the document has a canvas view (a preview clone shares its context).
    virtual int32_t GetFrameBufferRole(int32_t slot) const
    {
        (void)slot;
        return 7;
    }
    virtual bool HasCanvasView() const { return false; }
    // Records which touch screen drives each output's overlay layer, after
    // one of them was given another.
    virtual void AssignTouchScreens() {}
    // The output a buffer sends its canvas message to (the preview output
    // on the buffer's channel); null when it has none.
    virtual CFrameBuffer* GetPairedOutput(const CFrameBuffer& buffer) const
    {
        (void)buffer;
        return nullptr;
    }
    // The buffer paired with this one for stereo output: the left eye a
    // right eye follows, else the right eye that follows it; null when the
    // buffer is unpaired.
    virtual CFrameBuffer* GetStereoPartner(const CFrameBuffer& buffer) const
    {
        (void)buffer;
        return nullptr;
    }
    // Shows the buffer's current message as a still on its paired preview
    // output; false when it has none or the still could not be shown (the
    // buffer's error text then says why).
    virtual bool CanPreviewMessage(CFrameBuffer& buffer)
    {
        (void)buffer;
        return false;
    }
    // The outputs' frame rate (0: the manager keeps none, the buffers then
    // answer 29.97), and a new one from a message shown on a canvas.
    virtual float GetOutputFrameRate() const { return 0.0f; }
    virtual void SetOutputFrameRate(float rate) { (void)rate; }
    // The document the buffers tell about their canvas messages; null: none.
    virtual IOutputDocument* GetOutputDocument() const { return nullptr; }
    // Set while a buffer copies its canvas message to its paired output.
    virtual void SetTransferring(bool on) { (void)on; }
    virtual bool IsTransferring() const { return false; }
    // Puts the current buffer's message into the canvas again (see
    // CFrameBufferMgr); false without one.
    virtual bool ActivateScene(bool notify, bool play)
    {
        (void)notify;
        (void)play;
        return false;
    }
    // Shutdown and emergency clean-up.
    virtual void StopAll() = 0;
    virtual void DeleteAll() = 0;
};

} // namespace orvia
