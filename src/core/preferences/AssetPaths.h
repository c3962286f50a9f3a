#pragma once

// Asset names as operators, scripts, databases and remote commands write
// them, turned into files that exist: a bare file name, a relative path, a
// full path, a network path, a path whose drive letter lost its colon
// ("D/clips/a.tga"), a name in square brackets. The name is looked for where
// it says first, then in the folder of its asset kind.
//
// ResolveAssetPath(path, folder):
//   1. "" and the placeholders " ", "-" and "\" are accepted unchanged;
//   2. a leading "[" and a trailing "]" are removed;
//   3. a letter followed by "/" (more than two characters, no drive) gains
//      its colon and counts as absolute; so do drive paths, network paths
//      ("\\server\..." or "//server/...") and, on this system, paths that
//      start with one separator (rooted local paths);
//   4. any other name is relative: it is joined to the asset folder;
//   5. a name that exists (as a file, by the path service's case-insensitive
//      lookup) is accepted, rewritten to the local file;
//   6. an absolute name that does not exist is tried as the asset folder's
//      file of the same name and extension; when that fails too the text is
//      put back as it was given and the answer is false. A relative name that
//      does not exist answers false and keeps the joined form.
//
// GetAssetDirectory(preferences, kind): the kind's folder when it exists;
// otherwise `status` gets "Cannot access %S directory %s" (kind, folder) and
// the folder of "MESSAGES" becomes the process's current folder.

#include "core/preferences/Preferences.h"

#include <QString>

#include <string>

namespace orvia {

bool ResolveAssetPath(QString& path, const QString& assetFolder);
// The same for a UTF-8 path.
bool ResolveAssetPathA(std::string& path, const QString& assetFolder);

// The asset folder of `kind` as the main frame hands it out; `status` (may
// be null) receives the status-bar text when the folder cannot be reached.
QString GetAssetDirectory(const CPreferences& preferences, AssetKind kind, QString* status);

} // namespace orvia
