#include "text/window/TextWindowTestSupport.h"

#include "gl/GLSelect.h"

#include "support/TempDir.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

namespace orvia::test {

ScopedHost::ScopedHost(int32_t width, double aspect)
    : outputWidth(width), pixelAspect(aspect), m_service(this)
{
}

bool ScopedHost::FindCatalogueFont(const QString& name, bool byHotKey, LOGFONTA* font, EFFPAR* effects) const
{
    lookups.push_back(name);
    for (const CatalogueFont& entry : catalogue) {
        const bool match = byHotKey ? (entry.hotKey && entry.name.compare(name, Qt::CaseInsensitive) == 0)
                                    : (!entry.hotKey && entry.name == name);
        if (!match)
            continue;
        *font = entry.font;
        *effects = EFFPAR();
        effects->SetFaceColorWithAlpha(entry.colour | 0xFF000000u);
        return true;
    }
    return false;
}

namespace {

template <class F>
Bytes Store(F&& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

} // namespace

Bytes StoreRecord(CWindow2D& window)
{
    return Store([&](CArchive& ar) { window.Serialize(ar); });
}

Bytes StoreBase(CWindow2D& window)
{
    return Store([&](CArchive& ar) { window.CPrimitive::Serialize(ar); });
}

Bytes StoreEngine(CWindow2D& window)
{
    return Store([&](CArchive& ar) { window.LegacyWindow().Serialize(ar); });
}

void LoadRecord(CWindow2D& window, const Bytes& bytes, uint32_t schema)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    ar.SetObjectSchema(schema);
    window.Serialize(ar);
    ar.Close();
}

Builder& Builder::Narrow(const std::string& text)
{
    Put(static_cast<uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
}

Bytes ReadDataFile(const std::string& relative)
{
    const std::string data = readFile(testDataDir() + "/" + relative);
    return {data.begin(), data.end()};
}

void TextSpanning(CWindow2D& window, int32_t width, int32_t height)
{
    ASSERT_EQ(window.AddText(u"AB"), orvia::S_OK);
    auto& elements = window.LegacyWindow().DisplayData().ElementList().Elements();
    ASSERT_EQ(elements.size(), 2u);
    elements[0]->SetOrigin(0, 0);
    elements[0]->SetOffset({0, 0});
    elements[0]->SetSize(20, 20);
    elements[1]->SetOrigin(width - 20, height - 20);
    elements[1]->SetOffset({0, 0});
    elements[1]->SetSize(20, 20);
}

void ReleaseTestGL()
{
    RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
    SetCurrentContextType(0);
    (void)GL(ContextTypeWin);
}

} // namespace orvia::test
