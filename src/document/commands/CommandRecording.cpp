#include "document/commands/CommandRecording.h"

#include "document/commands/CommandIds.h"
#include "scene/ports/MacroRecording.h"

namespace orvia::cmd {

namespace {

QString ActionOf(uint32_t id)
{
    const std::string_view action = CommandActionName(id);
    return QString::fromUtf8(action.data(), static_cast<qsizetype>(action.size()));
}

uint32_t Record(const QString& line)
{
    if (line.isEmpty())
        return kNoActionName;
    RecordMacroLine(line);
    return 0;
}

} // namespace

QString ExecuteLineFor(const QString& action)
{
    return action.isEmpty() ? QString() : QStringLiteral("ActiveCanvas.Selection.Execute(\"%1\")\r\n").arg(action);
}

QString ToggleLineFor(const QString& action, bool on)
{
    if (action.isEmpty())
        return QString();
    return QStringLiteral("ActiveCanvas.Selection.Toggle \"%1\", %2\r\n")
        .arg(action, on ? QStringLiteral("true") : QStringLiteral("false"));
}

QString ExecuteLine(uint32_t id)
{
    return ExecuteLineFor(ActionOf(id));
}

QString ToggleLine(uint32_t id, bool on)
{
    return ToggleLineFor(ActionOf(id), on);
}

uint32_t RecordCommand(uint32_t id)
{
    return Record(ExecuteLine(id));
}

uint32_t RecordToggle(uint32_t id, bool on)
{
    return Record(ToggleLine(id, on));
}

} // namespace orvia::cmd
