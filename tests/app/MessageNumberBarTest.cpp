// The message-number bar the program installs with its canvas frame: with
// messages named rather than numbered, the main frame's reads take the
// message the canvas frame's field names and step the field on through the
// message folder (forward after a read and a read-next, back after a
// read-previous).

#include "app/OrviaApp.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "document/ports/MessageNumberBar.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "support/app/InProcessProgram.h"
#include "ui/ChildFrame.h"
#include "ui/MainFrameWnd.h"
#include "ui/MessageNumberField.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

class OrviaAppMessageNumberBar : public orvia::test::InProcessProgramTest
{
};

TEST_F(OrviaAppMessageNumberBar, NamedReadsTakeAndStepTheCanvasFramesField)
{
    if (!App().GetCanvasView()) {
        EXPECT_EQ(orvia::EglContext::Root(), nullptr) << "only without OpenGL is there no canvas view";
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    }
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    EXPECT_NE(dynamic_cast<orvia::CMessageNumberField*>(orvia::Service<orvia::IMessageNumberBar>()), nullptr)
        << "the canvas frame's field is the bar";
    QLineEdit* field = App().GetMainWindow()->GetChildFrame()->MessageNumberField();
    ASSERT_NE(field, nullptr);

    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    const std::string sample = orvia::test::testDataDir() + "/../../samples/messages/00000001.orv";
    for (const char* message : {"alpha.orv", "beta.orv", "gamma.orv"})
        std::filesystem::copy_file(sample, folder / message, std::filesystem::copy_options::overwrite_existing);

    orvia::CMainFrame* frame = App().GetMainFrame();
    CTimelineDoc* document = App().GetTimelineDoc();
    frame->Preferences().Set(orvia::PrefInt::UseAlphanumericMessages, 1);
    field->setText(QStringLiteral("alpha"));
    Q_EMIT field->returnPressed();

    EXPECT_EQ(frame->OnReadMessage(0, std::nullopt), 1);
    EXPECT_EQ(document->GetMessageDescription(), QStringLiteral("alpha"));
    EXPECT_EQ(field->text(), QStringLiteral("beta")) << "a read steps the field on";
    frame->OnCommand(orvia::cmd::ID_READ_NEXT);
    EXPECT_EQ(document->GetMessageDescription(), QStringLiteral("beta"));
    EXPECT_EQ(field->text(), QStringLiteral("gamma"));
    frame->OnCommand(orvia::cmd::ID_READ_PREVIOUS);
    EXPECT_EQ(document->GetMessageDescription(), QStringLiteral("gamma"));
    EXPECT_EQ(field->text(), QStringLiteral("beta")) << "a read-previous steps back";

    EXPECT_EQ(EndProgram(), 0);
    EXPECT_EQ(orvia::Service<orvia::IMessageNumberBar>(), nullptr) << "withdrawn with the canvas frame";
}

} // namespace
