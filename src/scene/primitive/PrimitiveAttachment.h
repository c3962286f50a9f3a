#pragma once

// IPrimitiveAttachment: an object a primitive subclass hangs on its primitive
// for the primitive to own (the base deletes it with the primitive, after the
// display lists and the property container and before the effect list).

namespace orvia {

class IPrimitiveAttachment
{
public:
    virtual ~IPrimitiveAttachment() = default;
};

} // namespace orvia
