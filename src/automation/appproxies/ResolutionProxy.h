#pragma once

// CResolutionProxy: a raster size, frame rate and aspect ratio handed to a
// script, as a copy. The size is one CSizeProxy made with the proxy and
// handed out by every read of Size (with a reference added), so a change a
// client makes through it is seen by later reads on the same proxy.

#include "platform/dispatch/DispatchObject.h"

#include <cstdint>

class CS;

namespace orvia::automation {

class CSizeProxy;

class CResolutionProxy : public CDispatchObject
{
public:
    CResolutionProxy(int32_t width, int32_t height, double framesPerSecond, double aspectRatio);
    // From a standard record: its raster, its frame rate and its aspect
    // numerator over its denominator.
    explicit CResolutionProxy(const ::CS& standard);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CResolutionProxy"; }

    // The size proxy with a reference added for the caller.
    CSizeProxy* Size();
    double AspectRatio();
    double FramesPerSecond();

protected:
    ~CResolutionProxy() override;

private:
    CSizeProxy* m_size; // one reference owned
    double m_framesPerSecond;
    double m_aspectRatio;
};

} // namespace orvia::automation
