#pragma once

// CSqueezebackFamily: the SD board family's part in the canvas view
// (orvia::views::ISdBoardFamily): the "Squeezeback Panel" command, which
// runs the squeezeback dialog modally over the board tools panel, and
// whether any output is an SD board (the command is greyed otherwise).
// The view keeps no squeezeback dialog or board memory of its own here:
// each command builds its dialog, and no board memory manager exists.

#include "views/ports/SdBoardFamily.h"

namespace orvia::ui {

class CBlixPanel;

class CSqueezebackFamily : public views::ISdBoardFamily
{
public:
    explicit CSqueezebackFamily(CBlixPanel& panel) : m_panel(panel) {}

    void CreateSqueezebackDialog(CMfcglView& view) override;
    void ReleaseView(CMfcglView& view) override;
    bool HasSqueezebackBuffer() const override;
    void RunSqueezebackDesigner(CMfcglView& view) override;

private:
    CBlixPanel& m_panel;
};

} // namespace orvia::ui
