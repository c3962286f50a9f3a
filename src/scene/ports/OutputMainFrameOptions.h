#pragma once

// IOutputMainFrameOptions: the options of the main frame that owns an output,
// as the scenes on that output read them. A frame buffer that knows its main
// frame derives from it beside ISceneOutput; the scene finds it on its
// default output with dynamic_cast. Without the role every option is off.

namespace orvia {

class IOutputMainFrameOptions
{
public:
    virtual ~IOutputMainFrameOptions() = default;
    // The inverting option: scenes read their playable flag the other way
    // round (the mask collection walks the draw order the other way).
    virtual bool IsInvertingOption() const = 0;
};

} // namespace orvia
