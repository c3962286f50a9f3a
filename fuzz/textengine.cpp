// Fuzz target: the 2D text engine's record (CPelmar2dCGWnd::Serialize
// loading: magic, version, window block, then the content that
// orvia::engine2d::EngineRecord reads), as a text window's stream holds it.
//
// Input: the archive bytes of one record. (Pop-on files, which the engine
// also reads, have their own target: popon.)
//
// The record is read into a window of 640 x 200 pixels on a shared font cache
// that already holds a row of text. Checked besides crashes:
// - a refused record throws CArchiveException endOfFile or badSchema and
//   leaves the window as it was (it stores the same bytes);
// - an accepted record stores, the stored record loads into a new window,
//   and that window stores the same bytes (from the second store on).

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/fonts/GlyphFontCache.h"

#include <QString>

#include <cstdint>
#include <memory>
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

std::unique_ptr<CPelmar2dCGWnd> MakeWindow()
{
    auto window = std::make_unique<CPelmar2dCGWnd>(&FontCache());
    window->Resize({0, 0, 640, 200});
    return window;
}

std::vector<uint8_t> Stored(CPelmar2dCGWnd& window)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        window.Serialize(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

std::vector<uint8_t> Reloaded(const std::vector<uint8_t>& stored, const char* what)
{
    auto window = MakeWindow();
    try {
        CMemFile file{std::span<const uint8_t>(stored)};
        CArchive ar(&file, CArchive::load);
        window->Serialize(ar);
        ar.Abort();
    } catch (const CArchiveException& e) {
        Fail("%s does not load: %s", what, e.what());
    }
    return Stored(*window);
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
    auto window = MakeWindow();
    LOGFONTA font = orvia::engine2d::DefaultLogFont();
    font.lfHeight = -30;
    orvia::engine2d::SetFaceName(font, QStringLiteral("DejaVu Sans"));
    window->SetFontEffectData(font, EFFPAR());
    window->DLObject().AddWideText(QStringLiteral("Hi"));
    const std::vector<uint8_t> before = Stored(*window);

    bool accepted = false;
    try {
        CMemFile file{std::span<const uint8_t>(data, size)};
        CArchive ar(&file, CArchive::load);
        window->Serialize(ar);
        ar.Abort();
        accepted = true;
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("record refused: %s", e.what());
        if (e.m_cause != CArchiveException::endOfFile && e.m_cause != CArchiveException::badSchema) {
            Fail("a refused record threw cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
        }
    } catch (const CFileException& e) {
        orvia::fuzz::Note("record refused by the file: %s", e.what());
    }
    if (!accepted) {
        if (Stored(*window) != before) {
            Fail("a refused record changed the window it was read into");
        }
        return 0;
    }
    orvia::fuzz::Note("record read");
    const std::vector<uint8_t> once = Reloaded(Stored(*window), "a record stored from a loaded window");
    const std::vector<uint8_t> twice = Reloaded(once, "a record stored from a reloaded window");
    if (twice != once) {
        Fail("a stored record loads into a window that stores differently");
    }
    return 0;
}
