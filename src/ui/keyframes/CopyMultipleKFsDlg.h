#pragma once

// CCopyMultipleKFsDlg: "Copy Multiple Keyframes": the keys of the chosen
// attributes of one node over a frame range go to the copied-keyframes list.

#include "document/keyframes/MultiKeyframes.h"

#include <QDialog>

class CNode;
class QListWidget;

namespace orvia::ui {

class CTimeCode;

class CCopyMultipleKFsDlg : public QDialog
{
public:
    CCopyMultipleKFsDlg(CNode& node, keyframes::CopiedKeyframeList& list, float framesPerSecond, QWidget* parent);

    // The node the list now came from (null while nothing was copied).
    CNode* CopiedFrom() const { return m_copiedFrom; }
    void OnOK();

    CTimeCode* StartField() const { return m_start; }
    CTimeCode* EndField() const { return m_end; }
    QListWidget* Attributes() const { return m_attributes; }

private:
    CNode& m_node;
    keyframes::CopiedKeyframeList& m_list;
    CNode* m_copiedFrom = nullptr;
    CTimeCode* m_start = nullptr;
    CTimeCode* m_end = nullptr;
    QListWidget* m_attributes = nullptr;
};

} // namespace orvia::ui
