#pragma once

// CDialogLESqueezeBack: the operator's editor and player of the squeezeback
// set ("Squeezeback Panel"): one tab per board, ten effect slots, the start
// and end geometry of Video A and Video B, each slot's stored graphic, GPI
// triggers and names, and buttons that play a slot in or out at once. Run
// modally over the board tools panel; built without a window it loads or
// saves a squeeze message file. Every board command goes through the shared
// squeeze command builder and play sequence (output/sdboard/squeeze/).

#include "output/sdboard/squeeze/SqueezeRecords.h"
#include "output/sdboard/squeeze/SqueezeSlotEdits.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class CTimelineDoc;

namespace orvia {
class CMainFrame;
class ISqueezeBoardAccess;
}

namespace orvia::ui {

class CBlixPanel;
struct SqueezeBackForm;

class CDialogLESqueezeBack : public QDialog
{
public:
    static constexpr int32_t kStateNone = -1, kStateIn = 0, kStateOut = 1, kStatePrimary = 2;
    static constexpr int32_t kPictureWidth = kSqueezePixelsPerLine;
    // The designer's clipboard: 14 values of one video.
    using DesignerClip = std::array<int32_t, 14>;

    // `panel` may be null: nothing is sent or stored then.
    explicit CDialogLESqueezeBack(CBlixPanel* panel, QWidget* parent = nullptr);
    ~CDialogLESqueezeBack() override;

    // "Squeezeback Panel": the dialog over the panel, modally.
    static void RunModal(CBlixPanel& panel);
    // The set-up of the window: records, tabs, GPIs, picture height.
    void OnInitDialog();

    // ---- the form and the records ----
    void StoreForm();
    void ShowSettings();
    void LoadAllSettings();
    bool SaveSlot(int32_t tab, int32_t slot);
    void SaveAllSettings();
    void RegisterGpis();

    // ---- play ----
    void PlaySqueeze(bool out, int32_t slot, bool sendPlay);
    // A position slider of `video` (1 A, 2 B) moved to `frame`; with `both`
    // (Ctrl) the other follows and the video sent is 3.
    void MoveSlider(int32_t video, int32_t frame, bool both);
    void SetPrimaryVideo();
    void SendToBoard(int32_t tab, const std::string& command);

    // ---- buttons ----
    void SelectTab(int32_t tab);
    void SelectSlot(int32_t slot);
    void PlayRow(bool out, int32_t slot);
    void SwapStartEnd();
    void CopyAb();
    void PasteAb();
    void CopyPicture(bool end);
    void PastePicture(bool end);
    void ClearEffect();
    void StoreMessage();
    void ClearMessage();
    void ReadMessage();
    // After READ of a number: the output's frame-buffer view and the canvas view
    // show what was read.
    void RefreshAfterRead(CMainFrame& frame, CTimelineDoc& document);
    void SaveMessageFromForm();
    void OpenDesigner(bool end);
    void Accept();
    void SetMessageText(const QString& text);

    // ---- squeeze message files ----
    bool SaveSqueezeMessage(const QString& path);
    int32_t LoadSqueezeMessage(const QString& path);

    // ---- what the form and the designer work on ----
    SqueezeSettings& Record(int32_t tab, int32_t slot) { return m_records[static_cast<size_t>(SqueezeCell(tab, slot))]; }
    SqueezeSettings& CurrentRecord() { return Record(m_currentTab, m_currentSlot); }
    int32_t CurrentTab() const { return m_currentTab; }
    int32_t CurrentSlot() const { return m_currentSlot; }
    int32_t PlayState() const { return m_playState; }
    int32_t PictureHeight() const { return m_pictureHeight; }
    int32_t BoardOfTab(int32_t tab) const;
    CBlixPanel* Panel() const { return m_panel; }
    std::optional<DesignerClip>& DesignerClipboard() { return m_designerClip; }
    SqueezeBackForm& Form() { return *m_form; }
    bool InterpolateChecked() const;

private:
    void BuildForm();
    void UpdateLights();
    bool HasBoardOnCurrentTab() const { return BoardOfTab(m_currentTab) >= 0; }
    void SetSliderRanges();

    CBlixPanel* m_panel;
    std::unique_ptr<SqueezeBackForm> m_form;
    std::unique_ptr<ISqueezeBoardAccess> m_boards;
    int32_t m_playState = kStateNone;
    int32_t m_pictureHeight = kSqueezeLines525;
    std::optional<DesignerClip> m_designerClip;
    std::optional<CSqueezeSlotEdits::Picture> m_pictureClip;
    std::optional<SqueezeSettings> m_abClip;
    int32_t m_currentTab = 0;
    int32_t m_lastPlayed = -1;
    int32_t m_currentSlot = 0;
    std::array<SqueezeSettings, kSqueezeCells> m_records{};
};

} // namespace orvia::ui
