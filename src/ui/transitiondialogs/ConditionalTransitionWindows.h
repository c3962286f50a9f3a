#pragma once

// CConditionalTransitionWindows: the main window's conditional-transition
// editor as the ui::IConditionalTransitions service: it makes the modeless
// editor hidden at the main window's creation, shows it by the Window
// menu's command (and the message page's button), refreshes it when the
// canvas document tells its views that the scene changed, and runs the
// modal editor of a hot spot's rules reaction.

#include "document/ports/DocumentView.h"
#include "ui/ports/ConditionalTransitions.h"
#include "ui/transitiondialogs/ConditionalTransitionDlg.h"

#include <QPointer>

class CTimelineDoc;

namespace orvia::ui {

class CConditionalTransitionDlg;

class CConditionalTransitionWindows : public IConditionalTransitions, public orvia::IDocumentView
{
public:
    CConditionalTransitionWindows();
    ~CConditionalTransitionWindows() override;
    CConditionalTransitionWindows(const CConditionalTransitionWindows&) = delete;
    CConditionalTransitionWindows& operator=(const CConditionalTransitionWindows&) = delete;

    // ---- IConditionalTransitions ----
    QWidget* TransitionDialog() override;
    bool CreateTransitionDialog(QWidget* owner) override;
    void ShowTransitionDialog() override;
    void RefreshTransitionDialog() override;
    void EditReactionRules(CTransitionRulesMgr& rules, QWidget* owner) override;
    // The network settings have a service of their own: nothing runs here.

    // ---- IDocumentView: the scene changes the editor follows ----
    void OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object) override;

    CConditionalTransitionDlg* Dialog() const { return m_dialog; }

private:
    void Detach();

    QPointer<CConditionalTransitionDlg> m_dialog;
    CTimelineDoc* m_document = nullptr;
};

} // namespace orvia::ui
