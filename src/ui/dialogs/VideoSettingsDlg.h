#pragma once

// CVideoSettingsDlg: the modal dialog that asks how a live video input is
// used: whether it carries a key, whether it is shaped, its key level (601
// or 709), its picture size and, for video regions and surfaces,
// transparency. Its caption follows the use (0 "Mixer Video Settings", 1
// "Video Region Settings", 2 "Video Capture Settings", 3 "Video Surface
// Settings"). The caller fills the members before exec() and reads them
// back after OK; the dialog stores nothing.

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace orvia {
class CFrameBuffer;
}

class CVideoSettingsDlg : public QDialog
{
public:
    enum Use : int32_t
    {
        kUseMixer = 0,
        kUseVideoRegion = 1,
        kUseCapture = 2,
        kUseSurface = 3
    };
    static constexpr int32_t kSize256x128 = 1;

    explicit CVideoSettingsDlg(QWidget* parent = nullptr);

    // ---- the members the caller fills and reads ----
    int32_t m_hasKey = 0;
    int32_t m_shaped = 0;
    int32_t m_sizeIndex = -1;   // 0 "128 x 64", 1 "256 x 128", 2 "512 x 256"
    int32_t m_sourceIndex = -1; // the Source list's position
    int32_t m_transparency = 0;
    int32_t m_keyLevel = 0; // 0 601, 1 709
    int32_t m_use = kUseMixer;
    bool m_allowSize = true;
    const orvia::CFrameBuffer* m_frameBuffer = nullptr; // not owned

    // The caption, the Source list and the controls the use enables; exec()
    // runs it first.
    void OnInitDialog();
    int exec() override;
    // OK: the controls' values into the members.
    void accept() override;

    QComboBox* SourceList() const { return m_source; }
    QComboBox* SizeList() const { return m_size; }
    QLabel* SizeLabel() const { return m_sizeLabel; }
    QCheckBox* TransparencyCheck() const { return m_transparencyCheck; }
    QCheckBox* KeyCheck() const { return m_keyCheck; }
    QCheckBox* ShapedCheck() const { return m_shapedCheck; }
    QRadioButton* Level709() const { return m_level709; }

private:
    // Members to controls (true) or back (false).
    void Exchange(bool toControls);
    bool UsesSize() const;

    QCheckBox* m_keyCheck = nullptr;
    QCheckBox* m_shapedCheck = nullptr;
    QComboBox* m_size = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QComboBox* m_source = nullptr;
    QCheckBox* m_transparencyCheck = nullptr;
    QRadioButton* m_level601 = nullptr;
    QRadioButton* m_level709 = nullptr;
    bool m_initialised = false;
};
