#pragma once

// The stream functions of the asset browser's drag data and the drop
// targets that read it: 32-bit words (little-endian) and strings as a
// 32-bit length followed by that many bytes (no terminator). A read that
// finds fewer bytes than it needs answers false and leaves its output as
// it was; a string's length is checked against the bytes left before
// anything is read, so outside drag data cannot make a reader allocate
// more than it holds.
//
// The browser's drag record of files (DraggedFilesMime): the file count,
// then one string per file path.

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class CFile;

namespace orvia {

void WriteArchiveDWord(CFile& file, uint32_t value);
bool ReadArchiveDWord(CFile& file, uint32_t* out);
void WriteArchiveString(CFile& file, const std::string& text);
bool ReadArchiveString(CFile& file, std::string* out);

// The MIME name of the browser's drag record of files of an asset kind
// (2: messages).
QString DraggedFilesMime(int32_t assetKind);
inline constexpr int32_t kMessageAssetKind = 2;
// The record of `paths`, and its reading: false for a record that is cut
// short or whose count exceeds what its bytes can hold.
std::vector<uint8_t> WriteDraggedFiles(const std::vector<std::string>& paths);
bool ReadDraggedFiles(const std::vector<uint8_t>& bytes, std::vector<std::string>* paths);

} // namespace orvia
