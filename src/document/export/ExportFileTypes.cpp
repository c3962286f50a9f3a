#include "document/export/ExportFileTypes.h"

namespace orvia {

namespace {

bool SameFileType(const ExportFileType& row, const QString& extension, const QString& description)
{
    return row.extension.compare(extension, Qt::CaseInsensitive) == 0 &&
           row.description.compare(description, Qt::CaseInsensitive) == 0;
}

} // namespace

CExportFileTypes::CExportFileTypes()
{
    struct Row
    {
        int32_t kind;
        const char* extension;
        const char* description;
        uint32_t flags;
    };
    static constexpr Row kRows[] = {
        {kMessageKind, "orv", "Orvia", kNotForAutomation},
        {kQuickTimeKind, "mov", "QuickTime Movie", 0},
        {kAviKind, "avi", "AVI Files", 0},
        {4, "bmp", "BMP", 0},
        {5, "cal", "CALS", kNoAlpha},
        {6, "rgb", "Pelmar Varanox! RGBA", kNotForAutomation},
        {7, "dcx", "DCX", kNoAlpha},
        {8, "dpx", "Digital Picture Exchange", 0},
        {kEffectsKind, "efx", "Orvia Effects", kNotForAutomation},
        {10, "exr", "EXR", 0},
        {11, "jpg", "JPEG", 0},
        {12, "pct", "PICT", 0},
        {13, "pcx", "PCX", kNoAlpha},
        {kPngKind, "png", "PNG", 0},
        {15, "psd", "PSD", 0},
        {16, "sgi", "SGI", 0},
        {17, "tga", "Targa", 0},
        {18, "tif", "Tiff", 0},
        {19, "vpb", "Quantel", kNotForAutomation},
        {20, "xbm", "XBM", kNoAlpha},
        {21, "xwd", "XWD", kNoAlpha},
        // Movies FFmpeg writes in other containers, with no plug-in.
        {kPluginKind, "mp4", "MPEG-4 Movie", kNoAlpha},
        {kPluginKind, "m4v", "MPEG-4 Video", kNoAlpha},
        {kPluginKind, "mkv", "Matroska Movie", kNoAlpha},
        {kAllFilesKind, "*", "All Files", kNotForAutomation},
    };
    for (const Row& row : kRows)
        m_rows.push_back({row.kind, QString::fromLatin1(row.extension), QString::fromLatin1(row.description), row.flags,
                          nullptr});
}

bool CExportFileTypes::FindFileTypeByExtension(const QString& extension, ExportFileType* row) const
{
    for (const ExportFileType& each : m_rows) {
        if (each.extension.compare(extension, Qt::CaseInsensitive) == 0) {
            *row = each;
            return true;
        }
    }
    return false;
}

const CExportFileTypes& ExportFileTypesOrDefault()
{
    if (const CExportFileTypes* installed = ExportFileTypes())
        return *installed;
    static const CExportFileTypes table;
    return table;
}

bool CExportFileTypes::AddFileType(int32_t kind, const QString& extension, const QString& description,
                                   uint32_t flags, const void* owner)
{
    const ExportFileType row{kind, extension, description, flags, owner};
    if (kind != kPluginKind) {
        m_rows.push_back(row);
        return true;
    }
    if (extension.isEmpty() || description.isEmpty() || !owner)
        return false;
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        if (it->kind == kAllFilesKind) {
            m_rows.insert(it, row);
            return true;
        }
        if (SameFileType(*it, extension, description))
            return false;
    }
    return true; // no "All Files" row: nothing to insert before
}

} // namespace orvia
