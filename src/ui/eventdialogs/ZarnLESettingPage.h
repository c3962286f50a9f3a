#pragma once

// CZarnLESettingPage: the hardware sheet's "Setup Output Configuration"
// page. Outputs 1 to 8 are a column of radio buttons; for the selected one
// the page shows its video output standard, genlock source and signal
// settings. Every change goes to the selected output's frame buffer at once
// and into that output's record (written on leaving the page, before
// another output is chosen, and after a standard or genlock change on the HD
// board family); the outputs page's apply stores the records. The records
// are checked as the page is made (ValidateOutputSettings). Without a frame
// buffer for the selected output the handlers do nothing, the lists still
// fill from the board kind. User-interface thread only.

#include "output/manager/FrameBufferRoles.h"
#include "output/manager/HardwareSettingsRecord.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace orvia {
class CFrameBuffer;
class CFrameBufferMgr;
} // namespace orvia

class CZarnLESettingPage : public QWidget
{
public:
    using BadgeSource = std::function<QPixmap(int32_t number)>;
    static constexpr int32_t kOutputs = 8;

    // A row of two radio buttons; `option` the frame-buffer option each
    // button sends.
    struct RadioRow
    {
        QWidget* row = nullptr;
        QRadioButton* first = nullptr;
        QRadioButton* second = nullptr;
        int32_t firstOption = 0;
        int32_t secondOption = 0;
    };

    CZarnLESettingPage(orvia::CFrameBufferMgr* manager, orvia::BoardRoleTable& roles,
                       orvia::HardwareSettingsBlock& records, BadgeSource badges, QWidget* parent = nullptr);

    // Activation: the manager's current frame buffer's output is selected.
    void OnSetActive();
    // Leaving the page: the controls into the selected output's record.
    void OnKillActive();
    // An output radio: the record kept, then that output shown.
    void SelectOutput(int32_t output);
    int32_t SelectedOutput() const { return m_selected; }

    void OnStandardChanged();
    void OnGenlockChanged();
    void OnAdvanced();

    QComboBox* StandardList() const { return m_standard; }
    QComboBox* GenlockList() const { return m_genlock; }
    QRadioButton* OutputRadio(int32_t output) const { return m_outputRadios[static_cast<size_t>(output)]; }
    QPushButton* AdvancedButton() const { return m_advanced; }
    const RadioRow& KeyInputRow() const { return m_keyInput; }

private:
    orvia::CFrameBuffer* SelectedBuffer() const;
    void ShowSelectedOutput();
    void UpdateControlStates(orvia::CFrameBuffer* buffer);
    void FillStandardList(orvia::CFrameBuffer* buffer);
    void FillGenlockList(orvia::CFrameBuffer* buffer);
    void SetAdjustRanges(orvia::CFrameBuffer* buffer);
    void SaveControlsToRecord();
    void ShowOutputColumn();
    bool SetStandardOfSelected(uint32_t word);
    void SelectByData(QComboBox* list, uint32_t data);
    void SendOption(int32_t option, int32_t value);
    // A value edit: the option sent, and a refused value put back.
    void OnValueEdited(QSpinBox* edit, int32_t* field, int32_t option);
    void OnColourPhase();
    void OnDefaultAdjust(bool horizontal);
    int32_t BoardKind() const;
    RadioRow MakeRadioRow(const QString& label, const QString& first, const QString& second, int32_t firstOption,
                          int32_t secondOption);

    orvia::CFrameBufferMgr* m_manager; // not owned; may be null
    orvia::BoardRoleTable& m_roles;
    orvia::HardwareSettingsBlock& m_records;
    BadgeSource m_badgeSource;
    int32_t m_selected = 0;
    bool m_showing = false;
    bool m_colourPhaseFocused = false;
    // The last values the page showed (a refused edit returns to them).
    int32_t m_horizontal = 0;
    int32_t m_vertical = 0;
    int32_t m_resetLine = 10;
    int32_t m_backgroundLine = 20;

    std::array<QRadioButton*, kOutputs> m_outputRadios{};
    std::array<QLabel*, kOutputs> m_badges{};
    std::array<QLabel*, kOutputs> m_types{};
    std::array<QLabel*, kOutputs> m_versions{};
    QComboBox* m_standard = nullptr;
    QComboBox* m_genlock = nullptr;
    QCheckBox* m_auto = nullptr;
    RadioRow m_keyer;
    RadioRow m_videoInLayer;
    RadioRow m_shapeVideoIn;
    RadioRow m_keyInput;
    RadioRow m_passThrough;
    RadioRow m_programInLayer;
    RadioRow m_captionBlanking;
    RadioRow m_ancillarySource;
    QSpinBox* m_resetLineEdit = nullptr;
    QSpinBox* m_verticalEdit = nullptr;
    QSpinBox* m_horizontalEdit = nullptr;
    QSpinBox* m_backgroundEdit = nullptr;
    QSpinBox* m_colourPhaseEdit = nullptr;
    QCheckBox* m_invert = nullptr;
    QPushButton* m_verticalDefault = nullptr;
    QPushButton* m_horizontalDefault = nullptr;
    QPushButton* m_printRegisters = nullptr;
    QPushButton* m_advanced = nullptr;
    std::array<QWidget*, 4> m_valueRows{}; // reset line, vertical, horizontal, background line
    QWidget* m_colourRow = nullptr;
};
