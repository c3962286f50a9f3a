#include "media/decoders/grabbers/FfGrabber.h"

#include "core/preferences/Preferences.h"
#include "media/decoders/AvLocalPipeClient.h"
#include "media/decoders/ffmpeg/FfInProc.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr const char* kFfGrabberLog = "Movies";
constexpr const char* kFfGrabberChannel = "FFmpeg";

} // namespace

CFfGrabber::CFfGrabber(const QString& path) : CServiceGrabber(path, kFfGrabberChannel) {}

int32_t CFfGrabber::ServiceMode()
{
    const CPreferences* preferences = Service<CPreferences>();
    return preferences ? preferences->Get(PrefInt::MovieService) : kInProcess;
}

std::unique_ptr<IAvService> CFfGrabber::MakeService(int32_t mode)
{
    if (mode == kInProcess)
        return std::make_unique<CFfInProc>();
    if (mode == kMediaService) {
        auto client = std::make_unique<CAvLocalPipeClient>();
        client->SetServicePath(kServiceProgram);
        return client;
    }
    return nullptr;
}

bool CFfGrabber::Open()
{
    DropService();
    const std::string path = GetFileName().toStdString();
    CLogger& log = CLogger::Instance();
    std::unique_ptr<IAvService> service = MakeService(ServiceMode());
    auto* here = dynamic_cast<CFfInProc*>(service.get());
    if (here)
        here->SetOpaqueInWords(m_opaqueInWords);
    bool opened = false;
    if (service) {
        const HRESULT init = service->Initialize();
        if (Failed(init)) {
            log.Log(7, kFfGrabberLog, "Cannot create service for movie %s. Error: %X", path.c_str(),
                    static_cast<uint32_t>(init));
        } else {
            const HRESULT open = service->Open(path.c_str());
            if (Failed(open))
                log.Log(7, kFfGrabberLog, "Cannot open movie %s. Error: %X", path.c_str(), static_cast<uint32_t>(open));
            opened = Succeeded(open);
        }
    }
    if (!opened) {
        if (service)
            service->Shutdown();
        log.Log(7, kFfGrabberLog, "Cannot initialize FFmpeg. Falling back to QuickTime or Video For Windows for movie %s",
                path.c_str());
        return false;
    }
    SetService(std::move(service));
    ReadShape();
    if (here && GetBitDepth() == 24 && here->GetPixelBytes() == 4)
        SetFramesInWords();
    Prefetch(GetPrefetchCount());
    return CGrabber::Open();
}

void CFfGrabber::Prefetch(int32_t count)
{
    // A new ring stops the read-ahead; it starts again on the new one.
    CServiceGrabber::Prefetch(std::max(count, kDecodeAheadFrames));
    Start(true);
}

HRESULT CFfGrabber::ExtractAudio()
{
    IAvService* service = GetService();
    if (!service)
        return E_POINTER;
    auto block = std::make_unique<CAudioBlock>();
    const HRESULT hr = service->ExtractAudio(*block);
    if (Succeeded(hr) && !block->IsEmpty())
        SetAudioBlock(std::move(block));
    return hr;
}

} // namespace orvia
