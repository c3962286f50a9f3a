// The numeric entry box (its range when the maximum lies below the
// minimum, its page step, the whole part taken), the canvas view's "Enter
// Scaling Increment" through it, and the multi-line combo box's paste and
// dropped files.

#include "ui/dialogs/NumericEntryDlg.h"
#include "ui/dialogs/NumericEntryRunner.h"
#include "ui/controls/MultiCombo.h"
#include "ui/controls/SpinEditBase.h"

#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "views/MfcglView.h"
#include "views/ports/NumericEntry.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using orvia::ui::CMultiCombo;
using orvia::ui::CNumericEntryDlg;

class NumericEntryRecordedLines : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    QStringList lines;
};

TEST(NumericEntry, AMaximumBelowTheMinimumRunsAHundredAbove)
{
    orvia::test::WidgetApplication();
    struct Case
    {
        int32_t minimum, maximum, value;
        double shownMaximum, pageStep, shownValue;
    };
    for (const Case& c : {Case{50, 20, 60, 150.0, 15.0, 60.0}, Case{0, 100, 5, 100.0, 10.0, 5.0},
                          Case{0, 100, 250, 100.0, 10.0, 100.0}}) {
        SCOPED_TRACE(c.minimum);
        CNumericEntryDlg dialog;
        dialog.SetRange(c.minimum, c.maximum);
        dialog.SetValue(c.value);
        dialog.Prepare();
        EXPECT_DOUBLE_EQ(dialog.Field()->maximum(), c.shownMaximum);
        EXPECT_DOUBLE_EQ(dialog.Field()->GetControlProperty(4).Real(), c.pageStep);
        EXPECT_DOUBLE_EQ(dialog.Field()->value(), c.shownValue);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Numeric Entry"));
    }
}

TEST(NumericEntry, TheViewsScalingIncrementIsAskedStoredAndRecorded)
{
    orvia::test::WidgetApplication();
    orvia::ui::CNumericEntryRunner runner;
    orvia::ScopedService<orvia::views::INumericEntry> entry(&runner);
    NumericEntryRecordedLines recorder;
    orvia::ScopedService<orvia::IMacroRecorder> recording(&recorder);
    const int32_t before = CPelmar2dCGWnd::M_iScaleIncrement.load();
    CPelmar2dCGWnd::M_iScaleIncrement.store(5);
    CMfcglView view(nullptr);

    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = dynamic_cast<CNumericEntryDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Enter Scaling Increment"));
        EXPECT_DOUBLE_EQ(dialog->Field()->value(), 5.0);
        dialog->Field()->setValue(12.0);
        dialog->accept();
    });
    EXPECT_TRUE(view.OnCommand(orvia::cmd::ID_SCALING_INCREMENT));
    EXPECT_TRUE(shown);
    EXPECT_EQ(CPelmar2dCGWnd::M_iScaleIncrement.load(), 12);
    EXPECT_EQ(recorder.lines, QStringList{QStringLiteral("ActiveCanvas.ScalingIncrement 12")});

    QTimer::singleShot(0, [] {
        if (auto* dialog = dynamic_cast<CNumericEntryDlg*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    view.OnCommand(orvia::cmd::ID_SCALING_INCREMENT);
    EXPECT_EQ(CPelmar2dCGWnd::M_iScaleIncrement.load(), 12) << "Cancel keeps it";
    EXPECT_EQ(recorder.lines.size(), 1);
    CPelmar2dCGWnd::M_iScaleIncrement.store(before);
}

TEST(MultiCombo, PastedLinesBecomeEntries)
{
    struct Case
    {
        const char* text;
        QStringList lines;
    };
    for (const Case& c : {Case{"a\r\nb", {QStringLiteral("a"), QStringLiteral("b")}},
                          Case{"a\nb\n", {QStringLiteral("a"), QStringLiteral("b")}},
                          Case{"one", {QStringLiteral("one")}},
                          Case{"x\n\ny", {QStringLiteral("x"), QString(), QStringLiteral("y")}},
                          Case{"a\r\r\nb", {QStringLiteral("a"), QStringLiteral("b")}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CMultiCombo::PastedLines(QString::fromUtf8(c.text)), c.lines);
    }
    EXPECT_EQ(CMultiCombo::FileLines("first\r\n\r\nsecond\nthird"),
              (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_EQ(CMultiCombo::FileLines("a\r\r\n\r\r"), QStringList{QStringLiteral("a")})
        << "a line of returns alone adds nothing";
}

TEST(MultiCombo, OneDroppedFileAddsItsLinesAndTwoAddNothing)
{
    orvia::test::WidgetApplication();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("names.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Home\r\nAway\r\n");
    file.close();

    CMultiCombo combo;
    int heard = 0;
    combo.SetOnEntriesAdded([&heard] { ++heard; });
    EXPECT_EQ(combo.DropFiles({path, path}), 0);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.DropFiles({folder.filePath(QStringLiteral("missing.txt"))}), 0);
    EXPECT_EQ(combo.DropFiles({QStringLiteral("/") + QString(CMultiCombo::kMostDroppedPathLength, QLatin1Char('x'))}),
              0);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(combo.DropFiles({path}), 2);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Away"));
    EXPECT_EQ(heard, 1);
}

} // namespace
