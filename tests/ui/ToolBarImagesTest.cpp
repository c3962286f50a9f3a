// The tool-bar buttons' images: the short names they show, each bar's image
// size, every button of the main frame's bars drawn at it with its name as
// the tool tip, and the coordinate-space button's image following the space.

#include "ui/ToolBarImages.h"

#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"

#include "support/WidgetApplication.h"

#include <QAction>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

namespace ids = orvia::ui;

TEST(ToolBarImages, ShortNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"New", "Ne"}, {"3D Object", "3DO"}, {"Type On", "TO"}, {"Edit on Output", "EOO"},
        {"Basic Windows", "BW"}, {"", ""}, {"Canvas Color", "CC"}, {"FB1", "FB"}};
    for (const auto& [text, label] : cases)
        EXPECT_EQ(ids::ToolBarImageLabel(QString::fromLatin1(text)), QString::fromLatin1(label)) << text;
}

TEST(ToolBarImages, EveryButtonOfTheMainFramesBarsHasItsImage)
{
    orvia::test::WidgetApplication();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    for (const char* key : {"Main Frame", "ToolBar", "Manipulator", "Preference"})
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
    orvia::CMainFrame core;
    CMainFrameWnd frame(core);
    ASSERT_TRUE(frame.OnCreate());
    const std::pair<uint32_t, QSize> sizes[] = {
        {orvia::cmd::ID_VIEW_STANDARD_BAR, {20, 16}},    {orvia::cmd::ID_VIEW_TOOLS_BAR, {26, 16}},
        {orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR, {39, 16}}, {orvia::cmd::ID_VIEW_TRANSFORM_BAR, {16, 16}},
        {orvia::cmd::ID_VIEW_ALIGNMENT_BAR, {17, 15}},   {orvia::cmd::ID_VIEW_PLAYOUT_MODE_BAR, {16, 16}}};
    for (const auto& [id, size] : sizes) {
        QToolBar* bar = frame.GetToolBar(id);
        ASSERT_NE(bar, nullptr) << id;
        EXPECT_EQ(bar->iconSize(), size) << id;
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || action->data().toUInt() == 0)
                continue;
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
            EXPECT_EQ(action->icon().pixmap(size).size(), size) << action->text().toStdString();
            // A button whose command is not built yet says so in its tool tip.
            const QString tip = frame.HasCommandHandler(action->data().toUInt())
                                    ? action->text()
                                    : CMainFrameWnd::NotBuiltToolTip(action->text());
            EXPECT_EQ(action->toolTip(), tip);
        }
    }

    QAction* space = nullptr;
    for (QAction* action : frame.GetToolBar(orvia::cmd::ID_VIEW_TRANSFORM_BAR)->actions()) {
        if (action->data().toUInt() == orvia::cmd::ID_COORDINATE_SPACE)
            space = action;
    }
    ASSERT_NE(space, nullptr);
    frame.SetCoordinateSpace(0);
    const QImage view = space->icon().pixmap(16, 16).toImage();
    frame.SetCoordinateSpace(1);
    EXPECT_EQ(space->text(), QStringLiteral("Local"));
    EXPECT_NE(space->icon().pixmap(16, 16).toImage(), view) << "the other image";
    frame.SetCoordinateSpace(0);
    EXPECT_EQ(space->icon().pixmap(16, 16).toImage(), view);
}

} // namespace
