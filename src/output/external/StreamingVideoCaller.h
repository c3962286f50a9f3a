#pragma once

// CStreamingVideoCaller: the host's wrapper of a stream object that a
// device library handed out. It forwards every operation unchanged, except
// GetName, which only libraries of interface version 14 or more have (below
// it: E_FAIL, so the caller keeps its default name). It never releases the
// stream object; the library or device caller that made it keeps it.

#include "output/external/StreamingVideo.h"

struct OrviaDevStream;

namespace orvia {

class CStreamingVideoCaller : public IStreamingVideo
{
public:
    static constexpr int32_t kNameVersion = 14;

    CStreamingVideoCaller(OrviaDevStream* stream, int32_t version) : m_stream(stream), m_version(version) {}

    int32_t Attach() override;
    int32_t Detach() override;
    int32_t BeginUse(uint32_t* handle) override;
    int32_t EndUse() override;
    int32_t LockFrame(uint32_t* frame) override;
    int32_t UnlockFrame(uint32_t* frame) override;
    int32_t CheckFrame() override;
    int32_t GetDefaultFrame(uint32_t* frame) override;
    int32_t GetName(char16_t* text) override;

    OrviaDevStream* Raw() const { return m_stream; }

private:
    OrviaDevStream* m_stream;
    int32_t m_version;
};

} // namespace orvia
