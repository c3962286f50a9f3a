#pragma once

// CPlayListDialog: the playlist panel: the grid with a header button over
// each shown column, the cue and air markers beside it, the auto-preview
// switch and the time codes' relative-to text. It writes its layer of the
// playlist file (its version, the grid's body, the relative-to text).
// Taking lines to air is not its work yet.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CArchive;
class QCheckBox;
class QLabel;

namespace orvia::playlist {

class CPlayListButton;
class CPlayListCtrl;
class CPlayListCursor;

class CPlayListDialog : public QWidget
{
public:
    static constexpr int kHeaderHeight = 20;
    static constexpr int kMarkerWidth = 14;
    static constexpr int kToolsHeight = 26;

    explicit CPlayListDialog(QWidget* parent);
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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LayOutColumns();
    void PlaceMarkers();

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
    bool m_loading = false;
};

} // namespace orvia::playlist
