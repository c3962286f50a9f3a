#pragma once

// orvia::PathService: where files live on this machine, and how the Windows
// paths that messages, playlists, settings and remote commands carry map to
// it.
//
// Stored paths to local paths (ToLocal):
//   - "\" becomes "/"; relative paths stay relative; a path that starts with
//     one separator ("\srv\x") stays rooted ("/srv/x");
//   - "C:\rest" (either case, either separator) maps through the drive map:
//     the folder of the drive letter, or the data folder when the letter has
//     none; ".." cannot climb above the drive's folder, as it cannot climb
//     above a drive's root on Windows;
//   - "\\server\share\rest" maps the same way by the share's name, to
//     <data folder>/server/share when the share is not in the drive map;
//   - the long-path prefixes "\\?\C:\..." and "\\?\UNC\server\share\..." are
//     understood;
//   - trailing separators are dropped. No length limit applies anywhere.
// Local paths to stored paths (ToStored): a path inside a mapped folder
// becomes "X:\..." or "\\server\share\..." by the longest matching mapping (the
// data folder counts as mapped to the first letter from C that the drive map
// does not name); any other path keeps its form with "/" turned into "\".
// ToLocal(ToStored(p)) gives p back for every normalised absolute path p
// whose names hold no backslash (a legal name character here, a separator on
// Windows).
//
// A stored name that does not exist exactly is looked up case-insensitively,
// component by component, before it counts as missing (Resolve).
//
// Settings read from the product key (all optional):
//   "Settings\Drive Map"   one string value per drive or share: the name is
//                          the letter ("C") or the share ("\\server\share"),
//                          the data an absolute folder on this machine
//                          ("/srv/orvia");
//   "Preference"           "MESSAGES", "EFFECTS", "PLAYLISTS", "CLIP FILES":
//                          the folder of that asset kind (a stored Windows
//                          path or a local one; relative means below the data
//                          folder), used when the kind's bit in
//                          "PREF_PATH_USAGE" is set (bits 0, 4, 3 and 5;
//                          default 0x1FD).
//
// All members are thread-safe; settings are read at each call, so a changed
// drive map applies at once.

#include "platform/paths/UserFolders.h"
#include "platform/services/ServiceSlot.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <string>

class CRegistryStore;

namespace orvia {

class PathService
{
public:
    static constexpr const char* kDriveMapKey = "Settings\\Drive Map";
    static constexpr const char* kPreferenceSection = "Preference";
    static constexpr const char* kPathUsageValue = "PREF_PATH_USAGE";
    static constexpr const char* kMessagesValue = "MESSAGES";
    static constexpr const char* kEffectsValue = "EFFECTS";
    static constexpr const char* kPlaylistsValue = "PLAYLISTS";
    static constexpr const char* kClipFilesValue = "CLIP FILES";

    // The process's paths when none is installed (ServiceOrDefault<PathService>()),
    // reading the process's default settings store.
    static std::unique_ptr<PathService> MakeProcessDefault();

    // `registry` may be null: then every setting takes its default.
    explicit PathService(const CRegistryStore* registry, EnvLookup env = ProcessEnvironment());

    // ---- folders (UTF-8, absolute, without a trailing "/") ----

    // The folder of the running program (from /proc/self/exe); empty when
    // the kernel does not tell.
    std::string ProgramFolder() const;
    // $XDG_DOCUMENTS_DIR/Orvia (default ~/Documents/Orvia).
    std::string DataFolder() const;
    // The asset folders: the configured folder, else "Messages", "Effects",
    // "Playlists" and "Clips" below the data folder.
    std::string MessagesFolder() const;
    std::string EffectsFolder() const;
    std::string PlaylistsFolder() const;
    std::string ClipFilesFolder() const;
    // TEMP, else TMPDIR, else /tmp.
    std::string TempFolder() const;
    // $XDG_STATE_HOME/Orvia/logs (default ~/.local/state/Orvia/logs).
    std::string LogFolder() const;
    // $XDG_CONFIG_HOME/Orvia (default ~/.config/Orvia).
    std::string ConfigFolder() const;
    // $XDG_RUNTIME_DIR/orvia, else /tmp/orvia-<uid>: created with mode 0700
    // and checked to be a real folder (not a symlink) owned by this user, with
    // no access for others. Empty, with `error` set, when no such folder can
    // be had.
    std::string RuntimeFolder(std::string* error = nullptr) const;
    // Creates the data folder and the four asset folders when missing.
    bool CreateDataFolders(std::string* error = nullptr) const;

    // ---- stored paths ----

    std::string ToLocal(QStringView stored) const;
    QString ToStored(const std::string& local) const;
    // The local file a stored path names: the existing path when it exists
    // exactly or by a case-insensitive match, else the mapped path.
    std::string Resolve(QStringView stored) const;

    // The existing path that matches `path` with every component compared
    // without regard to case (an exact match wins); nothing when missing.
    static std::optional<std::string> FindCaseInsensitive(const std::string& path);

    // Whether `path` lies inside `folder` (or is it) once "..", "." and
    // symlinks are resolved; relative paths count from the current folder.
    // False on any doubt (empty or unresolvable paths).
    static bool IsInside(const std::string& path, const std::string& folder);

private:
    std::string Env(const char* name) const;
    std::string AssetFolder(const char* valueName, int usageBit, const char* defaultName) const;
    // The configured folder of a drive letter or "\\server\share" name.
    std::optional<std::string> MappedFolder(const QString& name) const;

    const CRegistryStore* m_registry;
    EnvLookup m_env;
};

} // namespace orvia
