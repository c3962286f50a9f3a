#include "automation/AutomationMember.h"

#include "document/ports/MacroEngine.h"

namespace orvia::automation {

bool MacroIsExecuting()
{
    const IMacroEngine* engine = Service<IMacroEngine>();
    return engine && engine->IsMacroExecuting();
}

QString EntryLine(const char* logName, const void* self, const QString& rest)
{
    return QString::asprintf("%s(this:%p", logName, self) + rest + QLatin1Char(')');
}

} // namespace orvia::automation
