#pragma once

// Wide (UTF-16) path helpers for dialogs, the recent-file list and the
// document's save prompts. Paths may use either separator ("\" as stored,
// "/" as on this machine). No helper cuts a path at a fixed length.
//
// - GetFileNameWide: the part after the last separator. With a buffer it is
//   copied (cut to the buffer, always terminated) and 0 is returned; without
//   one the length needed, terminator included, is returned.
// - GetFileTitleWide: the title a file browser shows; this system shows file
//   names whole, so it is the file name, with the same buffer rules.
// - GetRootWide: "C:\", "\\server\share" or "/"; empty for a relative path.
// - ComparePathWide: true when the two are equal ignoring case.
// - FullPathWide: the absolute, cleaned form of a path (relative paths count
//   from the current folder); false, with the path copied, for an empty path.
// - GetFileNameFromHandle: the path of an open file descriptor as the kernel
//   names it; false (out unchanged) when it cannot be read.
// A null path throws std::invalid_argument.

#include <QString>

namespace orvia {

int GetFileNameWide(const char16_t* path, char16_t* buffer, int size);
int GetFileTitleWide(const char16_t* path, char16_t* buffer, int size);
QString GetRootWide(const QString& path);
bool ComparePathWide(const QString& a, const QString& b);
bool FullPathWide(QString* out, const char16_t* path);
bool GetFileNameFromHandle(int fileDescriptor, QString* out);

} // namespace orvia
