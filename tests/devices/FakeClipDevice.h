#pragma once

// A clip device that records the calls it gets, one line each, and answers
// as its fields say.

#include "devices/AllHardware.h"

#include <string>
#include <vector>

namespace orvia::test {

class FakeClipDevice : public devices::CAllHardware
{
public:
    bool Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint, int32_t outPoint,
              int32_t startOffset, int32_t keyDelay, int32_t audioDelay) override
    {
        calls.push_back("Load " + std::to_string(port) + " " + clipName + " " + std::to_string(flags) + " " +
                        std::to_string(inPoint) + " " + std::to_string(outPoint) + " " +
                        std::to_string(startOffset) + " " + std::to_string(keyDelay) + " " +
                        std::to_string(audioDelay));
        return loads;
    }
    bool Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop) override
    {
        calls.push_back("Play " + std::to_string(port) + " " + std::to_string(fromFrame) + " " +
                        std::to_string(toFrame) + " " + std::to_string(playArgument) + " " +
                        std::to_string(loop ? 1 : 0));
        return true;
    }
    bool PreRoll(int32_t, int32_t, int32_t, int32_t) override { return true; }
    bool Stop(int32_t port) override
    {
        calls.push_back("Stop " + std::to_string(port));
        return true;
    }
    bool GoTo(int32_t port, int32_t frame) override
    {
        calls.push_back("GoTo " + std::to_string(port) + " " + std::to_string(frame));
        return true;
    }
    int32_t GetTimeCode(int32_t) override { return -1; }
    bool Connected(int32_t) override { return connected; }
    int32_t ClipExists(const std::string&) override { return clipExists; }
    bool IsAudioDevice() const override { return audio; }
    bool IsPlaying() override { return playing; }
    bool IsCurrentOwner(int32_t owner) const override { return audio && owner == currentOwner; }
    void SetCurrentOwner(int32_t owner) override { currentOwner = owner; }
    bool Shutdown(int32_t timeLimitMs) override
    {
        calls.push_back("Shutdown " + std::to_string(timeLimitMs));
        return shutdownAnswer;
    }
    void SetRate(float framesPerSecond) { StoreFrameRate(framesPerSecond); }

    std::vector<std::string> calls;
    bool loads = true;
    bool connected = true;
    int32_t clipExists = 1;
    bool audio = false;
    bool playing = false;
    int32_t currentOwner = -2;
    bool shutdownAnswer = true;
};

} // namespace orvia::test
