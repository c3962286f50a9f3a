#pragma once

// CCutEffectFactory: the output's maker of cut effects by name (the
// IOutputCutEffectFactory service; the application installs it at
// start-up): "Dissolve", "Static", "Push", "Wipe", "Hinge" and "Page Turn",
// compared case-sensitively; any other name makes nothing. A scene's own
// effect is made from its named record; a record that does not read is
// logged on "Effects" and makes nothing.

#include "output/ports/OutputCutEffectFactory.h"

namespace orvia {

class CCutEffectFactory : public IOutputCutEffectFactory
{
public:
    std::unique_ptr<IOutputCutEffect> CreateEffect(const QString& name, int32_t length, bool outOnTop) override;
    std::unique_ptr<IOutputCutEffect> CreateEffectFromRecord(std::span<const uint8_t> record) override;
};

} // namespace orvia
