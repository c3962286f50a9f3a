#pragma once

// TextFXPair: an effect in and an effect out, always stored together, in
// that order: uint32 version 1, uint32 record size (288 written), then the
// two records of that size (docs/formats/text-fx.md). The same form is a
// ".tfx" effect file and the text effects inside a stored 3D template.
//
// Loading a larger record size keeps the first 288 bytes of each record and
// skips the rest; a smaller one reads that many bytes over the records'
// reset defaults. A later version or a record that ends early raises
// CArchiveException badSchema; the pair loaded into is then unchanged.

#include "templates3d/textfx/TextFXParams.h"

#include <QString>

#include <cstddef>
#include <functional>

class CArchive;

class TextFXPair
{
public:
    static constexpr uint32_t kVersion = 1;

    TextFXPair();
    TextFXPair(const TextFXParams& in, const TextFXParams& out);

    TextFXParams in;
    TextFXParams out;

    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    // A ".tfx" file: false, with `error` telling why (what failed, naming
    // the file, then the framework's standard message of the file or
    // archive exception), when it cannot be written, or read (missing, not
    // a regular file, too large, damaged); the pair is unchanged then.
    static constexpr qint64 kMaxFileBytes = 1 << 20;
    bool SaveFile(const QString& path, QString* error) const;
    bool LoadFile(const QString& path, QString* error);

private:
    // The archive buffer of a ".tfx" file.
    static constexpr size_t kFileBuffer = 4096;
    // Opens the file for `use` through an archive; false with the message
    // of the exception that stopped it.
    static bool UseFile(const QString& path, bool load, QString* error, const std::function<void(CArchive&)>& use);
};
