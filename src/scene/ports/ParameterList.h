#pragma once

// IParameterList: the message parameters of one scene (key and value pairs
// that drive data-driven objects and templates), kept by the data-provider
// library. A scene makes its list when it is built, through the
// IParameterListFactory service, stores the list as the scene setting
// "MessageParameters" in the provider's XML form and reads it back when a
// message is loaded. Without a factory (the data provider is not loaded) a
// scene has no list: nothing is stored and a stored text is kept as it is.
//
// A list is used from the thread that edits or loads its scene.
//
// Implemented by: orvia::data::CParameterTable (objects2d/data/params), made by
// orvia::CParameterLibrary (app)

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <memory>

namespace orvia {

class IParameterList
{
public:
    virtual ~IParameterList() = default;
    // The whole list as the provider's XML text.
    virtual QString ToXml() const = 0;
    // Replaces the list by the parameters of the XML text; false (the list
    // unchanged) for a text the provider cannot read.
    virtual bool FromXml(const QString& xml) = 0;
    // Removes every parameter.
    virtual void Clear() = 0;
};

// Makes the list of a new scene (a service: Service<IParameterListFactory>()).
class IParameterListFactory
{
public:
    virtual ~IParameterListFactory() = default;
    // A new, empty list. May throw when the provider cannot make one.
    virtual std::unique_ptr<IParameterList> Create() = 0;
};

} // namespace orvia
