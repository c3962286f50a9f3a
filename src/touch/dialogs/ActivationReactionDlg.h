#pragma once

// CActivationReactionDlg: "Activations", the modal editor of an activation
// reaction: "Available Transitions" (the canvas scene's transition names the
// reaction does not hold, sorted; a held name hides the first available one
// that begins with it, ignoring case) and "Transitions to Activate" (the
// reaction's names in order). One button moves the selected name across,
// captioned "&Add >>" or "<< &Remove" by the list last chosen; each move is
// recorded ("     .Add \"…\"", "     .Remove \"…\"") inside the reactions
// dialog's With block while a macro records.
//
// User-interface thread only.

#include <QDialog>

class CSceneGraph;
class QListWidget;
class QPushButton;

namespace orvia::automation {
class IActivationReaction;
}

namespace orvia::touch {

class CActivationReactionDlg final : public QDialog
{
public:
    static constexpr const char* kAddCaption = "&Add >>";
    static constexpr const char* kRemoveCaption = "<< &Remove";

    CActivationReactionDlg(automation::IActivationReaction& reaction, CSceneGraph* scene, bool record,
                           QWidget* parent);

    // What the button does now, by its caption.
    void OnMove();

private:
    void Fill();
    void OnAvailableChosen();
    void OnHeldChosen();

    automation::IActivationReaction& m_reaction;
    CSceneGraph* m_scene; // not owned
    const bool m_record;
    QListWidget* m_available = nullptr;
    QListWidget* m_held = nullptr;
    QPushButton* m_move = nullptr;
};

} // namespace orvia::touch
