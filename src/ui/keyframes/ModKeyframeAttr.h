#pragma once

// CModKeyframeAttr: "Modify Keyframe Attributes": one key's frame, its
// interpolation kind ("&Linear", "&Spline", "&Jump", or "&Ease", which
// opens the ease options) and, for a single attribute, its value. The
// caller reads the edit back after OK; the dialog writes nothing to the key
// but its database link, which "DBLink Keyframe" edits on the node at once.

#include "document/keyframes/MultiKeyframes.h"

#include <QDialog>

#include <functional>

class CNode;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orvia::ui {

class CEaseDlg;
class CSpinEdit;
class CTimeCode;

class CModKeyframeAttr : public QDialog
{
public:
    // `attribute` -1: the keys of every attribute at the frame (no value).
    CModKeyframeAttr(CNode* node, int32_t attribute, const QString& name, const keyframes::KeyEdit& edit,
                     float framesPerSecond, QWidget* parent);

    const keyframes::KeyEdit& Edit() const { return m_edit; }
    // "&Ease": the ease options run (through the answer when one is set).
    void OnEase();
    void SetEaseAnswer(std::function<bool(CEaseDlg&)> answer) { m_easeAnswer = std::move(answer); }
    void OnOK();
    // "DBLink Keyframe": the key's database link in the asset browser's link
    // dialog; a key without a link starts from the last link edited in this
    // process and gets one on OK. Nothing happens without a node, an
    // attribute or the link dialog.
    void OnDbLink();

    CTimeCode* FrameField() const { return m_frame; }
    CSpinEdit* ValueField() const { return m_value; }
    QRadioButton* KindButton(int32_t kind) const;
    QPushButton* LinkButton() const { return m_link; }

private:
    void CheckKind();

    CNode* m_node = nullptr;
    int32_t m_attribute = -1;
    keyframes::KeyEdit m_edit;
    CTimeCode* m_frame = nullptr;
    QRadioButton* m_linear = nullptr;
    QRadioButton* m_spline = nullptr;
    QRadioButton* m_jump = nullptr;
    QRadioButton* m_ease = nullptr;
    QLabel* m_name = nullptr;
    CSpinEdit* m_value = nullptr;
    QPushButton* m_link = nullptr;
    std::function<bool(CEaseDlg&)> m_easeAnswer;
};

} // namespace orvia::ui
