// Display data: snapshots handed from the editing thread to a drawing thread,
// and template updates handed over and taken before drawing.

#include "text/engine2d/Engine2DTestSupport.h"

#include "text/engine2d/templates/Legacy2DElement.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

using orvia::test::MakeWindow;

TEST(Engine2DDisplayData, SnapshotHoldsTheTextAsItWasPublished)
{
    auto window = MakeWindow();
    EXPECT_EQ(window->GetDisplayData(), nullptr);
    window->DLObject().AddWideText(QStringLiteral("one\rtwo"));
    window->PublishDisplayData();
    const std::shared_ptr<const CDioTlsData> held = window->GetDisplayData();
    ASSERT_TRUE(held);
    window->DLObject().SetWideText(QStringLiteral("three"));
    EXPECT_EQ(held->RegionText(0), QStringLiteral("one\rtwo"));   // not published yet
    window->PublishDisplayData();
    EXPECT_EQ(window->GetDisplayData()->RegionText(0), QStringLiteral("three"));
    EXPECT_EQ(held->RegionText(0), QStringLiteral("one\rtwo"));   // a held snapshot never changes
    EXPECT_GT(window->GetDisplayData()->m_nGeneration, held->m_nGeneration);

    const CDioTlsData::Glyph& t = window->GetDisplayData()->m_glyphs.front();
    EXPECT_EQ(t.code, U't');
    EXPECT_GE(t.faceId, 0);
    EXPECT_EQ(t.color, 0xFFFFFFFFu);   // opaque white, the default effects
    ASSERT_TRUE(window->GetDisplayData()->m_fonts);
    EXPECT_EQ(window->GetDisplayData()->m_fonts->count(t.fontId), 1u);
}

TEST(Engine2DDisplayData, ExchangeReturnsTheReplacedData)
{
    auto window = MakeWindow();
    CMyDisplayData& data = window->DisplayData();
    window->DLObject().AddWideText(QStringLiteral("on air"));
    window->PublishDisplayData();
    const auto onAir = data.GetTlsData();
    // Fresh data goes in while an update is parsed; the old comes back after.
    auto fresh = data.NewTlsData(CMyDisplayData::kTlsAll);
    const auto previous = data.SetTlsData(fresh);
    EXPECT_EQ(previous, onAir);
    EXPECT_EQ(data.SetTlsData(previous), fresh);
    EXPECT_EQ(data.GetTlsData(), onAir);
}

// The drawing thread reads snapshots while the editing thread replaces the
// text and publishes: every snapshot it sees holds one whole text.
TEST(Engine2DDisplayData, DrawingThreadSeesOnlyWholeTexts)
{
    auto window = MakeWindow();
    window->DLObject().SetWideText(QStringLiteral("frame 0"));
    window->PublishDisplayData();
    std::atomic<bool> done{false};
    std::atomic<int> seen{0};
    std::atomic<int> bad{0};
    std::thread drawing([&] {
        const QRegularExpression whole(QStringLiteral("^frame \\d+ [a-z]+$|^frame 0$"));
        uint64_t last = 0;
        // At least one look, however late the thread starts on a busy machine.
        do {
            const std::shared_ptr<const CDioTlsData> data = window->GetDisplayData();
            if (!whole.match(data->RegionText(0)).hasMatch() || data->m_nGeneration < last)
                ++bad;
            last = data->m_nGeneration;
            ++seen;
        } while (!done.load());
    });
    for (int i = 1; i <= 300; ++i) {
        window->DLObject().SetWideText(QStringLiteral("frame %1 %2").arg(i).arg(QString(i % 7 + 1, QChar(u'x'))));
        window->PublishDisplayData();
    }
    done = true;
    drawing.join();
    EXPECT_GT(seen.load(), 0);
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(window->GetDisplayData()->RegionText(0), QStringLiteral("frame 300 xxxxxxx"));
}

TEST(Engine2DDisplayData, TemplateUpdateIsTakenByTheDrawingThread)
{
    auto window = MakeWindow();
    CPelmar2dCGDLObject& dl = window->DLObject();
    dl.AddWideText(QStringLiteral("Headline"));
    tagTemplate0 settings;
    settings.placement = {0, 100, 400, 160};
    settings.text = QStringLiteral("old score");
    CLegacyRowBased* field = dl.AddLegacy2D(&settings)->RowBased();
    dl.InTemplate(false);
    window->PublishDisplayData();
    const int32_t region = window->DisplayData().ElementList().RegionOf(field);
    ASSERT_EQ(region, 1);

    // The updating thread: new data, new text, hand-over.
    ASSERT_TRUE(field->SetTlsData(field->NewTlsData(window->GetDisplayData())));
    field->ClearAll();
    field->SetText(QStringLiteral("3 : 2"));
    field->SetTLSUpdate(field->GetTlsData(), 0);
    EXPECT_TRUE(field->HasPendingUpdate());
    EXPECT_EQ(window->GetDisplayData()->RegionText(region), QStringLiteral("old score"));

    // The drawing thread takes it before it draws.
    bool taken = false;
    std::thread drawing([&] { taken = field->UpdateIfNeeded(); });
    drawing.join();
    EXPECT_TRUE(taken);
    EXPECT_FALSE(field->UpdateIfNeeded());
    const auto data = window->GetDisplayData();
    EXPECT_EQ(data->RegionText(region), QStringLiteral("3 : 2"));
    const auto placement = std::count_if(data->m_glyphs.begin(), data->m_glyphs.end(), [&](const CDioTlsData::Glyph& g) {
        return g.kind == orvia::engine2d::kElementRowBased && g.region == region;
    });
    EXPECT_EQ(placement, 1);   // the template's placement stays
    EXPECT_EQ(data->RegionText(0), QStringLiteral("Headline"));
    for (const CDioTlsData::Glyph* g : data->RegionGlyphs(region)) {
        if (g->kind == orvia::engine2d::kElementCharacter) {
            EXPECT_GE(g->y, 100);
        }
    }
}

TEST(Engine2DDisplayData, NewerHandOverReplacesOneNotYetTaken)
{
    auto window = MakeWindow();
    tagTemplate0 settings;
    settings.text = QStringLiteral("a");
    CLegacyRowBased* field = window->DLObject().AddLegacy2D(&settings)->RowBased();
    window->PublishDisplayData();
    for (const char* text : {"b", "c"}) {
        field->SetText(QString::fromLatin1(text));
        field->SetTLSUpdate(nullptr, 0);
    }
    ASSERT_TRUE(field->UpdateIfNeeded());
    EXPECT_EQ(window->GetDisplayData()->RegionText(1), QStringLiteral("c"));
}

TEST(Engine2DDisplayData, DisplayableAndDeferredDeletion)
{
    auto window = MakeWindow();
    CMyDisplayData& data = window->DisplayData();
    window->DLObject().AddWideText(QStringLiteral("  "));
    EXPECT_FALSE(data.Displayable(true));
    window->DLObject().AddWideText(QStringLiteral("x"));
    EXPECT_TRUE(data.Displayable(true));
    // An element whose scene node exists waits for the window to let go of it.
    CMyElementObj* x = data.ElementList().At(2);
    x->SetNode(reinterpret_cast<CNode*>(uintptr_t{0x10}));
    ASSERT_TRUE(window->DLObject().DeleteElement(x));
    EXPECT_EQ(data.DeferredCount(), 1u);
    auto deferred = data.TakeDeferredElements();
    ASSERT_EQ(deferred.size(), 1u);
    EXPECT_EQ(deferred.front()->Node(), reinterpret_cast<CNode*>(uintptr_t{0x10}));
    EXPECT_EQ(data.DeferredCount(), 0u);
}

} // namespace
