#pragma once

// Whether the desktop forbids a history of recently used documents: the
// user's privacy choice that the program then keeps no recent-file list
// (nothing read from the settings, nothing added, nothing written).
//
// Two places say it on a Linux desktop:
// - the toolkit settings files "gtk-4.0/settings.ini" and
//   "gtk-3.0/settings.ini" (the user's under XDG_CONFIG_HOME first, then
//   each folder of XDG_CONFIG_DIRS and /etc): "gtk-recent-files-enabled"
//   false, or "gtk-recent-files-max-age" 0 (a history always empty), in
//   the group "[Settings]";
// - the desktop's own privacy switch "remember-recent-files" of
//   "org.gnome.desktop.privacy", asked of the `gsettings` tool where it is
//   installed. The tool runs as a child process, so its bus connection can
//   never end this program, and it gets a short time to answer.

#include <QByteArray>

#include <optional>

namespace orvia {

class RecentHistoryPolicy
{
public:
    // What one settings file says: true when it turns the history off,
    // false when it keeps it on, nothing when it does not say. Lines of any
    // other group, comments, blank and malformed lines are passed over.
    static std::optional<bool> SettingsFileForbidsHistory(const QByteArray& text);

    // What the `gsettings` tool printed for the privacy switch: true for
    // "false", false for "true", nothing for anything else.
    static std::optional<bool> PrivacySwitchForbidsHistory(const QByteArray& printed);

    // The desktop's answer, asked once at start-up.
    static bool IsHistoryForbidden();

private:
    static std::optional<bool> ToolkitSettingsForbid(const char* toolkitFolder);
    static std::optional<bool> AskPrivacySwitch();
};

} // namespace orvia
