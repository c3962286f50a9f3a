#pragma once

// The SD mixer view as the SD mix object reaches it: the view records mixes
// and hands them to the object (CSDMixerPrimitive::SetMix), holds the list
// of mixer sources that stored mixes name by their index in it, and shows
// the field position of a started mix, told by a posted message. Installed
// as the ISDMixerView service while the view lives.

#include <cstdint>

class CSDMixerPrimitive;

namespace orvia {

class ISDMixerView
{
public:
    virtual ~ISDMixerView() = default;
    // The index in the source list of the entry whose data is the source;
    // -1 when none is.
    virtual int32_t SourceIndex(int32_t source) const = 0;
    // The source of the list entry at the index (its data); -1 when absent.
    virtual int32_t SourceAt(int32_t index) const = 0;
    // Posts the start of the mix's playback (the view follows its field
    // position from then on).
    virtual void PostTrigger(bool flag, CSDMixerPrimitive* mix) = 0;
};

} // namespace orvia
