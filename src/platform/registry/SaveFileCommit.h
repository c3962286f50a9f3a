#pragma once

// Files written whole through QSaveFile (a temporary file beside the target,
// synced and renamed over it, the old file's permissions kept).
//
// CommitWhole is the one way a QSaveFile is committed here. QSaveFile's own
// commit closes the file, and the bytes its buffer still holds are written
// then; when that last write comes up short (a full disk, a file size limit)
// the commit still renames the cut temporary file over the old one and
// answers true. The buffer is flushed first instead, and a short flush
// cancels the save: the temporary file goes and the old file stays whole.

class QByteArray;
class QSaveFile;
class QString;

namespace orvia {

// Flushes and commits `file`; false (the file's errorString() says why)
// when any byte did not reach the disk, the old file then untouched and
// the temporary file removed when `file` goes.
bool CommitWhole(QSaveFile& file);

// Replaces the file at `path` with `bytes`, whole or not at all; false with
// the reason in `error` (when given). A target that exists and is no regular
// file (a device, a pipe) is a stream: it is written in place, never
// replaced by a rename.
bool SaveWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace orvia
