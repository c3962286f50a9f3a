#pragma once

// CQTGrabber: ".mov" movies through our QuickTime interface and its decoder
// (CQtInProc over the FFmpeg-backed layer), each grabber with a movie of its
// own. Frames come top row first; a movie that does not open says so in a
// message unless movie messages are suppressed. 32-bit frames are ARGB bytes,
// uploaded as they are (GL_RGBA): the movie's shared swizzle program puts
// the channels in order as it draws (MovieShaderPrograms.h).

#include "media/decoders/grabbers/ServiceGrabber.h"

namespace orvia {

namespace qt {
class CFfQuickTimeLayer;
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

    std::unique_ptr<qt::CFfQuickTimeLayer> m_layer;
    std::unique_ptr<qt::IQuickTimeAtomic> m_quickTime;
};

} // namespace orvia
