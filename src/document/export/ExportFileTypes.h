#pragma once

// CExportFileTypes: the process's table of the file kinds the export and
// its file dialogs offer: the message (kind 1) and effects (9) files the
// document writes, the QuickTime movie (2), AVI (3), the still formats, the
// other movies FFmpeg writes, closed by "All Files" (kind -1, extension
// "*"), and the kinds plug-ins register for writers of their own (kind 22,
// holding the plug-in that registered it).
// Filled when it is made; it lives for the process (the application owns
// one and installs it as a service). Every change comes on the
// user-interface thread.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia {

struct ExportFileType
{
    int32_t kind = 0;
    QString extension;   // without the dot
    QString description;
    uint32_t flags = 0;
    const void* owner = nullptr; // the plug-in of a kPluginOwned row
};

class CExportFileTypes
{
public:
    static constexpr int32_t kAllFilesKind = -1;
    static constexpr int32_t kMessageKind = 1;
    static constexpr int32_t kQuickTimeKind = 2;
    static constexpr int32_t kAviKind = 3;
    // Written by the main frame: the legacy CG's RGBA still.
    static constexpr int32_t kLegacyRgbaKind = 6;
    static constexpr int32_t kEffectsKind = 9;
    static constexpr int32_t kPngKind = 14;
    static constexpr int32_t kTiffKind = 18;
    static constexpr int32_t kQuantelKind = 19;
    static constexpr int32_t kPluginKind = 22;
    // Row flags: the format stores no alpha; the row holds its plug-in; the
    // automation file-save object does not offer the row.
    static constexpr uint32_t kNoAlpha = 0x1;
    static constexpr uint32_t kPluginOwned = 0x4;
    static constexpr uint32_t kNotForAutomation = 0x8;

    CExportFileTypes();

    // Adds a row. A row of another kind than kPluginKind is appended. A
    // plug-in's row needs an extension, a description and its plug-in, is
    // refused when a row with the same extension and description (letter
    // case aside) stands before "All Files", and goes in just before that
    // row; a table without "All Files" takes nothing and answers true.
    bool AddFileType(int32_t kind, const QString& extension, const QString& description, uint32_t flags,
                     const void* owner);
    const std::vector<ExportFileType>& Rows() const { return m_rows; }
    // The first row of that extension (letter case aside); false for none.
    bool FindFileTypeByExtension(const QString& extension, ExportFileType* row) const;

private:
    std::vector<ExportFileType> m_rows;
};

inline CExportFileTypes* ExportFileTypes()
{
    return Service<CExportFileTypes>();
}

// The installed table, or a table of the program's own rows when none is.
const CExportFileTypes& ExportFileTypesOrDefault();

} // namespace orvia
