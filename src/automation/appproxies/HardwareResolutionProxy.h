#pragma once

// CHardwareResolutionProxy: a frame buffer's packed video-standard word
// split for a script: scan resolution (bits 0 to 3, the video standard
// number), scan type (bits 4 to 7) and scan rate (bits 8 to 11); the other
// bits are not read. The codes mean what the frame buffer says they mean.

#include "platform/dispatch/DispatchObject.h"

#include <cstdint>

namespace orvia::automation {

class CHardwareResolutionProxy : public CDispatchObject
{
public:
    explicit CHardwareResolutionProxy(uint32_t standardWord);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CHardwareResolutionProxy"; }

    int32_t GetScanRes();
    int32_t GetScanRate();
    int32_t GetScanType();

private:
    int32_t m_scanResolution;
    int32_t m_scanRate;
    int32_t m_scanType;
};

} // namespace orvia::automation
