#pragma once

// CCustPropsFace: one namespace of an object's custom properties as scripts
// reach it (an element's "Properties"). Members, in dispatch order:
// "Value" (a property with the property's name as parameter), "GetValue"
// (name) and "SetValue" (name, value). Reading gives the stored value as it
// is (an empty variant for a name no property has, or an empty value);
// writing follows a reference to a variant down to the value it finally
// refers to and stores it when the property exists: a name no property has
// is ignored without an error.
//
// The face shares the namespace with its container: when the container
// drops it (the object goes, a message read empties the manager) the face
// keeps it alive, and what it then sets reaches no stored container.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <memory>

class CCustProps;

namespace orvia::plugins {

class CCustPropsFace : public CDispatchObject
{
public:
    explicit CCustPropsFace(std::shared_ptr<CCustProps> props);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CCustProps"; }

    Variant GetFromDispatch(const QString& name);
    void SetFromDispatch(const QString& name, const Variant& value);

    const std::shared_ptr<CCustProps>& Namespace() const { return m_props; }

protected:
    ~CCustPropsFace() override;

private:
    std::shared_ptr<CCustProps> m_props;
};

} // namespace orvia::plugins
