#pragma once

// CDefaultEffectsEditor: the application's editor of the outputs' default
// cut effects: it runs "Configure Default Effects" for the canvas view
// (views::IDefaultEffectsDialog) and is the frame buffers' effect editor
// (IOutputEffectEditor): while the dialog is open, an output that makes
// its effects again at a new size is shown anew, and an output whose GL
// resources go closes the dialog without applying, so that it never edits
// effects that are gone. Installed by the application for both services.
// User-interface thread only.

#include "output/ports/OutputEffectEditor.h"
#include "ui/effectdialogs/DialogRunner.h"
#include "views/ports/DefaultEffectsDialog.h"

namespace orvia::ui {

class CCutEffectDlg;

class CDefaultEffectsEditor : public views::IDefaultEffectsDialog, public IOutputEffectEditor
{
public:
    explicit CDefaultEffectsEditor(DialogRunner runner = {});

    bool Run(CTimelineDoc& document, CFrameBuffer& current, QWidget* parent) override;
    void DropFrameBuffer(CFrameBuffer& buffer) override;
    void RefreshFrameBuffer(CFrameBuffer& buffer) override;

    // The dialog while it runs (null otherwise).
    CCutEffectDlg* GetOpenDialog() const { return m_open; }

private:
    DialogRunner m_runner;
    CCutEffectDlg* m_open = nullptr;
};

} // namespace orvia::ui
