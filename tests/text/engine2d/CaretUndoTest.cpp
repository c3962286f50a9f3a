// Caret moves, selection, keyboard input, the engine's undo records, compound
// records and memory marks.

#include "text/engine2d/Engine2DTestSupport.h"

#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"

#include <gtest/gtest.h>

namespace {

using orvia::test::MakeWindow;
using orvia::test::RowTexts;
using Rows = std::vector<QString>;

class Engine2DCaret : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = MakeWindow();
        // A monospaced font, so that columns line up from row to row.
        window->SetFontEffectData(orvia::test::FontOf("DejaVu Sans Mono", 20), EFFPAR());
        dl().AddWideText(QStringLiteral("alpha beta\rgamma"));
    }
    void TearDown() override { CPelmar2dCGWnd::M_bDisableUndo = 0; }

    CPelmar2dCGDLObject& dl() { return window->DLObject(); }
    // (row index, column) of the caret.
    std::pair<int32_t, int32_t> Where() const
    {
        return {window->DisplayData().RowIndexOf(window->DLObject().Caret().row), window->DLObject().Caret().column};
    }

    std::unique_ptr<CPelmar2dCGWnd> window;
};

TEST_F(Engine2DCaret, KeysMoveTheCaret)
{
    struct Step
    {
        uint32_t key;
        bool shift;
        bool control;
        std::pair<int32_t, int32_t> expected;
    };
    const Step steps[] = {
        {36, false, true, {0, 0}},    // Ctrl+Home
        {39, false, false, {0, 1}},   // Right
        {35, false, false, {0, 10}},  // End
        {39, false, false, {1, 0}},   // Right wraps to the next row
        {37, false, false, {0, 10}},  // Left wraps back
        {40, false, false, {1, 5}},   // Down keeps the x as well as it can
        {38, false, false, {0, 5}},   // Up
        {35, false, true, {1, 5}},    // Ctrl+End
        {36, false, false, {1, 0}},   // Home
    };
    for (const Step& s : steps) {
        window->SetKeyState(s.shift, s.control);
        window->OnKeyDown(s.key);
        EXPECT_EQ(Where(), s.expected) << "key " << s.key;
    }
}

TEST_F(Engine2DCaret, WordStepsStopAtWordStartsAcrossRows)
{
    // "alpha beta" / "gamma": forward from the first word's middle, backward
    // from the text's end; a row's end separates words.
    dl().CtrlHomeCursor();
    dl().MoveCaretPos(2);
    const std::pair<int32_t, int32_t> forward[] = {{0, 6}, {1, 0}, {1, 5}};
    for (const auto& expected : forward) {
        EXPECT_TRUE(dl().MoveCaretByWord(true));
        EXPECT_EQ(Where(), expected);
    }
    EXPECT_FALSE(dl().MoveCaretByWord(true)) << "at the end";
    const std::pair<int32_t, int32_t> backward[] = {{1, 0}, {0, 6}, {0, 0}};
    for (const auto& expected : backward) {
        EXPECT_TRUE(dl().MoveCaretByWord(false));
        EXPECT_EQ(Where(), expected);
    }
    EXPECT_FALSE(dl().MoveCaretByWord(false)) << "at the start";
    // A selection goes with the step.
    window->SetKeyState(true, false);
    window->OnKeyDown(39, 3);
    ASSERT_TRUE(window->TextSelected());
    dl().MoveCaretByWord(true);
    EXPECT_FALSE(window->TextSelected());
}

TEST_F(Engine2DCaret, ShiftExtendsTheSelection)
{
    dl().CtrlHomeCursor();
    window->SetKeyState(true, false);
    window->OnKeyDown(39, 6);
    EXPECT_TRUE(window->TextSelected());
    EXPECT_EQ(dl().SelectedText(), "alpha ");
    window->OnKeyDown(40);
    EXPECT_EQ(dl().SelectedText(), "alpha beta\rgamma");
    window->SetKeyState(false, false);
    window->OnKeyDown(37);
    EXPECT_FALSE(window->TextSelected());
    EXPECT_EQ(window->OnEditCopy(), 0);
}

TEST_F(Engine2DCaret, TypingReplacesTheSelectionAndJoinsRows)
{
    dl().CtrlHomeCursor();
    dl().CursorLeftRight(6);
    dl().CursorUpDown(1, true);   // from "beta" down into "gamma"
    ASSERT_EQ(window->OnEditCopy(), 1);
    EXPECT_EQ(window->ClipboardText(), "beta\rgamma");
    window->OnChar2DCG(U'X');
    EXPECT_EQ(RowTexts(*window), (Rows{"alpha X"}));
    window->OnChar2DCG(8, 3);   // three backspaces
    EXPECT_EQ(RowTexts(*window), (Rows{"alph"}));
    window->OnChar2DCG(13);
    window->OnChar2DCG(U'Z');
    EXPECT_EQ(RowTexts(*window), (Rows{"alph", "Z"}));
    dl().HomeCursor();
    window->OnChar2DCG(8);      // backspace at a row's start joins it to the row above
    EXPECT_EQ(RowTexts(*window), (Rows{"alphZ"}));
    EXPECT_EQ(Where(), (std::pair<int32_t, int32_t>{0, 4}));
    window->OnKeyDown(46);      // Delete
    EXPECT_EQ(RowTexts(*window), (Rows{"alph"}));
}

TEST_F(Engine2DCaret, OverwriteReplacesTheCharacterAtTheCaret)
{
    dl().CtrlHomeCursor();
    window->SetInsOvr(false);
    window->OnChar2DCG(U'A');
    window->OnChar2DCG(U'L');
    window->SetInsOvr(true);
    window->OnChar2DCG(U'-');
    EXPECT_EQ(RowTexts(*window), (Rows{"AL-pha beta", "gamma"}));
}

TEST_F(Engine2DCaret, ClickPlacesTheCaretAndDoubleClickSelectsAWord)
{
    window->SetViewTransform(2.0, 2.0, {100, 50});
    const CMyDisplayData& data = window->DisplayData();
    const CMyElementObj* g = data.ElementList().At(10);   // the "g" of "gamma"
    orvia::engine2d::Point32 point{g->GetX() + g->Width() - 1, g->GetY() + 2};
    window->MyClientToScreen(point);
    ASSERT_TRUE(window->PelOnLButtonDown(0, point));
    EXPECT_EQ(Where(), (std::pair<int32_t, int32_t>{1, 1}));
    ASSERT_TRUE(window->OnLButtonDblClk(0, point));
    EXPECT_EQ(dl().SelectedText(), "gamma");
}

TEST_F(Engine2DCaret, FindAndReplace)
{
    int32_t position = 0;
    ASSERT_NE(dl().FindString("BETA", false, true, &position), 0);
    EXPECT_EQ(dl().SelectedText(), "beta");
    EXPECT_EQ(position, 10);
    position = 0;
    EXPECT_EQ(dl().FindString("BETA", true, false, &position), 0);
    position = 0;
    EXPECT_EQ(dl().FindString("alp", false, true, &position), 0);   // not a whole word
    position = 0;
    EXPECT_EQ(dl().ReplaceString("a", "4", false, false, &position), CPelmar2dCGDLObject::kReplacedNextSelected);
    EXPECT_EQ(RowTexts(*window), (Rows{"4lpha beta", "gamma"}));
    EXPECT_EQ(dl().ReplaceAll("a", "@", true, false), 4);
    EXPECT_EQ(RowTexts(*window), (Rows{"4lph@ bet@", "g@mm@"}));
    position = 0;
    EXPECT_EQ(dl().ReplaceString("zzz", "y", false, false, &position), CPelmar2dCGDLObject::kNothingReplaced);
}

TEST_F(Engine2DCaret, UndoAndRedoEachEdit)
{
    const Rows start = RowTexts(*window);
    dl().CtrlEndCursor();
    window->OnChar2DCG(U'!');
    EXPECT_TRUE(dl().EntryAddedToUndoList());
    window->OnChar2DCG(U'?');
    const Rows typed = RowTexts(*window);
    EXPECT_EQ(typed, (Rows{"alpha beta", "gamma!?"}));
    dl().CtrlHomeCursor();
    ASSERT_TRUE(dl().Undo());
    EXPECT_EQ(RowTexts(*window), (Rows{"alpha beta", "gamma!"}));
    EXPECT_EQ(Where(), (std::pair<int32_t, int32_t>{1, 6}));   // the caret comes back with the text
    ASSERT_TRUE(dl().Undo());
    ASSERT_TRUE(dl().Undo());   // the text typed in SetUp
    EXPECT_EQ(RowTexts(*window), (Rows{""}));
    EXPECT_FALSE(dl().Undo());
    ASSERT_TRUE(dl().Redo());
    EXPECT_EQ(RowTexts(*window), start);
    ASSERT_TRUE(dl().Redo());
    ASSERT_TRUE(dl().Redo());
    EXPECT_EQ(RowTexts(*window), typed);
    EXPECT_FALSE(dl().Redo());
    // A new edit drops what could be redone.
    dl().Undo();
    window->OnChar2DCG(U'#');
    EXPECT_FALSE(dl().CanRedo());
}

TEST_F(Engine2DCaret, ATypedNewRowIsTwoRecordsTheTextMovingDownLast)
{
    dl().CtrlHomeCursor();
    dl().CursorLeftRight(5);
    const uint64_t pushed = dl().UndoList().PushCount();
    ASSERT_TRUE(window->OnChar2DCG(13));
    EXPECT_EQ(dl().UndoList().PushCount(), pushed + 2);
    EXPECT_TRUE(dl().EntryAddedToUndoList());
    EXPECT_EQ(RowTexts(*window), (Rows{"alpha", " beta", "gamma"}));
    ASSERT_TRUE(dl().Undo());
    EXPECT_EQ(RowTexts(*window), (Rows{"alpha beta", "", "gamma"})) << "the text goes back up first";
    ASSERT_TRUE(dl().Undo());
    EXPECT_EQ(RowTexts(*window), (Rows{"alpha beta", "gamma"}));
    // A new row inside a longer edit stays part of that edit's one record.
    const uint64_t before = dl().UndoList().PushCount();
    dl().AddWideText(QStringLiteral("x\ry"));
    EXPECT_EQ(dl().UndoList().PushCount(), before + 1);
}

TEST_F(Engine2DCaret, TypedUnitsJoinTheirSurrogateHalvesAndControlsTypeNothing)
{
    dl().CtrlEndCursor();
    struct Case
    {
        std::vector<uint32_t> units;
        const char32_t* typed;   // what the row gains
    };
    const Case cases[] = {
        {{0xD83D, 0xDE00}, U"\U0001F600"},
        {{0xDE00}, U""},               // a low half alone
        {{0xD83D, 0x41}, U"A"},        // a high half without its partner
        {{0x01, 0x1F, 0xFFFF, 0xFFFE}, U""},
        {{0x0301}, U"\u0301"},       // a combining mark goes in
    };
    QString expected = RowTexts(*window).back();
    for (const Case& c : cases) {
        for (uint32_t unit : c.units)
            window->OnChar2DCG(unit);
        expected += QString::fromUcs4(c.typed, static_cast<qsizetype>(std::char_traits<char32_t>::length(c.typed)));
        EXPECT_EQ(RowTexts(*window).back(), expected) << "units from " << c.units.front();
    }
}

TEST_F(Engine2DCaret, CaretMovesAndSwitchedOffUndoAddNoRecords)
{
    const size_t records = dl().UndoList().Count();
    window->OnKeyDown(37);
    EXPECT_FALSE(dl().EntryAddedToUndoList());
    CPelmar2dCGWnd::M_bDisableUndo = 1;
    window->OnChar2DCG(U'x');
    EXPECT_FALSE(dl().EntryAddedToUndoList());
    EXPECT_EQ(dl().UndoList().Count(), records);
}

TEST_F(Engine2DCaret, CompoundRecordUndoesSeveralEditsAtOnce)
{
    const Rows before = RowTexts(*window);
    window->CreateUndoModel();
    window->OnChar2DCG(U'1');
    window->OnChar2DCG(U'2');
    dl().SwapRows(-1);
    ASSERT_TRUE(window->BuildUndoEntry(60));
    EXPECT_EQ(dl().UndoList().Count(), 2u);
    ASSERT_TRUE(dl().Undo());
    EXPECT_EQ(RowTexts(*window), before);
    // A dropped compound record adds nothing, and what could be redone
    // no longer fits the content.
    window->CreateUndoModel();
    window->OnChar2DCG(U'3');
    window->DestroyUndoModel();
    EXPECT_EQ(dl().UndoList().Count(), 1u);
    EXPECT_FALSE(dl().CanRedo());
    EXPECT_FALSE(window->BuildUndoEntry(60));
}

TEST_F(Engine2DCaret, MemoryMarkPutsTheContentBack)
{
    const Rows before = RowTexts(*window);
    const int32_t mark = dl().GetMemMark();
    dl().SetWideText(QStringLiteral("on air\rupdate"));
    EXPECT_EQ(RowTexts(*window), (Rows{"on air", "update"}));
    ASSERT_TRUE(dl().ClearMem(mark));
    EXPECT_EQ(RowTexts(*window), before);
    EXPECT_FALSE(dl().ClearMem(mark));
}

TEST_F(Engine2DCaret, RowCommands)
{
    dl().CtrlHomeCursor();
    ASSERT_TRUE(dl().SwapRows(1));
    EXPECT_EQ(RowTexts(*window), (Rows{"gamma", "alpha beta"}));
    EXPECT_FALSE(dl().SwapRows(1));
    ASSERT_TRUE(window->OnEditInsertRow());
    EXPECT_EQ(RowTexts(*window), (Rows{"gamma", "", "alpha beta"}));
    window->OnChar2DCG(U'm');
    ASSERT_TRUE(window->OnEditDeleteRow());
    EXPECT_EQ(RowTexts(*window), (Rows{"gamma", "alpha beta"}));
    dl().HomeCursor();
    dl().CursorLeftRight(5);
    ASSERT_TRUE(dl().DeleteToEndOfRow());
    EXPECT_EQ(RowTexts(*window), (Rows{"gamma", "alpha"}));
    CMyElementRow* row = window->DisplayData().GetRow(dl().CurrentRow());
    const int32_t before = row->GetRowStartPos().x;
    ASSERT_TRUE(dl().RowShift(39, 12));
    EXPECT_EQ(row->GetRowStartPos().x, before + 12);
    ASSERT_TRUE(dl().InsertRowTab());
    EXPECT_EQ(row->GetNumberOfTabs(), 1);
}

TEST_F(Engine2DCaret, TemplateCaretAndTypingStayInTheTemplate)
{
    tagTemplate0 settings;
    settings.placement = {0, 120, 300, 180};
    settings.text = QStringLiteral("ab\rcd");
    CLegacy2DElement* e = dl().AddLegacy2D(&settings);
    CLegacyRowBased* rb = e->RowBased();
    dl().CtrlHomeCursor();
    dl().CursorLeftRight(1);
    window->OnChar2DCG(U'X');
    window->OnKeyDown(40);
    window->OnChar2DCG(U'Y');
    EXPECT_EQ(rb->GetUnicodeText(true, 13), "aXb\rcdY");
    EXPECT_EQ(rb->CurrentElement()->Code(), U'Y');
    EXPECT_EQ(rb->PreviousElement()->Code(), U'd');
    window->OnChar2DCG(8);
    window->OnChar2DCG(8);
    window->OnChar2DCG(8);
    window->OnChar2DCG(8);   // joins the rows
    EXPECT_EQ(rb->GetUnicodeText(true, 13), "aXb");
    ASSERT_TRUE(dl().Undo());
    EXPECT_EQ(dl().ActiveTemplate()->GetUnicodeText(true, 13), "aXb\r");
    EXPECT_EQ(RowTexts(*window), (Rows{"alpha beta", "gamma"}));
}

// The character the caret is on: the one after it in the free text, none at
// a row's end; in a template the template's character at its caret.
TEST_F(Engine2DCaret, TheCodeAtTheCaretIsTheCharacterAfterIt)
{
    dl().CtrlHomeCursor();
    EXPECT_EQ(dl().CodeAtCaret(), U'a');
    ASSERT_TRUE(dl().MoveCaretPos(6));
    EXPECT_EQ(dl().CodeAtCaret(), U'b');
    dl().EndCursor();
    EXPECT_EQ(dl().CodeAtCaret(), char32_t{0}) << "the end of the row";
    dl().CtrlEndCursor();
    EXPECT_EQ(dl().CodeAtCaret(), char32_t{0}) << "the end of the text";

    tagTemplate0 settings;
    settings.placement = {0, 120, 300, 180};
    settings.text = QStringLiteral("xy");
    ASSERT_NE(dl().AddLegacy2D(&settings), nullptr);
    dl().CtrlHomeCursor();
    EXPECT_EQ(dl().CodeAtCaret(), U'x');
    dl().CursorLeftRight(1);
    EXPECT_EQ(dl().CodeAtCaret(), U'y');
}

} // namespace
