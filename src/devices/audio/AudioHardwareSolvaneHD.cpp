#include "devices/audio/AudioHardwareSolvaneHD.h"

#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/hdboard/FrameBufferSolvaneHD.h"
#include "platform/services/ServiceSlot.h"

#include <utility>

namespace orvia::devices {

namespace {

constexpr int32_t kHdAudioNoPort = -1;

} // namespace

CAudioHardwareSolvaneHD::CAudioHardwareSolvaneHD(SinkMaker makeSink, BoardFinder findBoard)
    : CAudioHardware(std::move(makeSink)), m_findBoard(std::move(findBoard))
{
}

CFrameBufferSolvaneHD* CAudioHardwareSolvaneHD::FindCanvasHdBoard(int32_t index)
{
    // The canvas document, whose frame-buffer manager holds the outputs.
    CTimelineDoc* document = Service<CTimelineDoc>();
    IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    if (!manager || index < 0)
        return nullptr;
    // Frame-buffer numbers that hold no buffer answer none.
    int32_t skipped = 0;
    for (int32_t number = 0; number <= manager->GetCount(); ++number) {
        auto* board = dynamic_cast<CFrameBufferSolvaneHD*>(manager->GetFrameBuffer(number));
        if (board && skipped++ == index)
            return board;
    }
    return nullptr;
}

CFrameBufferSolvaneHD* CAudioHardwareSolvaneHD::BoardOfPort(int32_t port) const
{
    return m_findBoard ? m_findBoard(port > 1 ? port - 1 : 0) : nullptr;
}

bool CAudioHardwareSolvaneHD::Load(int32_t port, const std::string& clipName, int32_t, int32_t, int32_t, int32_t,
                                   int32_t, int32_t)
{
    CFrameBufferSolvaneHD* board = BoardOfPort(port);
    return board && board->LoadAudioFile(clipName);
}

bool CAudioHardwareSolvaneHD::Play(int32_t port, int32_t, int32_t, int32_t, bool)
{
    CFrameBufferSolvaneHD* board = BoardOfPort(port);
    const bool played = board && board->PlayAudioFile();
    if (played)
        m_playing.store(true);
    return played;
}

bool CAudioHardwareSolvaneHD::Stop(int32_t port)
{
    CFrameBufferSolvaneHD* board = BoardOfPort(port);
    const bool stopped = board && board->StopAudioFile();
    if (stopped)
        m_playing.store(false);
    return stopped;
}

bool CAudioHardwareSolvaneHD::Connected(int32_t)
{
    return true;
}

int32_t CAudioHardwareSolvaneHD::PortOfLabel(const QString& label) const
{
    qsizetype digits = 0;
    while (digits < label.size() && label.at(digits).isDigit())
        ++digits;
    bool number = false;
    const int32_t port = label.left(digits).toInt(&number);
    return number ? port : kHdAudioNoPort;
}

} // namespace orvia::devices
