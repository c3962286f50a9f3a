#pragma once

// CReadEffectsDlg: the canvas frame's "Read FX" bar. Its combo box lists the
// stored effect files (".efx") of the effects folder by name; choosing one
// (or typing a name and leaving the box) has the main frame read those
// effects into the canvas at once (CMainFrame::SelectEffect). "Take" (or
// Alt+Page Up while the bar has the focus) plays the chosen effect to air: a
// worker thread sends the main frame UWM_READ_WITH_EFFECTS (the effect read
// into the canvas, which goes back to frame 0), then UWM_PLAY on the current
// frame buffer, and when the play started waits for the view's "Playing
// Event"; then it tells the bar it has ended. One take runs at a time.
//
// The worker's sends take kTakeSendTimeoutMs. The play wait ends on the
// event or when the bar cancels it: the bar's destruction (and CancelTake)
// cancels the take and, while it waits for the worker, keeps serving the
// messages the worker may be sending to this thread, so it never waits on
// a worker blocked in a send to it.
//
// Docks at the top or bottom of its frame. User-interface thread only, but
// the worker.

#include <QToolBar>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

class CMfcglView;
class QComboBox;
class QToolButton;

class CReadEffectsDlg : public QToolBar
{
public:
    static constexpr uint32_t kTakeSendTimeoutMs = 30000;
    // How often the worker looks at its cancel flag while it waits for the play.
    static constexpr uint32_t kPlayWaitSliceMs = 50;

    // The bar of the frame of `view`, whose "Playing Event" a take waits on.
    explicit CReadEffectsDlg(CMfcglView* view, QWidget* parent = nullptr);
    ~CReadEffectsDlg() override;

    // The names of the ".efx" files of the effects folder, sorted.
    void FillEffectList();
    // The selected (or typed) effect name; false when there is none.
    bool GetSelectedEffect(QString* name) const;
    // Starts a take; false while one runs, and without a main frame.
    bool TakeEffect();
    bool IsTaking() const { return m_worker.joinable(); }
    // Cancels a running take and waits for its worker (before the view goes).
    void CancelTake();

    QComboBox* EffectCombo() const { return m_effects; }
    QToolButton* TakeButton() const { return m_take; }
    const QString& CurrentEffect() const { return m_currentEffect; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSelChange(int index);
    void OnKillFocus();
    void TakeThread(std::optional<std::string> effect);
    void OnTakeDone();
    void ReapWorker();

    CMfcglView* m_view;
    QComboBox* m_effects = nullptr;
    QToolButton* m_take = nullptr;
    QString m_currentEffect;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_workerRunning{false};
};
