#pragma once

// ITransformationHotSpotSet, ITransformationHotSpotCodec: the touch hot
// spots a transformation owns (the hot spots that are live while it is its
// node's active one). The objects and their stored form belong to the touch
// subsystem, which installs the codec as a service
// (Service<ITransformationHotSpotCodec>()); the transformation makes its set
// on first use, copies it with itself and stores it in its record
// (docs/formats/transformation.md, version 2).
//
// Stored form: a 32-bit version (1), a 32-bit hot-spot count, then every
// hot spot's own record. Without a codec a set with hot spots cannot be
// read: a count above 0 refuses the record with an archive exception; the
// transformation then writes an empty set.
//
// Implemented by: the touch subsystem (src/touch/)

#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <memory>

class CArchive;
class CGL;
class CTransformation;

namespace orvia {

// The set of one transformation, owned by it.
class ITransformationHotSpotSet
{
public:
    virtual ~ITransformationHotSpotSet() = default;
    // Draws the areas of the hot spots at `frame` (the transformation's own
    // frame) over the current viewport of `gl`.
    virtual void Draw(CGL& gl, int32_t frame) const = 0;
};

class ITransformationHotSpotCodec
{
public:
    virtual ~ITransformationHotSpotCodec() = default;
    // A new, empty set of `owner`.
    virtual std::unique_ptr<ITransformationHotSpotSet> Make(CTransformation& owner) const = 0;
    // A copy of `set` (every hot spot and reaction copied) belonging to `owner`.
    virtual std::unique_ptr<ITransformationHotSpotSet> Copy(const ITransformationHotSpotSet& set,
                                                            CTransformation& owner) const = 0;
    // Writes the set (a null set as an empty one).
    virtual void Store(CArchive& ar, const ITransformationHotSpotSet* set) const = 0;
    // Reads a set belonging to `owner`. Throws CArchiveException for a
    // damaged record or an unknown reaction kind.
    virtual std::unique_ptr<ITransformationHotSpotSet> Load(CArchive& ar, CTransformation& owner) const = 0;
};

} // namespace orvia
