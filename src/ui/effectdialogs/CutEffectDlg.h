#pragma once

// CCutEffectDlg: "Configure Default Effects": the default cut effects in
// and out of the outputs. Each direction has its list of kinds ("None",
// "Static", "Dissolve", "Push", "Wipe", "Hinge", "Page Turn"), its
// "Configure" button (the kind's own dialog on the current output's
// effect; not for "None" or "Static") and its "Render Last" box (which of
// the two is drawn over the other; the two boxes are exclusive). A new
// choice in a list replaces that default effect on every output at once,
// with the length the direction had. OK, and "Record", apply the choices:
// the drawn-last flags, the current output's picture size, and a Static
// effect's length from the other direction's (a Static effect in as long
// as the effect out, 1 without one; a Static effect out one frame shorter
// than the effect in, at least 0). "Record" also saves the default effects
// with the message file named in "Filename:" (the current message's file
// when it is empty) once the document accepts that file for saving, and
// the status line says "Saved Default Effects".
//
// Every change of an effect's parameters is made under the output's
// cut-effect lock, between the frames its play thread draws. User-interface
// thread only.

#include "ui/effectdialogs/DialogRunner.h"

#include <QDialog>

#include <array>
#include <cstdint>

class CTimelineDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orvia {
class CCutEffect;
class CFrameBuffer;
class CFrameBufferMgr;
}

namespace orvia::ui {

class CCutEffectDlg : public QDialog
{
public:
    static constexpr int kIn = 0;
    static constexpr int kOut = 1;

    // `document` and `manager` may be null (then only `current` changes and
    // nothing is recorded).
    CCutEffectDlg(CTimelineDoc* document, CFrameBufferMgr* manager, CFrameBuffer& current, DialogRunner runner,
                  QWidget* parent);

    // Whether OK or Record applied the choices.
    bool WasApplied() const { return m_applied; }
    // The output the dialog edits; null once it was dropped.
    CFrameBuffer* GetFrameBuffer() const { return m_current; }
    // The output's effects were made again: the controls show them anew.
    void Refresh();
    // The output goes: the dialog closes without applying.
    void Drop();

    QComboBox* KindList(int direction) const { return m_kinds[direction]; }
    QPushButton* ConfigureButton(int direction) const { return m_configure[direction]; }
    QCheckBox* RenderLastBox(int direction) const { return m_renderLast[direction]; }
    QLineEdit* FileField() const { return m_file; }
    QPushButton* RecordButton() const { return m_record; }
    int32_t GetFrames(int direction) const { return m_frames[direction]; }

    void accept() override;

private:
    void Fill();
    void OnKindChosen(int direction);
    void OnConfigure(int direction);
    void OnRenderLast(int direction);
    void OnRecord();
    void Apply();
    void ShowKindState(int direction);
    CCutEffect* EffectOf(int direction) const;
    float FrameRate() const;

    CTimelineDoc* m_document;
    CFrameBufferMgr* m_manager;
    CFrameBuffer* m_current;
    DialogRunner m_runner;
    std::array<QComboBox*, 2> m_kinds{};
    std::array<QPushButton*, 2> m_configure{};
    std::array<QCheckBox*, 2> m_renderLast{};
    std::array<int32_t, 2> m_frames{};
    QLineEdit* m_file = nullptr;
    QPushButton* m_record = nullptr;
    bool m_applied = false;
};

} // namespace orvia::ui
