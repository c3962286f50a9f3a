// The list, icon and report bases of the browser views: columns, the
// selection by click, Shift-click and Control-click, thumbnail scaling, the
// wheel, the header's sort marks and the report's sorting.

#include "assetbrowser/browserviews/BrowserCellDelegate.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/browserviews/ListViewHeader.h"
#include "document/commands/CommandIds.h"
#include "support/WidgetApplication.h"
#include "views/drops/BrowserDragStarter.h"
#include "BrowserTestViews.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using orvia::assetbrowser::BrowserListForm;
using orvia::assetbrowser::CBrowserCellDelegate;
using orvia::assetbrowser::CBrowserListBox;

namespace {

class BrowserViewBase : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }

    void Click(CBrowserListBox* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        QApplication::sendEvent(list->viewport(), &release);
    }

    std::unique_ptr<orvia::test::CTestCellIcons> MakeIcons(int count, QSize size, int cell)
    {
        auto view = std::make_unique<orvia::test::CTestCellIcons>(count);
        view->resize(size);
        view->SetCellSize(cell);
        view->show();
        view->OnInitialUpdate();
        return view;
    }
};

TEST_F(BrowserViewBase, ColumnsFollowTheWidthAndNeverDropBelowOne)
{
    auto view = MakeIcons(10, QSize(60, 300), 84);
    EXPECT_EQ(view->List()->GetColumnCount(), 1) << "a list narrower than a cell still shows one column";
    view->resize(84 * 3 + 40, 300);
    EXPECT_EQ(view->List()->GetColumnCount(), 3);
}

TEST_F(BrowserViewBase, ClicksSelectOneRangeOrToggle)
{
    auto view = MakeIcons(8, QSize(120, 600), 68);
    CBrowserListBox* list = view->List();
    Click(list, 2, Qt::ShiftModifier);
    EXPECT_EQ(list->SelectedRows(), std::vector<int32_t>{2}) << "shift-click without a selection is a plain click";
    Click(list, 2, Qt::ShiftModifier);
    EXPECT_EQ(list->SelectedRows(), std::vector<int32_t>{2}) << "shift-click on the anchor selects it alone";
    EXPECT_EQ(list->ClickMode(), CBrowserListBox::kClickPlain);
    EXPECT_EQ(list->SelectionState(), CBrowserListBox::kSelectionOne);
    Click(list, 5, Qt::ShiftModifier);
    EXPECT_EQ(list->SelectedRows(), (std::vector<int32_t>{5, 4, 3, 2}));
    EXPECT_EQ(list->SelectionState(), CBrowserListBox::kSelectionSeveral);
    Click(list, 4, Qt::ControlModifier);
    EXPECT_EQ(list->SelectedRows(), (std::vector<int32_t>{5, 3, 2})) << "control-click deselects a selected row";
    Click(list, 0);
    EXPECT_EQ(list->SelectedRows(), std::vector<int32_t>{0});
    EXPECT_EQ(list->GetCurrentItem(), 0);

    // A click below the last row clears everything.
    const QPoint below(5, list->viewport()->height() - 2);
    QMouseEvent press(QEvent::MouseButtonPress, below, list->viewport()->mapToGlobal(below), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    EXPECT_TRUE(list->SelectedRows().empty());
    EXPECT_EQ(list->GetCurrentItem(), -1);
    EXPECT_EQ(list->SelectionState(), CBrowserListBox::kSelectionNone);
}

// The message and image icon grids keep their anchor: Shift-click without
// one selects nothing and sets it, Control-click on the only selected cell
// leaves none.
TEST_F(BrowserViewBase, AListKeepingItsAnchorRangesFromIt)
{
    auto view = MakeIcons(8, QSize(120, 600), 68);
    CBrowserListBox* list = view->List();
    list->SetKeepsAnchor(true);
    Click(list, 2, Qt::ShiftModifier);
    EXPECT_TRUE(list->SelectedRows().empty()) << "no anchor: nothing selected";
    EXPECT_EQ(list->AnchorRow(), 2);
    EXPECT_EQ(list->GetCurrentItem(), 2);
    EXPECT_EQ(list->SelectionState(), CBrowserListBox::kSelectionNone);
    Click(list, 5, Qt::ShiftModifier);
    EXPECT_EQ(list->SelectedRows(), (std::vector<int32_t>{5, 4, 3, 2}));
    Click(list, 2, Qt::ShiftModifier);
    EXPECT_TRUE(list->SelectedRows().empty()) << "shift-click on the anchor selects nothing";
    EXPECT_EQ(list->AnchorRow(), 2);

    list->SetCurrentItem(4);
    Click(list, 4, Qt::ControlModifier);
    EXPECT_TRUE(list->SelectedRows().empty());
    EXPECT_EQ(list->GetCurrentItem(), -1);
    EXPECT_EQ(list->SelectionState(), CBrowserListBox::kSelectionNone);
}

// A plain press on an item waits through the drop source before a drag;
// Escape ends the wait without one, the item stays selected.
TEST_F(BrowserViewBase, APressOnAnItemWaitsThroughTheDropSource)
{
    class CDraggedCells : public orvia::test::CTestCellIcons
    {
    public:
        using CTestCellIcons::CTestCellIcons;
        QMimeData* DragData(int32_t row) override
        {
            asked.push_back(row);
            auto* data = new QMimeData;
            data->setText(QStringLiteral("cell %1").arg(row));
            return data;
        }
        std::vector<int32_t> asked;
    };
    CDraggedCells view(8);
    view.resize(120, 600);
    view.SetCellSize(68);
    view.show();
    view.OnInitialUpdate();
    CBrowserListBox* list = view.List();
    ASSERT_NE(list->DragStarter(), nullptr);
    bool waited = false;
    QTimer::singleShot(10, list->viewport(), [&] {
        waited = true;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &escape);
    });
    Click(list, 3);
    EXPECT_TRUE(waited) << "the press waited for the gesture";
    EXPECT_EQ(view.asked, std::vector<int32_t>{3});
    EXPECT_EQ(list->DragStarter()->LastDrop(), Qt::IgnoreAction);
    EXPECT_EQ(list->SelectedRows(), std::vector<int32_t>{3});
    view.asked.clear();
    Click(list, 5, Qt::ControlModifier);
    EXPECT_TRUE(view.asked.empty()) << "a Control-click drags nothing";
}

TEST_F(BrowserViewBase, ThumbnailsScaleByTheirCellsFactor)
{
    struct Case
    {
        QSize thumbnail;
        int cell;
        QSize drawn;
    };
    const Case cases[] = {
        {{120, 120}, 68, {64, 64}},  // 68/120
        {{110, 55}, 84, {80, 38}},   // 84/110: 42 - 4
        {{105, 105}, 100, {96, 96}}, // 100/105
        {{100, 80}, 60, {56, 44}},   // any other cell: cell/100
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CBrowserCellDelegate::ScaledThumbnailSize(c.thumbnail, c.cell), c.drawn) << "cell " << c.cell;
    }
}

TEST_F(BrowserViewBase, TheWheelStaysInsideTheScrollRange)
{
    auto view = MakeIcons(40, QSize(100, 150), 68);
    QScrollBar* bar = view->PageScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->List()->viewport(), &event);
    };
    wheel(120);
    EXPECT_EQ(bar->value(), 0) << "away from the user at the top stays at 0";
    wheel(-120);
    EXPECT_EQ(bar->value(), QApplication::wheelScrollLines()) << "towards the user: the lines of one notch";
    for (int i = 0; i < 30; ++i)
        wheel(-360);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(view->List()->TopRow(), bar->value()) << "the list follows the bar";
}

TEST_F(BrowserViewBase, NavigationKeysMoveTheCurrentItemByCellsAndRows)
{
    auto view = MakeIcons(10, QSize(68 * 3 + 30, 300), 68);
    CBrowserListBox* list = view->List();
    ASSERT_EQ(list->GetColumnCount(), 3);
    list->SetCurrentItem(1);
    EXPECT_TRUE(view->OnNavigationKey(Qt::Key_Down));
    EXPECT_EQ(list->GetCurrentItem(), 4);
    EXPECT_TRUE(view->OnNavigationKey(Qt::Key_Left));
    EXPECT_EQ(list->GetCurrentItem(), 3);
    EXPECT_TRUE(view->OnNavigationKey(Qt::Key_End));
    EXPECT_EQ(list->GetCurrentItem(), 9);
    view->OnNavigationKey(0, QStringLiteral("i"));
    EXPECT_EQ(list->GetCurrentItem(), 0) << "type-ahead wraps to the first name with the letter";
}

TEST_F(BrowserViewBase, SeveralSelectedGreyTheOneRecordCommands)
{
    orvia::assetbrowser::CBrowserPopupMenu menu;
    menu.AddCommand(orvia::cmd::ID_BROWSER_UPDATE_THUMBNAIL, QStringLiteral("Update Thumbnail"));
    menu.AddCommand(orvia::cmd::ID_BROWSER_LOAD_FROM_DATABASE, QStringLiteral("Open"));
    ASSERT_EQ(menu.actions().size(), 5);
    menu.SetSeveralSelected(true);
    EXPECT_FALSE(menu.Command(orvia::cmd::ID_BROWSER_EDIT_RECORD)->isEnabled());
    EXPECT_TRUE(menu.Command(orvia::cmd::ID_BROWSER_DELETE_RECORD)->isEnabled());
    EXPECT_FALSE(menu.Command(orvia::cmd::ID_BROWSER_UPDATE_RECORD)->isEnabled());
    EXPECT_FALSE(menu.Command(orvia::cmd::ID_BROWSER_UPDATE_THUMBNAIL)->isEnabled());
    EXPECT_FALSE(menu.Command(orvia::cmd::ID_BROWSER_LOAD_FROM_DATABASE)->isEnabled()) << "entry 4 of 3 to 7";
    menu.SetSeveralSelected(false);
    EXPECT_TRUE(menu.Command(orvia::cmd::ID_BROWSER_EDIT_RECORD)->isEnabled());
}

TEST_F(BrowserViewBase, AHeadingsPressShowsItsDownArrowThenItsUpArrow)
{
    orvia::assetbrowser::CListViewHeader header;
    header.InitialiseMarks(3);
    using Header = orvia::assetbrowser::CListViewHeader;
    EXPECT_EQ(header.Mark(0), Header::kMarkDown);
    EXPECT_EQ(header.Mark(1), Header::kMarkNone);
    header.PressColumn(2);
    EXPECT_EQ(header.Mark(2), Header::kMarkDown) << "a new heading shows its down arrow";
    EXPECT_EQ(header.Mark(0), Header::kMarkNone);
    header.PressColumn(2);
    EXPECT_EQ(header.Mark(2), Header::kMarkUp);
    header.PressColumn(2);
    EXPECT_EQ(header.Mark(2), Header::kMarkDown);
}

} // namespace
