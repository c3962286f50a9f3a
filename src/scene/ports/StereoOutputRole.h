#pragma once

// IStereoOutputRole: an output that shows a stereo pair, one eye a field,
// as the 3D templates ask it (found on the template's output with a
// dynamic_cast). On such an output both eyes of a frame draw moving text
// where its first field had it.
//
// Implemented by: the frame buffer (one of a stereo pair of outputs); an
// output without the role is not stereo.

namespace orvia {

class IStereoOutputRole
{
public:
    virtual ~IStereoOutputRole() = default;
    virtual bool IsStereo() const = 0;
};

} // namespace orvia
