#pragma once

// CModifyAnimLengthDlg: "Modify Animation Length". The operator gives the
// current scene's new animation length as a time code and how the existing
// animation follows: scaled proportionally, for the selected objects or all
// of them; without proportional scaling the dialog asks whether the end key
// frames stretch to the new length. OK hands the length and the change
// flags to the scene (CSceneGraph::SetAnimationLength). A length beyond 30
// minutes is refused with "Maximum animation length is 30 minutes" and the
// previous length kept.
//
// Opened from the frame counter's menu of the transport bar (command
// ID_MODIFY_ANIMATION_LENGTH). User-interface thread only.

#include <QDialog>

#include <cstdint>

class CSceneGraph;
class QCheckBox;
class QRadioButton;

namespace orvia::ui {
class CTimeCode;
}

class CModifyAnimLengthDlg : public QDialog
{
public:
    static constexpr int32_t kMaxLengthMinutes = 30;
    // The change flags given to the scene.
    static constexpr uint32_t kFlagAlways = 16;
    static constexpr uint32_t kFlagSelectedOnly = 1;
    static constexpr uint32_t kFlagProportional = 2;
    static constexpr uint32_t kFlagExtendEnd = 8;

    // `scene` may be null (the dialog then changes nothing); the length field
    // counts at `framesPerSecond`.
    CModifyAnimLengthDlg(CSceneGraph* scene, float framesPerSecond, QWidget* parent);

    // The longest length in frames at a rate: 30 minutes at the whole rate
    // (29.97 counts as 30).
    static int32_t MaxLengthFrames(float framesPerSecond);

    orvia::ui::CTimeCode* LengthField() const { return m_lengthField; }
    QCheckBox* ProportionalBox() const { return m_proportional; }
    QRadioButton* SelectedButton() const { return m_selected; }
    QRadioButton* AllButton() const { return m_all; }
    // The length OK takes (the previous one after a refused entry).
    int32_t Length() const { return m_length; }
    // The flags OK gave the scene (0 before OK).
    uint32_t AppliedFlags() const { return m_appliedFlags; }

    // OK: the length checked, the flags built, the scene changed.
    void accept() override;

private:
    // Takes the field's length; beyond the maximum the message shows and
    // the field gets the previous length back.
    void SaveLength();

    CSceneGraph* m_scene;
    orvia::ui::CTimeCode* m_lengthField = nullptr;
    QCheckBox* m_proportional = nullptr;
    QRadioButton* m_selected = nullptr;
    QRadioButton* m_all = nullptr;
    int32_t m_length = 0;
    uint32_t m_appliedFlags = 0;
};
