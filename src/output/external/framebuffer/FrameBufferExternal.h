#pragma once

// CFrameBufferExternal: the output channel of one output of a device
// library (kind 256). The frame-buffer manager makes one for each external
// output its role table gives a frame buffer, and opens it with the
// output's number; the buffer then opens the output's device (through the
// library set), takes over the device's standard, keeps genlock, delays,
// keyer and the other switches in step with it, offers the device's
// buffers as alternate outputs and its own live inputs as texture sources
// ("Capture Stream 1", ...).
//
// Plays: each frame the play composes is read back into a render buffer of
// the output pipeline (CFrameBufferExternalPipeline) with the frame's audio
// buffer (asynchronously into a pixel-pack buffer object where the play's
// context has them, mapped for the copy thread to read), and the pipeline's threads hand it to the device, which paces the
// play (the single-full rings hold the play back). A device that takes
// texture output (feature 11) gets each frame presented on the playout
// thread instead. Stills and blank frames go to the device at once.
//
// The buffer never holds the device itself: every call looks it up in the
// library set under the board number and does nothing (or fails) without
// one. Open, Close, settings and stills run on the user-interface thread,
// the play steps on the playout thread, the frame events on the pipeline's
// output thread.

#include "output/external/pipeline/ExternalPipelineOwner.h"
#include "output/playout/SimulatedFrameBuffer.h"
#include "output/ports/OutputInformation.h"
#include "scene/ports/OutputAudio.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia {

class CExternalLibrarySet;
class CFrameBufferExternalCaller;
class CFrameBufferExternalPipeline;
class CTextureSourceList;

class CFrameBufferExternal : public CSimulatedFrameBuffer,
                             public IOutputAudioSource,
                             public IOutputInformation,
                             private IExternalPipelineOwner
{
public:
    static constexpr int32_t kKind = 256;
    static constexpr int32_t kOpenMode = 1;
    static constexpr int32_t kDefaultStandard = 2; // 1920x1080
    // Frame flags of a blank frame and of an erase.
    static constexpr uint32_t kBlankFrameFlags = 0x12, kEraseFrameFlags = 0x2;

    // `standard`: the standard number it starts with; `downstream`: it
    // drives a downstream output.
    CFrameBufferExternal(IFrameBufferManager* manager, CExternalLibrarySet& libraries, int32_t standard,
                         bool downstream);
    ~CFrameBufferExternal() override;

    // The device standard code of a standard number (4: 1828, 5: 1829);
    // -1 for numbers the devices have none for (6, the user resolution).
    static int32_t DeviceStandardCode(int32_t number);

    void SetDownstream(bool on);
    // The output's device, or null (not open, or released).
    CFrameBufferExternalCaller* Device() const;

    // ---- opening, naming ----
    bool Open(int32_t mode, int32_t board, int32_t argument) override;
    void Close() override;
    void SetNumber(int32_t number) override;
    int32_t GetOutputKind() const override { return kKind; }
    QString GetBoardType() const override;
    bool GetVersion(QString* text) const override;
    bool GetSerialNumber(QString* text) const override;
    bool GetBoardModel(int32_t* code) const;
    bool GetVideoTiming(int32_t* a, int32_t* b, int32_t* value, bool samples) const;
    // The information box: the device library's full path, then each of its
    // description, version and copyright it has, one a line; titled with
    // the board type. Nothing without a device.
    bool GetInformation(QString* title, QString* text) const override;
    bool ShowInformation() override;

    // ---- standards ----
    bool SetStandard(uint32_t word) override;
    bool SetVideoRes(int32_t number) override;
    bool IsStandardSupported(int32_t number) const override;
    double GetFrameRate() const override;

    // ---- settings ----
    bool SetGenlock(int32_t source) override;
    bool GetGenlock(int32_t* source) const override;
    int32_t GenlockAvailable() const override;
    bool SetOption(int32_t number, int32_t value) override;
    uint32_t GetFeature(int32_t number) const override;
    bool HasVideoInput() const override;
    bool HasCapabilityA() const override; // a second video input
    bool AdvancedSettings(void* parent) override;
    int32_t GetAudioSampleRate() const override;
    int32_t GetAudioChannels() const override;
    uint64_t GetAudioSampleCount(int64_t lastFrame, uint32_t frameCount) const;
    int32_t GetActiveOutputBuffer() const override;
    bool SetActiveOutputBuffer(int32_t value) override;
    QString GetBufferName() const override;
    // While the output plays, the device switched to another buffer by itself
    // (its property "BufferChanged" nonzero).
    bool IsBufferChanged() const;
    // A take after the device changed buffer stops the running play first, without erasing.
    int32_t Take(bool confirm, CSceneManager* source, CSceneManager* target) override;
    void SignalEvent(int32_t code) override;
    // Where the movies and audio clips it plays put their sound: mixed into
    // each frame's audio buffer (null while the device takes no audio).
    IOutputAudio* GetAudioOutput() override;
    // Frame flags the next rendered frame carries.
    void AddPendingFrameFlags(uint32_t flags);

    // ---- plays and stills (FrameBufferExternalPlay.cpp) ----
    int32_t GetMaxBufferDepth() const override;
    int32_t GetMinBufferDepth() const override;
    int32_t GetPreroll() const;
    bool SetPreroll(int32_t count);
    bool PrepareOutputBuffers(int32_t depth) override;
    bool StartOutput(int32_t limit) override;

protected:
    // The device's work of a frame of the scene manager's play, before the
    // simulated output's: its own context, the sequence started at frame 0,
    // the audio clips' sound into the frame's.
    FrameStart BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target) override;

public:
    bool FinishOutput(int32_t framesPlayed, uint32_t flags) override;
    void PaceFrame(int32_t frame) override;
    bool DeliverFrame(const ::orvia::OutputFrame& frame) override;
    bool ShowPicture(const uint8_t* pixels) override;
    void Erase() override;
    // The play is cut short: the pipeline's waits end and its frames are dropped.
    void AbortPlay(int32_t argument) override;
    // The render resources go (not while the output plays: kOutputBusy).
    int32_t DeletePBuffer() override;

    // ---- capture streams (FrameBufferExternalSources.cpp) ----
    void OnBoardOpened();
    void OnBoardClosing();

    int32_t OnDeviceFrameEvent(int32_t frame, int32_t kind) override;

private:
    struct Data;

    // IExternalPipelineOwner
    int32_t GetPipelineBoardNumber() const override { return GetBoardNum(); }
    bool GetPipelineStandard(uint32_t* word) const override { return CFrameBuffer::GetStandard(word); }
    bool GetPipelinePictureSize(int32_t number, int32_t* width, int32_t* height) const override;
    bool HasPipelineFeature(int32_t feature) const override { return GetFeature(feature) != 0; }
    int32_t GetPipelineAudioChannels() const override { return GetAudioChannels(); }
    int32_t GetPipelineAudioRate() const override { return GetAudioSampleRate(); }
    // Render buffers are pixel-pack buffer objects when the playout thread's context has them.
    bool UsesPixelBufferObjects() const override;
    int32_t BeginPlayout() override;
    int32_t OutputFrame(CPixelBufferExternal* buffer) override;
    int32_t ShowFrame(CPixelBufferExternal* buffer) override;
    int32_t PresentFrame(CPixelBufferExternal* buffer) override;

    CFrameBufferExternalPipeline& Pipeline();
    bool TextureOutput() const;
    void LogNoDevice(const char* text) const;

    std::unique_ptr<Data> m_data;
};

} // namespace orvia
