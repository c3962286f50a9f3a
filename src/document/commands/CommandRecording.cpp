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

QString ExecuteLine(uint32_t id)
{
    const QString action = ActionOf(id);
    return action.isEmpty() ? QString() : QStringLiteral("ActiveCanvas.Selection.Execute(\"%1\")\r\n").arg(action);
}

QString ToggleLine(uint32_t id, bool on)
{
    const QString action = ActionOf(id);
    if (action.isEmpty())
        return QString();
    return QStringLiteral("ActiveCanvas.Selection.Toggle \"%1\", %2\r\n")
        .arg(action, on ? QStringLiteral("true") : QStringLiteral("false"));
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
