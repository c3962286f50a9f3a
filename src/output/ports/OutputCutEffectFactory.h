#pragma once

// IOutputCutEffectFactory: makes a cut effect by its name (one of "Dissolve",
// "Static", "Push", "Wipe", "Hinge", "Page Turn") with a length in frames
// and the layering flag (the outgoing effect over the incoming one); null
// for any other name. A scene's own effect comes from its stored named
// record (the header word, the kind name, the parameter record:
// docs/formats/cut-effects.md); a record that does not read, or names no
// kind, makes none. The effects subsystem implements it and installs it
// as a service; without it a frame buffer has no cut effects.
//
// Implemented by: the effects subsystem (src/effects/cuts/CutEffectFactory.h)

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

namespace orvia {

class IOutputCutEffect;

class IOutputCutEffectFactory
{
public:
    virtual ~IOutputCutEffectFactory() = default;
    virtual std::unique_ptr<IOutputCutEffect> CreateEffect(const QString& name, int32_t length, bool outOnTop) = 0;
    virtual std::unique_ptr<IOutputCutEffect> CreateEffectFromRecord(std::span<const uint8_t> record) = 0;
};

} // namespace orvia
