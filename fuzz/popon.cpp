// Fuzz target: pop-on files (CPelmar2dCGWnd::ReadPoponData: a compound
// storage file read through libgsf by CCompoundFile, then its "Text", "Font",
// "Effects" and "Layout" streams checked by CPoponFile).
//
// Input: the bytes of one file.
//
// The file is opened as a compound file and every stream of its root storage
// is read; then it is read as a pop-on page into a window of 640 x 200 pixels
// on a shared font cache that already holds a row of text. Checked besides
// crashes:
// - a compound file that opens lists streams that read back, each no larger
//   than the file and than the stream cap, or refuse with a reason;
// - a refused pop-on file gives a reason and leaves the window as it was; an
//   accepted one leaves a window whose record stores and loads again.

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/records/CompoundFile.h"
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

void ReadAsCompoundFile(std::span<const uint8_t> bytes)
{
    CCompoundFile file;
    std::string error;
    if (!file.Open(bytes, &error)) {
        orvia::fuzz::Note("compound file refused: %s", error.c_str());
        if (error.empty())
            Fail("a refused compound file gave no reason");
        return;
    }
    for (const QString& name : file.StreamNames()) {
        const auto stream = file.ReadStream(name, &error);
        if (!stream) {
            orvia::fuzz::Note("stream \"%s\" refused: %s", name.toUtf8().constData(), error.c_str());
            if (error.empty())
                Fail("a listed stream could not be read and gave no reason");
            continue;
        }
        orvia::fuzz::Note("stream \"%s\": %zu bytes", name.toUtf8().constData(), stream->size());
        if (stream->size() > bytes.size() || stream->size() > CCompoundFile::kMaxStreamSize)
            Fail("a stream of %zu bytes read from a file of %zu bytes", stream->size(), bytes.size());
    }
}

void ReadAsPoponFile(std::span<const uint8_t> bytes)
{
    auto window = MakeWindow();
    window->DLObject().AddWideText(QStringLiteral("Hi"));
    const std::vector<uint8_t> before = Stored(*window);
    if (!window->ReadPoponData(bytes)) {
        orvia::fuzz::Note("pop-on file refused: %s", window->PoponError().c_str());
        if (window->PoponError().empty())
            Fail("a refused pop-on file gave no reason");
        if (Stored(*window) != before)
            Fail("a refused pop-on file changed the window it was read into");
        return;
    }
    orvia::fuzz::Note("pop-on file read");
    const std::vector<uint8_t> stored = Stored(*window);
    auto reloaded = MakeWindow();
    try {
        CMemFile file{std::span<const uint8_t>(stored)};
        CArchive ar(&file, CArchive::load);
        reloaded->Serialize(ar);
        ar.Abort();
    } catch (const CArchiveException& e) {
        Fail("a record stored after a pop-on file does not load: %s", e.what());
    }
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
    const std::span<const uint8_t> bytes(data, size);
    ReadAsCompoundFile(bytes);
    ReadAsPoponFile(bytes);
    return 0;
}
