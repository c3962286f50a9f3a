#pragma once

// CReactionsDlg: "Reactions", the modal list of one hot spot's reactions
// ("Rxn %i, %s": position and kind name). "Add" adds a reaction of the kind
// chosen in "Reaction Type" and opens its editor; "Edit" opens the editor
// of the selected one; "Remove" removes it. An editor is the
// conditional-transition editor for a rules manager (trigger editing off,
// its own script lines suppressed), "Activations" for an activation and
// "Macro Dialog" for a macro; its statements are recorded inside a With
// block on the reaction. Every edit is recorded while a macro records,
// on the hot spot's statement ("ActiveCanvas.Scene.Element(…)…
// .GetHotSpot(n)"; none recorded when it is empty).
//
// Controls are named by what they do ("ReactionType", "Reactions", "Add",
// "Edit", "Remove"). User-interface thread only.

#include <QDialog>
#include <QString>

#include <cstdint>

class CSceneGraph;
class QComboBox;
class QListWidget;

namespace orvia::automation {
class IHotSpot;
}

namespace orvia::touch {

class CReactionsDlg final : public QDialog
{
public:
    CReactionsDlg(automation::IHotSpot& hotSpot, QString hotSpotStatement, CSceneGraph* scene, QWidget* parent);

    // Adds a reaction of the kind chosen; -1 with none chosen.
    int32_t AddChosen();
    void RemoveSelected();
    void EditSelected();
    int32_t CurrentIndex() const { return m_current; }

private:
    void Fill();
    void Edit(int32_t position);
    void Record(const QString& statement) const;

    automation::IHotSpot& m_hotSpot;
    const QString m_statement;
    CSceneGraph* m_scene; // not owned: the canvas scene, for the activations' names
    int32_t m_current = -1;
    QComboBox* m_kinds = nullptr;
    QListWidget* m_list = nullptr;
};

} // namespace orvia::touch
