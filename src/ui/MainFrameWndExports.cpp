// The main window's node-object file commands: the canvas scene's nodes
// exported to a ".orn" file for another message, and a ".orn" file's nodes
// imported into the canvas scene.

#include "ui/MainFrameWnd.h"

#include "core/preferences/Preferences.h"
#include "mainframe/MainFrame.h"
#include "scene/ports/MacroRecording.h"
#include "ui/dialogs/NodeFileDialog.h"

#include <QApplication>

namespace {

// The wait cursor while a node command runs.
class NodeCommandWaitCursor
{
public:
    NodeCommandWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~NodeCommandWaitCursor() { QApplication::restoreOverrideCursor(); }
    NodeCommandWaitCursor(const NodeCommandWaitCursor&) = delete;
    NodeCommandWaitCursor& operator=(const NodeCommandWaitCursor&) = delete;
};

// Runs the dialog with the window counting as having a file dialog open.
QString RunNodeFileDialog(CNodeFileDialog& dialog, bool& open)
{
    open = true;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    open = false;
    return accepted ? dialog.ChosenFile() : QString();
}

} // namespace

void CMainFrameWnd::OnExportNodes()
{
    const NodeCommandWaitCursor wait;
    orvia::CPreferences& preferences = m_frame.Preferences();
    CNodeFileDialog dialog(CNodeFileDialog::Kind::Export, preferences.GetAssetPath(orvia::AssetKind::Messages), this);
    dialog.SetExportAllTransitions(preferences.Get(orvia::PrefInt::ExportAllTransitions) != 0);
    dialog.SetConfirmOverwrite(preferences.Get(orvia::PrefInt::ConfirmOnOverwrite) != 0);
    const QString path = RunNodeFileDialog(dialog, m_fileDialogOpen);
    if (path.isEmpty())
        return;
    const bool all = dialog.ExportAllTransitions();
    preferences.Set(orvia::PrefInt::ExportAllTransitions, all ? 1 : 0);
    m_frame.SavePreferences();
    m_frame.ExportNodesToFile(path);
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.ExportNodes \"%1\", %2\r\n")
                               .arg(path, all ? QStringLiteral("true") : QStringLiteral("false")));
}

void CMainFrameWnd::OnImportNodes()
{
    const NodeCommandWaitCursor wait;
    CNodeFileDialog dialog(CNodeFileDialog::Kind::Import, m_frame.Preferences().GetAssetPath(orvia::AssetKind::Messages),
                           this);
    const QString path = RunNodeFileDialog(dialog, m_fileDialogOpen);
    if (path.isEmpty())
        return;
    m_frame.ImportNodeObjects(path);
    orvia::RecordMacroLine(QStringLiteral("Orvia.Open \"%1\"\r\n").arg(path));
}
