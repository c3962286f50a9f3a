#pragma once

// PrimitiveFactory: makes a primitive from its type id. The subsystems that
// own the primitive classes (text windows, models, cameras and lights, ...)
// register a maker for each of their type ids at start-up; the scene asks
// the factory when it needs a primitive of a kind it does not own (the
// default camera and lights, and the scene loaders). Type 0 (a group) is the
// base class itself and needs no maker. Every other id without a maker gives
// null.
//
// The kinds that message files hold but whose classes are not built yet are
// listed in one table (kPendingKinds in PrimitiveFactory.cpp); a loader that
// meets one refuses it with DescribeUnavailable's text, which names the kind.
// A subsystem that builds one of them registers its maker and takes its row
// out of the table.
//
// Lock: `m_lock` guards the maker table; a leaf.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>

class CPrimitive;

namespace orvia {

class PrimitiveFactory
{
public:
    // Makes a new primitive of the type for the light slot or index given
    // (lights and cameras use it; other kinds ignore it); null when it cannot.
    using Maker = std::unique_ptr<CPrimitive> (*)(int32_t typeId, int32_t index);

    // The process's factory when none is installed (ServiceOrDefault<PrimitiveFactory>()).
    static std::unique_ptr<PrimitiveFactory> MakeProcessDefault();

    // Registers (or, with null, withdraws) the maker of a type id.
    void Register(int32_t typeId, Maker maker);
    bool HasMaker(int32_t typeId) const;
    std::unique_ptr<CPrimitive> Create(int32_t typeId, int32_t index = 0) const;

    // A kind that message files hold whose class is not built yet.
    struct PendingKind
    {
        int32_t typeId;
        const char* className;
    };
    // The pending kind of `typeId`; null for a kind that is built, names no
    // class, or lies outside the type table.
    static const PendingKind* FindPending(int32_t typeId);
    // Why no primitive of `typeId` can be made, naming the kind: "3D
    // Character (type 1, CCharacterPrimitive) is not available in this
    // version", or, for an id without a class, "type 15 names no kind of
    // object".
    static QString DescribeUnavailable(int32_t typeId);

private:
    mutable std::mutex m_lock; // guards m_makers
    std::map<int32_t, Maker> m_makers;
};

} // namespace orvia
