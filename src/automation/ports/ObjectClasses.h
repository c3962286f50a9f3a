#pragma once

// IObjectClasses: the registry of object classes as a plug-in reaches it
// from its OnInitialize through its root object: the built-in classes with
// their primitive type ids, classes of the plug-ins' own (ids from 512 on)
// with the plug-in methods bound to their events, and the class names of
// a registration's primitive mask turned into class ids. The application
// owns the registry from start-up to shutdown and installs it as this
// service; without one nothing can be registered and masks name no class.
//
// Implemented by: CRegisteredObjectManager (src/plugins/objects/)

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::automation {

class IAutomationPlugin;

class IObjectClasses
{
public:
    virtual ~IObjectClasses() = default;
    // A new class of that name with the next class id (its id); -1 when the
    // name is registered already.
    virtual int32_t RegisterObject(const QString& name) = 0;
    // The handler `method` of `plugin` for one event of a class: 0, or -1
    // when the class is not registered or has a handler for that event.
    virtual int32_t RegisterEventHandler(const QString& objectName, int32_t event, const QString& method,
                                         IAutomationPlugin* plugin) = 0;
    // The class ids the names give, in order, names not registered skipped;
    // a first name "AllOrvia" gives the built-in classes (and the rest is
    // ignored).
    virtual std::vector<int32_t> KindsFromMask(const std::vector<QString>& mask) const = 0;
    // The id of the class registered under `name`; false when none is.
    virtual bool LookupObject(const QString& name, int32_t* classId) const = 0;
    // The name a class id is registered under; empty when none is.
    virtual QString ClassName(int32_t classId) const = 0;
};

inline IObjectClasses* ObjectClasses()
{
    return Service<IObjectClasses>();
}

} // namespace orvia::automation
