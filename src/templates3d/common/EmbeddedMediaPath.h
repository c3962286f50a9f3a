#pragma once

// ResolveEmbeddedMedia: the file that a picture or movie name from rich
// text (sent by automation, a data link or a peer) stands for inside a
// media folder. A relative name is taken below the folder (Windows
// separators allowed); the result is made canonical (".." and symbolic
// links resolved) and must be an existing regular file inside the folder's
// own canonical path, so that no name reaches a file elsewhere. Empty when
// the name is refused or the file does not exist.

#include <QString>

QString ResolveEmbeddedMedia(const QString& name, const QString& folder);
