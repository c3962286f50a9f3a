#include "automation/root/InstalledFonts.h"

#include <QFileInfo>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace orvia::automation {

namespace {

// The faces of a font file, as Fontconfig reads it; 0 when it is none.
int32_t InstalledFontFaces(const QByteArray& file)
{
    FcFontSet* set = FcFontSetCreate();
    if (!set)
        return 0;
    FcFileScan(set, nullptr, nullptr, nullptr, reinterpret_cast<const FcChar8*>(file.constData()), FcTrue);
    const int32_t faces = set->nfont;
    FcFontSetDestroy(set);
    return faces;
}

} // namespace

int32_t CInstalledFonts::Install(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return 0;
    const QString file = info.absoluteFilePath();
    const QByteArray local = QFile::encodeName(file);
    const int32_t faces = InstalledFontFaces(local);
    if (faces == 0 || !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(local.constData())))
        return 0;
    if (std::find(m_files.begin(), m_files.end(), file) == m_files.end())
        m_files.push_back(file);
    return faces;
}

bool CInstalledFonts::Uninstall(const QString& path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const auto found = std::find(m_files.begin(), m_files.end(), file);
    if (found == m_files.end())
        return false;
    m_files.erase(found);
    FcConfigAppFontClear(nullptr);
    for (const QString& kept : m_files) {
        const QByteArray local = QFile::encodeName(kept);
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(local.constData()));
    }
    return true;
}

} // namespace orvia::automation
