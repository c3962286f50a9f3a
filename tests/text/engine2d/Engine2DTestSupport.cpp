#include "text/engine2d/Engine2DTestSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "text/TextTestSupport.h"

namespace orvia::test {

LOGFONTA FontOf(const char* face, int32_t pixels, bool bold)
{
    LOGFONTA font = engine2d::DefaultLogFont();
    font.lfHeight = -pixels;
    font.lfWeight = bold ? 700 : 400;
    engine2d::SetFaceName(font, QString::fromLatin1(face));
    return font;
}

EFFPAR EffectsOf(uint32_t rgb, uint8_t alpha)
{
    EFFPAR effects;
    effects.SetFaceColorWithAlpha(engine2d::ColorWithAlpha(rgb, alpha));
    return effects;
}

std::unique_ptr<CPelmar2dCGWnd> MakeWindow()
{
    auto window = std::make_unique<CPelmar2dCGWnd>(&LayoutCache());
    window->Resize({0, 0, 640, 200});
    return window;
}

std::vector<QString> RowTexts(CPelmar2dCGWnd& window)
{
    std::vector<QString> rows;
    CMyDisplayData& data = window.DisplayData();
    for (uint16_t key : data.RowOrder())
        rows.push_back(data.GetRow(key)->get_wide_text(data.ElementList()));
    return rows;
}

std::vector<uint8_t> StoreWindow(CPelmar2dCGWnd& window)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    window.Serialize(ar);
    ar.Close();
    const auto bytes = file.GetData();
    return {bytes.begin(), bytes.end()};
}

void LoadWindow(CPelmar2dCGWnd& window, const std::vector<uint8_t>& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    window.Serialize(ar);
    ar.Close();
}

} // namespace orvia::test
