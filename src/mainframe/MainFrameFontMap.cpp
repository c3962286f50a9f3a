// CMainFrame: the map from installed font names to their files, built from
// Fontconfig's list of the system's fonts, and the text callers that take
// 8-bit text get.

#include "mainframe/MainFrame.h"

#include "platform/codepages/CodePage.h"
#include "platform/log/Logger.h"

#include <fontconfig/fontconfig.h>

#include <QStringList>

#include <atomic>
#include <memory>

namespace orvia {

namespace {

std::atomic<bool> g_exactNarrowText{false};

struct FontMapFontSetFree
{
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

} // namespace

void CMainFrame::AddFontFamilies(const QStringList& families, const QString& file, std::map<QString, QString>& map)
{
    for (const QString& family : families) {
        const QString key = family.trimmed().toUpper();
        if (!key.isEmpty())
            map[key] = file;
    }
}

void CMainFrame::BuildFontNameToFileMap()
{
    m_fontFiles.clear();
    if (!FcInit()) {
        CLogger::Instance().Log(7, "Main", "BuildFontNameToFileMap(): Fontconfig cannot start");
        return;
    }
    FcPattern* all = FcPatternCreate();
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_FILE, nullptr);
    std::unique_ptr<FcFontSet, FontMapFontSetFree> fonts(FcFontList(nullptr, all, wanted));
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(all);
    if (!fonts)
        return;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        QStringList families;
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n)
            families.push_back(QString::fromUtf8(reinterpret_cast<const char*>(family)));
        AddFontFamilies(families, QString::fromUtf8(reinterpret_cast<const char*>(file)), m_fontFiles);
    }
    CLogger::Instance().Log(1, "Main", "BuildFontNameToFileMap(): %d font names", static_cast<int>(m_fontFiles.size()));
}

QString CMainFrame::GetFontFileName(const QString& fontName) const
{
    const auto found = m_fontFiles.find(fontName.trimmed().toUpper());
    return found == m_fontFiles.end() ? QString() : found->second;
}

void CMainFrame::SetExactNarrowText(bool on)
{
    g_exactNarrowText.store(on);
}

std::string CMainFrame::ToNarrowText(const QString& text)
{
    if (g_exactNarrowText.load()) {
        bool lossy = false;
        std::string exact = Utf16ToCp1252(text, &lossy);
        if (!lossy && exact.size() <= kExactNarrowTextLimit)
            return exact;
    }
    return Utf16ToUtf8(text);
}

} // namespace orvia
