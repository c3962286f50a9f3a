#pragma once

// CFrameBufferSolvaneHD: the output channel of one HD board, driven through
// the board's driver library (CHdDriverLibrary, "SolvaneHDD.so"). The
// frame-buffer manager makes one per board the driver counts (kind 64) and
// opens it with the board's index.
//
// Plays: each frame the play composes is read back into a frame item of a
// memory pool (CMemorySrc) and written to the board; the board takes a
// frame when it has room (a busy write is tried again every millisecond, for
// at most kBusyLimitMs and never once the play is aborted) and so paces the
// play. The driver reports each frame that reaches air on a thread of its
// own; frames it skipped are reported as stream errors.
//
// Besides plays: stills, a black frame when stopped, the board's standards
// (changing the board between its SD and HD modes installs its kernel
// driver again), genlock, horizontal and vertical delays and the keyer and
// output switches as options, the register dump "ListRegisters.txt" in the
// program folder and the clearing of the board's frame memory.
// AdvancedSettings asks for one of the board's service words ("registers",
// "clear", "driver").
//
// Waits go through an injected clock (IHdBoardClock).

#include "output/framebuffer/VideoInputCapture.h"
#include "output/hdboard/HdDriverLibrary.h"
#include "output/playout/SimulatedFrameBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvia {

class CMemorySrc;
class IHdBoardClock;

class CFrameBufferSolvaneHD : public CSimulatedFrameBuffer, public IVideoInputCapture, private IHdBoardOwner
{
public:
    static constexpr int32_t kKind = 64;
    static constexpr int32_t kBoardModel = 3072;
    static constexpr int32_t kGenlockSources = 27; // sources 0, 1, 3 and 4
    static constexpr int32_t kPreloadLimit = 13;
    static constexpr int32_t kMinimumPreroll = 2;
    static constexpr int32_t kStandardTries = 10;
    // How long one frame write may stay busy before the frame is dropped.
    static constexpr int32_t kBusyLimitMs = 1000;
    // How long the frame counters may take to align.
    static constexpr int32_t kAlignLimitMs = 500;
    // How long one clearing write may stay busy before the operator is asked.
    static constexpr int32_t kClearBusyLimitMs = 6000;
    static constexpr int32_t kClearWrites = 14;

    // Registers (BAR, byte offset).
    static constexpr int32_t kBar0 = 0, kBar2 = 2;
    static constexpr uint32_t kControl = 0x00, kReset = 0x04, kFramePointers = 0x2C, kStatus = 0x3C;
    static constexpr uint32_t kGenlockInput = 0x58, kHorizontalDelay = 0x6C, kVerticalDelay = 0x70;
    static constexpr uint32_t kStandardProbe = 0x134;

    // `standard`: the video standard number (2, 1080 lines, from the manager).
    CFrameBufferSolvaneHD(IFrameBufferManager* manager, int32_t standard);
    ~CFrameBufferSolvaneHD() override;

    // ---- the frame buffer's operations ----
    bool Open(int32_t mode, int32_t board, int32_t argument) override;
    void Close() override;
    int32_t GetOutputKind() const override { return kKind; }
    QString GetBoardType() const override;
    bool GetVersion(QString* text) const override;
    bool SetStandard(uint32_t word) override;
    bool GetStandard(uint32_t* word) const override;
    bool SetVideoRes(int32_t number) override;
    bool IsStandardSupported(int32_t number) const override;
    bool IsHD() const override;
    bool IsInterlaced() const override;
    bool GetGenlock(int32_t* source) const override;
    bool SetGenlock(int32_t source) override;
    bool SetGenlockEx(int32_t source, int32_t resetDelays) override;
    int32_t GenlockAvailable() const override { return kGenlockSources; }
    bool SetOption(int32_t number, int32_t value) override;
    bool Stop(bool erase) override;
    bool ShowPicture(const uint8_t* pixels) override;
    void DumpRegisters() override;
    bool ClearAllFrameBuffers() override;
    bool AdvancedSettings(void* parent) override;
    int32_t GetMaxPreloadFrames() const override { return kPreloadLimit; }
    int32_t GetMinPreloadFrames() const override { return kMinimumPreroll; }
    int32_t GetMinBufferDepth() const override { return kMinimumPreroll; }
    bool PrepareOutputBuffers(int32_t depth) override;
    bool StartOutput(int32_t limit) override;
    void PaceFrame(int32_t frame) override;
    bool DeliverFrame(const OutputFrame& frame) override;
    bool FinishOutput(int32_t framesPlayed, uint32_t flags) override;

    // ---- the video capture tool's: one sample of the board's video or program input ----
    int32_t GetSampleCount() const override { return 1; }
    bool CanConfigureVideoInput() const override { return false; }
    bool HasKeyInput() const override { return false; }
    bool CaptureSample(int32_t sample) override;
    // Feature 1 and feature 7 are the driver's two capture switches; a
    // capture the board does not make keeps the last grab.
    bool CaptureSampleFrom(int32_t sample, bool programInput) override;
    // A copy of the grab written to the board; false without one.
    bool DisplaySample(int32_t sample) override;
    // Forgets the grab and leaves a black frame.
    bool ClearSample(int32_t sample) override;
    bool GetCapturedPixels(std::vector<uint32_t>* pixels) override;

    // ---- the HD board's own ----
    // The standard with or without the delays reset to its defaults.
    bool SetStandardEx(uint32_t word, bool resetDelays);
    // The delay range: horizontal, or vertical (0, its default, 20).
    bool GetDelayRange(int32_t* minimum, int32_t* byDefault, int32_t* maximum, bool horizontal) const;
    // Writes one frame of board-sized pixels with the bounded busy retry;
    // the driver's answer (busy answers when it stayed busy).
    int32_t WriteFrame(const uint8_t* pixels, int32_t frame, bool plain);
    // Leaves a black frame on the board.
    bool WriteBlackFrame();
    // Aligns the board's two frame counters (bounded); true when aligned.
    bool AlignFrames();
    // The board's kernel driver installed again (the installer of the program folder).
    bool ReinstallKernelDriver();
    void SetClock(std::shared_ptr<IHdBoardClock> clock);
    IHdBoardClock& Clock() const { return *m_clock; }
    // Register access through the driver; a failed read gives false and 0.
    bool ReadRegister(int32_t bar, uint32_t offset, uint32_t* value) const;
    void WriteRegister(int32_t bar, uint32_t offset, uint32_t value, int32_t operation) const;
    // What the board did since the output was made.
    int64_t FramesWritten() const { return m_framesWritten.load(); }
    int64_t FramesOnAir() const { return m_framesOnAir.load(); }
    int64_t StreamErrors() const { return m_streamErrors.load(); }
    int64_t DroppedFrames() const { return m_droppedFrames.load(); }
    int32_t LastFrameOnAir() const { return m_lastOnAir.load(); }
    // The frame size the driver reports, in bytes (0 without an open board).
    uint32_t BoardFrameBytes() const;
    // The board's embedded audio: a sound file loaded, played and stopped
    // through the driver beside the pictures; false without an open board
    // or when the driver refuses (FrameBufferSolvaneHDAudio.cpp).
    bool LoadAudioFile(const std::string& path);
    bool PlayAudioFile();
    bool StopAudioFile();

private:
    const CHdDriverEntries& Driver() const { return CHdDriverLibrary::Process().Entries(); }
    // The driver's notification of a frame on air (its thread).
    void OnFrameNotified(int32_t previous, int32_t frame) override;
    int32_t OwnerNumber() const override { return GetNumber(); }
    // Sets the driver's standard and lets the board settle (the standard step).
    bool ApplyDriverStandard(int32_t code);
    void ResetBoardControl();
    void MakePool(int32_t items);
    bool IsOpen() const { return m_open; }

    std::shared_ptr<IHdBoardClock> m_clock;
    std::unique_ptr<CMemorySrc> m_pool;
    std::vector<uint8_t> m_readback; // play thread only
    std::vector<uint8_t> m_captured; // the last grab; user-interface thread
    bool m_open = false;
    bool m_libraryUsed = false;
    bool m_boardStarted = false;  // play thread only
    bool m_inAnimation = false;   // play thread only: from the preload to the end of the play
    bool m_inVideoRes = false;    // SetVideoRes's own SetStandard
    int32_t m_standardNumber = -1;
    std::atomic<int64_t> m_framesWritten{0};
    std::atomic<int64_t> m_framesOnAir{0};
    std::atomic<int64_t> m_streamErrors{0};
    std::atomic<int64_t> m_droppedFrames{0};
    std::atomic<int32_t> m_lastOnAir{-1};
};

} // namespace orvia
