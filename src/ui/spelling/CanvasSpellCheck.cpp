#include "ui/spelling/CanvasSpellCheck.h"

#include "ui/spelling/Spell32Checker.h"
#include "ui/spelling/TemplateSpellCheckDlg.h"

#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "ui/spelling/SpellingLibrary.h"
#include "views/MfcglView.h"

namespace orvia::ui {

CCanvasSpellCheck::CCanvasSpellCheck(CSpellingLibrary& library) : m_library(library) {}

CCanvasSpellCheck::~CCanvasSpellCheck()
{
    delete m_dialog.data();
}

void CCanvasSpellCheck::CheckTextWindows(CMfcglView& view)
{
    if (!HasDictionary())
        return;
    CSpell32Checker checker(view, m_library, m_prompt);
    checker.Run();
}

// The dialog belongs to the canvas's window; the template checked is the
// view's template under edit, read again by the dialog at each step.
void CCanvasSpellCheck::CheckTemplate(CMfcglView& view, C3DTemplate& active)
{
    (void)active;
    if (!HasDictionary())
        return;
    if (!m_dialog)
        m_dialog = new CTemplateSpellCheckDlg(m_library, view.window());
    m_dialog->SpellCheck(view);
}

bool CCanvasSpellCheck::HasDictionary() const
{
    if (!m_library.Languages().empty())
        return true;
    orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(
        QStringLiteral("The spelling check cannot start: no spelling dictionary is installed for the keyboard "
                       "languages."),
        MB_OK | MB_ICONWARNING));
    return false;
}

} // namespace orvia::ui
