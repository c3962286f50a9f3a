#pragma once

// CGrabber: the frame source of one movie file. The movie manager makes one
// per movie (and one for its matte), reads the movie's shape, and on every
// drawn frame asks it to put frame n into a texture (GetData). The base
// holds what every grabber shares: the movie's description, the upload
// (through a pixel-unpack buffer or plain memory, with line doubling for
// field-rendered movies), the whole-movie audio block and its read position.
// The kinds of grabber fetch the frames: CFfGrabber (FFmpeg in this process
// or in the media service), CQTGrabber (our QuickTime layer), CVFWGrabber
// (AVI files).
//
// Grabbers are used from the thread that owns the movie manager and its GL
// context; GetData needs the texture's context current.

#include "media/decoders/AudioBlock.h"
#include "platform/dispatch/HResult.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia {

class CPixelBuffer;
namespace grabbers {
class IAudioBuffer;
}

// What the movie manager keeps with the grabber and reads back unchanged.
struct GrabberPlayRange
{
    int32_t first = 0;
    int32_t last = 0;
    int32_t loopTo = 0;
    int32_t loopAt = 0;
    int32_t loopsLeft = -1; // -1: unlimited

    bool operator==(const GrabberPlayRange& other) const
    {
        return first == other.first && last == other.last && loopTo == other.loopTo && loopAt == other.loopAt &&
               loopsLeft == other.loopsLeft;
    }
};

// Who made the grabber: the per-movie prefetch setting it decodes ahead by.
class IGrabberOwner
{
public:
    virtual ~IGrabberOwner() = default;
    virtual int32_t GetPrefetchCount() const = 0;
};

class CGrabber
{
public:
    static constexpr uint32_t kFormatBGR = 0x80E0;  // GL_BGR (not a command id)
    static constexpr uint32_t kFormatBGRA = 0x80E1; // GL_BGRA (not a command id)
    static constexpr uint32_t kFormatRGB = 0x1907;  // GL_RGB
    static constexpr uint32_t kFormatRGBA = 0x1908; // GL_RGBA
    static constexpr int32_t kDefaultAlignment = 4;

    explicit CGrabber(const QString& path);
    virtual ~CGrabber();
    CGrabber(const CGrabber&) = delete;
    CGrabber& operator=(const CGrabber&) = delete;

    // Puts frame `frame` into `texture` (GL_TEXTURE_2D) with the context
    // current; `field` is the upload's field state (0, 1 or 2). False when
    // nothing was fetched or GL reports an error: the texture keeps its
    // previous content.
    virtual bool GetData(uint32_t texture, int32_t frame, int32_t field);
    // What GetReadyData put into the texture.
    enum class ReadyData
    {
        kFrame,   // the frame asked for
        kEarlier, // an earlier frame of the play's order (`given`): the asked one is still being decoded
        kPending, // nothing: the frame is being decoded ahead; the texture keeps what it holds
        kFailed,  // as GetData's false
    };
    // As GetData, but never waits for a decode in progress (the play
    // thread's fetch while the texture already shows a frame).
    ReadyData GetReadyData(uint32_t texture, int32_t frame, int32_t field, int32_t& given);
    // The frame's pixels, valid until Release; null when it cannot.
    virtual const uint8_t* Fetch(int32_t frame) = 0;
    // As Fetch without waiting for a decode in progress: the pixels of
    // `frame` or of an earlier frame (its number in `given`), or null with
    // `pending` set when the frame is still being decoded ahead. Grabbers
    // without a read-ahead give Fetch.
    virtual const uint8_t* FetchIfReady(int32_t frame, int32_t& given, bool& pending);
    virtual bool Release(const uint8_t* pixels) = 0;
    // Each grabber opens its file first, then calls the base, which makes the
    // staging buffer ("Use PBOs for Movies").
    virtual bool Open();
    virtual HRESULT ExtractAudio() { return E_NOTIMPL; }
    // Bytes of one fetched frame: rows of GetPixelBytes() x width padded to 4 bytes.
    virtual uint32_t GetImageSize() const;
    // Bytes a pixel of a fetched frame: the depth's, or 4 for an opaque
    // movie whose frames come as BGRA words (SetOpaqueInWords).
    int32_t GetPixelBytes() const { return m_pixelBytes; }

    int32_t GetHeight() const { return m_height; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetBitDepth() const { return m_bitDepth; }
    int32_t GetFrameCount() const { return m_frameCount; }
    uint32_t GetPixelFormat() const { return m_pixelFormat; }
    // Frames whose bytes are ARGB (uploaded as RGBA for the movie object's
    // programs to reorder) go up in channel order instead, for a texture
    // that is drawn without those programs (3D models' layers, 3D text).
    void SetArgbInOrder(bool on) { m_argbInOrder = on; }
    float GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(float rate) { m_frameRate = rate; }
    int32_t GetAudioChannels() const { return m_audioChannels; }
    int32_t GetAudioSampleRate() const { return m_audioSampleRate; }
    int32_t GetAudioSampleCount() const { return m_audioSampleCount; }
    int32_t GetUnpackAlignment() const { return m_unpackAlignment; }
    int32_t GetFieldMode() const { return m_fieldMode; }
    void SetFieldMode(int32_t mode) { m_fieldMode = mode; }

    // 0 until an output rate above 0 is set; else the largest entry of the
    // output rate's sample cadence (1602 at 29.97, 1920 at 25). The frame
    // count is the output frames the sound covers by that cadence.
    uint32_t GetAudioSamplesPerFrame() const;
    uint32_t GetAudioFrameCount() const;
    HRESULT SetOutputFrameRate(float rate);
    float GetOutputFrameRate() const { return m_outputFrameRate; }
    // Hands the buffer the sample frames at the position, by address.
    HRESULT GetAudio(grabbers::IAudioBuffer* buffer);
    HRESULT SetAudioPosition(uint32_t position);
    HRESULT AdvanceAudio(uint32_t count);
    uint32_t GetAudioPosition() const { return m_audioPosition; }

    const QString& GetFileName() const { return m_path; }
    // Whether a fetched frame's first row is the top of the picture.
    virtual bool IsTopDown() const { return false; }
    virtual bool SetMaxSize(int32_t width, int32_t height) { return false; }
    int32_t GetPrefetchCount() const;
    virtual void Prefetch(int32_t count) {}
    virtual bool Start(bool start) { return false; }
    virtual bool Wait(int32_t timeoutMs) { return false; }
    bool HasVideo() const { return m_frameCount > 0; }
    bool HasAudio() const { return m_audioSampleCount > 0; }
    virtual bool IsQuickTime() const { return false; }

    void SetAudioBlock(std::unique_ptr<CAudioBlock> block);
    void FreeAudioBlock() { m_audioBlock.reset(); }
    const CAudioBlock* GetAudioBlock() const { return m_audioBlock.get(); }
    // The block, now the caller's.
    std::unique_ptr<CAudioBlock> DetachAudioBlock() { return std::move(m_audioBlock); }

    void SetOwner(const IGrabberOwner* owner) { m_owner = owner; }
    const GrabberPlayRange& GetPlayRange() const { return m_playRange; }
    // A grabber that decodes ahead follows the range from here on.
    void SetPlayRange(const GrabberPlayRange& range)
    {
        m_playRange = range;
        OnPlayRangeSet();
    }

    // Whether the last Open made a pixel-unpack buffer (for the log and tests).
    bool UsesUnpackBuffer() const;
    // Uploads that went through the staging buffer (an unpack buffer or the
    // grabber's own memory) rather than straight from the frame's memory: a
    // renderer that draws on the CPU takes whole frames straight.
    int64_t GetStagedUploads() const { return m_stagedUploads; }

protected:
    // The movie's shape, as each grabber's open reads it.
    void SetShape(int32_t width, int32_t height, int32_t depth);
    void SetAudioShape(int32_t channels, int32_t sampleRate, int32_t sampleCount);
    void SetFrameCount(int32_t count) { m_frameCount = count; }
    void SetUnpackAlignment(int32_t alignment) { m_unpackAlignment = alignment; }
    // The order the frame's bytes are uploaded in, when it is not the one
    // SetShape chose for the depth.
    void SetUploadFormat(uint32_t format) { m_pixelFormat = format; }
    // After SetShape: the frames of a 24-bit movie come as BGRA words, every
    // alpha byte 255 (the depth stays 24).
    void SetFramesInWords();
    // Called after a successful upload (the AVI reader predicts the next frame).
    virtual void OnUploaded() {}
    virtual void OnPlayRangeSet() {}

private:
    bool Upload(uint32_t texture, const uint8_t* pixels, int32_t field);

    std::unique_ptr<CAudioBlock> m_audioBlock;
    int32_t m_bitDepth = 0;
    int32_t m_pixelBytes = 0;
    uint32_t m_pixelFormat = 0;
    bool m_argbInOrder = false;
    int32_t m_frameCount = 0;
    float m_frameRate = 0.0f;
    int32_t m_audioChannels = 0;
    int32_t m_audioSampleRate = 0;
    int32_t m_audioSampleCount = 0;
    float m_outputFrameRate = 0.0f;
    uint32_t m_audioPosition = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_unpackAlignment = kDefaultAlignment;
    int32_t m_fieldMode = 0;
    QString m_path;
    GrabberPlayRange m_playRange;
    std::unique_ptr<CPixelBuffer> m_pixelBuffer;
    int64_t m_stagedUploads = 0;
    bool m_usePbos = true; // "Use PBOs for Movies" as the last Open read it
    const IGrabberOwner* m_owner = nullptr;
};

} // namespace orvia
