#pragma once

// Path text for display and for the files the program writes:
//
// - CompactPath: a path longer than `maximum` shortened to
//   head + separator + the first n characters after the head + "..." + tail,
//   where head is the text before the first separator and tail the text from
//   the last separator on; a tail longer than maximum - (head + 4) is cut to
//   that room. The result is exactly `maximum` long whenever maximum is at
//   least head + 4. A path without a separator keeps its first maximum - 3
//   characters followed by "...". Either separator counts; the joint uses the
//   path's first one.
// - FileNameFromPath: the text after the last separator, or the whole text.
// - ChangeExtension: the file name's extension (from its last ".") replaced
//   by `extension` (a leading "." is added when it has none; an empty one
//   drops it); nothing happens for a null path or extension.
// - GetLongPathName: the existing path whose components match the given one
//   without regard to case; the given path when none exists.
// - GetVolumePathName: the mount point of the file system holding the path;
//   empty when the path cannot be reached.

#include <string>

namespace orvia {

std::string CompactPath(const std::string& path, int maximum);
std::string FileNameFromPath(const std::string& path);
void ChangeExtension(std::string* path, const char* extension);
std::string GetLongPathName(const std::string& shortPath);
std::string GetVolumePathName(const std::string& path);

} // namespace orvia
