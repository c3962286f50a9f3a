#pragma once

// CVFWGrabber: AVI movies, through one of two paths that our FFmpeg-backed
// reader serves: the unbuffered reader (setting "UseVFW" 0), optionally read
// ahead by a predictor thread ("UsePredictor" 1), or the synchronous path
// ("UseVFW" 1, the default). A reader path that fails falls back to the
// synchronous one for the same grabber. Frames come bottom row first as AVI
// frames do; the unpack alignment is 1 when the reader's decoded frame is
// not the padded size.
//
// Lock: m_predictorLock guards the predictor's request, its done flag and
// the frame buffer while the predictor reads into it.

#include "media/decoders/grabbers/AviFrameReader.h"
#include "media/decoders/grabbers/Grabber.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvia {

class CVFWGrabber : public CGrabber
{
public:
    using ReaderMaker = std::function<std::unique_ptr<IAviFrameReader>()>;

    // Both paths read through `makeReader` (our FFmpeg reader when empty);
    // `makeFallback` serves the synchronous path (the same when empty).
    explicit CVFWGrabber(const QString& path, ReaderMaker makeReader = {}, ReaderMaker makeFallback = {});
    ~CVFWGrabber() override;

    bool Open() override;
    const uint8_t* Fetch(int32_t frame) override;
    bool Release(const uint8_t*) override { return true; }
    uint32_t GetImageSize() const override;
    bool IsTopDown() const override { return false; }

    bool UsesReader() const { return m_useReader; }
    bool UsesPredictor() const { return m_usePredictor; }
    int32_t GetPredictedFrame() const;

protected:
    void OnUploaded() override;

private:
    bool OpenReader();
    bool OpenSynchronous();
    bool TakeShape(const AviStreamShape& shape);
    HRESULT ReadFrame(int32_t frame);
    HRESULT InitPredictor();
    void StopPredictor();
    void RunPredictor();
    void PredictOnce();

    ReaderMaker m_makeReader;
    ReaderMaker m_makeFallback;
    std::unique_ptr<IAviFrameReader> m_reader;
    uint32_t m_imageSize = 0;
    bool m_useReader = false;
    bool m_usePredictor = false;
    std::vector<uint8_t> m_frameBuffer;
    int32_t m_lastFrameRead = -1;
    int32_t m_previousFrameRead = -1;
    int32_t m_predictedFrame = -1;

    mutable std::mutex m_predictorLock; // m_started, m_done, m_stop, m_predictedFrame and reads into m_frameBuffer
    std::condition_variable m_predictorWake;
    bool m_started = false; // a prediction is asked for
    bool m_done = true;     // no prediction is being read
    bool m_stop = false;
    std::thread m_predictor;
};

} // namespace orvia
