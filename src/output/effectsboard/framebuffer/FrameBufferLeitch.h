#pragma once

// CFrameBufferLeitch: the output channel of one effects board ("Vexo" or
// "Vexo2"), driven through the board's driver library (CLtvDdrLibrary,
// "LtvDdr.so") and the board's pipeline (CLeitchRenderer). The frame-buffer
// manager makes one per board the library counts (kind 32) and opens it with
// the board's index.
//
// Plays: the play's pre-roll starts the pipeline with that many animate
// slots; each composed frame is copied into an empty animate slot (the
// wait for one is the play's pace, and ends when the play is stopped or
// aborted) and handed on; the board's display starts once the pre-roll is
// queued; the end sends the final frame and waits until the pipeline is
// idle, or until the play is stopped. The display reports each frame on
// air and each field without a new frame (a stream error).
//
// Besides plays: stills and single frames written at once, the board's
// standards, genlock, keyer, ANC pass-through, the graphics channel (the
// automation's alternate buffer), the captured video input, the output
// mode, the pre-roll and the advanced settings (IBoardSettingsDialogs).
// The sound of the movies it plays goes to the family's plug-in ("Rondel
// Vexo"), a frame at a time (LoadAudio).

#include "output/effectsboard/BoardPluginAudio.h"
#include "output/effectsboard/pipeline/LeitchRenderer.h"
#include "output/framebuffer/VideoInputCapture.h"
#include "output/playout/OwnPlayContext.h"
#include "output/playout/SimulatedFrameBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvia {

class CLtvPixelBuffer;
class CYuvaTranscodeShader;
class IEffectsBoardClock;

class CFrameBufferLeitch : public CSimulatedFrameBuffer,
                           public IVideoInputCapture,
                           public IOutputAudioSource,
                           private ILeitchRendererOwner
{
public:
    static constexpr int32_t kKind = 32;
    static constexpr int32_t kOpenOne = 1;
    static constexpr int32_t kGenlockSources = 27; // sources 0, 1, 3 and 4
    static constexpr int32_t kMinimumDelay = 2;
    static constexpr int32_t kPreloadCap = 300;
    static constexpr int32_t kCutEffectPreroll = 5;
    static constexpr uint32_t kMaxOutputMode = 7;
    static constexpr uint32_t kBoardIdVexo = 0x965610B5u;
    static constexpr uint32_t kBoardIdVexo2 = 0x777711E8u;
    // The board options of SetOption.
    static constexpr int32_t kOptionKeyerOff = 2, kOptionKeyerOn = 3, kOptionAncOn = 6, kOptionAncOff = 7;
    static constexpr int32_t kOptionHorizontalTiming = 17, kOptionVerticalTiming = 18;

    CFrameBufferLeitch(IFrameBufferManager* manager, uint32_t standard);
    ~CFrameBufferLeitch() override;

    // ---- the frame buffer's operations ----
    bool Open(int32_t mode, int32_t board, int32_t argument) override;
    void Close() override;
    int32_t GetOutputKind() const override { return kKind; }
    QString GetBoardType() const override;
    // Exchanges the boards of two idle effects-board outputs; answers false, as the board family does.
    bool SwapBoard(CFrameBuffer* other) override;
    // The driver's version ("6.1 Build 104" reads "6.1.104"); false when the driver does not tell it.
    bool GetVersion(QString* text) const override;
    bool SetStandard(uint32_t word) override;
    bool GetStandard(uint32_t* word) const override;
    bool IsStandardSupported(int32_t number) const override;
    bool IsHD() const override;
    double GetFrameRate() const override;
    bool GetGenlock(int32_t* source) const override;
    bool SetGenlock(int32_t source) override;
    int32_t GenlockAvailable() const override { return kGenlockSources; }
    bool SetOption(int32_t number, int32_t value) override;
    bool GetSerialNumber(QString* text) const override;
    bool HasVideoInput() const override;
    // ANC pass-through (the capability word's bits 3 and 4).
    bool HasCapabilityB() const override;
    // Feature 0 also routes the board's inputs to its outputs (on) or restores the routing (off).
    void SetFeature(int32_t number, bool on) override;
    int32_t GetAudioSampleRate() const override { return 48000; }
    int32_t GetAudioChannels() const override { return 2; }
    // The family's plug-in's audio, while it is loaded; null without it.
    IOutputAudio* GetAudioOutput() override;
    // One frame's block of a sound to the family's plug-in: its result code;
    // E_POINTER without the plug-in.
    int32_t LoadAudio(const OutputAudioBlock& block) const;
    bool Stop(bool erase) override;
    // Clears the framestore on air and asks the family's plug-in to erase the board.
    void Erase() override;
    void AbortPlay(int32_t argument) override;
    bool ShowPicture(const uint8_t* pixels) override;
    // The YUVA output (option 37) on the GPU: "Shaders\TranscodeYuva.frag"; the
    // compositor's CPU conversion runs when it cannot.
    bool PrepareTranscode(bool force) override;
    bool TranscodeYuva() override;
    bool AdvancedSettings(void* parent) override;
    QString GetBufferName() const override;
    int32_t GetActiveOutputBuffer() const override;
    bool SetActiveOutputBuffer(int32_t value) override;
    int32_t GetMaxPreloadFrames() const override { return GetPreloadLimit(); }
    int32_t GetMinPreloadFrames() const override { return GetMinimumPreroll(); }
    int32_t GetMinBufferDepth() const override { return GetMinimumPreroll(); }
    int32_t GetMaxBufferDepth() const override { return GetPreloadLimit(); }
    // Plays by itself while its board is open (PlayHardware).
    uint32_t GetPlayCaps() const override;
    bool PlayHardware(int32_t startFrame) override;
    // A take's cut transition played out of the board's pipeline (its first
    // frames, at most kCutEffectPreroll, queued before the display starts).
    bool RenderEffectFrame(int32_t a, int32_t b, int32_t c, int32_t d) override;
    bool PrepareOutputBuffers(int32_t depth) override;

protected:
    // A frame of the scene manager's play, drawn in the board's own context,
    // its audio clips' sound to the family's plug-in; then the simulated
    // output's frame.
    FrameStart BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target) override;

public:
    bool StartOutput(int32_t limit) override;
    void PaceFrame(int32_t frame) override;
    bool DeliverFrame(const OutputFrame& frame) override;
    bool FinishOutput(int32_t framesPlayed, uint32_t flags) override;

    // ---- the effects board's own ----
    // The output mode word; values above 7 are stored as 7.
    uint32_t GetOutputMode() const { return m_outputMode; }
    void SetOutputMode(uint32_t mode);
    int32_t GetLineOffset() const { return m_lineOffset.load(); }
    // Clears the hidden framestores first (with no offset), then stores the offset.
    void SetLineOffset(int32_t lines);
    int32_t GetMinimumPreroll() const;
    int32_t GetPreloadLimit() const;
    int32_t GetPreroll() const;
    // Clamps to the minimum and the preload limit and starts the animation pipeline with that many slots.
    int32_t SetPreroll(int32_t frames);
    int32_t GetPrerollCount() const { return m_preroll; }
    // The board's id (Vexo2 or Vexo).
    uint32_t GetBoardModel() const;
    // Captures the board's video input into the transfer frame (alpha made opaque
    // unless feature 3 is set; the second model's HD YCbCr converted to BGR).
    bool CaptureVideoFrame();
    const uint8_t* GetCapturedFrameData() const;
    // ---- the video capture tool's: one sample, the board's input grabbed into the transfer frame ----
    int32_t GetSampleCount() const override { return 1; }
    bool CanConfigureVideoInput() const override { return false; }
    bool HasKeyInput() const override { return false; }
    bool CaptureSample(int32_t sample) override;
    // The grab written to the output at once; false without one.
    bool DisplaySample(int32_t sample) override;
    // Forgets the grab and stops the output without erasing it.
    bool ClearSample(int32_t sample) override;
    bool GetCapturedPixels(std::vector<uint32_t>* pixels) override;
    // Writes `pixels` (board-sized BGRA) to the board at once.
    bool WriteFrameNow(const uint8_t* pixels, int32_t frame);
    uint32_t GetBoardOptionWord() const { return m_boardOptions; }
    void SetClock(std::shared_ptr<IEffectsBoardClock> clock);
    // Clears the framestore on air of every open board, then asks the
    // family's plug-in to erase each board the driver counts: true when all
    // were erased (the frame-buffer manager's end, before the boards close).
    static bool EraseAllBoards();
    // The right eye of a stereo pair: a thread of the output's own carries
    // out the left eye's steps (its operation queue) until stopped, the
    // board closed or the output gone.
    void StartOperationReceiver();
    void StopOperationReceiver();
    bool IsOperationReceiverRunning() const;
    // Closes every board still open and frees the board libraries (the frame-buffer manager's end).
    static void CloseAllBoards();
    // "Reverse FB Assignment" (the advanced settings): the frame-buffer
    // manager hands the boards to the outputs in reverse order.
    static bool IsReverseAssignmentSet();
    CLeitchRenderer* Renderer() const;
    // What the board did since the output was made.
    int64_t FramesQueued() const { return m_framesQueued.load(); }
    // Fields the last play waited for behind its pre-roll frames (one each).
    int32_t PrerollFieldWaits() const { return m_prerollFieldWaits.load(); }
    int64_t FramesOnAir() const { return m_framesOnAir.load(); }
    int64_t StreamErrors() const { return m_streamErrors.load(); }
    int64_t DroppedFrames() const { return m_droppedFrames.load(); }
    int32_t LastFrameOnAir() const { return m_lastOnAir.load(); }

private:
    // A frame of the play's pre-roll, just queued, waits for one field of the board.
    void WaitPrerollField(CLeitchRenderer& renderer);
    // ---- as the renderer's owner ----
    int32_t OwnerNumber() const override { return GetNumber(); }
    bool OwnerOption(int32_t option) const override { return GetOption(option) != 0; }
    int32_t OwnerLineOffset() const override { return m_lineOffset.load(); }
    void OwnerSetAbort(bool on) override;
    void OwnerFrameNotified(int32_t frame) override { m_lastNotified.store(frame); }
    void OwnerErrorMessage(const std::string& text) override;
    HRESULT OnRendererEvent(int32_t frame, int32_t code);
    // ---- the board's own play ----
    // The start gate (kind bit 1: the operator is asked) and, with bit 0, the board's display.
    bool RunStartUpStep(int32_t kind);
    bool PlayCutEffect();
    // ---- a stereo pair ----
    // The right eye's side: the left eye's steps, on its operation receiver's thread.
    bool ReceiveOperation(int32_t operation, uintptr_t argument) override;
    void RenderStereoFrame(int32_t frame);
    // The left eye's side: its alternate buffer when that is an effects board with its receiver running.
    CFrameBufferLeitch* RightEye() const;
    // Posts one step to `eye` (nothing without one) and waits a bounded time until it is done.
    void SendToRightEye(CFrameBufferLeitch* eye, int32_t operation, uintptr_t argument);
    // Renders `frame` into an empty animate slot and puts it (moving: the transport shows it playing).
    bool RenderBoardFrame(int32_t frame, bool moving);
    // The sound of the message's audio clips at `frame` to the family's plug-in (once a frame).
    void PlayFrameSound(int32_t frame);
    // An empty animate slot; the wait ends when the play is stopped or aborted (null then).
    CLtvPixelBuffer* WaitForAnimateBuffer(CLeitchRenderer& renderer);
    // Fills the slot's streams from `pixels` (board-sized BGRA) or, when null and
    // `readBack`, from the current context, stamps and puts it.
    bool PutAnimateFrame(CLeitchRenderer& renderer, CLtvPixelBuffer* buffer, const uint8_t* pixels, int32_t frame,
                         bool readBack);
    bool SetBoardStandard(int32_t word);
    bool SetAnc(bool on);
    bool SetGenlockTiming(bool horizontal, int32_t value);

    std::shared_ptr<IEffectsBoardClock> m_clock;
    std::unique_ptr<CYuvaTranscodeShader> m_transcode; // rendering thread
    std::atomic<int32_t> m_lineOffset{0};
    uint32_t m_outputMode = 2;
    uint32_t m_boardOptions = 0;
    int32_t m_preroll = 1;
    bool m_open = false;
    bool m_inAnimation = false;   // play thread: from the pre-roll to the end of the play
    bool m_displayStarted = false; // play thread
    bool m_captured = false;
    CFrameBufferLeitch* m_playRightEye = nullptr; // play thread: the stereo partner of this play
    CLtvPixelBuffer* m_stereoBuffer = nullptr;    // receiver thread: the slot being rendered
    bool m_stereoUnrendered = false;              // receiver thread: no render context this play
    // The board's own context its plays, its cut effects and its right eye's
    // frames draw in: current on one thread at a time (the play thread, the
    // thread of a take's cut effect, the receiver thread of a right eye).
    COwnPlayContext m_playContext{"effects board"};
    // The left eye whose play this right eye carries out: set by the left eye's
    // play thread before its Begin Play step, cleared by the End Play step. The
    // right eye draws the left eye's message, not a canvas of its own.
    std::atomic<CFrameBufferLeitch*> m_stereoLeftEye{nullptr};
    mutable std::mutex m_receiverLock;            // guards m_receiver
    std::thread m_receiver;
    std::atomic<bool> m_receiverQuit{false};
    int32_t m_queuedThisPlay = 0;  // play thread
    int32_t m_soundedFrame = -1;   // play thread: the last frame whose clips' sound went out
    std::atomic<int32_t> m_prerollFieldWaits{0};
    CBoardPluginAudio m_pluginAudio{[this](const OutputAudioBlock& block) { return LoadAudio(block); }, 48000};
    std::atomic<int64_t> m_framesQueued{0};
    std::atomic<int64_t> m_framesOnAir{0};
    std::atomic<int64_t> m_streamErrors{0};
    std::atomic<int64_t> m_droppedFrames{0};
    std::atomic<int32_t> m_lastOnAir{-1};
    std::atomic<int32_t> m_lastNotified{-1};
};

} // namespace orvia
