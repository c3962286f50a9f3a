// Erasing a text window's text under an erase generation: every template's
// rows give up their entries and keep them, the free text stays; stepping
// the generation back and restoring puts each entry back where it stood,
// stepping it on and erasing the recorded entries takes the same ones out
// again. The generation is a 16-bit counter, also when the stored one is
// larger.

#include "text/window/TextWindowTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/WindowGLFixture.h"

#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

namespace {

using TemplateErase = orvia::test::TemplateWindowTest;

TEST_F(TemplateErase, AnEraseIsTakenBackAndDoneAgainEntryForEntry)
{
    const struct
    {
        int32_t stored;     // the generation the window has
        int32_t after;      // the generation of the erase
    } cases[] = {{0, 1}, {41, 42}, {0xFFFF, 0}, {0x12345, 0x2346}};
    ASSERT_NE(AddTemplate(window, 1, QStringLiteral("Head\rline")), nullptr);
    ASSERT_NE(AddTemplate(window, 2, QStringLiteral("Sub")), nullptr);
    CLegacyRowBased* head = window.GetTemplateElement(1)->RowBased();
    CLegacyRowBased* sub = window.GetTemplateElement(2)->RowBased();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        window.LegacyWindow().DisplayData().SetEraseGeneration(c.stored);
        EXPECT_EQ(window.EraseText(), 11);
        EXPECT_EQ(window.GetEraseGeneration(), c.after);
        EXPECT_EQ(head->GetUnicodeText(true, 13), QStringLiteral("\r"));
        EXPECT_EQ(sub->GetUnicodeText(true, 13), QString());
        const CWindow2D::ErasedRows rows = window.CaptureErasedRows();
        ASSERT_EQ(rows.indices.size(), 3u);
        EXPECT_EQ(rows.indices[1], (std::vector<int32_t>{0, 1, 2, 3}));
        EXPECT_EQ(rows.EntryCount(), 11u);

        window.StepEraseGeneration(-1);
        EXPECT_EQ(window.RestoreErasedRows(rows), 11);
        EXPECT_EQ(head->GetUnicodeText(true, 13), QStringLiteral("Head\rline"));
        EXPECT_EQ(sub->GetUnicodeText(true, 13), QStringLiteral("Sub"));
        EXPECT_EQ(window.RestoreErasedRows(rows), 0) << "nothing is kept twice";

        window.StepEraseGeneration(1);
        EXPECT_EQ(window.EraseRecordedRows(rows), 11);
        EXPECT_EQ(head->GetUnicodeText(true, 13), QStringLiteral("\r"));
        window.StepEraseGeneration(-1);
        EXPECT_EQ(window.RestoreErasedRows(rows), 11);
        EXPECT_EQ(head->GetUnicodeText(true, 13), QStringLiteral("Head\rline"));
    }
}

TEST_F(TemplateErase, AWindowWithoutTemplatesErasesNothingButStillCounts)
{
    EXPECT_EQ(window.EraseText(), 0);
    EXPECT_EQ(window.GetEraseGeneration(), 1);
    EXPECT_EQ(window.CaptureErasedRows().EntryCount(), 0u);
}

} // namespace
