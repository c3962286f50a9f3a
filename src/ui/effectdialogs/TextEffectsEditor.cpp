#include "ui/effectdialogs/TextEffectsEditor.h"

#include "ui/effectdialogs/AdvncdTextFXDlg.h"

#include <utility>

namespace orvia::ui {

CTextEffectsEditor::CTextEffectsEditor(DialogRunner runner) : m_runner(std::move(runner)) {}

bool CTextEffectsEditor::Run(CPrimitive& target, const QString& effectsFolder, float framesPerSecond,
                             int32_t canvasWidth, QWidget* parent)
{
    // The folder is set before the dialog lists its ".tfx" files.
    if (!effectsFolder.isEmpty())
        CAdvncdTextFXDlg::SetEffectsFolder(effectsFolder);
    CAdvncdTextFXDlg dialog(&target, canvasWidth, parent);
    dialog.SetFrameRate(framesPerSecond);
    RunDialog(m_runner, dialog);
    return dialog.GetApplyCount() > 0;
}

} // namespace orvia::ui
