#pragma once

// ITemplateTextCommands: what a 3D template's immediate rich-text commands
// ask of its 3D text manager: a hold, a crawl or roll speed, a flush, a
// loop, the loop start marker and the margins of the unit backgrounds. The
// template's text manager implements it and is given to the template
// (C3DTemplate::SetTextCommands); a template without one ignores these
// commands.
//
// Implemented by: the 3D text manager (C3DTextMgr, textmgr/TextManager.h),
// which every template owns and hands itself.

#include <cstdint>

namespace orvia {

struct RtfEvent;

class ITemplateTextCommands
{
public:
    // The axes of SetBackgroundMargin.
    enum Axis : int32_t { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

    virtual ~ITemplateTextCommands() = default;
    virtual void SetHold(int32_t frames) = 0;
    virtual void SetSpeed(double pixelsPerFrame) = 0;
    virtual void Flush(bool clear) = 0;
    virtual void SetLoop(const RtfEvent& command) = 0;
    virtual void MarkLoopStart() = 0;
    virtual void SetBackgroundMargin(int32_t axis, double value) = 0;
};

} // namespace orvia
