#pragma once

// The scene-list file: the stored file paths of a scene manager's items, in
// play-map order, so that a set of messages on an output can be read again.
// Little-endian, in the archive's form:
//   version  16-bit  1
//   magic    16-bit  666
//   count    32-bit  number of paths that follow
//   paths    count archive texts (length-prefixed, narrow or UTF-16)
//
// The file comes from outside: the reader checks the magic, bounds the count
// by what the file can hold (every text takes at least one byte) and answers
// a short or damaged file with an error, never a crash.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvia {

class SceneListFile
{
public:
    static constexpr uint16_t kVersion = 1;
    static constexpr uint16_t kMagic = 666;

    // The bytes of a file holding the paths.
    static std::vector<uint8_t> Encode(const QStringList& paths);
    // The paths of a file's bytes; null with `error` set when the bytes are
    // not a scene list (wrong magic, count beyond the file, damaged text).
    static std::optional<QStringList> Decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

    // Writes the file through a temporary file in the same folder that is
    // renamed over the old one only when everything was written: a failed
    // save leaves the old file as it was. False with `error` set on failure.
    static bool Write(const QString& path, const QStringList& paths, std::string* error = nullptr);
    // Reads and decodes the file; null with `error` set.
    static std::optional<QStringList> Read(const QString& path, std::string* error = nullptr);
};

} // namespace orvia
