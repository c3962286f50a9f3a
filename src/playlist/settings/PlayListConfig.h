#pragma once

// CPlayListConfig: the "Playlist Configuration" dialog of the playlist
// panel's Configuration button: the take, line-up and line-down GPIs
// (offered from the GPI manager's pins; a pin of a global file is never
// offered), the take key (captured from the key typed into its field, with
// Ctrl, Alt and Shift), the clip-player and preview options, the scroll
// offset in lines (0 to 40) or percent (0 to 100), and the default line,
// shown read-only. The panel fills it from its settings and takes them
// back after OK.

#include "playlist/settings/PlayListSettings.h"

#include <QDialog>

class CDialogLEGpioMgr;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace orvia::playlist {

class CPlayListConfig : public QDialog
{
public:
    static constexpr int32_t kLinesRange = 40;
    static constexpr int32_t kPercentRange = 100;

    CPlayListConfig(QWidget* parent, CDialogLEGpioMgr* gpis, const CPlayListSettings& settings);

    // The settings as the dialog leaves them (GPIs from their texts: an
    // empty text is 0).
    CPlayListSettings Result() const;

    // The scroll value carried into the other unit: lines x 2.5, percent x
    // 0.4, truncated.
    static int32_t ConvertScrollValue(int32_t value, bool toPercent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct GpiRow
    {
        QComboBox* combo = nullptr;
        QLabel* label = nullptr;
        int32_t number = CPlayListSettings::kNoGpi;
    };

    void FillGpis();
    void GpiChanged(GpiRow& row, const QString& text);
    void ShowKey();
    void SetUnit(bool percent);
    void ShowScrollValue();

    CDialogLEGpioMgr* m_gpis;
    CPlayListSettings m_settings;
    GpiRow m_take;
    GpiRow m_lineUp;
    GpiRow m_lineDown;
    QLineEdit* m_key = nullptr;
    QCheckBox* m_ctrl = nullptr;
    QCheckBox* m_alt = nullptr;
    QCheckBox* m_shift = nullptr;
    QCheckBox* m_cueClip = nullptr;
    QCheckBox* m_enablePreview = nullptr;
    QCheckBox* m_autoPreview = nullptr;
    QRadioButton* m_lines = nullptr;
    QRadioButton* m_percent = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_scrollValue = nullptr;
};

} // namespace orvia::playlist
