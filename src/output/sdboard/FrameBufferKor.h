#pragma once

// CFrameBufferKor: the output channel of one older SD board. The frame-
// buffer manager makes one per board the board library reports (kind 8)
// and opens it with the board's index; from then on everything the program
// asks of the output (standard, genlock, adjusts and the other board
// options, capture samples, stills) becomes board commands on its channel
// (CBlixInterface).
//
// Plays go out of the board's field memory: each frame the play draws is
// read back into a frame of the preload memory source (waiting for a free
// one, so the board's fields pace the play); the board's field writer
// (CBlixInterface) takes them in order and writes their two fields in step
// with the board, which the play starts with the BA command.
//
// First aid (AdvancedSettings): the text entry dialog "BLIX Board First Aid
// Kit" takes "break" (the board's transfer stops), "reboot" (the main frame
// is asked to close and boot the board again) or "newfbo" (the render
// context is made again).

#include "output/framebuffer/VideoInputCapture.h"
#include "output/playout/OwnPlayContext.h"
#include "output/playout/SimulatedFrameBuffer.h"

#include <QStringList>

#include <atomic>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia {

class CBlixInterface;
class CCaptureFrameItem;
class CMemorySrc;

class CFrameBufferKor : public CSimulatedFrameBuffer, public IVideoInputCapture
{
public:
    static constexpr int32_t kKind = 8;
    static constexpr int32_t kMinPreload = 3, kMaxPreload = 600;
    static constexpr int32_t kHorizontalMin = -511, kHorizontalMax = 511;
    static constexpr int32_t kVerticalMin = 0, kVerticalMax = 7;
    static constexpr int32_t kSampleCount = 8;
    // Rows of the output settings page (GetControlMask).
    static constexpr uint32_t kCommonControlRows = 894, kVideoInputRow = 0x1, kConfigurableInputRows = 0x6,
                              kAncillaryRows = 0x18, kAdvancedRow = 0x800;
    static constexpr uint32_t kSqueezeLacksRows = 0x102, kSd64aLacksRows = 0x20, kSd64aAddsRows = 0x480;

    // `standard`: the video standard number (1, 720x576, from the manager);
    // `arguments`: the command line ("-CC", "-CW").
    CFrameBufferKor(IFrameBufferManager* manager, int32_t standard, const QStringList& arguments);
    ~CFrameBufferKor() override;

    // ---- the frame buffer's operations ----
    bool Open(int32_t mode, int32_t board, int32_t argument) override;
    void Close() override;
    int32_t GetOutputKind() const override { return kKind; }
    QString GetBoardType() const override;
    bool GetVersion(QString* text) const override;
    bool SetStandard(uint32_t word) override;
    bool SetVideoRes(int32_t number) override;
    bool IsStandardSupported(int32_t number) const override;
    bool SetGenlock(int32_t source) override;
    int32_t GenlockAvailable() const override;
    bool SetOption(int32_t number, int32_t value) override;
    void SetFeature(int32_t number, bool on) override;
    bool GetSerialNumber(QString* text) const override;
    bool Stop(bool erase) override;
    bool ShowPicture(const uint8_t* pixels) override;
    // The picture the board shows now, read back from it (black without a
    // booted board; none while it plays out of field memory): the outgoing
    // picture of a cut effect, and what a transfer to another output takes
    // (FrameBufferKorStill.cpp).
    bool GetOutputPicture(std::vector<uint8_t>* pixels, int32_t width, int32_t height, uint32_t format) const override;
    bool ReadOutputImage(uint8_t* pixels, size_t bytes) override;
    bool SwapBoard(CFrameBuffer* other) override;
    bool HasVideoInput() const override { return true; }
    bool AdvancedSettings(void* parent) override;
    // The board's own play renders ahead at most what its preload source holds.
    int32_t GetMaxPreloadFrames() const override;
    int32_t GetMinPreloadFrames() const override { return kMinPreload; }

protected:
    // The board's work of a frame, before the simulated output's: the scene
    // manager's play draws in the board's play context; the software play's
    // frame is drawn and read back into the preload source.
    FrameStart BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target) override;

public:
    // The output's stored record as board options, then the squeeze
    // board's stored switches (FrameBufferKorSettings.cpp).
    bool ApplyHardwareSettings(const HardwareSettingsRecord& record) override;
    bool DeliverFrame(const OutputFrame& frame) override;
    // The board plays out of field memory: the play starts it (BA) and ends
    // once the field writer has written every frame the play drew
    // (FrameBufferKorFieldPlay.cpp).
    bool StartOutput(int32_t limit) override;
    bool FinishOutput(int32_t framesPlayed, uint32_t flags) override;
    void PaceFrame(int32_t frame) override;
    // Up to ten starts 100 ms apart; then "FB%d DID NOT START!".
    bool StartBoardPlayback();
    // Ends the board's pass: the writer leaves at the next field.
    void CancelPlay();
    // A still (width x height pixels) shown out of field memory: one frame,
    // two fields, through the animation source. The still's way while
    // another output of the manager plays, when the board's picture blit
    // must not run (FrameBufferKorFieldStill.cpp).
    bool PlayStillThroughFieldMemory(const uint32_t* pixels);
    // A still (`pixels`, width x height; null: the still buffer) or, with
    // `still` false, the take's cut effect frame by frame, shown out of
    // field memory through the animation source: a still is one frame of
    // two fields, an effect of n frames n + 1 frames. False when the board
    // did not start or there is no effect (FrameBufferKorFieldStill.cpp).
    bool PlayThroughFieldMemory(const uint32_t* pixels, bool still);
    // A take's cut transition plays out of field memory.
    bool RenderEffectFrame(int32_t a, int32_t b, int32_t c, int32_t d) override;
    // ---- the board's own play loop (FrameBufferKorBoardPlay.cpp) ----
    // Bit 0 (the board plays by itself) when the profile asks for the
    // board's own play loop ("Preference", "BLIX_BOARD_PLAY_LOOP"), read at
    // the board's opening; else the software play loop plays it.
    uint32_t GetPlayCaps() const override;
    static bool ReadsBoardPlayLoopSetting();
    // The canvas message, its loops and held pauses played on the board:
    // from `startFrame` (-1: the cue) to its last frame. Run by the play thread.
    bool PlayHardware(int32_t startFrame) override;
    // The preload of the board's own play: one frame rendered into the
    // preload source, which the play then starts with (false without a free
    // frame, for a frame already there, and for the software loop, which
    // renders every frame itself).
    bool PreloadFrame(int32_t frame, bool frameScan) override;
    // A new play or preload: what an earlier preload left in the preload
    // source goes back to its pool.
    bool PrepareOutputBuffers(int32_t depth) override;

    // ---- the SD board's own ----
    CBlixInterface* Interface() const { return m_interface.get(); }
    bool GetProductCode(int32_t* code) const;
    // The board's flags: kPlainSdBoardFlag for the models that are not the
    // squeeze board (2048, 2304, 2384); 0 for the others and when the code
    // cannot be read. Logged when the board is opened.
    static constexpr uint32_t kPlainSdBoardFlag = 0x10;
    uint32_t GetBoardFlags() const;
    static uint32_t BoardFlagsFor(int32_t productCode);
    bool IsSqueezeBoard() const;
    bool GetAdjustRange(int32_t* minimum, int32_t* byDefault, int32_t* maximum, bool horizontal) const;
    // The ancillary-data rows: every model but 2384.
    bool HasAncillaryData() const;
    // First aid ("Advanced >>") in a program whose version ends in a letter
    // (a test or service build), not in a release.
    bool HasAdvancedSettings() const { return HasAdvancedSettingsFor(QStringLiteral(ORVIA_VERSION_STRING)); }
    static bool HasAdvancedSettingsFor(const QString& version);
    // The output settings page's rows for this board (CFrameBufferMgr::GetControlMask).
    uint32_t GetControlMask() const;
    // The rows of a model: 2816 without the shape and background rows, 2384
    // without the vertical adjust and with colour phase and "Auto" genlock.
    static uint32_t ControlMaskFor(int32_t productCode, uint32_t mask);
    // ---- the video input (IVideoInputCapture) ----
    int32_t GetSampleCount() const override { return kSampleCount; }
    bool CanConfigureVideoInput() const override { return true; }
    bool HasKeyInput() const override { return false; }
    bool CaptureSample(int32_t sample) override;
    bool DisplaySample(int32_t sample) override;
    // Samples 0 to 8: the output stops showing them.
    bool ClearSample(int32_t sample) override;
    // The board's picture, read back (none while it plays from field memory).
    bool GetCapturedPixels(std::vector<uint32_t>* pixels) override;
    bool SetPreloadFrames(int32_t frames);
    // The squeezeback dialog's OK: the squeeze board's stored switches,
    // sent to each squeeze board when the outputs are set up.
    static void StoreSqueezeSwitches(bool background, bool graphicPlane, bool graphicOnTop);
    int32_t GetQueuedFrameCount() const;
    // The still buffer: (height + 7) x width pixels.
    const std::vector<uint32_t>& StillBuffer() const { return m_still; }

private:
    bool WriteStill(const uint32_t* pixels);
    // The board's picture into `pixels` (width x height), or zeros when it
    // is not booted or plays out of field memory; in the given byte order.
    void ReadBoardPicture(uint32_t* pixels, uint32_t format) const;
    // With Shift held: the scene's crawl or roll handed to the board, which
    // scrolls it by itself over the still (false when it does not).
    bool ShowCrawlRollOnBoard(const uint8_t* pixels);
    // Whether another output of this one's manager runs a play.
    bool IsAnotherOutputPlaying() const;
    bool HasCutEffectNow() const;
    // The main window hears that the board's frame changed from `previous`.
    void ReportBoardFrameChanged(int32_t previous) const;
    // The animation source's frame for a still: a free one, waited for.
    CCaptureFrameItem* TakeStillFrame();
    // A squeeze board's stored background and graphic-plane switches, sent.
    void LoadSqueezeSettings();
    void CreateMemorySources();
    // One frame of the board's own play rendered into the preload source
    // (waiting for a free one, unless `waitForFree` is false); false when
    // the play was cancelled first or no frame was free.
    bool RenderBoardFrame(int32_t frame, bool waitForFree = true);
    // The animation source's frames of a field-memory play: `frames` + 1
    // effect frames, or the still; false when a frame could not be had.
    bool QueueFieldMemoryFrames(const uint32_t* pixels, bool still, int32_t frames, bool* started);
    void ReleaseMemorySources();

    std::unique_ptr<CBlixInterface> m_interface;
    std::unique_ptr<CMemorySrc> m_animationSource;
    std::unique_ptr<CMemorySrc> m_preloadSource;
    std::vector<uint32_t> m_still;
    std::vector<uint32_t> m_frame;
    int32_t m_standardNumber = -1;
    int32_t m_preloadFrames = kMinPreload;
    std::string m_commandLine;
    bool m_drawingItems = false; // play thread only
    bool m_boardStarted = false; // play thread only
    // A play out of field memory that drew a cut effect: the main window
    // hears of the board's new frame when it ends (play thread only).
    bool m_cutEffectPlayed = false;
    int32_t m_playStartFrame = 0;
    std::atomic<int32_t> m_lastPreloadedFrame{-1}; // the preload's last frame queued; -1 none
    std::atomic<bool> m_boardPlaysByItself{false}; // set at the opening
    // The context a play draws its frames in and reads them back from: no
    // context of the program's is current on the play thread (the board
    // has none of its own), so without it nothing is drawn and the read-back
    // leaves the preload frames as they were.
    COwnPlayContext m_playContext{"SD board"};
};

} // namespace orvia
