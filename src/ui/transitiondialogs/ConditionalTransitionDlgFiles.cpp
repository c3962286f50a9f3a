// The editor's ".ctm" rule files, its closing with the script of the rules,
// its keys and its showing and hiding.

#include "ui/transitiondialogs/ConditionalTransitionDlg.h"

#include "platform/archive/Archive.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/archive/WholeFile.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "transitions/rules/TransitionRulesMgr.h"
#include "ui/transitiondialogs/RuleCandidateLists.h"
#include "ui/transitiondialogs/TransitionConditionContentDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QListWidget>

#include <memory>
#include <span>

namespace {

const QString kRulesFilter = QStringLiteral("Conditional Transition Files (*.ctm)");
const QString kRulesSuffix = QStringLiteral("ctm");
const QString kRulesOpening = QStringLiteral("With ActiveCanvas.Scene.RulesManager\r\n");
const QString kRulesClosing = QStringLiteral("\r\nEnd With\r\n");

QString ChooseRulesFile(QWidget* parent, bool save)
{
    QFileDialog dialog(parent, save ? QStringLiteral("Save Conditional Transitions")
                                    : QStringLiteral("Load Conditional Transitions"),
                       QString(), kRulesFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kRulesSuffix);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().front();
}

void ReportRulesFileError(const QString& error)
{
    orvia::PromptRequest failed;
    failed.text = error;
    failed.icon = orvia::PromptIcon::Error;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(failed);
}

} // namespace

namespace orvia::ui {

void CConditionalTransitionDlg::OnSave()
{
    if (!TakeManager()) {
        return;
    }
    const QString path = ChooseRulesFile(this, true);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!SaveRulesFile(path, &error)) {
        ReportRulesFileError(error);
    }
}

bool CConditionalTransitionDlg::SaveRulesFile(const QString& path, QString* error) const
{
    if (!m_manager) {
        return false;
    }
    try {
        // Stored into memory, then written whole: a failed save keeps the old file.
        CMemFile memory;
        CArchive ar(&memory, CArchive::store, kFileBuffer);
        ar.m_strFileName = path;
        m_manager->Serialize(ar);
        ar.Close();
        orvia::WriteWholeFile(path, memory);
    } catch (const CException& e) {
        *error = e.GetErrorMessage();
        return false;
    }
    return true;
}

void CConditionalTransitionDlg::OnLoad()
{
    if (!rules::CanvasScene()) {
        return;
    }
    const QString path = ChooseRulesFile(this, false);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!LoadRulesFile(path, &error) && !error.isEmpty()) {
        ReportRulesFileError(error);
    }
    m_selectedRule = -1;
    m_selectedCondition = -1;
    Refresh();
}

bool CConditionalTransitionDlg::LoadRulesFile(const QString& path, QString* error)
{
    CSceneGraph* scene = rules::CanvasScene();
    auto* sceneRules = scene ? dynamic_cast<CTransitionRulesMgr*>(&scene->GetTransitionRules()) : nullptr;
    if (!sceneRules) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened loads nothing.
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Read whole into a manager of its own: a damaged file leaves the
    // scene's rules as they were.
    auto loaded = std::make_unique<CTransitionRulesMgr>(scene);
    try {
        CMemFile memory(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                 static_cast<std::size_t>(bytes.size())));
        CArchive ar(&memory, CArchive::load, kFileBuffer);
        ar.m_strFileName = path;
        loaded->Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        *error = e.GetErrorMessage();
        return false;
    }
    // The scene keeps its manager, whoever holds it (another editor, the
    // network thread's queries), and takes the rules read.
    if (m_shownPanel) {
        m_shownPanel->SetCondition(nullptr);
    }
    sceneRules->TakeRulesFrom(*loaded);
    m_manager = sceneRules;
    return true;
}

void CConditionalTransitionDlg::OnCloseButton()
{
    if (m_manager) {
        if (!m_openingWritten) {
            orvia::RecordMacroLine(kRulesOpening);
        }
        m_manager->WriteScript(true);
        if (!m_closingSuppressed) {
            orvia::RecordMacroLine(kRulesClosing);
        }
    }
    m_manager = nullptr;
    m_openingWritten = false;
    m_closingSuppressed = false;
    done(QDialog::Accepted);
}

void CConditionalTransitionDlg::EndWithKey()
{
    // The control with the focus loses it first, which commits it.
    if (QWidget* focused = focusWidget(); focused && focused != this) {
        setFocus();
        focused->clearFocus();
    }
    reject();
}

void CConditionalTransitionDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        EndWithKey();
        event->accept();
        return;
    default: QDialog::keyPressEvent(event);
    }
}

void CConditionalTransitionDlg::closeEvent(QCloseEvent* event)
{
    if (isVisible()) {
        OnCloseButton();
    }
    event->accept();
}

void CConditionalTransitionDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TakeManager();
    FillResponseCombos();
    if (m_manager && m_manager->GetRuleCount() > 0) {
        if (!m_manager->GetRuleAt(m_selectedRule)) {
            m_selectedRule = m_manager->GetRulePositions().front();
        }
        FillRuleList();
        OnRuleSelectionChanged();
        return;
    }
    ShowControls();
}

void CConditionalTransitionDlg::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    ShowControls();
    if (m_shownPanel) {
        m_shownPanel->SetCondition(nullptr);
    }
    m_manager = nullptr;
}

bool CConditionalTransitionDlg::event(QEvent* event)
{
    if (event->type() == QEvent::KeyboardLayoutChange && m_shownPanel == m_contentPanel && m_contentPanel) {
        QEvent change(QEvent::KeyboardLayoutChange);
        QCoreApplication::sendEvent(m_contentPanel, &change);
    }
    return QDialog::event(event);
}

} // namespace orvia::ui
