#pragma once

// IEventChain, IEventChainCodec: the chains of playback events that the
// PlaybackEvent keys (attribute 46) of a transformation designate. A key's
// value is a handle into its transformation's chain table
// (scene/animation/EventChainTable.h), 0 for none; the chain objects and
// their stored form belong to the playback-events subsystem, which installs
// its codec as a service (Service<IEventChainCodec>()).
//
// Stored form, in the place of the key's double value: for each event of
// the chain the double 1.0, the event's 32-bit kind and its own record;
// after the last event the double 0.0 (a key without a chain stores 0.0
// alone). Without a codec a chain cannot be read: a non-zero value refuses
// the record with an archive exception; stored chains are then written as
// 0.0.
//
// Implemented by: the playback-events subsystem (src/events/)

#include "platform/services/ServiceSlot.h"

#include <memory>

class CArchive;
class CTransformation;

namespace orvia {

// One chain, owned by the table of the transformation whose key holds it.
class IEventChain
{
public:
    virtual ~IEventChain() = default;
};

class IEventChainCodec
{
public:
    virtual ~IEventChainCodec() = default;
    // Writes the chain in the place of the key's value, ending with 0.0.
    virtual void Store(CArchive& ar, const IEventChain& chain) const = 0;
    // Reads a chain whose first marker double (non-zero) was just read; its
    // events belong to `owner`. Throws CArchiveException for an unknown kind
    // or a damaged record.
    virtual std::unique_ptr<IEventChain> Load(CArchive& ar, CTransformation& owner) const = 0;
    // A copy of the chain whose events belong to `owner`; null when it
    // cannot be copied.
    virtual std::unique_ptr<IEventChain> Copy(const IEventChain& chain, CTransformation& owner) const = 0;
};

} // namespace orvia
