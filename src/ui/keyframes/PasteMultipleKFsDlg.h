#pragma once

// PasteMultipleKFsDlg: "Paste Multiple Keyframes": the copied-keyframes
// list goes onto a node, its first key at the frame given ("Paste Start
// at:"), the end extended to take the last when "Extend End Time" is on.

#include "document/keyframes/MultiKeyframes.h"

#include <QDialog>

class CNode;
class QCheckBox;

namespace orvia::ui {

class CTimeCode;

class PasteMultipleKFsDlg : public QDialog
{
public:
    PasteMultipleKFsDlg(CNode& target, CNode* source, const keyframes::CopiedKeyframeList& list,
                        keyframes::KeyNotify notify, float framesPerSecond, QWidget* parent);

    void OnOK();
    CTimeCode* StartField() const { return m_at; }
    QCheckBox* ExtendBox() const { return m_extend; }

private:
    CNode& m_target;
    CNode* m_source;
    const keyframes::CopiedKeyframeList& m_list;
    keyframes::KeyNotify m_notify;
    CTimeCode* m_at = nullptr;
    QCheckBox* m_extend = nullptr;
};

} // namespace orvia::ui
