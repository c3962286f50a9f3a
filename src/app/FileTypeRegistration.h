#pragma once

// The desktop's knowledge of Orvia's files, for the user who runs it:
// message files (".orv", ".orm"), playlists (".ply", ".cpl") and macro
// files (".omx") get MIME types of their own in a shared-mime-info package
// ($XDG_DATA_HOME/mime/packages/orvia.xml, the database then rebuilt with
// update-mime-database), and the desktop entry
// ($XDG_DATA_HOME/applications/orvia.desktop) opens them with
// "orvia <file>", which hands the file to an Orvia already running.
// Nothing is registered system-wide. Start-up registers them; a file
// whose text is already the same is not written again, and the database is
// rebuilt only when the package changed.

#include <string>

namespace orvia {

struct FileTypeFiles
{
    std::string mimePackage;  // the shared-mime-info package
    std::string desktopEntry; // the desktop entry
};

// The two files' paths below $XDG_DATA_HOME (default ~/.local/share).
FileTypeFiles FileTypeFilePaths();
std::string FileTypeMimePackageText();
// The desktop entry for the program at `executable`.
std::string FileTypeDesktopEntryText(const std::string& executable);

// Writes both files (logged on "SplashScreen"); false when one could not be
// written (logged; start-up goes on).
bool RegisterFileTypes(const std::string& executable);

} // namespace orvia
