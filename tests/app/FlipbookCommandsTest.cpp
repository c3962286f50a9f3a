// Flipbooks on the real main window (offscreen): "Flipbook" on the tools
// bar's Media button makes one of img0001.tga to img0100.tga through the
// "Flipbook Region" dialog, ending at frame 99 from frame 0; "Show
// Flipbook Properties" re-times it for field-based rendering without
// reading the files again and keeps a name the operator gave it; files
// that do not load add nothing; the automation's form names its node. With
// a text window selected the flipbook goes into its text (Yes to the embed
// question), Cancel adds nothing.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "support/app/InProcessProgram.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/window/Window2D.h"
#include "platform/services/ServiceSlot.h"
#include "ui/MainFrameWnd.h"
#include "ui/dialogs/FlipbookRegionDlg.h"
#include "views/MfcglView.h"

#include "support/AnsweringPresenter.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// An uncompressed 24-bit TGA of 4 x 4 pixels, top row first.
bool WriteFlipbookTga(const QString& path, uint8_t shade)
{
    constexpr int kSide = 4;
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = kSide;
    bytes[14] = kSide;
    bytes[16] = 24;
    bytes[17] = 0x20;
    for (int i = 0; i < kSide * kSide; ++i)
        bytes.append(static_cast<char>(shade)).append(static_cast<char>(255 - shade)).append('\x40');
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The tools bar's Media button, held down, offers "Flipbook".
bool ChooseFlipbookOnMediaButton(CMainFrameWnd& window)
{
    QToolBar* tools = window.GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR);
    for (QAction* action : tools ? tools->actions() : QList<QAction*>()) {
        if (action->data().toUInt() != orvia::cmd::ID_INSERT_MEDIA || !action->menu())
            continue;
        auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(action));
        if (!button || !button->isEnabled() || button->popupMode() != QToolButton::DelayedPopup)
            return false;
        for (QAction* item : action->menu()->actions()) {
            if (item->data().toUInt() == orvia::cmd::ID_INSERT_FLIPBOOK) {
                item->trigger();
                QApplication::processEvents();
                return true;
            }
        }
    }
    return false;
}

// Answers the next "Flipbook Region" dialog through `answer`, which fills
// it: polled, since the button's command may run after pending events.
void AnswerFlipbookRegion(std::function<void(CFlipbookRegionDlg&)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* dialog = dynamic_cast<CFlipbookRegionDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
        dialog->accept();
    });
    poll->start();
}

class FlipbookMacroLines : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

CNode* FindFlipbookNode(CSceneGraph& scene, const QString& name)
{
    return scene.FindNodeW(name, nullptr);
}

class FlipbookCommands : public orvia::test::InProcessProgramTest
{
};

TEST_F(FlipbookCommands, AHundredImagesMakeAFlipbookThatTheOperatorRetimesAndRenames)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = App().GetMainWindow();
    CMfcglView* view = App().GetCanvasView();
    CSceneGraph* scene = view->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    orvia::test::TempDir dir;
    auto image = [&](int number) {
        return QString::fromStdString(dir.file("img")) + QStringLiteral("%1.tga").arg(number, 4, 10, QLatin1Char('0'));
    };
    for (int number = 1; number <= 100; ++number)
        ASSERT_TRUE(WriteFlipbookTga(image(number), static_cast<uint8_t>(number)));

    FlipbookMacroLines macros;
    orvia::ScopedService<orvia::IMacroRecorder> macroService(&macros);

    // The tools bar's button, at frame 0.
    AnswerFlipbookRegion([&](CFlipbookRegionDlg& dialog) {
        EXPECT_FALSE(dialog.PlayToEndBox()->isEnabled()) << "only while pauses are ignored";
        dialog.FirstFileEdit()->setText(image(1));
        dialog.LastFileEdit()->setText(image(100));
        dialog.LoopBox()->setChecked(true);
    });
    ASSERT_TRUE(ChooseFlipbookOnMediaButton(*window));
    CNode* node = FindFlipbookNode(*scene, QStringLiteral("Flipbook--img"));
    ASSERT_NE(node, nullptr);
    auto* flipbook = dynamic_cast<CFlipbookPrimitive*>(node->GetPrimitive());
    ASSERT_NE(flipbook, nullptr);
    EXPECT_EQ(flipbook->GetImageCount(), 100);
    EXPECT_EQ(node->GetStartFrame(), 0);
    EXPECT_EQ(node->GetEndFrame(), 99);
    EXPECT_TRUE(flipbook->GetLoop());
    ASSERT_EQ(macros.lines.size(), 1u);
    EXPECT_EQ(macros.lines[0], QStringLiteral("ActiveCanvas.Scene.AddFlipbook \"%1\", \"%2\", \"Flipbook--img\"\r\n")
                                   .arg(image(1), image(100)));

    // Field based alone: two images a frame, the images as they were.
    const C2DObjectPrimitive* firstImage = flipbook->PageImage(0);
    AnswerFlipbookRegion([&](CFlipbookRegionDlg& dialog) {
        EXPECT_EQ(dialog.FirstFileEdit()->text(), image(1));
        dialog.FieldBasedBox()->setChecked(true);
    });
    ASSERT_TRUE(view->OnCommand(orvia::cmd::ID_SHOW_FLIPBOOK_PROPERTIES));
    EXPECT_EQ(node->GetEndFrame(), 49);
    EXPECT_EQ(flipbook->PageImage(0), firstImage) << "not read again";

    // Renamed by the operator, then given fewer files: the name stays.
    node->SetName(QStringLiteral("Countdown"));
    AnswerFlipbookRegion([&](CFlipbookRegionDlg& dialog) { dialog.LastFileEdit()->setText(image(50)); });
    ASSERT_TRUE(view->OnCommand(orvia::cmd::ID_SHOW_FLIPBOOK_PROPERTIES));
    EXPECT_EQ(QString::fromStdString(node->GetName()), QStringLiteral("Countdown"));
    EXPECT_EQ(flipbook->GetImageCount(), 50);
    EXPECT_EQ(node->GetEndFrame(), 24);

    // Files that do not all load add nothing.
    const int nodesBefore = scene->NodeCount();
    AnswerFlipbookRegion([&](CFlipbookRegionDlg& dialog) {
        dialog.FirstFileEdit()->setText(image(1));
        dialog.LastFileEdit()->setText(image(101));
    });
    EXPECT_TRUE(ChooseFlipbookOnMediaButton(*window));
    EXPECT_EQ(scene->NodeCount(), nodesBefore);

    // The automation's form.
    ASSERT_TRUE(view->AddFlipbook(image(1), image(10), QStringLiteral("Intro")));
    EXPECT_EQ(macros.lines.size(), 1u) << "the automation's form records nothing";
    CNode* intro = FindFlipbookNode(*scene, QStringLiteral("Flipbook--Intro"));
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(dynamic_cast<CFlipbookPrimitive*>(intro->GetPrimitive())->GetLoop());
    ASSERT_TRUE(view->AddFlipbook(image(1), image(10), QStringLiteral("Flipbook--Outro")));
    EXPECT_NE(FindFlipbookNode(*scene, QStringLiteral("Flipbook--Outro")), nullptr);
    EXPECT_FALSE(view->AddFlipbook(image(1), QStringLiteral("/elsewhere/img0010.tga"), QStringLiteral("Far")));
}

class FlipbookEmbedded : public orvia::test::InProcessProgramTest
{
};

TEST_F(FlipbookEmbedded, ASelectedTextWindowTakesTheFlipbookIntoItsText)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    prompts.SetHeadless(true);
    CMainFrameWnd* window = App().GetMainWindow();
    CMfcglView* view = App().GetCanvasView();
    CSceneGraph* scene = view->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    orvia::test::TempDir dir;
    auto image = [&](int number) {
        return QString::fromStdString(dir.file("img")) + QStringLiteral("%1.tga").arg(number, 4, 10, QLatin1Char('0'));
    };
    for (int number = 1; number <= 10; ++number)
        ASSERT_TRUE(WriteFlipbookTga(image(number), static_cast<uint8_t>(number * 20)));
    ASSERT_TRUE(view->OnCommand(orvia::cmd::ID_INSERT_TEXT_WINDOW));
    CNode* textNode = App().GetTimelineDoc()->GetSelectedNode(scene);
    auto* text = textNode ? dynamic_cast<CWindow2D*>(textNode->GetPrimitive()) : nullptr;
    ASSERT_NE(text, nullptr);
    const auto flipbookElements = [text] {
        int count = 0;
        for (const auto& element : text->LegacyWindow().DisplayData().ElementList().Elements())
            count += element->Kind() == orvia::engine2d::kElementFlipbook ? 1 : 0;
        return count;
    };
    const auto answerRun = [&](CFlipbookRegionDlg& dialog) {
        dialog.FirstFileEdit()->setText(image(1));
        dialog.LastFileEdit()->setText(image(10));
    };
    // Cancel to the question: nothing anywhere.
    auto cancel = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDCANCEL);
    prompts.SetHeadless(false);
    prompts.SetPresenter(cancel);
    AnswerFlipbookRegion(answerRun);
    ASSERT_TRUE(ChooseFlipbookOnMediaButton(*window));
    prompts.SetPresenter(nullptr);
    prompts.SetHeadless(true);
    ASSERT_EQ(cancel->texts.size(), 1);
    EXPECT_EQ(cancel->texts[0], QStringLiteral("Embed flipbook in \"%1\"?\n(Select No to add to scene, Cancel to Abort)")
                                    .arg(QString::fromStdString(textNode->GetName())));
    EXPECT_EQ(flipbookElements(), 0);
    EXPECT_EQ(FindFlipbookNode(*scene, QStringLiteral("Flipbook--img")), nullptr);
    // Yes (unattended): an element of the window's text, no node.
    AnswerFlipbookRegion(answerRun);
    ASSERT_TRUE(ChooseFlipbookOnMediaButton(*window));
    EXPECT_EQ(flipbookElements(), 1);
    EXPECT_EQ(FindFlipbookNode(*scene, QStringLiteral("Flipbook--img")), nullptr);
}

} // namespace
