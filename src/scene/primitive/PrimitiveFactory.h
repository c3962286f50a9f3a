#pragma once

// PrimitiveFactory: makes a primitive from its type id. The subsystems that
// own the primitive classes (text windows, models, cameras and lights, ...)
// register a maker for each of their type ids at start-up; the scene asks
// the factory when it needs a primitive of a kind it does not own (the
// default camera and lights, and later the scene loader). Type 0 (a group)
// is the base class itself and needs no maker. Every other id without a
// maker gives null.
//
// Lock: `m_lock` guards the maker table; a leaf.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

class CPrimitive;

namespace orvia {

class PrimitiveFactory
{
public:
    // Makes a new primitive of the type for the light slot or index given
    // (lights and cameras use it; other kinds ignore it); null when it cannot.
    using Maker = std::unique_ptr<CPrimitive> (*)(int32_t typeId, int32_t index);

    static PrimitiveFactory& Instance();

    // Registers (or, with null, withdraws) the maker of a type id.
    void Register(int32_t typeId, Maker maker);
    bool HasMaker(int32_t typeId) const;
    std::unique_ptr<CPrimitive> Create(int32_t typeId, int32_t index = 0) const;

private:
    mutable std::mutex m_lock; // guards m_makers
    std::map<int32_t, Maker> m_makers;
};

} // namespace orvia
