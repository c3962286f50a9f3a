#pragma once

// CZarnLEGPIPage: the "Setup GPI" page of the hardware configuration. Its
// "&GPI" list holds every pin of the GPI manager's devices: a device
// without banks one entry per pin ("%s - %d": device, GPI number); a banked
// device (HD boards, generic devices) a heading per bank with pins ("%s -
// Bank %d") and then its pins ("  +-> Pin %d on Bank %d  - %d"). For the
// chosen entry it edits the pin's description, direction and output pulse
// width (a bank heading: the bank's direction and width, held by its first
// pin; a pin in a bank: its description only), shows the pin's current
// assignment and tests it: "&Test" pulses an output pin or waits for one
// input of an input pin. Edits go into the pin when another entry is
// chosen, the direction changes (the banks follow at once) or on OK.
//
// The manager is the installed one when the page is made; without it the
// list stays empty and the assignment reads "Error communicating with GPIO
// Manager". Entries name their pin by device and index, never by pointer.
// User-interface thread only.

#include <QWidget>

#include <cstdint>
#include <vector>

class CDialogLEGpioMgr;
class CGPIPin;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CZarnLEGPIPage : public QWidget
{
public:
    enum EntryKind : int32_t { kDevicePin = 0, kBankHeading = 1, kBankPin = 2 };
    enum DirectionIndex : int32_t { kInputIndex = 0, kOutputIndex = 1 };

    explicit CZarnLEGPIPage(QWidget* parent = nullptr);

    // The sheet's OK: the shown entry goes into its pin and the banks
    // follow their settings.
    void OnOK();
    // "&Test" on the shown entry.
    void Test();

    int EntryCount() const { return static_cast<int>(m_entries.size()); }
    EntryKind KindOf(int entry) const { return m_entries.at(static_cast<std::size_t>(entry)).kind; }

    QComboBox* GpiList() const { return m_list; }
    QLineEdit* DescriptionEdit() const { return m_description; }
    QComboBox* DirectionList() const { return m_direction; }
    QLineEdit* PulseWidthEdit() const { return m_pulseWidth; }
    QLabel* FromBoard() const { return m_fromBoard; }
    QLabel* GpioNumber() const { return m_gpioNumber; }
    QLineEdit* AssignmentEdit() const { return m_assignment; }
    QPushButton* TestButton() const { return m_test; }

private:
    struct Entry
    {
        EntryKind kind;
        int32_t device;
        int32_t pin; // index in the device; a heading's is its bank's first pin
    };

    void Fill();
    CGPIPin* PinOf(int entry) const;
    void ShowEntry(int entry);
    void ApplyEntry(int entry);
    void OnEntryChosen(int entry);
    void OnDirectionChosen();
    int32_t PulseWidth() const;

    CDialogLEGpioMgr* m_manager; // not owned
    std::vector<Entry> m_entries;
    int m_shown = -1; // the entry the controls show

    QComboBox* m_list = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    QLineEdit* m_description = nullptr;
    QLabel* m_directionLabel = nullptr;
    QComboBox* m_direction = nullptr;
    QLabel* m_pulseWidthLabel = nullptr;
    QLineEdit* m_pulseWidth = nullptr;
    QLabel* m_fromBoard = nullptr;
    QLabel* m_gpioNumber = nullptr;
    QLineEdit* m_assignment = nullptr;
    QCheckBox* m_allocated = nullptr;
    QComboBox* m_level = nullptr;
    QPushButton* m_test = nullptr;
};
