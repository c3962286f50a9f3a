// The main frame's warnings and prompts, its small commands and its keyboard
// layouts: the "Skip Warnings" box through its message, the message-reading
// warning, the overwrite question before a store, the import and macro-error
// lines, F6, the all-caps override, the US layout translation and the font
// map's rule.

#include "mainframe/MainFrameTestSupport.h"

#include "document/commands/CommandIds.h"
#include "document/ports/MacroEngine.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/WarningDialogs.h"
#include "platform/messaging/MessagePayload.h"
#include "support/AnsweringPresenter.h"
#include "support/LogCapture.h"
#include "text/engine2d/templates/LegacyRowBased.h"

#include <QFile>

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using MainFrameWarningsTest = MainFrameTest;

class NotedCanvasView : public ICanvasView
{
public:
    bool IsLive() const override { return false; }
    void SetLive(bool) override {}
    void DrawNow() override {}
    void ClearPendingText() override {}
    bool StartPlay() override { return false; }
    void TransferSceneToOutput() override {}
    void SetCurrentFrame(int32_t) override {}
    bool HasFocus() const override { return focused; }
    void TakeFocus() override { focused = true; }
    void ActivateFrame() override { ++activations; }
    bool IsFrameBufferPlaying() const override { return false; }
    void PostStopCommand() override {}
    void SendEscape() override {}
    bool GetMaximumViewport(int32_t*, int32_t*) const override { return false; }
    std::optional<bool> HasGLExtension(const char*) override { return extension; }
    bool focused = false;
    int activations = 0;
    std::optional<bool> extension;
};

class NotedWarningBoxes : public IWarningDialogs
{
public:
    int32_t RunWarningBox(const WarningBoxRequest& request) override
    {
        requests.push_back(request);
        if (request.skipFlag && tick)
            *request.skipFlag = 1;
        return answer;
    }
    void ShowMessageReadingError(const QString& text) override { shown.push_back(text); }
    void CloseMessageReadingError() override { ++closed; }
    bool ShowHelp(const QString& file, uint32_t topic) override
    {
        helps.emplace_back(file, topic);
        return helpOpens;
    }
    std::vector<WarningBoxRequest> requests;
    std::vector<QString> shown;
    std::vector<std::pair<QString, uint32_t>> helps;
    int closed = 0;
    int32_t answer = 1;
    bool tick = false;
    bool helpOpens = true;
};

intptr_t ShowWarningMessage(CMainFrame& frame, uintptr_t mode, const QString& text)
{
    intptr_t result = -1;
    EXPECT_TRUE(SendMessage(frame.Receiver(), msg::UWM_SHOW_WARNING, mode, 0, MakePayload<QString>(text), 1000, &result));
    return result;
}

TEST_F(MainFrameWarningsTest, TheSkipWarningsBoxShowsOnlyWhileSomeoneCanAnswerIt)
{
    NotedWarningBoxes boxes;
    ScopedService<IWarningDialogs> boxService(&boxes);
    EXPECT_EQ(ShowWarningMessage(*frame, 0, QStringLiteral("Check the key")), 0) << "no canvas view";
    NotedCanvasView view;
    ScopedService<ICanvasView> viewService(&view);
    EXPECT_EQ(ShowWarningMessage(*frame, 0, QString()), 0) << "no text";
    EXPECT_EQ(ShowWarningMessage(*frame, 0, QStringLiteral("Check the key")), 1);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].type, 0);
    EXPECT_EQ(boxes.requests[0].skipFlag, nullptr) << "mode 0 shares the profile's flag";
    boxes.answer = 2;
    EXPECT_EQ(ShowWarningMessage(*frame, 0, QStringLiteral("Check the key")), 0) << "ended without OK";

    // Mode 1: the frame's own flag; once ticked no box shows, and the
    // profile's value stays as it was.
    boxes.tick = true;
    boxes.answer = 1;
    EXPECT_EQ(ShowWarningMessage(*frame, CMainFrame::kWarningOwnSkipFlag, QStringLiteral("Again")), 1);
    EXPECT_TRUE(frame->GetSkipWarnings());
    const std::size_t shown = boxes.requests.size();
    EXPECT_EQ(ShowWarningMessage(*frame, CMainFrame::kWarningOwnSkipFlag, QStringLiteral("Again")), 1);
    EXPECT_EQ(boxes.requests.size(), shown);
    EXPECT_FALSE(store->GetValue(QStringLiteral("VNXFNTSaveOptions"), QStringLiteral("SkipWarnings")));

    // The profile's flag skips mode 0's box; suppression skips every box.
    store->WriteProfileInt(QStringLiteral("VNXFNTSaveOptions"), QStringLiteral("SkipWarnings"), 1);
    EXPECT_EQ(ShowWarningMessage(*frame, 0, QStringLiteral("Skipped")), 1);
    frame->SetSuppressWarnings(true);
    EXPECT_EQ(ShowWarningMessage(*frame, 0, QStringLiteral("Suppressed")), 0);
    EXPECT_EQ(boxes.requests.size(), shown);
}

TEST_F(MainFrameWarningsTest, AMessageReadingWarningReplacesTheLastAndIsLogged)
{
    NotedWarningBoxes boxes;
    ScopedService<IWarningDialogs> boxService(&boxes);
    LogCapture log;
    frame->ShowMessageWarning(QStringLiteral("Bad record in 00000012.orv"));
    frame->ShowMessageWarning(QStringLiteral("Bad record in 00000013.orv"));
    EXPECT_EQ(boxes.closed, 2);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1], QStringLiteral("Bad record in 00000013.orv"));
    EXPECT_EQ(log.Count("MessageBox", "Bad record in 00000013.orv"), 1u);
    frame->SetSuppressWarnings(true);
    frame->ShowMessageWarning(QStringLiteral("Not shown"));
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(log.Count("MessageBox", "Not shown"), 1u) << "logged all the same";
}

TEST_F(MainFrameWarningsTest, TheStorePathAsksBeforeOverwritingOnlyWhenConfirmationIsOn)
{
    auto answers = std::make_shared<AnsweringPresenter>(IDNO);
    orvia::ServiceOrDefault<PromptService>().SetPresenter(answers);
    document->SetMessageNumber(31);
    const QString existing = SaveNumberedMessage(31);
    ASSERT_TRUE(QFile::exists(existing));
    frame->Preferences().Set(PrefInt::ConfirmOnOverwrite, 1);
    EXPECT_EQ(frame->ConfirmStorePath(), QStringLiteral(".."));
    ASSERT_EQ(answers->texts.size(), 1);
    EXPECT_TRUE(answers->texts[0].startsWith(QStringLiteral("Overwrite existing file?\n") + existing));
    EXPECT_EQ(document->GetMessageNumber(), 31);

    frame->Preferences().Set(PrefInt::ConfirmOnOverwrite, 0);
    frame->Preferences().Set(PrefInt::AutoIncrementOnSave, 1);
    EXPECT_EQ(frame->ConfirmStorePath(), existing);
    EXPECT_EQ(answers->texts.size(), 1) << "nothing asked";
    EXPECT_EQ(document->GetMessageNumber(), 32) << "the number advances";
    orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
}

TEST_F(MainFrameWarningsTest, TheRenderingModeNoticeFollowsTheDriversExtension)
{
    auto answers = std::make_shared<AnsweringPresenter>(IDOK);
    orvia::ServiceOrDefault<PromptService>().SetPresenter(answers);
    NotedCanvasView view;
    ScopedService<ICanvasView> viewService(&view);
    frame->CheckRenderModeSupport(4, 1);
    EXPECT_TRUE(answers->texts.isEmpty()) << "no rendering context";
    view.extension = true;
    frame->CheckRenderModeSupport(0, 3);
    EXPECT_TRUE(answers->texts.isEmpty()) << "3 counts as 0";
    frame->CheckRenderModeSupport(1, 4);
    EXPECT_TRUE(answers->texts.isEmpty()) << "mode 1 is not asked about";
    frame->CheckRenderModeSupport(4, 1);
    view.extension = false;
    frame->CheckRenderModeSupport(0, 1);
    ASSERT_EQ(answers->texts.size(), 2);
    EXPECT_TRUE(answers->texts[0].startsWith(QStringLiteral("Your video card may not support this mode in hardware.")));
    EXPECT_TRUE(answers->texts[1].startsWith(QStringLiteral("Your video card or OpenGL driver does not support")));
    orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
}

TEST_F(MainFrameWarningsTest, HelpOpensTheHelpFileOrSaysWhyNot)
{
    auto answers = std::make_shared<AnsweringPresenter>(IDOK);
    orvia::ServiceOrDefault<PromptService>().SetPresenter(answers);
    NotedWarningBoxes boxes;
    ScopedService<IWarningDialogs> boxService(&boxes);
    const QString help = messageFolder + QStringLiteral("/Orvia.html");
    frame->SetHelpFile(help);
    EXPECT_TRUE(frame->OnCommand(cmd::ID_HELP_FINDER));
    ASSERT_EQ(answers->texts.size(), 1);
    EXPECT_EQ(answers->texts[0], QStringLiteral("Cannot find help file ") + help);
    QFile file(help);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(frame->OnCommand(cmd::ID_HELP_FINDER));
    frame->WinHelp(2001, 1);
    ASSERT_EQ(boxes.helps.size(), 2u);
    EXPECT_EQ(boxes.helps[0].second, 0u) << "the default page";
    EXPECT_EQ(boxes.helps[1].second, 2001u);
    EXPECT_EQ(answers->texts.size(), 1);
    orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
}

class FailingMacros : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return static_cast<int32_t>(result); }
    QString GetMacroErrorText() const override { return QStringLiteral("Line 1:\r\nExpected end"); }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return false; }
    uint32_t result = 0x800A0401u;
};

TEST_F(MainFrameWarningsTest, StatusLinesOfImportsAndFailedMacros)
{
    EXPECT_EQ(frame->ShowImportedMessage(QStringLiteral("C:\\VNX"), QStringLiteral("NEWS1")), 1);
    ASSERT_FALSE(window.status.empty());
    EXPECT_EQ(window.status.back(), QStringLiteral("Imported Varanox! msg - C:\\VNX\\NEWS1"));

    FailingMacros macrosEngine;
    ScopedService<IMacroEngine> engineService(&macrosEngine);
    // The macro code the remote commands and the playback events send.
    EXPECT_EQ(Send(msg::UWM_RUN_MACRO, 0, 0, MakePayload<QString>(QStringLiteral("Orvia.Bad("))),
              static_cast<intptr_t>(0x800A0401u));
    ASSERT_FALSE(window.coloured.empty());
    EXPECT_EQ(window.coloured.back(), std::make_pair(QStringLiteral("Line 1: Expected end"), 0x0000FFu));
    macrosEngine.result = CMainFrame::kMacroAlreadyRunning;
    frame->RunMacroText(QStringLiteral("Orvia.Other"));
    EXPECT_EQ(window.coloured.back().first, QStringLiteral("Another macro is currently executing."));
}

TEST_F(MainFrameWarningsTest, F6AndTheAllCapsOverride)
{
    EXPECT_TRUE(frame->OnCommand(cmd::ID_ACTIVATE_CANVAS));
    EXPECT_TRUE(macros.lines.empty()) << "without a canvas view nothing is recorded";
    NotedCanvasView view;
    ScopedService<ICanvasView> viewService(&view);
    EXPECT_TRUE(frame->OnCommand(cmd::ID_ACTIVATE_CANVAS));
    EXPECT_EQ(view.activations, 1);
    EXPECT_TRUE(view.focused);
    ASSERT_EQ(macros.lines.size(), 1u);
    EXPECT_EQ(macros.lines[0], QStringLiteral("Orvia.ActivateFrame \"Canvas\"\r\n"));

    const bool before = CLegacyRowBased::M_bAllCapsOverride.load();
    EXPECT_TRUE(frame->OnCommand(cmd::ID_ALL_CAPS_OVERRIDE));
    EXPECT_NE(CLegacyRowBased::M_bAllCapsOverride.load(), before);
    ASSERT_FALSE(window.coloured.empty());
    EXPECT_EQ(window.coloured.back().second, 0x00C000u);
    EXPECT_TRUE(frame->OnCommand(cmd::ID_ALL_CAPS_OVERRIDE));
    EXPECT_EQ(CLegacyRowBased::M_bAllCapsOverride.load(), before);
}

// X key codes of the keys the US layout labels Y and Z.
constexpr uint32_t kKeyUsY = 29;
constexpr uint32_t kKeyUsZ = 52;

TEST_F(MainFrameWarningsTest, ForceEnglishTypesWhatTheUsLayoutGivesTheSameKey)
{
    frame->SetActiveKeyboardLayout(QStringLiteral("de"));
    QString text = QStringLiteral("z");
    EXPECT_FALSE(frame->TranslateCharToEnglish(kKeyUsY, false, &text)) << "the preference is off";
    EXPECT_FALSE(frame->SwitchToEnglishLayout(true));
    frame->Preferences().Set(PrefInt::ForceEnglishInUi, 1);
    EXPECT_TRUE(frame->TranslateCharToEnglish(kKeyUsY, false, &text));
    EXPECT_EQ(text, QStringLiteral("y"));
    text = QStringLiteral("Y");
    EXPECT_TRUE(frame->TranslateCharToEnglish(kKeyUsZ, true, &text));
    EXPECT_EQ(text, QStringLiteral("Z"));
    EXPECT_TRUE(frame->SwitchToEnglishLayout(true));
    EXPECT_TRUE(frame->SwitchToEnglishLayout(false));

    // The US key that types "y" types "z" on the German layout.
    QString typed;
    EXPECT_TRUE(frame->CharToVirtualKey(u'y', &typed));
    EXPECT_EQ(typed, QStringLiteral("z"));

    // An English layout changes nothing, and the switch reports false.
    frame->SetActiveKeyboardLayout(QStringLiteral("us"));
    text = QStringLiteral("z");
    EXPECT_FALSE(frame->TranslateCharToEnglish(kKeyUsZ, false, &text));
    EXPECT_FALSE(frame->SwitchToEnglishLayout(true));

    // The input language's change.
    EXPECT_EQ(frame->OnInputLanguageChanged(QStringLiteral("fr_FR")), 0);
    EXPECT_EQ(frame->GetActiveKeyboardLayout(), QStringLiteral("fr"));
    EXPECT_EQ(CMainFrame::LayoutOfLocale(QStringLiteral("en_GB")), QStringLiteral("gb"));
    EXPECT_EQ(CMainFrame::LayoutOfLocale(QStringLiteral("sv_SE")), QStringLiteral("se"));
}

TEST_F(MainFrameWarningsTest, EveryFamilyOfAFontFileIsAKeyOfThatFile)
{
    std::map<QString, QString> map;
    CMainFrame::AddFontFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral(" DejaVu Sans Light ")},
                                QStringLiteral("/fonts/DejaVuSans-ExtraLight.ttf"), map);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[QStringLiteral("DEJAVU SANS LIGHT")], QStringLiteral("/fonts/DejaVuSans-ExtraLight.ttf"));
    CMainFrame::AddFontFamilies({QStringLiteral("DejaVu Sans")}, QStringLiteral("/fonts/DejaVuSans.ttf"), map);
    EXPECT_EQ(map[QStringLiteral("DEJAVU SANS")], QStringLiteral("/fonts/DejaVuSans.ttf")) << "the later file";

    frame->BuildFontNameToFileMap();
    EXPECT_TRUE(frame->GetFontFileName(QStringLiteral("dejavu sans")).endsWith(QStringLiteral(".ttf")));
    EXPECT_TRUE(frame->GetFontFileName(QStringLiteral("No Such Face")).isEmpty());
}

TEST_F(MainFrameWarningsTest, NarrowTextIsUtf8UnlessTheExactConversionFits)
{
    const QString text = QStringLiteral("Caf\u00e9");
    EXPECT_EQ(CMainFrame::ToNarrowText(text), std::string("Caf\xc3\xa9"));
    CMainFrame::SetExactNarrowText(true);
    EXPECT_EQ(CMainFrame::ToNarrowText(text), std::string("Caf\xe9"));
    EXPECT_EQ(CMainFrame::ToNarrowText(QStringLiteral("\u4e2d")), std::string("\xe4\xb8\xad")) << "no replacement";
    EXPECT_EQ(CMainFrame::ToNarrowText(QString(300, QLatin1Char('a'))).size(), 300u);
    CMainFrame::SetExactNarrowText(false);
}

} // namespace
} // namespace orvia::test
