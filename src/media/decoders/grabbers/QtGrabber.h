#pragma once

// CQTGrabber: ".mov" movies through our QuickTime interface and its decoder
// (CQtInProc over the FFmpeg-backed layer), each grabber with a movie of its
// own. The sound is extracted through the decoder's QuickTime extraction
// (signed 16-bit at 48000 Hz in the movie's channels). Frames come top row first; a movie that does not open says so in a
// message unless movie messages are suppressed. 32-bit frames are ARGB bytes,
// uploaded as they are (GL_RGBA): the movie's shared swizzle program puts
// the channels in order as it draws (MovieShaderPrograms.h).

#include "media/decoders/grabbers/ServiceGrabber.h"

namespace orvia {

class CAudioBlock;

namespace qt {
class CFfQuickTimeLayer;
class CQtInProc;
class IQuickTimeAtomic;
} // namespace qt

class CQTGrabber : public CServiceGrabber
{
public:
    explicit CQTGrabber(const QString& path);
    ~CQTGrabber() override;

    bool Open() override;
    HRESULT ExtractAudio() override;
    bool SetMaxSize(int32_t width, int32_t height) override;
    bool IsQuickTime() const override { return true; }

private:
    bool OpenMovie();
    // The whole sound through the decoder's QuickTime extraction, in the
    // format it prepared.
    HRESULT ExtractThroughQuickTime(CAudioBlock& block);

    std::unique_ptr<qt::CFfQuickTimeLayer> m_layer;
    std::unique_ptr<qt::IQuickTimeAtomic> m_quickTime;
    qt::CQtInProc* m_decoder = nullptr; // the service's decoder, while it is set
};

} // namespace orvia
