#pragma once

// CMultiFxDlg: the multi-effect control dialog ("MultiFX Control"): one
// effect run on up to five outputs together. Each slot "FB 1" to "FB 5"
// names an output with its start offset, whether its effect loops and its
// length; the frame slider and Preview draw the group's frame into the
// canvas view (CSyncXfer, each member at its own offset, slot order);
// Start plays every chosen output and waits, with the user interface going
// on, until none plays (CSyncPlay; Escape or Stop stops them all).
//
// Made hidden with the main window; the Window menu's "MultiFX Control"
// shows it. User-interface thread only.

#include "output/sync/SyncData.h"
#include "ui/ports/MultiFxControl.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QPushButton;
class QSlider;
class QSpinBox;

namespace orvia {
class CFrameBuffer;
class CSyncPlay;
} // namespace orvia

namespace orvia::ui {

class CMultiFxDlg : public QDialog, public IMultiFxControl
{
public:
    static constexpr int32_t kSlots = 5;
    static constexpr int32_t kDefaultLength = 100;

    // `output`: the output of slot number 1 to 5, or null.
    CMultiFxDlg(QWidget* parent, std::function<CFrameBuffer*(int32_t slot)> output);
    ~CMultiFxDlg() override;

    QWidget* MultiFxDialog() override { return this; }

    // ---- the controls' actions (the slot controls are named "FB n",
    // "Offset n", "Loop n" and "Length n") ----
    // The slider's move: the group's frame drawn.
    void OnFrameSlider(int32_t frame);
    void OnPreview();
    // Plays the chosen outputs together and waits until none plays.
    bool OnStart();
    void OnStop();
    // The chosen slots' records (the entries stay the dialog's).
    std::vector<SyncXferData> TransferRecords() const;
    bool IsRunning() const { return m_play != nullptr; }

private:
    struct Slot
    {
        QCheckBox* chosen = nullptr;
        QSpinBox* offset = nullptr;
        QCheckBox* loop = nullptr;
        QSpinBox* length = nullptr;
        SyncEffectEntry entry;
    };
    void BuildLayout();
    void RefreshSlots();

    std::function<CFrameBuffer*(int32_t slot)> m_output;
    std::array<Slot, kSlots> m_slots;
    QSlider* m_frame = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    std::unique_ptr<CSyncPlay> m_play;
};

} // namespace orvia::ui
