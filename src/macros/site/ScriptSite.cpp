#include "macros/site/ScriptSite.h"

#include "automation/root/OrviaObject.h"
#include "core/errors/ErrorBoxes.h"
#include "macros/site/ScriptPrelude.h"
#include "macros/state/MacroCodes.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"

#include <exception>

namespace orvia::macros {

namespace {

const QString kSiteRootName = QStringLiteral("Orvia");
constexpr const char* kSiteUnknownLoadError = "Unknown error occurred when loading macro";
// The longest text of an unexpected exception kept as the error text.
constexpr qsizetype kSiteExceptionTextLength = 200;

} // namespace

std::unique_ptr<CScriptSite> CScriptSite::CreateScriptEngine()
{
    auto* root = new automation::COrviaObject();
    auto site = std::make_unique<CScriptSite>(root);
    root->Release(); // the site holds its own reference
    if (site->Reset() < 0) {
        ErrorBox("%s", "Error during Macro Initialization\nMacros will not be available");
        return nullptr;
    }
    return site;
}

CScriptSite::CScriptSite(CDispatchObject* root)
    : m_root(root), m_escape([this] { RequestAbort(); })
{
    if (m_root)
        m_root->AddRef();
}

CScriptSite::~CScriptSite()
{
    m_engine.Reset();
    if (m_root)
        m_root->Release();
}

int32_t CScriptSite::Reset()
{
    try {
        m_engine.Reset();
        return BuildPrelude();
    } catch (const CDispatchException& error) {
        return error.Code();
    } catch (...) {
        SetErrorText(QString::fromLatin1(kSiteUnknownLoadError));
        return kMacroEngineException;
    }
}

int32_t CScriptSite::BuildPrelude()
{
    if (!m_root)
        return kMacroNoEngine;
    const HRESULT added = m_engine.AddNamedItem(kSiteRootName, m_root, true);
    if (Failed(added))
        return added;
    // The site sets no time-out: a macro runs until it ends or is stopped.
    m_engine.SetStepBudget(0);
    const HRESULT loaded = m_engine.AddCode(BuildPreludeText());
    return Failed(loaded) ? loaded : kMacroOk;
}

int32_t CScriptSite::AddCode(const QString& code)
{
    return RunScript(code, ScriptOperation::AddCode);
}

int32_t CScriptSite::ExecuteStatement(const QString& statement)
{
    return RunScript(statement, ScriptOperation::Execute);
}

int32_t CScriptSite::RunScript(const QString& text, ScriptOperation operation)
{
    const bool outermost = m_escape.Register();
    const int32_t previousThread = m_runningThread.exchange(CurrentThreadId());
    if (outermost)
        m_engine.ClearInterrupt();
    int32_t result = kMacroOk;
    try {
        const HRESULT answer =
            operation == ScriptOperation::Execute ? m_engine.ExecuteStatement(text) : m_engine.AddCode(text);
        if (Failed(answer)) {
            const vbscript::ScriptError& error = m_engine.LastError();
            result = error.code != S_OK ? error.code : answer;
            SetErrorText(FormatScriptError(error));
        }
    } catch (const CDispatchException& error) {
        result = error.Code();
        SetErrorText(error.Text() + QStringLiteral("\nat line: %1").arg(m_errorLine));
    } catch (const std::exception& error) {
        result = kMacroEngineException;
        SetErrorText(QString::fromLocal8Bit(error.what()).left(kSiteExceptionTextLength));
    }
    m_runningThread.store(previousThread);
    m_escape.Unregister();
    if (outermost)
        m_engine.ClearInterrupt();
    return result;
}

QString CScriptSite::FormatScriptError(const vbscript::ScriptError& error)
{
    m_errorLine = error.line;
    return error.description + QStringLiteral("\nat line: %1").arg(error.line);
}

void CScriptSite::SetErrorText(const QString& text)
{
    if (!text.isEmpty()) {
        m_errorText = text;
        m_errorCleared = false;
    } else if (!m_errorCleared) {
        m_errorText.clear();
        m_errorCleared = true;
    }
}

void CScriptSite::RequestAbort()
{
    m_engine.Interrupt(eorvErrAbort, QString::fromLatin1(kMacrosExitingText));
    const int32_t running = m_runningThread.load();
    const int32_t thread = running ? running : CurrentThreadId();
    const size_t closed = orvia::ServiceOrDefault<PromptService>().CloseThreadPrompts(thread);
    if (closed > 0)
        CLogger::Instance().Log(3, "MessageBox", "Exiting popup");
}

bool CScriptSite::HasProcedure(const QString& name) const
{
    return m_engine.HasProcedure(name);
}

} // namespace orvia::macros
