// Fuzz target: keys and characters typed into a text window's 2D engine, as
// the canvas view hands them over: character codes (UTF-16 units, from the
// keyboard or an input method's composition), Backspace and Delete, and the
// caret and selection keys.
//
// Input: a run of 3-byte steps: a kind byte (even: a character, odd: a key
// with Shift in bit 1 and Ctrl in bit 2) and a 16-bit code. Checked besides
// crashes and hangs:
// - the window stays editable: a character typed afterwards goes in;
// - the window's record stores, loads into a new window, and that window
//   stores the same bytes;
// - every undo record steps back, and the text is then what it was before.

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/fonts/GlyphFontCache.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

using orvia::fuzz::Fail;

namespace {

constexpr size_t kStep = 3;
// At most this many steps a run: typing is one key at a time.
constexpr size_t kMaxSteps = 400;

CGlyphFontCache& FontCache()
{
    static CGlyphFontCache* cache = new CGlyphFontCache(CGlyphFontCache::kDefaultByteBudget, [](const std::string&) {});
    return *cache;
}

std::unique_ptr<CPelmar2dCGWnd> MakeWindow()
{
    auto window = std::make_unique<CPelmar2dCGWnd>(&FontCache());
    window->Resize({0, 0, 640, 200});
    LOGFONTA font = orvia::engine2d::DefaultLogFont();
    font.lfHeight = -30;
    orvia::engine2d::SetFaceName(font, QStringLiteral("DejaVu Sans"));
    window->SetFontEffectData(font, EFFPAR());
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

// The rows' texts, each row ended by a CR.
QString Text(CPelmar2dCGWnd& window)
{
    CMyDisplayData& data = window.DisplayData();
    data.Layout();
    QString text;
    for (uint16_t key : data.RowOrder()) {
        if (const CMyElementRow* row = data.GetRow(key))
            text += row->get_wide_text(data.ElementList()) + QLatin1Char('\r');
    }
    return text;
}

} // namespace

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
    window->DLObject().AddWideText(QStringLiteral("Hi"));
    window->DLObject().ResetHistory();
    const uint64_t pushedBefore = window->DLObject().UndoList().PushCount();
    const QString start = Text(*window);
    const size_t steps = std::min(size / kStep, kMaxSteps);
    for (size_t i = 0; i < steps; ++i) {
        const uint8_t kind = data[i * kStep];
        const uint32_t code = data[i * kStep + 1] | (uint32_t{data[i * kStep + 2]} << 8);
        if ((kind & 1) == 0) {
            window->OnChar2DCG(code, 1 + (kind >> 5), 0);
        } else {
            window->SetKeyState(kind & 2, kind & 4);
            window->OnKeyDown(code & 0xFF, 1, 0);
        }
    }
    window->SetKeyState(false, false);
    window->DLObject().ClearSelection();
    window->DLObject().CtrlEndCursor();
    const QString typed = Text(*window);
    const QString expected = typed.left(typed.size() - 1) + QStringLiteral("Z\r");
    if (!window->OnChar2DCG(U'Z') || Text(*window) != expected)
        Fail("the window takes no typing after %zu steps", steps);
    const bool allKept = window->DLObject().UndoList().PushCount() - pushedBefore <= CEngineUndoList::kDefaultLimit;
    const std::vector<uint8_t> stored = Stored(*window);
    auto again = MakeWindow();
    try {
        CMemFile file{std::span<const uint8_t>(stored)};
        CArchive ar(&file, CArchive::load);
        again->Serialize(ar);
        ar.Abort();
    } catch (const CArchiveException& e) {
        Fail("the typed window's record does not load: %s", e.what());
    }
    if (Stored(*again) != stored)
        Fail("the typed window's record does not store the same bytes again");
    while (window->DLObject().CanUndo())
        window->DLObject().Undo();
    if (allKept && Text(*window) != start)
        Fail("undoing every record does not bring the first text back");
    return 0;
}
