#pragma once

// MoveMKFsDlg: "Move Multiple Keyframes Dialog": the keys of the chosen
// attributes over a frame range, on the selected timeline objects or on
// all objects, move by a positive or negative offset or to a frame.

#include "document/keyframes/MultiKeyframes.h"

#include <QDialog>

class CSceneGraph;
class QCheckBox;
class QComboBox;
class QListWidget;
class QRadioButton;

namespace orvia::ui {

class CTimeCode;

class MoveMKFsDlg : public QDialog
{
public:
    // `scene` null: OK closes without changes.
    MoveMKFsDlg(CSceneGraph* scene, keyframes::KeyNotify notify, int32_t defaultEnd, float framesPerSecond,
                QWidget* parent);

    void OnOK();
    // What the move did (read after OK).
    const keyframes::MoveResult& Result() const { return m_result; }

    CTimeCode* StartField() const { return m_start; }
    CTimeCode* EndField() const { return m_end; }
    CTimeCode* AmountField() const { return m_amount; }
    QComboBox* ModeBox() const { return m_mode; }
    QListWidget* Attributes() const { return m_attributes; }
    QRadioButton* AllObjects() const { return m_all; }
    QCheckBox* ExtendBox() const { return m_extend; }

private:
    CSceneGraph* m_scene;
    keyframes::KeyNotify m_notify;
    keyframes::MoveResult m_result;
    CTimeCode* m_start = nullptr;
    CTimeCode* m_end = nullptr;
    CTimeCode* m_amount = nullptr;
    QComboBox* m_mode = nullptr;
    QListWidget* m_attributes = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_selected = nullptr;
    QCheckBox* m_extend = nullptr;
};

} // namespace orvia::ui
