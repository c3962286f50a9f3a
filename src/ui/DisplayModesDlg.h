#pragma once

// CDisplayModesDlg: the "Display Modes" dialog of a GPU output's advanced
// settings: the usable modes of its display (each by its name, "1920x1080
// 60Hz"), the current one selected; OK switches the display to the chosen
// mode, and the dialog stays open with the error when the display refuses it.
// User-interface thread only.

#include <QDialog>

#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;

namespace orvia::Output {
class Display;
}

class CDisplayModesDlg : public QDialog
{
public:
    CDisplayModesDlg(orvia::Output::Display& display, QWidget* parent = nullptr);

    // The mode indices in list order.
    const std::vector<int32_t>& ModeIndices() const { return m_indices; }
    QListWidget* ModeList() const { return m_list; }
    QLabel* ErrorLabel() const { return m_error; }
    // OK: the chosen mode applied; the dialog closes when the display took it.
    void accept() override;

private:
    orvia::Output::Display& m_display;
    QListWidget* m_list = nullptr;
    QLabel* m_error = nullptr;
    std::vector<int32_t> m_indices;
};
