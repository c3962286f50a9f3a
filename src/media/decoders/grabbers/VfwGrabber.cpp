#include "media/decoders/grabbers/VfwGrabber.h"

#include "media/decoders/grabbers/MovieMessages.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

namespace orvia {

namespace {

constexpr const char* kVfwLog = "Movies";
constexpr const char* kVfwMainLog = "Main";

std::unique_ptr<IAviFrameReader> MakeOurReader()
{
    return std::make_unique<CFfAviReader>();
}

// Sets the predictor's done flag however the read in between ends.
class DoneOnExit
{
public:
    DoneOnExit(std::mutex& lock, bool& done, std::condition_variable& wake) : m_lock(lock), m_done(done), m_wake(wake) {}
    ~DoneOnExit()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_done = true;
        }
        m_wake.notify_all();
    }
    DoneOnExit(const DoneOnExit&) = delete;
    DoneOnExit& operator=(const DoneOnExit&) = delete;

private:
    std::mutex& m_lock;
    bool& m_done;
    std::condition_variable& m_wake;
};

} // namespace

CVFWGrabber::CVFWGrabber(const QString& path, ReaderMaker makeReader, ReaderMaker makeFallback)
    : CGrabber(path), m_makeReader(makeReader ? std::move(makeReader) : ReaderMaker(&MakeOurReader)),
      m_makeFallback(makeFallback ? std::move(makeFallback) : m_makeReader)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    CLogger& log = CLogger::Instance();
    m_useReader = store.GetProfileInt("Settings", "UseVFW", 1) == 0;
    log.Log(1, kVfwLog, m_useReader ? "Registry UseVFW flag not set. Using Pelmar unbuffered AVI reader"
                                    : "Registry UseVFW flag set. Using Microsoft Video for Windows reader");
    m_usePredictor = store.GetProfileInt("Settings", "UsePredictor", 0) != 0;
    log.Log(1, kVfwLog, m_usePredictor ? "Registry UsePredictor flag set. Movie files will be read asynchronously"
                                       : "Registry UsePredictor flag not set. Movie files will be read synchronously");
}

CVFWGrabber::~CVFWGrabber()
{
    StopPredictor();
}

uint32_t CVFWGrabber::GetImageSize() const
{
    return m_imageSize > 0 ? m_imageSize : CGrabber::GetImageSize();
}

bool CVFWGrabber::TakeShape(const AviStreamShape& shape)
{
    if (shape.width <= 0 || shape.height <= 0 || (shape.bitDepth != 24 && shape.bitDepth != 32))
        return false;
    SetShape(shape.width, shape.height, shape.bitDepth);
    m_imageSize = 0;
    const uint32_t padded = CGrabber::GetImageSize();
    m_imageSize = shape.imageSize > 0 ? shape.imageSize : padded;
    // Unpadded rows: the frame is smaller than rows padded to 4 bytes.
    SetUnpackAlignment(m_imageSize != padded ? 1 : kDefaultAlignment);
    if (shape.scale != 0)
        SetFrameRate(static_cast<float>(shape.rate) / static_cast<float>(shape.scale));
    SetFrameCount(shape.length);
    return m_imageSize > 0;
}

bool CVFWGrabber::OpenReader()
{
    const std::string path = GetFileName().toStdString();
    CLogger& log = CLogger::Instance();
    m_reader = m_makeReader();
    AviStreamShape shape;
    const HRESULT info = m_reader ? m_reader->Open(path, &shape) : E_POINTER;
    if (Failed(info) || !TakeShape(shape)) {
        log.Log(7, kVfwLog, "PelAviGetInfoCtrl %s failed. Error: %X\n", path.c_str(), static_cast<uint32_t>(info));
        m_reader.reset();
        m_useReader = false;
        return false;
    }
    m_frameBuffer.assign(GetImageSize(), 0);
    if (m_usePredictor) {
        const HRESULT hr = InitPredictor();
        if (Failed(hr))
            log.Log(7, kVfwLog, "Cannot InitPredictor. Error: %X\n", static_cast<uint32_t>(hr));
    }
    return true;
}

bool CVFWGrabber::OpenSynchronous()
{
    const std::string path = GetFileName().toStdString();
    m_reader = m_makeFallback();
    AviStreamShape shape;
    const HRESULT hr = m_reader ? m_reader->Open(path, &shape) : E_POINTER;
    if (Failed(hr) || !TakeShape(shape)) {
        m_reader.reset();
        const QString text =
            QStringLiteral("Could not open movie %1; Error 0x%2.  Check that this file exists and it is a valid AVI file")
                .arg(GetFileName())
                .arg(static_cast<uint32_t>(Failed(hr) ? hr : E_FAIL), 0, 16);
        ShowMovieMessage(text, kVfwMainLog);
        return false;
    }
    m_frameBuffer.assign(GetImageSize(), 0);
    return true;
}

bool CVFWGrabber::Open()
{
    CLogger& log = CLogger::Instance();
    if (m_useReader && !OpenReader())
        log.Log(7, kVfwLog, "Cannot initialize PelAvi. Falling back to VFW\n");
    if (!m_useReader && !OpenSynchronous()) {
        log.Log(7, kVfwLog, "Cannot initialize VFW\n");
        return false;
    }
    return CGrabber::Open();
}

HRESULT CVFWGrabber::ReadFrame(int32_t frame)
{
    HRESULT hr = E_FAIL;
    try {
        hr = m_reader->ReadFrame(frame, m_frameBuffer.data(), m_frameBuffer.size());
    } catch (...) {
        CLogger::Instance().Log(7, kVfwLog, "PelAviGetFrame caught exception\n");
        hr = E_FAIL;
    }
    if (Failed(hr)) {
        CLogger::Instance().Log(7, kVfwLog, "PelAviGetFrame %s Frame %d failed. Error: %X\n",
                                GetFileName().toStdString().c_str(), frame, static_cast<uint32_t>(hr));
        m_lastFrameRead = -1;
        return hr;
    }
    m_previousFrameRead = m_lastFrameRead;
    m_lastFrameRead = frame;
    return hr;
}

const uint8_t* CVFWGrabber::Fetch(int32_t frame)
{
    if (!m_reader || m_frameBuffer.empty() || frame < 0 || frame >= GetFrameCount())
        return nullptr;
    std::unique_lock<std::mutex> guard(m_predictorLock);
    m_predictorWake.wait(guard, [this] { return m_done; });
    if (m_lastFrameRead == frame)
        return m_frameBuffer.data();
    const bool ok = Succeeded(ReadFrame(frame));
    if (m_useReader)
        CLogger::Instance().Log(ok ? 1 : 7, kVfwLog,
                                ok ? "GetDataPelAvi read %s frame %d inline\n"
                                   : "GetDataPelAvi error reading %s frame %d inline\n",
                                GetFileName().toStdString().c_str(), frame);
    return ok ? m_frameBuffer.data() : nullptr;
}

void CVFWGrabber::OnUploaded()
{
    if (!m_predictor.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(m_predictorLock);
        if (m_previousFrameRead < 0 || m_lastFrameRead - m_previousFrameRead < 1)
            return;
        m_predictedFrame = 2 * m_lastFrameRead - m_previousFrameRead;
        m_started = true;
        // The buffer is the predictor's from now until it has read.
        m_done = false;
    }
    m_predictorWake.notify_all();
}

int32_t CVFWGrabber::GetPredictedFrame() const
{
    std::lock_guard<std::mutex> guard(m_predictorLock);
    return m_predictedFrame;
}

HRESULT CVFWGrabber::InitPredictor()
{
    CLogger::Instance().Log(1, kVfwLog, "InitPredictor for %s\n", GetFileName().toStdString().c_str());
    m_started = false;
    m_done = true;
    m_stop = false;
    m_previousFrameRead = -1;
    m_predictedFrame = -1;
    try {
        m_predictor = std::thread([this] { RunPredictor(); });
    } catch (const std::system_error&) {
        CLogger::Instance().Log(7, kVfwLog, "InitPredictor. Cannot create predictor thread\n");
        return E_FAIL;
    }
    return S_OK;
}

void CVFWGrabber::StopPredictor()
{
    if (!m_predictor.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(m_predictorLock);
        m_stop = true;
    }
    m_predictorWake.notify_all();
    m_predictor.join();
}

void CVFWGrabber::PredictOnce()
{
    // The frame buffer is the predictor's while done is clear; done is set
    // again however the read ends, so a fetch never waits for ever.
    DoneOnExit done(m_predictorLock, m_done, m_predictorWake);
    const int32_t frame = m_predictedFrame;
    if (frame < 0 || frame >= GetFrameCount())
        return;
    if (Failed(ReadFrame(frame)))
        CLogger::Instance().Log(7, kVfwLog, "PredictorProc. Error reading %s frame %d\n",
                                GetFileName().toStdString().c_str(), frame);
}

void CVFWGrabber::RunPredictor()
{
    CLogger::Instance().Log(1, kVfwLog, "Staring PredictorProc for %s.\n", GetFileName().toStdString().c_str());
    try {
        for (;;) {
            {
                std::unique_lock<std::mutex> guard(m_predictorLock);
                m_predictorWake.wait(guard, [this] { return m_started || m_stop; });
                if (m_stop)
                    break;
                m_started = false;
            }
            PredictOnce();
        }
    } catch (...) {
        CLogger::Instance().Log(7, kVfwLog, "PredictorProc. Caught exception\n");
    }
    CLogger::Instance().Log(1, kVfwLog, "PredictorProc exiting\n");
}

} // namespace orvia
