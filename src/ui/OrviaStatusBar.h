#pragma once

// COrviaStatusBar: the main frame's status bar. Each pane is a label with its
// own record (CStatusPaneInfo): text, text and background colours, width,
// alignment and font; panes are found by index or by their command id. Pane
// 0 is the message pane and stretches.
//
// Long operations show progress over the position pane: they switch the
// progress on, set its range, send positions and end it, which hides it.
//
// User-interface thread only.

#include "ui/StatusPaneInfo.h"

#include <QStatusBar>

#include <cstdint>
#include <vector>

class QLabel;
class QPixmap;
class QProgressBar;

class COrviaStatusBar : public QStatusBar
{
public:
    explicit COrviaStatusBar(QWidget* parent = nullptr);

    // Builds one pane per id (the old panes go); false for an empty list.
    bool SetIndicators(const std::vector<uint32_t>& ids);
    // Inserts a pane for `id` before `position`; false without indicators or
    // with a position past the end.
    bool AddIndicator(int position, uint32_t id);
    // Removes the first pane of `id`; false when there is none.
    bool RemoveIndicator(uint32_t id);
    const std::vector<uint32_t>& GetIndicators() const { return m_ids; }
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    // The index of the pane of `id`, or -1.
    int CommandToIndex(uint32_t id) const;

    // The pane's text: a text equal to the pane record's answers true at
    // once, with no repaint; else the record takes it and, with `update`,
    // the pane shows it now (without, at the pane's next refresh).
    bool SetPaneTextW(int index, const QString& text, bool update = true);
    bool SetPaneText(int index, const QString& text) { return SetPaneTextW(index, text, true); }
    QString GetPaneText(int index) const;
    // Sets (or, with an empty text, empties) a pane record's text.
    static void SetPaneRecordText(CStatusPaneInfo& record, const QString& text) { record.text = text; }
    // Repaints pane `index` with its record's text; -1 the whole bar. The
    // progress control follows the position pane (shown over it while
    // progress shows, hidden otherwise).
    void RefreshPane(int index);
    // COLORREF; -1 restores the pane's default colour.
    bool SetPaneTextColor(int index, int32_t color);
    int32_t GetPaneTextColor(int index) const;
    bool SetPaneBackgroundColor(int index, int32_t color);
    bool SetPaneWidth(int index, int32_t width);
    bool SetPaneEnabled(int index, bool enabled);
    // Both colours at once; the pair read back (false for a pane that does
    // not exist).
    bool SetPaneColors(int index, int32_t text, int32_t background);
    bool GetPaneColors(int index, int32_t* text, int32_t* background) const;
    // The pane stands out: the default face, 12 pixels, bold, on the colour.
    bool HighlightPane(int index, int32_t background);
    // The text's format: kFormatCentre centres it, kFormatNoPrefix shows an
    // "&" as it stands (0: left-aligned).
    static constexpr uint32_t kFormatCentre = 0x1;
    static constexpr uint32_t kFormatNoPrefix = 0x800;
    bool SetTextFormat(int index, uint32_t flags);
    uint32_t GetPaneTextFormat(int index) const;
    // The panes built again from the kept indicators, their records kept.
    bool ReapplyIndicators();
    // Text emptied, default colours.
    bool ResetPane(int index);
    // An icon at the pane's left, the text after it; a null picture takes
    // it away. Whether the pane shows one.
    bool SetPaneIcon(int index, const QPixmap& icon);
    bool HasPaneIcon(int index) const;
    const CStatusPaneInfo* GetPaneRecord(int index) const;
    QLabel* GetPaneLabel(int index) const;

    // ---- fonts ----
    // The bar's default font: "MS Shell Dlg" (the system's sans serif where
    // that face is missing), 12 pixels, normal weight, antialiased.
    static QFont DefaultFont();
    // The pane's own font, else the default font.
    QFont GetPaneFont(int index) const;
    bool SetPaneFont(int index, const QFont& font);
    // The pane's font as a logical-font record (60 bytes): the record it was
    // given as, else the one of its font.
    orvia::LogFontA GetPaneLogFont(int index) const;
    // Installs the font of a logical-font record (face, height, weight,
    // italic, underline, strike-out) unless the pane's record equals it in
    // every byte.
    bool SetPaneLogFont(int index, const orvia::LogFontA& font);
    // A logical font of only a face, a height (negative: the characters'
    // height in pixels; positive: the cell height; 0: the default size) and
    // a weight (100 to 900; 0: normal), installed as SetPaneLogFont does.
    bool SetPaneFontFace(int index, const QString& face, int height, int weight);
    // The two forms of a font.
    static orvia::LogFontA LogFontOf(const QFont& font);
    static QFont FontOf(const orvia::LogFontA& font);

    // ---- progress ----
    // The progress shows (over the position pane) while this is on.
    void SetShowProgress(bool show);
    bool IsProgressShown() const { return m_showProgress; }
    // Range 0 to `maximum` (above 0); false otherwise.
    bool SetProgressRange(int maximum);
    int GetProgressRange() const { return m_progressMaximum; }
    void SendProgress(int position);
    // Progress off, position 0, hidden.
    void EndProgress();
    QProgressBar* GetProgressControl() const { return m_progress; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool Valid(int index) const { return index >= 0 && index < GetPaneCount(); }
    void Rebuild();
    // The pane's label takes its record's look; what is unchanged is not
    // set again (each change repaints the pane).
    void ApplyStyle(int index);
    // Shows the progress control over the position pane, or hides it.
    void RefreshProgress();

    std::vector<uint32_t> m_ids;
    std::vector<CStatusPaneInfo> m_panes;
    std::vector<QLabel*> m_labels;
    QProgressBar* m_progress = nullptr;
    bool m_showProgress = false;
    int m_progressMaximum = 10;
};
