// CWindow2D: erasing the window's text so that the erase can be taken back.
// Every template's rows give their entries up under a new erase generation
// and keep them; the undo of the erase steps the generation back and puts
// the kept entries back where they stood, its redo steps it on and takes the
// same entries out again. The free text is never erased here.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"

namespace {

// Runs `change` (template, row, running number) on every row of every
// template (region order), each template laid out again afterwards; the
// running number counts the rows over all templates. Returns the sum of
// what `change` answered.
template <class Change>
int32_t ChangeTemplateRows(CMyElementOL& list, Change&& change)
{
    int32_t total = 0;
    size_t rowNumber = 0;
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        CLegacyRowBased* rowBased = list.GetTextRegionPtr(region);
        if (!rowBased)
            continue;
        rowBased->ClearSelection(true);
        EFFPAR scratch;
        int32_t saved = 0;
        rowBased->PreProcess(scratch, saved);
        for (int32_t r = 0; r < rowBased->RowCount(); ++r)
            total += change(*rowBased, r, rowNumber++);
        rowBased->HomeCursor();
        rowBased->PostProcess(scratch, saved);
        rowBased->InsertUnderlines();
    }
    return total;
}

} // namespace

size_t CWindow2D::ErasedRows::EntryCount() const
{
    size_t count = 0;
    for (const std::vector<int32_t>& row : indices)
        count += row.size();
    return count;
}

int32_t CWindow2D::GetEraseGeneration() const
{
    return m_state->engineWindow.DisplayData().EraseGeneration() & kEraseGenerationMask;
}

void CWindow2D::StepEraseGeneration(int32_t step)
{
    m_state->engineWindow.DisplayData().SetEraseGeneration((GetEraseGeneration() + step) & kEraseGenerationMask);
}

// Erases the text of every template under a new erase generation: the
// rows keep the entries for the erase's undo. The free text stays. How
// many entries went.
int32_t CWindow2D::EraseText()
{
    StepEraseGeneration(1);
    const int32_t generation = GetEraseGeneration();
    CMyElementOL& list = m_state->engineWindow.DisplayData().ElementList();
    const int32_t erased = ChangeTemplateRows(list, [generation](CLegacyRowBased& rowBased, int32_t row, size_t) {
        return rowBased.EraseRowEntries(row, generation);
    });
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region)
        RecordTemplateTextOf(list.GetTextRegionPtr(region), region - 1);
    MarkAppearanceChanged();
    return erased;
}

CWindow2D::ErasedRows CWindow2D::CaptureErasedRows() const
{
    ErasedRows rows;
    const int32_t generation = GetEraseGeneration();
    const CMyElementOL& list = m_state->engineWindow.DisplayData().ElementList();
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        const CLegacyRowBased* rowBased = list.GetTextRegionPtr(region);
        for (int32_t r = 0; rowBased && r < rowBased->RowCount(); ++r) {
            rows.positions.emplace_back();
            rows.indices.emplace_back();
            rowBased->KeptRowEntries(r, generation, rows.positions.back(), rows.indices.back());
        }
    }
    return rows;
}

// The entries of the generation after the current one back as recorded
// (the erase undone after StepEraseGeneration(-1)); how many came back.
int32_t CWindow2D::RestoreErasedRows(const ErasedRows& rows)
{
    const int32_t generation = (GetEraseGeneration() + 1) & kEraseGenerationMask;
    static const std::vector<int32_t> kNone;
    CMyElementOL& list = m_state->engineWindow.DisplayData().ElementList();
    const int32_t restored = ChangeTemplateRows(list, [&](CLegacyRowBased& rowBased, int32_t row, size_t n) {
        const bool recorded = n < rows.positions.size() && n < rows.indices.size();
        const int32_t back = rowBased.RestoreRowEntries(row, generation, recorded ? rows.positions[n] : kNone,
                                                        recorded ? rows.indices[n] : kNone);
        if (CLegacyRow* restoredRow = rowBased.GetRow(row)) {
            restoredRow->BaselineAdjust();
            restoredRow->CaretJustify(0, 0, 0);
        }
        return back;
    });
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region)
        RecordTemplateTextOf(list.GetTextRegionPtr(region), region - 1);
    MarkAppearanceChanged();
    return restored;
}

// The recorded entries out again under the current generation (the
// erase done again after StepEraseGeneration(1)); how many went.
int32_t CWindow2D::EraseRecordedRows(const ErasedRows& rows)
{
    const int32_t generation = GetEraseGeneration();
    CMyElementOL& list = m_state->engineWindow.DisplayData().ElementList();
    const int32_t erased = ChangeTemplateRows(list, [&](CLegacyRowBased& rowBased, int32_t row, size_t n) {
        return n < rows.indices.size() ? rowBased.EraseRowEntriesAt(row, generation, rows.indices[n]) : 0;
    });
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region)
        RecordTemplateTextOf(list.GetTextRegionPtr(region), region - 1);
    MarkAppearanceChanged();
    return erased;
}
