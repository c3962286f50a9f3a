#pragma once

// DataCommandDlg: the parameter panel of a Data Command event (10187): the
// ordered list of up to four commands the event sends to its data object
// ("Active"), the provider's other commands ("Available"), and the
// auto-repeat interval in frames. Every change of the command list is
// stored, packed, into the event at once and told to the owner (its change
// handler); the order runs from the top of the list down, and the arrows
// beside it move the selected command. User-interface thread only.

#include <QWidget>

#include <cstdint>
#include <functional>

class DataCommandEvent;
class QCheckBox;
class QListWidget;
class QPushButton;
class QToolButton;

namespace orvia::ui {
class CTimeCode;
}

class DataCommandDlg : public QWidget
{
public:
    static constexpr const char* kHelpTitle = "Data Commands";
    static constexpr const char* kHelpText =
        "\nData Command keyframe events navigate the data set and control the data being displayed.  A full list "
        "of the data commands is in the Help File.\n\nA single keyframe can have multiple active data commands.  "
        "The order in which they will be executed is the order from top to bottom that they are listed in the "
        "Active list. Use the arrows on the side to change the order of data commands.\n\nAuto Repeat will repeat "
        "the active data command(s) at the interval the user specifies.";
    static constexpr float kFrameRateWithoutDocument = 29.97f;

    explicit DataCommandDlg(QWidget* parent = nullptr);

    // Who hears of each change of the command list; nobody by default.
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

    // Shows `event`'s commands and repeat; false, and nothing edited,
    // without an event.
    bool SetEvent(DataCommandEvent* event);
    // A new repeat from the interval field: the event takes it, and "Auto
    // Repeat" is checked from one frame on.
    void SetRepeat(int32_t frames);
    void SetFrameRate(float framesPerSecond);

    uint32_t Commands() const { return m_nCommands; }
    int32_t Repeat() const { return m_nRepeat; }

    // The controls, for the operator's clicks in tests.
    QListWidget* AvailableList() const { return m_available; }
    QListWidget* ActiveList() const { return m_active; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }
    QToolButton* HelpButton() const { return m_help; }
    QCheckBox* AutoRepeatBox() const { return m_autoRepeat; }
    orvia::ui::CTimeCode* IntervalField() const { return m_interval; }

private:
    // Both lists from the packed word, each keeping its selected command.
    void RefreshLists();
    // The packed word into the event, and the owner told.
    void StoreCommands(uint32_t packed);
    void OnAdd();
    void OnRemove();
    void OnMove(bool up);
    void OnAutoRepeat(bool on);
    void OnHelp();

    DataCommandEvent* m_pEvent = nullptr; // not owned
    // The commands shown, packed as the event keeps them.
    uint32_t m_nCommands;
    int32_t m_nRepeat = 0;
    std::function<void()> m_onChange;

    QListWidget* m_available = nullptr;
    QListWidget* m_active = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QToolButton* m_help = nullptr;
    QCheckBox* m_autoRepeat = nullptr;
    orvia::ui::CTimeCode* m_interval = nullptr;
};
