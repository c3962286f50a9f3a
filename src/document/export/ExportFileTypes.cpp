#include "document/export/ExportFileTypes.h"

namespace orvia {

namespace {

// The kinds of the formats the exporter writes.
constexpr int32_t kStillKind = 1;
constexpr int32_t kQuickTimeKind = 2;
constexpr int32_t kAviKind = 3;

bool SameFileType(const ExportFileType& row, const QString& extension, const QString& description)
{
    return row.extension.compare(extension, Qt::CaseInsensitive) == 0 &&
           row.description.compare(description, Qt::CaseInsensitive) == 0;
}

} // namespace

CExportFileTypes::CExportFileTypes()
    : m_rows{
          {kQuickTimeKind, QStringLiteral("mov"), QStringLiteral("QuickTime Movie"), 0, nullptr},
          {kAviKind, QStringLiteral("avi"), QStringLiteral("AVI Movie"), kNoAlpha, nullptr},
          {kPluginKind, QStringLiteral("mp4"), QStringLiteral("MPEG-4 Movie"), kNoAlpha, nullptr},
          {kPluginKind, QStringLiteral("m4v"), QStringLiteral("MPEG-4 Video"), kNoAlpha, nullptr},
          {kPluginKind, QStringLiteral("mkv"), QStringLiteral("Matroska Movie"), kNoAlpha, nullptr},
          {kStillKind, QStringLiteral("png"), QStringLiteral("PNG Image Sequence"), 0, nullptr},
          {kAllFilesKind, QStringLiteral("*"), QStringLiteral("All Files"), kNotForAutomation, nullptr},
      }
{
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
