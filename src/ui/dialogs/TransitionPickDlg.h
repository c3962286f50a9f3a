#pragma once

// TransitionPickDlg: "Transition Picker": the transitions of a scene in a
// list, its active one selected; choosing one activates it on the scene
// (deferred while the scene plays) and, with "&Close upon selection" (on at
// first), closes the picker. It opens with its lower right corner at the
// point it was asked for (where the mouse was). User-interface thread only.

#include <QDialog>
#include <QPoint>

class CSceneGraph;
class QCheckBox;
class QListWidget;

namespace orvia::ui {

class TransitionPickDlg : public QDialog
{
public:
    // `scene` may be null (an empty list).
    TransitionPickDlg(CSceneGraph* scene, QPoint corner, QWidget* parent = nullptr);

    QListWidget* Names() const { return m_names; }
    QCheckBox* CloseUponSelection() const { return m_close; }
    // The row chosen.
    void OnSelectionChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillNames();

    CSceneGraph* m_scene; // not owned
    QPoint m_corner;
    QListWidget* m_names = nullptr;
    QCheckBox* m_close = nullptr;
};

} // namespace orvia::ui
