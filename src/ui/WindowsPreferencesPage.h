#pragma once

// CWindowsPreferencesPage: the "Windows" page of the preferences dialog:
// which docking windows "Show basic windows" opens (the nine "Basic
// Windows" values), the canvas options (all frame buffers' views, the
// locked canvas and viewports, the cloned canvas window), numeric entry
// (the numeric keypad, the English keyboard for menus, right-side modifier
// keys), anchoring of the scene windows and the status bar's information
// (its list stays disabled) with its updates during playback.
// User-interface thread only.

#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;

namespace orvia {

class CPreferences;
enum class PrefInt : uint16_t;

class CWindowsPreferencesPage : public QWidget
{
public:
    static constexpr int kBasicWindowCount = 9;
    static constexpr int kSwitchCount = 9;

    explicit CWindowsPreferencesPage(const CPreferences& preferences, QWidget* parent = nullptr);

    void Save(CPreferences& preferences) const;

    // By the store's index of the window ("BROWSER" 0 ... "MACROS" 8).
    QCheckBox* BasicWindow(int index) const { return m_windows[index]; }
    // The box of an integer preference this page edits; null for another one.
    QCheckBox* Switch(PrefInt slot) const;
    QComboBox* StatusBarInfo() const { return m_statusInfo; }

private:
    std::array<QCheckBox*, kBasicWindowCount> m_windows{};
    std::array<QCheckBox*, kSwitchCount> m_switches{};
    QComboBox* m_statusInfo = nullptr;
};

} // namespace orvia
