#pragma once

// Path, file and time helpers of the pel library. Paths are '/'-separated;
// wide paths are UTF-8 on disk.

#include "pel/object/Result.h"
#include "pel/object/WideString.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace orvia::pel {

// Joins base and relative (an absolute relative replaces base) and folds "."
// and ".." parts; the result replaces base. Results of 260 characters or more
// are refused.
HRESULT CombinePath(std::string& base, const char* relative);
HRESULT CombinePathWide(WString& base, const WChar* relative);
// A new unique file in the temporary folder (prefix "PEL", mode 0600).
HRESULT MakeTempFileName(WString& out);
bool IsDirectory(const WChar* path);
bool CreateDirectoryTree(const WChar* path);
HRESULT FileExists(const WChar* path);
// The last-write time as a file time (100 ns units since 1601, UTC).
HRESULT GetFileWriteTime(const WChar* path, uint64_t& fileTime);
HRESULT TimeToFileTime(std::time_t time, uint64_t& fileTime);
// "name[tag].ext" from "folder/name.ext" (the folder is dropped).
std::string AddTagToFileName(const char* path, const char* tag);
// "name.ext" from "folder/name[tag].ext" (the folder is dropped).
std::string RemoveTagFromFileName(const char* path);

} // namespace orvia::pel
