// The SD mixer window through the program: Window > "SD Mixer" shows it
// and makes it the scene's SD mixer view; "New SD Mix" adds an SD mix
// object to the canvas scene and selects it, "Record" gives it the mix of
// the controls, a started mix shows the field it plays, and its stored
// channels name their sources by their place in the window's list.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/control/SDMixerPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SDMixerView.h"
#include "support/app/InProcessProgram.h"
#include "ui/MainFrameWnd.h"
#include "ui/sdmixer/SDMixerViewWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

namespace sd_mixer_window_test {

using orvia::ui::CSDMixerView;

QString PositionOf(const CSDMixerView& view)
{
    const auto* label = view.findChild<QLabel*>(QString::fromLatin1(CSDMixerView::kPositionName));
    return label ? label->text() : QStringLiteral("(no label)");
}

class OrviaAppSDMixerWindow : public orvia::test::InProcessProgramTest
{
};

TEST_F(OrviaAppSDMixerWindow, AMixIsMadeRecordedStartedAndStoredThroughTheWindow)
{
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
    CMainFrameWnd* window = App().GetMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(orvia::Service<orvia::ISDMixerView>(), nullptr) << "no view before the window";

    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_WINDOW_SD_MIXER));
    auto* view = dynamic_cast<CSDMixerView*>(window->findChild<QWidget*>(QString::fromLatin1(CSDMixerView::kObjectName)));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(orvia::Service<orvia::ISDMixerView>(), view);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_WINDOW_SD_MIXER));
    EXPECT_EQ(window->findChildren<QWidget*>(QString::fromLatin1(CSDMixerView::kObjectName)).size(), 1)
        << "one window, brought forward";

    // Channel 1 shows source 3 at 80 %, channel 2 is off; forty fields.
    view->SourceBox(0)->setCurrentIndex(2);
    view->LevelBox(0)->setValue(80);
    view->EnabledBox(0)->setChecked(true);
    view->EnabledBox(1)->setChecked(false);
    view->FieldsBox()->setValue(40);
    QTest::mouseClick(view->NewButton(), Qt::LeftButton);
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSDMixerPrimitive* mix = CSDMixerView::SelectedMix();
    ASSERT_NE(mix, nullptr) << "the new mix is selected";
    ASSERT_NE(mix->GetOwnerNode(), nullptr);
    EXPECT_TRUE(document->GetCurrentScene()->ContainsNode(mix->GetOwnerNode()));
    EXPECT_EQ(mix->GetOwnerNode()->GetEndFrame() - mix->GetOwnerNode()->GetStartFrame(), 20) << "two fields a frame";
    ASSERT_EQ(mix->GetFields().size(), 40u);
    EXPECT_EQ(mix->GetSettings().channels[0].source, 2);
    // Channel 1 (source 3) feeds mixer input 3 at 80 % of 255 on every field.
    const orvia::SDMixFieldRecord& field = mix->GetFields()[5];
    EXPECT_EQ(field.words[3], 1u) << "input 3 has a level";
    EXPECT_EQ(field.words[5 + 3], 204u);
    EXPECT_EQ(field.words[5 + 2], 0u) << "channel 2 is off";

    // Recorded again with a fade from 0 to 100 % over the fields.
    view->FadeBox()->setChecked(true);
    view->StartBox(0)->setValue(0);
    view->EndBox(0)->setValue(100);
    QTest::mouseClick(view->RecordButton(), Qt::LeftButton);
    EXPECT_EQ(mix->GetFields().front().words[5 + 3], 0u);
    EXPECT_EQ(mix->GetFields().back().words[5 + 3], 255u);

    // A started mix shows the field it plays.
    EXPECT_TRUE(PositionOf(*view).isEmpty());
    ASSERT_TRUE(mix->Trigger(false));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->IsFollowing());
    EXPECT_EQ(PositionOf(*view), QStringLiteral("Field 40 of 40"));

    // Stored, the channels name their sources by their place in the
    // window's list, and keep their sources in memory.
    EXPECT_EQ(view->SourceIndex(2), 2);
    EXPECT_EQ(view->SourceAt(3), 3);
    EXPECT_EQ(view->SourceIndex(7), -1);
    EXPECT_EQ(view->SourceAt(4), -1);
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        mix->Serialize(out);
        out.Close();
    }
    EXPECT_GT(file.GetData().size(), 0u);
    EXPECT_EQ(mix->GetSettings().channels[0].source, 2) << "restored after writing";
    // "Load" shows a selected mix's settings.
    view->LevelBox(0)->setValue(10);
    QTest::mouseClick(view->LoadButton(), Qt::LeftButton);
    EXPECT_EQ(view->LevelBox(0)->value(), 80);
    EXPECT_TRUE(view->FadeBox()->isChecked());

    // The object goes: the window stops following it.
    document->GetCurrentScene()->Clear(CSceneGraph::kClearAll | CSceneGraph::kClearFlagged);
    QTest::qWait(3 * CSDMixerView::kFollowIntervalMs);
    EXPECT_FALSE(view->IsFollowing());
    EXPECT_TRUE(PositionOf(*view).isEmpty());

    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(false);
    EXPECT_EQ(EndProgram(), 0);
    EXPECT_EQ(orvia::Service<orvia::ISDMixerView>(), nullptr) << "the view went with the main window";
}

} // namespace sd_mixer_window_test
