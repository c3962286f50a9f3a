#pragma once

// CCanvasSpellCheck: the canvas view's Spell Check command
// (views::ISpellCheck): the 2D text windows go through a CSpell32Checker
// made for the command, a 3D template under edit through the canvas's one
// "Spelling" dialog (CTemplateSpellCheckDlg, made on first use and kept).
// Both use the spelling library given; without a dictionary for any of the
// user's languages neither starts and the operator is told so. Installed by
// the application.
// User-interface thread only.

#include "views/ports/SpellCheck.h"

#include "ui/spelling/SpellAnswer.h"

#include <QPointer>

namespace orvia::ui {

class CSpellingLibrary;
class CTemplateSpellCheckDlg;

class CCanvasSpellCheck final : public views::ISpellCheck
{
public:
    explicit CCanvasSpellCheck(CSpellingLibrary& library);
    ~CCanvasSpellCheck() override;
    CCanvasSpellCheck(const CCanvasSpellCheck&) = delete;
    CCanvasSpellCheck& operator=(const CCanvasSpellCheck&) = delete;

    void CheckTextWindows(CMfcglView& view) override;
    void CheckTemplate(CMfcglView& view, C3DTemplate& active) override;

    // The text windows' word question (the word dialog when none is set).
    void SetWordPrompt(SpellPrompt prompt) { m_prompt = std::move(prompt); }

private:
    // Without a dictionary for any of the user's languages the checks do
    // not start, and the operator is told why.
    bool HasDictionary() const;

    CSpellingLibrary& m_library;
    SpellPrompt m_prompt;
    QPointer<CTemplateSpellCheckDlg> m_dialog;
};

} // namespace orvia::ui
