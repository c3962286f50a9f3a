#pragma once

// CClipServerDdr: the clip server's disk recorder (DDR), which plays
// numbered events on its channels, over the same protocol as the still
// store. Each command answers 1 when the DDR carried it out and 0 when it
// did not (LastError() then says why); the device counts only 1 as success.

#include "devices/clipserver/ClipServerFile.h"

#include <cstdint>
#include <string>

namespace orvia::clipserver {

class CClipServerDdr : public CClipServerFile
{
public:
    CClipServerDdr();

    bool EnablePlaylistMode() const;
    void SetEnablePlaylistMode(bool on);
    bool EnableDualChannel() const;
    void SetEnableDualChannel(bool on);
    bool EnableTimecodeWait() const;
    void SetEnableTimecodeWait(bool on);
    bool EnableLogging() const;
    void SetEnableLogging(bool on);

    // Channel A, or B with dual channel on.
    int32_t SetChannel();
    int32_t PlaylistMode();
    int32_t EventMode();
    int32_t Stop();
    // Hands a pending stop to the DDR with the load when `stopPending` is set,
    // and clears it.
    int32_t LoadEvent(int32_t event);
    int32_t Play(const std::string& inPoint, const std::string& outPoint, int32_t loop, int32_t speed);
    int32_t Goto(const std::string& timeCode);
    // The time code the next play waits for ("WAITTC").
    int32_t WaitForTimeCode(const std::string& timeCode);
    // Fills *frames and answers non-zero when the value is valid.
    int32_t CurrentTimeCode(int32_t* frames);
    // The number of channels; 0 when it cannot be asked.
    int32_t ChannelSetQuery();
    // Plays at a signed speed in frames a field step (1 and -1 step one
    // frame); winds to the end or the start of the cued event.
    int32_t Jog(int32_t speed);
    int32_t FastForward();
    int32_t Rewind();
    // Fills *frames with the cued event's length; non-zero when it is valid.
    int32_t Duration(int32_t* frames);
    // The DDR's mode: 4 while it runs its play list, 1 for single events;
    // 0 when it cannot be asked.
    int32_t ModeQuery();

    // Set to hand a stop to the DDR with the next load or go-to.
    bool stopPending = false;

protected:
    ClipServerPart Part() const override { return ClipServerPart::Ddr; }

private:
    int32_t Command(const Fields& request);
    int32_t NumberCommand(const char* word, int32_t* value);
};

} // namespace orvia::clipserver
