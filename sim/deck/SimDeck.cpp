#include "SimDeck.h"

#include "DeckProtocol.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace zarnsim {

namespace {

constexpr int32_t kWindFrames = 10;
constexpr int32_t kJogDivisor = 10;
constexpr int32_t kSecondsPerMinute = 60;
constexpr uint8_t kDeviceTypeHigh = 0x20;
constexpr uint8_t kDeviceTypeLow = 0x25;
constexpr size_t kStatusBytes = 10;
constexpr uint8_t kStatusCountMask = 0x0F;
// Status byte 1: play, record, fast forward, rewind, jog and stop bits.
constexpr uint8_t kStatusPlay = 0x01;
constexpr uint8_t kStatusRecord = 0x02;
constexpr uint8_t kStatusForward = 0x04;
constexpr uint8_t kStatusRewind = 0x08;
constexpr uint8_t kStatusJog = 0x10;
constexpr uint8_t kStatusStop = 0x20;

int32_t DeckBcd(uint32_t byte)
{
    return static_cast<int32_t>((byte >> 4) & 0xF) * 10 + static_cast<int32_t>(byte & 0xF);
}

uint32_t DeckToBcd(int32_t value)
{
    return static_cast<uint32_t>((value / 10) << 4 | (value % 10));
}

int64_t NowMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

SimDeck::SimDeck(int masterFd, int32_t rate, int64_t frameMicros)
    : m_fd(masterFd), m_rate(rate > 0 ? rate : 30), m_frameMicros(frameMicros > 0 ? frameMicros : 33367)
{
    if (::pipe(m_wakeFds) != 0)
        m_wakeFds[0] = m_wakeFds[1] = -1;
    // The line's settings are the terminal side's: read through a second
    // opening of it, which the deck never reads from.
    char name[128] = {};
    if (::ptsname_r(m_fd, name, sizeof name) == 0)
        m_lineFd = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    m_thread = std::thread([this] { Run(); });
}

SimDeck::~SimDeck()
{
    m_stop.store(true);
    if (m_wakeFds[1] >= 0) {
        const char wake = 1;
        (void)!::write(m_wakeFds[1], &wake, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_wakeFds[0], m_wakeFds[1], m_lineFd})
        if (fd >= 0)
            ::close(fd);
    ::close(m_fd);
}

void SimDeck::SetRate(int32_t rate, int64_t frameMicros)
{
    std::lock_guard lock(m_tapeLock);
    if (rate > 0)
        m_rate = rate;
    if (frameMicros > 0)
        m_frameMicros = frameMicros;
}

int32_t SimDeck::Frame() const
{
    std::lock_guard lock(m_tapeLock);
    return m_frame;
}

void SimDeck::SetTimeCode(uint32_t word)
{
    std::lock_guard lock(m_tapeLock);
    m_frame = LabelToFrame(word);
}

uint32_t SimDeck::TimeCode() const
{
    std::lock_guard lock(m_tapeLock);
    return FrameToLabel(m_frame);
}

SimDeck::Mode SimDeck::GetMode() const
{
    std::lock_guard lock(m_tapeLock);
    return m_mode;
}

std::string SimDeck::StatusText() const
{
    switch (GetMode()) {
    case Mode::Playing: return "Deck Playing";
    case Mode::Recording: return "Deck Recording";
    case Mode::FastForward: return "Deck Fast Forward";
    case Mode::Rewind: return "Deck Rewind";
    case Mode::Jog: return "Deck Jog";
    case Mode::Stopped: break;
    }
    return "Deck Stopped";
}

void SimDeck::SpoilReplies(int32_t badSums, int32_t shortReplies)
{
    std::lock_guard lock(m_tapeLock);
    m_badSums = std::max(0, badSums);
    m_shortReplies = std::max(0, shortReplies);
}

int32_t SimDeck::LabelToFrame(uint32_t word) const
{
    const int32_t frames = DeckBcd(word & 0xFF);
    const int32_t seconds = DeckBcd((word >> 8) & 0xFF);
    const int32_t minutes = DeckBcd((word >> 16) & 0xFF);
    const int32_t hours = DeckBcd((word >> 24) & 0xFF);
    return ((hours * kSecondsPerMinute + minutes) * kSecondsPerMinute + seconds) * m_rate + frames;
}

uint32_t SimDeck::FrameToLabel(int32_t frame) const
{
    const int32_t seconds = frame / m_rate;
    return DeckToBcd(seconds / 3600 % 100) << 24 | DeckToBcd(seconds / kSecondsPerMinute % kSecondsPerMinute) << 16 |
           DeckToBcd(seconds % kSecondsPerMinute) << 8 | DeckToBcd(frame % m_rate);
}

bool SimDeck::LineMatches() const
{
    termios line = {};
    if (m_lineFd < 0 || ::tcgetattr(m_lineFd, &line) != 0)
        return true;
    const bool speed = ::cfgetospeed(&line) == B38400;
    const bool bits = (line.c_cflag & CSIZE) == CS8;
    // A pseudo-terminal drops the parity-enable flag but keeps the odd one.
    const bool oddParity = (line.c_cflag & PARODD) != 0;
    const bool oneStop = !(line.c_cflag & CSTOPB);
    return speed && bits && oddParity && oneStop;
}

void SimDeck::Run()
{
    DeckBlockParser parser;
    int64_t nextFrame = NowMicros();
    while (!m_stop.load()) {
        int64_t period = 0;
        {
            std::lock_guard lock(m_tapeLock);
            period = m_frameMicros;
        }
        const int64_t now = NowMicros();
        if (now >= nextFrame) {
            Advance();
            nextFrame = std::max(nextFrame + period, now);
            continue;
        }
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        const int waitMs = static_cast<int>(std::max<int64_t>(1, (nextFrame - now + 999) / 1000));
        const int ready = ::poll(fds, m_wakeFds[0] >= 0 ? 2 : 1, waitMs);
        if (ready <= 0 || !(fds[0].revents & POLLIN)) {
            if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR)))
                ::usleep(1000); // nobody holds the line's other end yet
            continue;
        }
        uint8_t bytes[64];
        const ssize_t got = ::read(m_fd, bytes, sizeof bytes);
        if (got <= 0)
            continue;
        if (!LineMatches()) {
            parser.Reset();
            continue;
        }
        for (ssize_t i = 0; i < got; ++i) {
            switch (parser.Feed(bytes[i])) {
            case DeckBlockParser::State::Complete:
                ++m_blocks;
                Handle(parser.Block().group, parser.Block().command, parser.Block().data);
                break;
            case DeckBlockParser::State::BadChecksum:
                Reply(kAckGroup, kNak, {kNakChecksum});
                break;
            case DeckBlockParser::State::Incomplete:
                break;
            }
        }
    }
}

void SimDeck::Advance()
{
    std::lock_guard lock(m_tapeLock);
    int32_t step = 0;
    switch (m_mode) {
    case Mode::Playing:
    case Mode::Recording: step = 1; break;
    case Mode::FastForward: step = kWindFrames; break;
    case Mode::Rewind: step = -kWindFrames; break;
    case Mode::Jog: {
        const int32_t tenths = m_jogRemainder + m_jogSpeed;
        step = tenths / kJogDivisor;
        m_jogRemainder = tenths % kJogDivisor;
        break;
    }
    case Mode::Stopped: break;
    }
    m_frame = std::max(0, m_frame + step);
    if ((m_mode == Mode::Playing || m_mode == Mode::Recording) && m_outPoint >= 0 && m_frame >= m_outPoint) {
        m_frame = m_outPoint;
        m_mode = Mode::Stopped;
    }
    if (m_mode == Mode::Rewind && m_frame == 0)
        m_mode = Mode::Stopped;
}

void SimDeck::Handle(uint8_t group, uint8_t command, const std::vector<uint8_t>& data)
{
    const auto setMode = [this](Mode mode) {
        {
            std::lock_guard lock(m_tapeLock);
            m_mode = mode;
        }
        Reply(kAckGroup, kAck);
    };
    const auto timeCodeData = [&data]() { return data.size() >= 4 ? TimeCodeFromBytes(data.data()) : 0u; };
    if (group == kSystemControl && command == kDeviceTypeRequest) {
        Reply(kDeviceTypeReplyGroup, kDeviceTypeRequest, {kDeviceTypeHigh, kDeviceTypeLow});
        return;
    }
    if (group == kTransport) {
        switch (command) {
        case kStopCommand: setMode(Mode::Stopped); return;
        case kPlayCommand: setMode(Mode::Playing); return;
        case kRecordCommand: setMode(Mode::Recording); return;
        case kFastForwardCommand: setMode(Mode::FastForward); return;
        case kRewindCommand: setMode(Mode::Rewind); return;
        case kJogForwardCommand:
        case kJogReverseCommand: {
            const int32_t speed = data.empty() ? 0 : data[0];
            {
                std::lock_guard lock(m_tapeLock);
                m_jogSpeed = command == kJogForwardCommand ? speed : -speed;
                m_jogRemainder = 0;
                m_mode = speed == 0 ? Mode::Stopped : Mode::Jog;
            }
            Reply(kAckGroup, kAck);
            return;
        }
        case kPrerollCommand: {
            {
                std::lock_guard lock(m_tapeLock);
                if (m_inPoint >= 0)
                    m_frame = std::max(0, m_inPoint - m_preroll);
                m_mode = Mode::Stopped;
            }
            Reply(kAckGroup, kAck);
            return;
        }
        case kCueUpWithData: {
            if (data.size() < 4)
                break;
            {
                std::lock_guard lock(m_tapeLock);
                m_frame = LabelToFrame(timeCodeData());
                m_mode = Mode::Stopped;
            }
            Reply(kAckGroup, kAck);
            return;
        }
        default: break;
        }
    }
    const bool preset = command == kInPreset || command == kOutPreset || command == kPrerollPreset;
    if (group == kPresetGroup && preset && data.size() >= 4) {
        {
            std::lock_guard lock(m_tapeLock);
            const uint32_t word = timeCodeData();
            const int32_t frame = word == 0xFFFFFFFFu ? -1 : LabelToFrame(word);
            if (command == kInPreset)
                m_inPoint = frame;
            else if (command == kOutPreset)
                m_outPoint = frame;
            else
                m_preroll = std::max(0, frame);
        }
        Reply(kAckGroup, kAck);
        return;
    }
    if (group == kSenseGroup && command == kTimeSense) {
        Reply(kSenseReplyGroup, kTimeReply, TimeCodeBytes(TimeCode()));
        return;
    }
    if (group == kSenseGroup && command == kStatusSense) {
        const size_t count = std::min(kStatusBytes, static_cast<size_t>(data.empty() ? kStatusBytes
                                                                                     : data[0] & kStatusCountMask));
        std::vector<uint8_t> status(count, 0);
        if (!status.empty()) {
            switch (GetMode()) {
            case Mode::Playing: status[0] = kStatusPlay; break;
            case Mode::Recording: status[0] = kStatusPlay | kStatusRecord; break;
            case Mode::FastForward: status[0] = kStatusForward; break;
            case Mode::Rewind: status[0] = kStatusRewind; break;
            case Mode::Jog: status[0] = kStatusJog; break;
            case Mode::Stopped: status[0] = kStatusStop; break;
            }
        }
        Reply(kSenseReplyGroup, kStatusSense, status);
        return;
    }
    Reply(kAckGroup, kNak, {kNakUnknownCommand});
}

void SimDeck::Reply(uint8_t group, uint8_t command, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes = EncodeDeckBlock(group, command, data);
    {
        std::lock_guard lock(m_tapeLock);
        // Only command answers are spoilt: the board's own polls stay whole.
        const bool answer = group == kAckGroup;
        if (answer && m_badSums > 0) {
            --m_badSums;
            bytes.back() = static_cast<uint8_t>(bytes.back() + 1);
        } else if (answer && m_shortReplies > 0) {
            --m_shortReplies;
            bytes.pop_back();
        }
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            return;
        written += static_cast<size_t>(n);
    }
}

} // namespace zarnsim
