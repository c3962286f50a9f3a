// The undo history's list dialog: the lines it shows in each mode, the line
// it selects, the step count a picked line gives, and the steps run with it
// on the history.

#include "ui/UndoDialog.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoHost.h"
#include "output/FrameBufferManager.h"
#include "platform/services/ServiceSlot.h"
#include "ui/DocumentDialogs.h"
#include "document/undo/UndoList.h"

#include "support/WidgetApplication.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An edit named by its number; its name is made when the history asks for it.
class NumberedEdit : public CUndoEvent
{
public:
    explicit NumberedEdit(int number) : m_number(number) {}
    bool Undo() override { return true; }
    bool Redo() override { return true; }
    void UpdateName() override { SetName(QStringLiteral("Edit %1").arg(m_number)); }

private:
    int m_number;
};

class UndoDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        for (int n = 1; n <= 5; ++n)
            m_history.Add(new NumberedEdit(n));
    }

    static QStringList Lines(const CUndoDialog& dialog)
    {
        QStringList lines;
        for (int row = 0; row < dialog.List()->count(); ++row)
            lines << dialog.List()->item(row)->text();
        return lines;
    }

    struct Host : orvia::IUndoHost
    {
        void MarkModifiedByUndo(CSceneGraph*) override {}
        bool MakeCanvasContextCurrent() override { return false; }
        void UpdateAllViews(uint32_t, CNode*) override {}
    } m_host;
    CUndoList m_history{&m_host};
};

TEST_F(UndoDialog, UndoModeListsTheUndoableEventsAndCountsBackToThePickedOne)
{
    CUndoDialog dialog(m_history, true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Undo List"));
    EXPECT_EQ(dialog.Title()->text(), QStringLiteral("Undoable States"));
    EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("Undo To"));
    EXPECT_EQ(Lines(dialog), (QStringList{"Edit 1", "Edit 2", "Edit 3", "Edit 4", "Edit 5"}));
    EXPECT_EQ(dialog.List()->currentRow(), 4) << "the newest is selected";
    EXPECT_EQ(dialog.GetCount(), 1);
    dialog.List()->setCurrentRow(1);
    EXPECT_EQ(dialog.GetCount(), 4) << "Edit 2 and every edit after it";

    EXPECT_EQ(CUndoDialog::RunSteps(m_history, true, dialog.GetCount()), 4);
    EXPECT_EQ(m_history.UndoableCount(), 1);
}

TEST_F(UndoDialog, RedoModeListsFromThePositionOnAndCountsForwardToThePickedOne)
{
    ASSERT_EQ(CUndoDialog::RunSteps(m_history, true, 3), 3);
    CUndoDialog dialog(m_history, false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Redo List"));
    EXPECT_EQ(dialog.Title()->text(), QStringLiteral("Redoable States"));
    EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("Redo To"));
    EXPECT_EQ(Lines(dialog), (QStringList{"Edit 3", "Edit 4", "Edit 5"}));
    EXPECT_EQ(dialog.List()->currentRow(), 0) << "the oldest redoable is selected";
    EXPECT_EQ(dialog.GetCount(), 1);
    dialog.List()->setCurrentRow(1);
    EXPECT_EQ(dialog.GetCount(), 2);
    EXPECT_EQ(CUndoDialog::RunSteps(m_history, false, dialog.GetCount()), 2);
    EXPECT_EQ(m_history.UndoableCount(), 4);
    // More steps than the history holds stop at its end.
    EXPECT_EQ(CUndoDialog::RunSteps(m_history, false, 10), 1);
}

TEST_F(UndoDialog, AnEmptySideListsNothingAndRunsNothing)
{
    CUndoDialog dialog(m_history, false);
    EXPECT_EQ(dialog.List()->count(), 0);
    EXPECT_EQ(dialog.GetCount(), 0);
    EXPECT_EQ(CUndoDialog::RunSteps(m_history, false, dialog.GetCount()), 0);
}

} // namespace

namespace {

// The document's undo and redo lists through its dialogs service: the
// names come nearest first, the dialog shows them oldest first, and the
// document runs the count the operator picked.
TEST_F(UndoDialog, TheDocumentsListCommandsRunThePickedSteps)
{
    CTimelineDoc document;
    for (int n = 1; n <= 5; ++n) {
        auto* edit = new NumberedEdit(n);
        edit->UpdateName();
        document.GetUndoList().Add(edit);
    }
    orvia::CDocumentDialogs dialogs(nullptr);
    orvia::ScopedService<orvia::IDocumentDialogs> service(&dialogs);
    QStringList shown;
    dialogs.SetAnswer([&shown](CUndoDialog& dialog) {
        shown = Lines(dialog);
        dialog.List()->setCurrentRow(1);
        return true;
    });
    EXPECT_EQ(document.ShowUndoList(false), 4);
    EXPECT_EQ(shown, (QStringList{"Edit 1", "Edit 2", "Edit 3", "Edit 4", "Edit 5"}));
    EXPECT_EQ(document.GetUndoList().UndoableCount(), 1);
    EXPECT_EQ(document.ShowUndoList(true), 2) << "redo: Edit 2 and Edit 3";
    EXPECT_EQ(shown, (QStringList{"Edit 2", "Edit 3", "Edit 4", "Edit 5"}));
    EXPECT_EQ(document.GetUndoList().UndoableCount(), 3);
    dialogs.SetAnswer([](CUndoDialog&) { return false; });
    EXPECT_EQ(document.ShowUndoList(false), 0) << "cancelled";
}

} // namespace
