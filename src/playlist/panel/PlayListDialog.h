#pragma once

// CPlayListDialog: the playlist panel: the grid with a header button over
// each shown column, the cue and air markers beside it, the auto-preview
// switch and the time codes' relative-to text. It writes its layer of the
// playlist file (its version, the grid's body, the relative-to text).
//
// It takes lines to air: Play runs the executor thread over the playlist,
// Take runs one step (the loaded line to air, the next one read), Stop
// ends the run; the take key, the take GPI and automation reach the same
// take. It decides whether a take runs, is ignored or is cached under a
// client's playlist lock (take/PlayListTakeControl.h), shows the take
// state on the Take button, keeps the wait the executor stored for the
// next take and shows its dialog, and keeps the operator settings.
// Its state is in PlayListDialogPrivate.h.

#include <QWidget>

#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/ReceiverRef.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CArchive;
class QCheckBox;
class QLabel;

namespace orvia {
class CFrameBuffer;
}

namespace orvia::playlist {

class CPlayListButton;
class CPlayListCtrl;
class CPlayListCursor;
class CPlayListDoc;
class CPlayListLine;
class CPlayListSettings;
class CPlayListTimeCode;
class CPlayListWaits;
struct PlayListRunState;

class CPlayListDialog : public QWidget
{
public:
    static constexpr int kHeaderHeight = 20;
    static constexpr int kMarkerWidth = 14;
    static constexpr int kToolsHeight = 26;

    // `columnSetup`: the custom-column set-up of the playlist's template
    // ("C:", "H:" and "S:" items).
    explicit CPlayListDialog(QWidget* parent, const std::string& columnSetup = std::string());
    ~CPlayListDialog() override;

    CPlayListCtrl* Grid() const { return m_grid; }
    CPlayListButton* HeaderButton(int32_t field) const;
    CPlayListCursor* CueMarker() const { return m_cueMarker; }
    CPlayListCursor* AirMarker() const { return m_airMarker; }

    // The view's initial update: default lines or not, and where undoable
    // changes are counted.
    void Initialise(bool defaultLines, std::function<void(bool made)> undoStep);
    void Serialize(CArchive& ar, bool oldFormat);

    bool IsAutoPreview() const;
    const std::string& RelativeTo() const { return m_relativeTo; }
    void SetCueLine(int32_t line);
    void SetAirLine(int32_t line);
    int32_t AirLine() const { return m_airLine; }
    bool IsLoading() const { return m_loading; }
    // The time of day the main window's clock hands on.
    void ShowClockTime(const QString& text);
    void SetCurrentTimecode(const CPlayListTimeCode& now);

    // ---- take control (PlayListDialogTake.cpp) ----
    // Play, Take and Stop enabled or not (Take with its state refreshed).
    void EnableTransport(bool play, bool take, bool stop);
    void SetDocument(CPlayListDoc* document);
    void OnPlay();
    void OnTake();
    void OnStop();
    // A run of one step (a take) or continuous play.
    void StartPlayList(bool step);
    bool StopExecutor(bool fromUserInterface);
    bool IsExecutorRunning() const;
    void UpdateTakeState(bool reset);
    bool ClearTakeStatus(int32_t frameBuffer);
    int32_t OnLineUpDown(int32_t direction, bool refresh);
    int32_t ResolveCachedTriggers();
    int32_t TakeState() const;
    QString TakeStateName() const;
    // The text of the line the executor runs; false while none runs.
    bool RunningLine(QString* text) const;
    void ForwardLineRemoved(int32_t row);
    void SetModifyLock();
    void ClearModifyLock();
    bool CanModifyLine(int32_t operation, int32_t line) const;
    // The row after the last filled one (Control, Effect or File Name),
    // where automation adds a line.
    int32_t NextFreeRow() const;
    // Every text of every line emptied (automation's AddField).
    void ClearAllLineTexts();
    // Whether the cue clip was cued for the loaded take.
    bool IsClipCued() const;
    PlayListRunState& RunState() const;
    ReceiverRef Receiver() const;
    // Whether a key press (set-1 scan code and modifiers) is the take key.
    bool IsTakeKey(uint16_t scanCode, bool ctrl, bool alt, bool shift) const;

    // ---- waits (PlayListDialogWaits.cpp) ----
    CPlayListWaits& Waits() const;
    bool WaitOnParams(uint32_t flags);
    bool WaitForTimecode(uint32_t bcd);
    bool CloseWaitDialog();
    bool ReleaseWaitForKey();

    // ---- editing (PlayListDialogEditing.cpp) ----
    // A changed cell of a reported column: the Control rule, a File Name's
    // defaults; 1 when the row is to be repainted.
    int32_t OnFieldChanged(int32_t row, int32_t field);
    void ApplyLineDefaults(int32_t row);
    // The menu items the panel decides (Add Offset); empty for the grid's.
    std::optional<bool> CommandEnabled(uint32_t id) const;
    // Add Offset and Set As Default; false for the grid's commands.
    bool OnCommand(uint32_t id);
    // The selected In, Out and Timecode times moved by an offset, one undo
    // step; false when no such cell is selected.
    bool AddTimeCodeOffset(const std::string& offset, bool positive);
    void SetAsDefaultLine();
    bool IsDropFrame(const std::string& text) const;
    bool WarnDropFrame(const std::string& text);
    // A message file dropped on a line's File Name (its length becomes
    // the Out Time).
    bool DropFileOnLine(int32_t row, const QString& path);

    // ---- a line's own cut effects (PlayListDialogLineEffects.cpp) ----
    // The line effect editor on `line`, or on the cursor's line when null;
    // its Effect becomes "In/Out" ("None" for a missing side) and, when its
    // Channel names an output, the effects are set up there. Without a
    // given line the grid then applies the edit to its selection. False
    // when there is no line or the editor was cancelled.
    bool EditLineEffect(CPlayListLine* line);
    // Every line's effects set up again on the output its Channel names
    // (only on `buffer` when one is given); `clear` drops the effects a
    // line made from an Effect text it had not parsed yet.
    void ReapplyLineEffects(CFrameBuffer* buffer, bool clear);

    // ---- settings (PlayListDialogSettings.cpp) ----
    const CPlayListSettings& Settings() const;
    void LoadSaveSettings(bool save);
    void OnConfiguration();
    // `frame` (the playlist's window) made as wide as the header row needs,
    // at its place; then the settings are read again.
    void FitFrameToColumns(QWidget& frame);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Data;

    void LayOutColumns();
    void PlaceMarkers();
    void LayOutTransport();
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, std::unique_ptr<MessagePayload> payload);
    intptr_t ShowWaitDialog(uintptr_t mode, MessagePayload* payload);
    void OnRelativeTo(bool on);
    void OnStopped();
    void PlaceAirMarker(bool cueWentToAir);

    CPlayListCtrl* m_grid = nullptr;
    std::vector<CPlayListButton*> m_buttons;
    CPlayListCursor* m_cueMarker = nullptr;
    CPlayListCursor* m_airMarker = nullptr;
    QCheckBox* m_autoPreview = nullptr;
    QCheckBox* m_relativeCheck = nullptr;
    QLabel* m_relativeText = nullptr;
    QLabel* m_clock = nullptr;
    std::string m_relativeTo;
    int32_t m_airLine = -1;
    // The extra height of the header row when the playlist font's lines are
    // taller than the standard 22 pixels: the list starts that much lower.
    int m_listDrop = 0;
    bool m_loading = false;
    std::unique_ptr<Data> m_data;
};

} // namespace orvia::playlist
