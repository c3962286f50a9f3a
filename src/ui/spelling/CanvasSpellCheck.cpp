#include "ui/spelling/CanvasSpellCheck.h"

#include "ui/spelling/Spell32Checker.h"
#include "ui/spelling/TemplateSpellCheckDlg.h"

#include "views/MfcglView.h"

namespace orvia::ui {

CCanvasSpellCheck::CCanvasSpellCheck(CSpellingLibrary& library) : m_library(library) {}

CCanvasSpellCheck::~CCanvasSpellCheck()
{
    delete m_dialog.data();
}

void CCanvasSpellCheck::CheckTextWindows(CMfcglView& view)
{
    CSpell32Checker checker(view, m_library, m_prompt);
    checker.Run();
}

// The dialog belongs to the canvas's window; the template checked is the
// view's template under edit, read again by the dialog at each step.
void CCanvasSpellCheck::CheckTemplate(CMfcglView& view, C3DTemplate& active)
{
    (void)active;
    if (!m_dialog)
        m_dialog = new CTemplateSpellCheckDlg(m_library, view.window());
    m_dialog->SpellCheck(view);
}

} // namespace orvia::ui
