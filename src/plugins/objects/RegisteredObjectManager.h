#pragma once

// CRegisteredObjectManager: the one registry of object classes. Each class
// has a name (case-sensitive), a class id and the plug-in methods bound to
// its events (1 created, 2 update, 3 destroyed), one per event. The
// built-in classes carry their primitive type ids ("OrviaGeneric" -1, for
// every class where registrations are matched); classes of the plug-ins'
// own get ids from 512 on, never reused while the program runs.
// Registrations are not stored: plug-ins make them anew from their
// initialisation at every start. The application owns the registry from
// start-up to shutdown and installs it as the automation's
// IObjectClasses. User-interface thread only.

#include "automation/ports/ObjectClasses.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class CCustomPrimitive;

namespace orvia::plugins {

class CRegisteredObjectManager final : public automation::IObjectClasses
{
public:
    static constexpr int32_t kFirstPluginClass = 512;
    static constexpr int32_t kNoClass = -1;
    // The class word that stands for the built-in classes.
    static const QString kAllBuiltIn;

    CRegisteredObjectManager();

    // A class of that name and id; false when the name is registered.
    bool AddObject(const QString& name, int32_t classId);
    // The id of a registered class.
    bool LookupObject(const QString& name, int32_t* classId) const override;
    // The name of a registered class id ("" when none has it).
    QString ClassName(int32_t classId) const override;
    // Binds the plug-in's method to the class's event: 0, or -1 when the
    // class is not registered or the event has a method already.
    int32_t AddMethod(const QString& className, int32_t event, const QString& method,
                      automation::IAutomationPlugin* plugin);

    // The custom-object events.
    enum ObjectEvent : int32_t { kCreated = 1, kUpdate = 2, kDestroyed = 3 };
    // Calls the plug-in method bound to the event of the object's class with
    // a new automation proxy of the object (CCustomPrimitiveProxy) as its
    // one argument (its result dropped), made for the plug-in's root object
    // and the scene proxy of the canvas that root object has active (either
    // may be absent); nothing for an unregistered class,
    // an event without a method or a method without its plug-in. True when
    // a method was called.
    bool FireObjectEvent(int32_t event, CCustomPrimitive& object) const;

    // ---- automation::IObjectClasses ----
    int32_t RegisterObject(const QString& name) override;
    int32_t RegisterEventHandler(const QString& objectName, int32_t event, const QString& method,
                                 automation::IAutomationPlugin* plugin) override;
    std::vector<int32_t> KindsFromMask(const std::vector<QString>& mask) const override;

private:
    struct ObjectMethod
    {
        QString name;
        automation::IAutomationPlugin* plugin = nullptr; // not owned
    };
    struct RegisteredObject
    {
        int32_t classId = kNoClass;
        std::map<int32_t, ObjectMethod> methods; // by event number
    };

    std::map<QString, RegisteredObject> m_classes;
    std::vector<int32_t> m_builtInIds; // in the table's order
    int32_t m_nextId = kFirstPluginClass;
};

} // namespace orvia::plugins
