#pragma once

// A command recorded into the macro being recorded by its action name
// (CommandIds.def): "ActiveCanvas.Selection.Execute(\"<action>\")\r\n", or
// for an on/off command "ActiveCanvas.Selection.Toggle \"<action>\",
// true|false\r\n". Nothing is recorded while no macro records.

#include <QString>

#include <cstdint>

namespace orvia::cmd {

// The answer for a command without an action name ("Macro Does Not Exist").
inline constexpr uint32_t kNoActionName = 0xA001F20Du;

// The line of an executed command; empty for an id without an action name.
QString ExecuteLine(uint32_t id);
QString ToggleLine(uint32_t id, bool on);
// The same lines for an action name given (the canvas view's selection
// object records the names registered with it).
QString ExecuteLineFor(const QString& action);
QString ToggleLineFor(const QString& action, bool on);
// 0, or kNoActionName (and nothing recorded) for an id without a name.
uint32_t RecordCommand(uint32_t id);
uint32_t RecordToggle(uint32_t id, bool on);

} // namespace orvia::cmd
