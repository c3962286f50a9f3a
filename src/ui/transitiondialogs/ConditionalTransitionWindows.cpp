#include "ui/transitiondialogs/ConditionalTransitionWindows.h"

#include "document/TimelineDoc.h"
#include "document/CanvasHints.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "transitions/rules/TransitionRulesMgr.h"
#include "ui/transitiondialogs/ConditionalTransitionDlg.h"
#include "ui/transitiondialogs/RuleCandidateLists.h"

namespace orvia::ui {

CConditionalTransitionWindows::CConditionalTransitionWindows() = default;

CConditionalTransitionWindows::~CConditionalTransitionWindows()
{
    Detach();
    delete m_dialog.data();
}

void CConditionalTransitionWindows::Detach()
{
    // The document forgets its views when it closes.
    if (m_document && orvia::Service<CTimelineDoc>() == m_document) {
        m_document->RemoveView(this);
    }
    m_document = nullptr;
}

QWidget* CConditionalTransitionWindows::TransitionDialog()
{
    return m_dialog.data();
}

bool CConditionalTransitionWindows::CreateTransitionDialog(QWidget* owner)
{
    if (!m_dialog) {
        m_dialog = new CConditionalTransitionDlg(owner);
        m_dialog->setWindowFlag(Qt::Window);
        m_dialog->setModal(false);
        m_dialog->hide();
    }
    if (CTimelineDoc* document = orvia::Service<CTimelineDoc>(); document && document != m_document) {
        Detach();
        document->AddView(this);
        m_document = document;
    }
    return m_dialog != nullptr;
}

void CConditionalTransitionWindows::ShowTransitionDialog()
{
    if (!m_dialog) {
        return;
    }
    if (m_dialog->isMinimized() || m_dialog->isMaximized()) {
        m_dialog->showNormal();
    }
    if (CSceneGraph* scene = rules::CanvasScene()) {
        m_dialog->SetManager(dynamic_cast<CTransitionRulesMgr*>(&scene->GetTransitionRules()));
    }
    orvia::RecordMacroLine(QStringLiteral("With ActiveCanvas.Scene.RulesManager\r\n"));
    if (orvia::IsMacroRecording()) {
        m_dialog->SetOpeningLineWritten(true);
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->Refresh();
}

void CConditionalTransitionWindows::RefreshTransitionDialog()
{
    if (m_dialog) {
        m_dialog->Refresh();
    }
}

void CConditionalTransitionWindows::EditReactionRules(CTransitionRulesMgr& rules, QWidget* owner)
{
    CConditionalTransitionDlg editor(owner);
    editor.setModal(true);
    editor.SetManager(&rules);
    editor.SetTriggerEditing(false);
    editor.SetOpeningLineWritten(true);
    editor.SetClosingLineSuppressed(true);
    editor.exec();
}

void CConditionalTransitionWindows::OnUpdate(orvia::IDocumentView*, uint32_t hint, void* object)
{
    const uint32_t code = orvia::hint::Code(hint);
    const bool sceneCleared = code == orvia::hint::kRefresh && object && object == rules::CanvasScene();
    if (code == orvia::hint::kSceneChanged || code == orvia::hint::kUpdatesResumed
        || code == orvia::hint::kTransformChanged || sceneCleared) {
        RefreshTransitionDialog();
    }
}

} // namespace orvia::ui
