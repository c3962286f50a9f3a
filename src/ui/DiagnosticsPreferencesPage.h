#pragma once

// CDiagnosticsPreferencesPage: the "Diagnostics" page of the preferences
// dialog. It edits the crash handler's dump settings live (each change goes
// to the handler at once, the handler keeps them): "Enable Dump Files", the
// dump folder ("..." chooses it, "Clean" deletes its "Orv*.*mp" reports), the
// dump level (presets of the dump flags, "Custom" for any other set), the
// dump flags themselves, and per fault a "Dump" and an "Exit" box (trigger
// bits 0 to 11 and 16 to 27; "Prevent Duplicate Dumps" is bit 12).
//
// The page shows the handler's settings whenever it is shown. A folder or a
// set of flags the crash service refuses is named in a message box and the
// page returns to what the handler holds then. The flags go to the handler
// when a level is chosen and when the flag list loses the focus.
// User-interface thread only.

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvia {

// The crash handler's operations the page uses; the default ones are the
// process's crash handler (CrashHandler.h).
struct CrashDumpSettings
{
    std::function<uint32_t()> getEnabled;
    std::function<void(uint32_t)> setEnabled;
    std::function<std::string()> getFolder;
    std::function<bool(const std::string&)> setFolder;
    std::function<uint32_t()> getFlags;
    std::function<bool(uint32_t)> setFlags;
    std::function<uint32_t()> getTriggers;
    std::function<void(uint32_t)> setTriggers;

    static CrashDumpSettings ProcessHandler();
};

class CDiagnosticsPreferencesPage : public QWidget
{
public:
    static constexpr int kTriggerCount = 12;
    static constexpr int kLevelCount = 6; // the five presets and "Custom"
    using FolderChooser = std::function<QString(const QString& title, const QString& start)>;

    explicit CDiagnosticsPreferencesPage(CrashDumpSettings settings = CrashDumpSettings::ProcessHandler(),
                                         QWidget* parent = nullptr);

    // Takes the handler's settings into the controls.
    void Refresh();
    void ChooseFolder();
    // Deletes the dump folder's reports; the number deleted.
    int CleanDumpFiles();
    void SetFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }

    QCheckBox* EnableDumps() const { return m_enable; }
    QLineEdit* Folder() const { return m_folder; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* CleanButton() const { return m_clean; }
    QComboBox* Level() const { return m_level; }
    QListWidget* Flags() const { return m_flags; }
    QCheckBox* DumpOn(int trigger) const { return m_dump[trigger]; }
    QCheckBox* ExitOn(int trigger) const { return m_exit[trigger]; }
    QCheckBox* PreventDuplicates() const { return m_noDuplicates; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowEnabled(bool on);
    void ShowFlags(uint32_t flags);
    uint32_t ListedFlags() const;
    void LevelChosen(int index);
    void FlagsSelected();
    void ApplyFlags();
    void ApplyFolder(const QString& folder);
    void ApplyDumpTriggers();
    void ApplyExitTriggers();

    CrashDumpSettings m_settings;
    FolderChooser m_chooser;
    bool m_refreshing = false;
    QCheckBox* m_enable = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_clean = nullptr;
    QComboBox* m_level = nullptr;
    QListWidget* m_flags = nullptr;
    std::array<QCheckBox*, kTriggerCount> m_dump{};
    std::array<QCheckBox*, kTriggerCount> m_exit{};
    QCheckBox* m_noDuplicates = nullptr;
};

} // namespace orvia
