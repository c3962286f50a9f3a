// Fuzz target: the stored paragraph record (CRichTextPara::Serialize
// loading), as a text object's stream holds it: magic, version, settings,
// formats and characters.
//
// Input: the archive bytes of one record.
//
// The record is read into a paragraph that already holds text. Checked
// besides crashes:
// - a refused record throws CArchiveException and leaves the paragraph as it
//   was (it stores the same bytes);
// - an accepted record stores, the stored record loads into a new paragraph,
//   and that paragraph stores the same bytes;
// - a loaded paragraph lays out (with and without a width) on a shared font
//   cache.

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/CharFormat.h"
#include "text/richtext/RichTextPara.h"

#include <QString>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

using orvia::fuzz::Fail;

namespace {

CGlyphFontCache& FontCache()
{
    static CGlyphFontCache* cache = new CGlyphFontCache(CGlyphFontCache::kDefaultByteBudget, [](const std::string&) {});
    return *cache;
}

std::vector<uint8_t> Stored(CRichTextPara& para)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        para.Serialize(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

} // namespace

// Fontconfig keeps its configuration (allocated on the first font lookup) for
// the life of the process; the leak checker is told to pass over what the
// library itself holds, and nothing else.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    FontCache();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::CharFormat2A format = orvia::DefaultCharFormat();
    format.SetFaceName("DejaVu Sans");
    format.yHeight = 24 * 20;
    CRichTextPara para(QStringLiteral("Before"), format);
    para.SetSelection(1, 3);
    const std::vector<uint8_t> before = Stored(para);

    bool accepted = false;
    try {
        CMemFile file{std::span<const uint8_t>(data, size)};
        CArchive ar(&file, CArchive::load);
        para.Serialize(ar);
        ar.Abort();
        accepted = true;
    } catch (CArchiveException e) {
        orvia::fuzz::Note("record refused: %s", e.what());
    } catch (CFileException e) {
        orvia::fuzz::Note("record refused by the file: %s", e.what());
    }
    if (!accepted) {
        if (Stored(para) != before) {
            Fail("a refused record changed the paragraph it was read into");
        }
        return 0;
    }
    orvia::fuzz::Note("record read: %d characters", static_cast<int>(para.GetText().size()));
    const std::vector<uint8_t> once = Stored(para);
    CRichTextPara again;
    try {
        CMemFile file{std::span<const uint8_t>(once)};
        CArchive ar(&file, CArchive::load);
        again.Serialize(ar);
        ar.Abort();
    } catch (const CArchiveException& e) {
        Fail("a record stored from a loaded paragraph does not load: %s", e.what());
    }
    if (Stored(again) != once) {
        Fail("a stored record loads into a paragraph that stores differently");
    }
    if (para.GetText().size() <= 256) {
        para.Layout(0.0, &FontCache());
        para.Layout(120.0, &FontCache());
    }
    return 0;
}
