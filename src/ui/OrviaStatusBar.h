#pragma once

// COrviaStatusBar: the main frame's status bar. Each pane is a label with its
// own record (CStatusPaneInfo): text, text and background colours, width and
// alignment; panes are found by index or by their command id. Pane 0 is the
// message pane and stretches.
//
// User-interface thread only.

#include "ui/StatusPaneInfo.h"

#include <QStatusBar>

#include <cstdint>
#include <vector>

class QLabel;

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

    // The pane's text; unchanged text answers true at once.
    bool SetPaneText(int index, const QString& text);
    QString GetPaneText(int index) const;
    // COLORREF; -1 restores the pane's default colour.
    bool SetPaneTextColor(int index, int32_t color);
    int32_t GetPaneTextColor(int index) const;
    bool SetPaneBackgroundColor(int index, int32_t color);
    bool SetPaneWidth(int index, int32_t width);
    bool SetPaneEnabled(int index, bool enabled);
    // Text emptied, default colours.
    bool ResetPane(int index);
    const CStatusPaneInfo* GetPaneRecord(int index) const;
    QLabel* GetPaneLabel(int index) const;

private:
    bool Valid(int index) const { return index >= 0 && index < GetPaneCount(); }
    void Rebuild();
    void ApplyStyle(int index);

    std::vector<uint32_t> m_ids;
    std::vector<CStatusPaneInfo> m_panes;
    std::vector<QLabel*> m_labels;
};
