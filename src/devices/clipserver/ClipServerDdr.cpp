#include "devices/clipserver/ClipServerDdr.h"

namespace orvia::clipserver {

CClipServerDdr::CClipServerDdr() = default;

bool CClipServerDdr::EnablePlaylistMode() const
{
    return ReadFlagSetting(ClipServerFlag::PlaylistMode);
}

void CClipServerDdr::SetEnablePlaylistMode(bool on)
{
    WriteFlagSetting(ClipServerFlag::PlaylistMode, on);
}

bool CClipServerDdr::EnableDualChannel() const
{
    return ReadFlagSetting(ClipServerFlag::DualChannel);
}

void CClipServerDdr::SetEnableDualChannel(bool on)
{
    WriteFlagSetting(ClipServerFlag::DualChannel, on);
}

bool CClipServerDdr::EnableTimecodeWait() const
{
    return ReadFlagSetting(ClipServerFlag::TimecodeWait);
}

void CClipServerDdr::SetEnableTimecodeWait(bool on)
{
    WriteFlagSetting(ClipServerFlag::TimecodeWait, on);
}

bool CClipServerDdr::EnableLogging() const
{
    return ReadFlagSetting(ClipServerFlag::Logging);
}

void CClipServerDdr::SetEnableLogging(bool on)
{
    WriteFlagSetting(ClipServerFlag::Logging, on);
}

int32_t CClipServerDdr::Command(const Fields& request)
{
    Fields reply;
    return Ask(request, &reply) ? 1 : 0;
}

int32_t CClipServerDdr::NumberCommand(const char* word, int32_t* value)
{
    Fields reply;
    if (!Ask({word}, &reply))
        return 0;
    if (!ReadNumberReply(reply, value)) {
        SetError(std::string("The DDR's answer to ") + word + " is damaged");
        return 0;
    }
    return 1;
}

int32_t CClipServerDdr::SetChannel()
{
    return Command({"CHANNEL", EnableDualChannel() ? "B" : "A"});
}

int32_t CClipServerDdr::PlaylistMode()
{
    return Command({"PLAYLIST"});
}

int32_t CClipServerDdr::EventMode()
{
    return Command({"EVENTS"});
}

int32_t CClipServerDdr::Stop()
{
    return Command({"STOP"});
}

int32_t CClipServerDdr::LoadEvent(int32_t event)
{
    const bool handStop = stopPending;
    stopPending = false;
    return Command({"LOAD", std::to_string(event), handStop ? "1" : "0"});
}

int32_t CClipServerDdr::Play(const std::string& inPoint, const std::string& outPoint, int32_t loop, int32_t speed)
{
    return Command({"PLAY", inPoint, outPoint, std::to_string(loop), std::to_string(speed)});
}

int32_t CClipServerDdr::Goto(const std::string& timeCode)
{
    const bool handStop = stopPending;
    stopPending = false;
    return Command({"GOTO", timeCode, handStop ? "1" : "0"});
}

int32_t CClipServerDdr::WaitForTimeCode(const std::string& timeCode)
{
    return Command({"WAITTC", timeCode});
}

int32_t CClipServerDdr::CurrentTimeCode(int32_t* frames)
{
    return NumberCommand("TIMECODE", frames);
}

int32_t CClipServerDdr::ChannelSetQuery()
{
    int32_t channels = 0;
    return NumberCommand("CHANNELS", &channels) ? channels : 0;
}

int32_t CClipServerDdr::Jog(int32_t speed)
{
    return Command({"JOG", std::to_string(speed)});
}

int32_t CClipServerDdr::FastForward()
{
    return Command({"FFWD"});
}

int32_t CClipServerDdr::Rewind()
{
    return Command({"REWIND"});
}

int32_t CClipServerDdr::Duration(int32_t* frames)
{
    return NumberCommand("DURATION", frames);
}

int32_t CClipServerDdr::ModeQuery()
{
    int32_t mode = 0;
    return NumberCommand("MODE", &mode) ? mode : 0;
}

} // namespace orvia::clipserver
