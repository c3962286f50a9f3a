#pragma once

// CPluginsProxy: the collection of the loaded plug-ins. It keeps nothing:
// every member reads the plug-in list at the time of the call.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>

namespace orvia::automation {

class CPluginsProxy : public CDispatchObject
{
public:
    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CPluginsProxy"; }

    int32_t Count();
    // A new plug-in object: by position when `name` (blanks aside) is all
    // digits or empty, else by ProgID (letter case aside, blanks kept);
    // null when none matches.
    CDispatchObject* Plugin(const QString& name);
    // The first plug-in whose title equals `name` (letter case aside).
    CDispatchObject* PluginByTitle(const QString& name);

protected:
    ~CPluginsProxy() override = default;
};

} // namespace orvia::automation
