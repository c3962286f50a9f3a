#pragma once

// IScriptObject: an object a script made (its arrays among them), whose
// members are found by name, created on demand, and read: what list
// arguments read of a script array ("0", "1", ... by name). A script's object
// is a dispatch object that also implements this interface.
//
// Implemented by: the script interpreter's objects (src/macros/vbscript/ScriptArrayObject.h)

#include "platform/dispatch/DispatchTypes.h"
#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"

#include <QString>

namespace orvia::automation {

class IScriptObject
{
public:
    virtual ~IScriptObject() = default;
    // The id of the member `name` (names compare with case); with `ensure`,
    // a member that does not exist is created empty first.
    virtual HRESULT GetDispID(const QString& name, bool ensure, DISPID* id) = 0;
    // Reads the member `id` as a property.
    virtual HRESULT GetProperty(DISPID id, Variant* value) = 0;
};

} // namespace orvia::automation
