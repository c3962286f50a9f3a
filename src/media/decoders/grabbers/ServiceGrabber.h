#pragma once

// CServiceGrabber: a grabber whose frames come from an IAvService (the
// FFmpeg decoder here or in the media service, or the QuickTime decoder).
// It reads the movie's shape from the service after its open, keeping a
// value whenever a getter fails, and forwards fetch, release, prefetch,
// start and wait, each with its log line on the grabber's channel, and the
// play range to the service's read-ahead. Without
// a service every operation does nothing and reports failure.

#include "media/decoders/AvService.h"
#include "media/decoders/grabbers/Grabber.h"

#include <memory>

namespace orvia {

class CServiceGrabber : public CGrabber
{
public:
    CServiceGrabber(const QString& path, const char* channel);
    ~CServiceGrabber() override;

    const uint8_t* Fetch(int32_t frame) override;
    const uint8_t* FetchIfReady(int32_t frame, int32_t& given, bool& pending) override;
    bool Release(const uint8_t* pixels) override;
    void Prefetch(int32_t count) override;
    bool Start(bool start) override;
    bool Wait(int32_t timeoutMs) override;
    bool IsTopDown() const override { return true; }

    IAvService* GetService() const { return Active(); }

protected:
    // Takes the service over (replacing any held one, which is shut down).
    void SetService(std::unique_ptr<IAvService> service);
    // Uses a service another object owns (and shuts down) from now on.
    void SetBorrowedService(IAvService* service);
    void DropService();
    // The shape of the opened movie from the service.
    void ReadShape();
    const char* Channel() const { return m_channel; }
    void OnPlayRangeSet() override;

private:
    IAvService* Active() const { return m_borrowed ? m_borrowed : m_service.get(); }

    std::unique_ptr<IAvService> m_service;
    IAvService* m_borrowed = nullptr;
    const char* m_channel;
};

} // namespace orvia
