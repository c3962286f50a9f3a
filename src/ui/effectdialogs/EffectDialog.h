#pragma once

// CEffectDialog: the base of the object effects' settings dialogs. The
// effects property page hosts one as a modeless child while its effect is
// selected. There is no OK or Cancel: Enter and Escape never close it, and
// every change of a control is written into the effect at once, after which
// the canvas view of the current canvas document redraws.
//
// The dialog keeps a plain pointer to the effect it edits (none after
// construction); it does not own it. User-interface thread only.

#include <QDialog>

class CObjectEffect;
class QDoubleSpinBox;
class QWidget;

class CEffectDialog : public QDialog
{
public:
    explicit CEffectDialog(QWidget* parent);

    // The effect shown (null for none) and the controls filled from it.
    void SetEffect(CObjectEffect* effect);
    CObjectEffect* GetEffect() const { return m_effect; }

protected:
    // Fills the controls from the effect (set, with an owner).
    virtual void FillFromEffect() = 0;
    // Writes the controls into the effect (set, with an owner).
    virtual void WriteToEffect() = 0;
    // A control changed: the effect takes its values and the canvas redraws.
    void OnControlChanged();
    void keyPressEvent(QKeyEvent* event) override;

    // A numeric field named by its control id, with its range, value, step
    // and coarse step (Page Up and Page Down), showing `decimals` decimals.
    QDoubleSpinBox* MakeSpinEdit(int id, int decimals);
    static void SetParameters(QDoubleSpinBox& spin, double minimum, double maximum, double value, double step,
                              double coarseStep);

private:
    bool EditsAnEffect() const;
    static void RedrawCanvas();

    CObjectEffect* m_effect = nullptr; // not owned
    bool m_filling = false;
};
