#pragma once

// CFrameBufferChannelControl: the canvas document's output commands on the
// real frame-buffer manager (document/ports/OutputChannelControl.h). The
// application installs one while the canvas document lives.
//
// What each question means on this manager:
//   hardware output  a buffer whose back-end drives an output of its own
//                    (kinds 8, 16, 32, 64, 128 and 256: boards, the virtual
//                    output, GPU and external devices);
//   live output      a hardware output or the light SD board (kind 2);
//   role             the output table's role of the buffer's board slot
//                    without its flags (the canvas buffer has none: 7);
//   output group     the buffer's output kind: only outputs of one kind
//                    exchange what they show;
//   busy             byte 0 while an output play runs or is pending, byte 1
//                    while the canvas playback runs;
//   in use           a buffer that is busy either way is not free to take a
//                    message (a missing buffer is never free).
//
// Erasing stops what an output shows and clears its picture (the buffer's
// Stop with erase); swapping exchanges both scene managers' items of two
// outputs of one kind while neither plays; the first is selected while both
// redraw, then the second and the first again, and the second's status row
// shows its new message. The document's
// views hear of a change of the current channel (the scene changed) and of
// the outputs (output switching).
//
// User-interface thread only, like the document.

#include "document/ports/OutputChannelControl.h"

#include <cstdint>

class CTimelineDoc;

namespace orvia {

class CFrameBuffer;
class CFrameBufferMgr;

class CFrameBufferChannelControl : public IOutputChannelControl
{
public:
    // Kinds of the output table (CFrameBufferMgr's constants).
    static constexpr int32_t kKindLightSd = 2;
    // The change a swap shows in the second output's status row: its
    // output's message changed.
    static constexpr int32_t kOutputViewOutput = 1;

    // The manager is the document's; both outlive this object.
    CFrameBufferChannelControl(CTimelineDoc& document, CFrameBufferMgr& manager);

    // The document's manager when it is the real one, else null.
    static CFrameBufferMgr* RealManagerOf(CTimelineDoc& document);

    int32_t GetLastNumber() const override;
    bool Exists(int32_t number) const override;
    bool IsLiveOutput(int32_t number) const override;
    bool IsHardwareOutput(int32_t number) const override;
    int32_t CountHardwareOutputs() const override;
    bool IsDeviceOutput(int32_t number) const override;
    int32_t GetInUse(int32_t number) const override;
    int32_t GetRole(int32_t number) const override;
    int32_t GetOutputGroup(int32_t number) const override;
    bool IsBusy(int32_t number, int32_t which) const override;
    bool SelectFrameBuffer(int32_t number, int32_t option, int32_t flag) override;
    void Erase(int32_t number, int32_t kind, int32_t option) override;
    void EraseAllOutputs() override;
    bool SwapContents(int32_t first, int32_t second) override;
    // Scene entries (FrameBufferChannelControlEntries.cpp): the buffer's
    // overlay-active flag and the scene manager it selects.
    bool IsOverlayActive(int32_t number) const override;
    void SetOverlayActive(int32_t number, bool on) override;
    bool HasActiveSceneManager(int32_t number) const override;
    CPlayItem* FindSceneEntry(int32_t number, EntryStep step) const override;
    int32_t GetEntryOutput(const CPlayItem& entry) const override;
    bool HoldSceneEntry(CPlayItem& entry) override;
    bool IsActiveSceneEntry(CPlayItem& entry) const override;
    bool MakeSceneEntryCurrent(int32_t number, CPlayItem& entry) override;

    static bool IsHardwareKind(int32_t kind);

private:
    CFrameBuffer* Find(int32_t number) const;
    static bool IsPlayBusy(const CFrameBuffer& buffer);
    static bool IsCanvasBusy(const CFrameBuffer& buffer);
    bool CanSwap(CFrameBuffer& first, CFrameBuffer& second) const;

    CTimelineDoc& m_document;
    CFrameBufferMgr& m_manager;
};

} // namespace orvia
