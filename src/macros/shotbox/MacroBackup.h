#pragma once

// The backup of a macro file that is about to be saved over: the old file
// is moved (rename(2)) to the same folder and base name with ".bax" when
// it is a plain ".omx" file (any case), else ".bak"; a failed save moves it
// back under its name (".omx" for a ".bax" backup, else ".orv").

#include <QString>

namespace orvia::macros {

QString MacroBackupName(const QString& path);
QString RestoredMacroName(const QString& backup);

enum class MacroBackupResult {
    NoFile,        // nothing to back up
    Made,          // moved to the backup name
    OldNotRemoved, // moved, but the old backup could not be removed first
    NotMoved,      // the move failed
};

// Moves an existing file to its backup name (an old backup removed first,
// a read-only backup made writable); `backup` gets the backup's name.
MacroBackupResult BackUpMacroFile(const QString& path, QString* backup);
// Moves the backup back over the file name it was made from: false when it
// cannot be moved.
bool RestoreMacroBackup(const QString& backup, QString* restored);

} // namespace orvia::macros
