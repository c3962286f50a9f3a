// A scene's embedded macro (its "onRead Macro" setting): it runs when the
// message has been read, and when an operator or a remote asks for it; the
// preference "RUNEMBEDDEDMACROS" switches the feature off. The macro engine
// is a service (ports/MacroEngine.h).

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "core/preferences/Preferences.h"
#include "document/message/MessageEntry.h"
#include "document/ports/MacroEngine.h"
#include "output/FrameBufferManager.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

namespace {

bool EmbeddedMacrosOn()
{
    const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>();
    return !preferences || preferences->IsOn(orvia::PrefInt::RunEmbeddedMacros);
}

} // namespace

// A program event reached the document (scene null: the current one).
// The scene's embedded macro (its "onRead Macro" setting) runs on the
// message-read event; a failure is shown ("Embedded macro failed!...").
void CTimelineDoc::OnSceneEvent(int32_t event, CSceneGraph* scene)
{
    scene = SceneOr(scene);
    if (!scene)
        return;
    // The setting is the on-read macro: other events run none.
    if (event == kEventMessageRead)
        RunSceneMacro(scene);
}

// With `run`, the current scene's embedded macro runs; then the
// template-update event goes out. The engine's result (0 when nothing ran).
int32_t CTimelineDoc::RunEmbeddedMacro(bool run)
{
    CSceneGraph* scene = GetMacroSceneEntry();
    const int32_t result = run && scene ? RunSceneMacro(scene) : 0;
    EvaluateUpdateRules();
    FireProgramEvent(kEventTemplateUpdated, m_state->m_frameBuffers->GetCurrentNumber());
    return result;
}

// Runs the scene's embedded macro when it has one and the preference
// "RUNEMBEDDEDMACROS" is on; the engine's result, 0 when nothing ran.
int32_t CTimelineDoc::RunSceneMacro(CSceneGraph* scene)
{
    QString macro;
    if (!scene || !scene->GetReadMacro(&macro, false) || macro.trimmed().isEmpty())
        return 0;
    const orvia::MessageEntry& entry = GetMessageEntry(scene);
    const QString title = entry.name.isEmpty() ? QStringLiteral("Untitled") : entry.name;
    if (!EmbeddedMacrosOn()) {
        CLogger::Instance().Log(3, "Main", "Embedded macro of \"%s\" not run: embedded macros are off",
                                title.toUtf8().constData());
        return 0;
    }
    const int32_t result = orvia::ExecuteMacroStatement(macro);
    if (result >= 0)
        return result;
    QString text = QStringLiteral("Embedded macro failed!\nMsg: %1").arg(title);
    if (result == orvia::IMacroEngine::kMacroExecuting)
        text += QStringLiteral("\nAnother macro is currently executing.");
    else
        text += QStringLiteral("\n") + orvia::GetMacroErrorText();
    ShowMessage(text);
    return result;
}
