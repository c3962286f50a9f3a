#pragma once

// IDataObjectParameters: the data objects' parameters dialog and the store
// of the application's own parameters. The canvas view's "Data Object
// Parameters" command opens it on the current scene's message parameters;
// the application installs it with its parameter library at start-up.
// Without one the command and its item stay disabled.

#include <QString>

class QWidget;

namespace orvia {
class IParameterList;
}

namespace orvia::views {

class IDataObjectParameters
{
public:
    virtual ~IDataObjectParameters() = default;
    // Shows the dialog modally over `parent` on the scene's list and the
    // application's; true when the operator accepted (both lists then hold
    // the edits), false (nothing changed) when cancelled. May throw.
    virtual bool EditParameters(IParameterList& sceneList, QWidget* parent) = 0;
    // Writes the application's parameters to their file; false when that
    // failed. `file` (when given) gets the file's path either way.
    virtual bool SaveApplicationParameters(QString* file) = 0;
};

} // namespace orvia::views
