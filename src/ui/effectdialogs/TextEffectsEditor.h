#pragma once

// CTextEffectsEditor: the application's "Advanced Text Effects" for the
// canvas view (views::ITextEffectsDialog): a CAdvncdTextFXDlg on the
// target, its ".tfx" folder and duration frame rate set first, run
// modally. Installed by the application. User-interface thread only.

#include "ui/effectdialogs/DialogRunner.h"
#include "views/ports/TextEffectsDialog.h"

namespace orvia::ui {

class CTextEffectsEditor : public views::ITextEffectsDialog
{
public:
    explicit CTextEffectsEditor(DialogRunner runner = {});

    bool Run(CPrimitive& target, const QString& effectsFolder, float framesPerSecond, int32_t canvasWidth,
             QWidget* parent) override;

private:
    DialogRunner m_runner;
};

} // namespace orvia::ui
