#pragma once

// DeleteMKFsDlg: "Delete Multiple Keyframes": every key over a frame range
// of the selected timeline objects or of all objects goes (never a key on
// an object's first frame).

#include "document/keyframes/MultiKeyframes.h"

#include <QDialog>

class CSceneGraph;
class QRadioButton;

namespace orvia::ui {

class CTimeCode;

class DeleteMKFsDlg : public QDialog
{
public:
    DeleteMKFsDlg(CSceneGraph* scene, keyframes::KeyNotify notify, int32_t defaultEnd, float framesPerSecond,
                  QWidget* parent);

    void OnOK();
    CTimeCode* StartField() const { return m_start; }
    CTimeCode* EndField() const { return m_end; }
    QRadioButton* AllObjects() const { return m_all; }

private:
    CSceneGraph* m_scene;
    keyframes::KeyNotify m_notify;
    CTimeCode* m_start = nullptr;
    CTimeCode* m_end = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_selected = nullptr;
};

} // namespace orvia::ui
