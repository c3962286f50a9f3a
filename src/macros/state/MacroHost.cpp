#include "macros/state/MacroHost.h"

#include "core/errors/ErrorBoxes.h"
#include "core/errors/MessageTexts.h"
#include "macros/ports/ShotBoxRecording.h"
#include "macros/site/ScriptSite.h"
#include "macros/state/MacroCodes.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <utility>

namespace orvia::macros {

namespace {

const QString kHostNoEngineText = QStringLiteral("No Macro Engine");
const QString kHostLineEnd = QStringLiteral("\r\n");
const QString kHostFirstStatement = QStringLiteral("Call Orvia.Status(\"Macro Engine Initialized\")");

// A statement as the log shows it: without its leading blanks, and cut
// after its first line (followed by "...") when it has more.
QString LoggedStatement(const QString& statement)
{
    qsizetype start = 0;
    while (start < statement.size() && (statement[start] == QLatin1Char(' ') || statement[start] == QLatin1Char('\t')))
        ++start;
    QString text = statement.mid(start);
    const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'), 1);
    if (lineFeed > 0) {
        // The first line without its line break (CR LF or LF).
        const bool carriageReturn = text.at(lineFeed - 1) == QLatin1Char('\r');
        text.truncate(carriageReturn ? lineFeed - 1 : lineFeed);
        text += QStringLiteral("...");
    }
    return text;
}

} // namespace

CMacroHost::CMacroHost() = default;

CMacroHost::~CMacroHost() = default;

int32_t CMacroHost::CreateScriptSite()
{
    if (!m_support)
        return kMacroNoEngine;
    if (m_site)
        ErrorBox("%s", "Hard Error - duplicate Macro Engine initialization");
    CLogger::Instance().Log(1, "Main", "   CScriptSite::CreateScriptSite()");
    std::unique_ptr<CScriptSite> site = CScriptSite::CreateScriptEngine();
    if (!site) {
        ResErrorBox(kMsgMacroInitFailed);
        m_support = false;
        return kMacroNoEngine;
    }
    SetScriptSite(std::move(site));
    CLogger::Instance().Log(1, "Main", "   ExecuteStatement(\"...\")");
    const int32_t result = ExecuteStatement(kHostFirstStatement);
    if (result < 0)
        ResErrorBox(kMsgMacroInitFailedCode, static_cast<unsigned>(result));
    return result;
}

void CMacroHost::SetScriptSite(std::unique_ptr<CScriptSite> site)
{
    m_site = std::move(site);
}

void CMacroHost::DestroyScriptSite()
{
    AbortMacro();
    try {
        m_site.reset();
    } catch (...) {
        // The engine's end is the last step of the shutdown; nothing is left to tell.
    }
}

int32_t CMacroHost::SetMacrosEnabled(bool on)
{
    m_enabled = on;
    return kMacroOk;
}

int32_t CMacroHost::EngineStatus() const
{
    if (!m_site)
        return kMacroNoEngine;
    if (!m_enabled)
        return kMacroDisabled;
    return kMacroOk;
}

IMacroShotBox* CMacroHost::ShotBox()
{
    return Service<IMacroShotBox>();
}

void CMacroHost::LogExecuting(const QString& statement) const
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(1, "Main", "Executing macro %s", LoggedStatement(statement).toUtf8().constData());
}

int32_t CMacroHost::ExecuteStatement(const QString& statement)
{
    if (const int32_t status = EngineStatus(); status != kMacroOk)
        return status;
    if (m_executing.load())
        return kMacroExecuting;
    if (IMacroShotBox* shotBox = ShotBox(); shotBox && shotBox->IsRecording())
        shotBox->StopRecording();
    m_executing.store(true);
    LogExecuting(statement);
    const int32_t result = m_site->ExecuteStatement(statement);
    m_executing.store(false);
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(result < 0 ? 7 : 1, "Main", "Macro completed with retval %x", static_cast<unsigned>(result));
    return result;
}

int32_t CMacroHost::AbortMacro()
{
    if (!m_executing.load())
        return kMacroOk;
    if (const int32_t status = EngineStatus(); status != kMacroOk)
        return status;
    m_site->RequestAbort();
    return kMacroOk;
}

int32_t CMacroHost::RecordMacroLine(const QString& line)
{
    int32_t status = EngineStatus();
    IMacroShotBox* shotBox = ShotBox();
    const bool recording = status == kMacroOk && shotBox && shotBox->IsRecording();
    if (status == kMacroOk && !recording)
        status = kMacroNotRecording;
    CLogger& logger = CLogger::Instance();
    const bool logging = logger.IsEnabled();
    if (!logging && !recording)
        return status;
    if (logging)
        status = logger.LogToChannel(line.toStdString(), "Macros", 1) ? kMacroOk : kMacroLogFailed;
    if (recording) {
        // Every recorded line ends with its line break, however long it
        // is, so that it never joins the line after it.
        QString ended = line;
        if (!ended.isEmpty() && !ended.endsWith(kHostLineEnd))
            ended += kHostLineEnd;
        status = shotBox->AppendRecordedLine(ended);
    }
    return status;
}

QString CMacroHost::ErrorText() const
{
    if (EngineStatus() != kMacroOk)
        return kHostNoEngineText;
    return m_site->ErrorText();
}

int32_t CMacroHost::ErrorLine() const
{
    if (EngineStatus() != kMacroOk)
        return 0;
    return m_site->ErrorLine();
}

int32_t CMacroHost::ExecuteMacroStatement(const QString& text)
{
    return ExecuteStatement(text);
}

QString CMacroHost::GetMacroErrorText() const
{
    return ErrorText();
}

bool CMacroHost::HasMacro(const QString& name) const
{
    return EngineStatus() == kMacroOk && m_site->HasProcedure(name);
}

void CMacroHost::StopExecutingMacro()
{
    AbortMacro();
}

void CMacroHost::SetMacroErrorText(const QString& text)
{
    if (m_site)
        m_site->SetErrorText(text);
}

bool CMacroHost::IsRecording() const
{
    const IMacroShotBox* shotBox = ShotBox();
    return EngineStatus() == kMacroOk && shotBox && shotBox->IsRecording();
}

int32_t CMacroHost::AddMacroDispatchLink(automation::IMacroDispatchLink& link, CDispatchObject& object)
{
    if (const int32_t status = EngineStatus(); status != kMacroOk)
        return status;
    IMacroShotBox* shotBox = ShotBox();
    return shotBox ? shotBox->AddRecordListener(link, object) : kMacroNoShotBox;
}

int32_t CMacroHost::RemoveMacroDispatchLink(automation::IMacroDispatchLink& link)
{
    if (const int32_t status = EngineStatus(); status != kMacroOk)
        return status;
    IMacroShotBox* shotBox = ShotBox();
    return shotBox ? shotBox->RemoveRecordListener(link) : kMacroNoShotBox;
}

int32_t RecordMacroLine(const QString& line)
{
    CMacroHost* host = Service<CMacroHost>();
    return host ? host->RecordMacroLine(line) : kMacroNoEngine;
}

} // namespace orvia::macros
