#pragma once

// SimDeck: a simulated video deck on the far end of a serial line (the
// master side of a pseudo-terminal). A thread of its own reads command
// blocks (DeckProtocol.h), answers each and moves the tape once a frame:
// play and record one frame, fast forward and rewind ten, jog by its speed
// (a tenth of the speed byte a frame). A play or record with an out point
// preset stops there.
//
// The deck only understands its line at 38400 baud, 8 data bits, odd
// parity and one stop bit: set otherwise, the line is garbled and the deck
// answers nothing. A block with a wrong checksum gets NAK (checksum), an
// unknown command NAK (unknown command).

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zarnsim {

class SimDeck
{
public:
    enum class Mode : int32_t
    {
        Stopped = 0,
        Playing = 1,
        Recording = 2,
        FastForward = 3,
        Rewind = 4,
        Jog = 5,
    };

    // Takes `masterFd` (closed with the deck). `rate`: whole frames a second.
    SimDeck(int masterFd, int32_t rate, int64_t frameMicros);
    ~SimDeck();
    SimDeck(const SimDeck&) = delete;
    SimDeck& operator=(const SimDeck&) = delete;

    void SetRate(int32_t rate, int64_t frameMicros);
    int32_t Frame() const;
    // Puts the tape at the label of a packed time code.
    void SetTimeCode(uint32_t word);
    uint32_t TimeCode() const;
    Mode GetMode() const;
    std::string StatusText() const;
    // The next `count` replies carry a wrong checksum / lose their last byte.
    void SpoilReplies(int32_t badSums, int32_t shortReplies);
    // Blocks the deck took (with a good checksum).
    int64_t BlocksTaken() const { return m_blocks.load(); }

private:
    void Run();
    void Advance();
    void Handle(uint8_t group, uint8_t command, const std::vector<uint8_t>& data);
    void Reply(uint8_t group, uint8_t command, const std::vector<uint8_t>& data = {});
    bool LineMatches() const;
    int32_t LabelToFrame(uint32_t word) const;
    uint32_t FrameToLabel(int32_t frame) const;

    const int m_fd;
    int m_wakeFds[2] = {-1, -1};
    int m_lineFd = -1;
    mutable std::mutex m_tapeLock; // guards everything below but the counters
    int32_t m_rate;
    int64_t m_frameMicros;
    int32_t m_frame = 0;
    Mode m_mode = Mode::Stopped;
    int32_t m_jogSpeed = 0; // signed, in tenths of a frame a frame
    int32_t m_jogRemainder = 0;
    int32_t m_inPoint = -1;
    int32_t m_outPoint = -1;
    int32_t m_preroll = 0;
    int32_t m_badSums = 0;
    int32_t m_shortReplies = 0;
    std::atomic<int64_t> m_blocks{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace zarnsim
