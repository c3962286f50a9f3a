#pragma once

// CQTGrabber: ".mov" movies through the process's QuickTime interface (the
// application's service; without one, as in tools, an interface of the
// grabber's own over the FFmpeg-backed layer), each grabber with a movie
// object of its own (CQuickTime over the decoder CQtInProc). Frames are
// fetched through the movie object, which hands none out while QuickTime
// reloads its movies; a release has nothing to give back. The sound is
// extracted through the movie object (signed 16-bit at 48000 Hz in the
// movie's channels). Frames come top row first; a movie that does not open
// says so in a message unless movie messages are suppressed. 32-bit frames are ARGB bytes,
// uploaded as they are (GL_RGBA): the movie's shared swizzle program puts
// the channels in order as it draws (MovieShaderPrograms.h).

#include "media/decoders/grabbers/ServiceGrabber.h"

namespace orvia {

class CAudioBlock;

namespace qt {
class CFfQuickTimeLayer;
class CQuickTime;
class CQuickTimeInterface;
} // namespace qt

class CQTGrabber : public CServiceGrabber
{
public:
    explicit CQTGrabber(const QString& path);
    ~CQTGrabber() override;

    bool Open() override;
    const uint8_t* Fetch(int32_t frame) override;
    bool Release(const uint8_t* pixels) override;
    HRESULT ExtractAudio() override;
    bool SetMaxSize(int32_t width, int32_t height) override;
    bool IsQuickTime() const override { return true; }

private:
    bool OpenMovie();
    qt::CQuickTimeInterface& QuickTime();

    std::unique_ptr<qt::CFfQuickTimeLayer> m_layer;
    std::unique_ptr<qt::CQuickTimeInterface> m_ownQuickTime;
    std::unique_ptr<qt::CQuickTime> m_movie;
};

} // namespace orvia
