// The canvas frame's "Read FX" bar: the effect files listed by name, a
// selection read into the canvas, one take at a time, and a bar that goes
// while its take is in a send to the user-interface thread.

#include "ui/ChildFrame.h"
#include "ui/MainFrameWnd.h"
#include "ui/dialogs/ReadEffectsDlg.h"

#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ReadEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        m_core = std::make_unique<orvia::CMainFrame>();
        m_service = std::make_unique<orvia::ScopedService<orvia::CMainFrame>>(m_core.get());
        m_folder = m_core->GetAssetDirectory(QStringLiteral("EFFECTS"));
        QDir().mkpath(m_folder);
        for (const char* name : {"News.efx", "Sport.efx", "Notes.txt"}) {
            QFile file(QDir(m_folder).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override
    {
        for (const char* name : {"News.efx", "Sport.efx", "Notes.txt"})
            QFile::remove(QDir(m_folder).filePath(QString::fromLatin1(name)));
    }

    static void WaitForTakeEnd(CReadEffectsDlg& bar)
    {
        QElapsedTimer timer;
        timer.start();
        while (bar.IsTaking() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::unique_ptr<orvia::CMainFrame> m_core;
    std::unique_ptr<orvia::ScopedService<orvia::CMainFrame>> m_service;
    QString m_folder;
};

TEST_F(ReadEffectsTest, EffectFilesAreListedByNameAndASelectionIsReadAtOnce)
{
    CMfcglView view(nullptr);
    CReadEffectsDlg bar(&view);
    QComboBox* combo = bar.EffectCombo();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("News"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Sport"));

    combo->setCurrentIndex(0);
    combo->activated(0);
    EXPECT_EQ(bar.CurrentEffect(), QStringLiteral("News"));
    EXPECT_EQ(m_core->GetReadEffectsPath(), QDir(m_folder).filePath(QStringLiteral("News.efx")));
}

TEST_F(ReadEffectsTest, ATypedNameIsSelectedOnceWhenTheBoxLosesTheFocus)
{
    CMfcglView view(nullptr);
    CReadEffectsDlg bar(&view);
    QLineEdit* edit = bar.EffectCombo()->lineEdit();
    edit->setText(QStringLiteral("Sport"));
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_EQ(m_core->GetReadEffectsPath(), QDir(m_folder).filePath(QStringLiteral("Sport.efx")));
    // Unchanged: leaving again selects nothing anew.
    m_core->SelectEffect(QString());
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_TRUE(m_core->GetReadEffectsPath().isEmpty());
}

TEST_F(ReadEffectsTest, TwoQuickTakesStartOne)
{
    CMfcglView view(nullptr);
    CReadEffectsDlg bar(&view);
    bar.EffectCombo()->setEditText(QStringLiteral("News"));
    EXPECT_TRUE(bar.TakeEffect());
    EXPECT_FALSE(bar.TakeEffect());
    WaitForTakeEnd(bar);
    EXPECT_FALSE(bar.IsTaking());
    // The take read the effect (the canvas back at frame 0) before it played.
    EXPECT_TRUE(bar.TakeEffect());
    WaitForTakeEnd(bar);
}

TEST_F(ReadEffectsTest, TheBarGoesAtOnceWhileItsTakeSendsToThisThread)
{
    CMfcglView view(nullptr);
    auto bar = std::make_unique<CReadEffectsDlg>(&view);
    bar->EffectCombo()->setEditText(QStringLiteral("News"));
    ASSERT_TRUE(bar->TakeEffect());
    QElapsedTimer timer;
    timer.start();
    bar.reset(); // the worker's send to this thread is served while the bar waits
    EXPECT_LT(timer.elapsed(), static_cast<qint64>(CReadEffectsDlg::kTakeSendTimeoutMs / 3));
}

TEST_F(ReadEffectsTest, TheCanvasFrameCarriesTheBar)
{
    CMainFrameWnd window(*m_core);
    ASSERT_TRUE(window.OnCreate());
    window.AddCanvasView(new CMfcglView(nullptr));
    CChildFrame* frame = window.GetChildFrame();
    ASSERT_NE(frame, nullptr);
    CReadEffectsDlg* bar = frame->ReadEffectsBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame->GetBar(orvia::cmd::ID_VIEW_READ_EFFECTS_BAR), bar);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Read FX"));
    EXPECT_EQ(bar->EffectCombo()->count(), 2);
    bar->EffectCombo()->setEditText(QStringLiteral("News"));
    bar->TakeButton()->click();
    EXPECT_TRUE(bar->IsTaking());
    WaitForTakeEnd(*bar);
}

} // namespace
