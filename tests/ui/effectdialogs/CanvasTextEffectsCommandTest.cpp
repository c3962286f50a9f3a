// "Advanced Text Effects..." from the canvas view's command table: the
// dialog opens on the edited text window with the main frame's "EFFECTS"
// folder and frame rate; what it applies keys the window's characters on
// air and the play buttons follow; nothing opens without a window or
// template under edit. The command's state: enabled while one is under
// edit outside restricted editing, ticked while the window's characters
// animate and effects apply at its caret. A picture imported into a
// window whose characters animate gets its node in the scene at once.

#include "ui/EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "effects/textfx/TextEffectMaker.h"
#include "mainframe/MainFrame.h"
#include "objects2d/2DCharPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/window/Window2D.h"
#include "ui/effectdialogs/AdvncdTextFXDlg.h"
#include "ui/effectdialogs/TextEffectsEditor.h"
#include "views/MfcglView.h"
#include "views/ports/ImportFileChoice.h"

#include <QComboBox>
#include <QSpinBox>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

const CS kEffectsCanvas(720, 486, 9, 10, 0, 0, 29.97f);
constexpr float kEffectsFrameRate = 25.0f;

// What the dialog was opened with, and the slide it applies.
struct EffectsDialogVisit
{
    int runs = 0;
    CPrimitive* target = nullptr;
    QString folder;
    float frameRate = 0.0f;
    bool apply = true;
};

class EffectsPictureChooser : public views::IAssetFileChooser
{
public:
    QString ChooseAssetFile(Kind, QWidget*) override { return file; }
    QString file;
};

class CanvasTextEffectsCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        C2DCharPrimitive::RegisterType();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        m_core = std::make_unique<CMainFrame>();
        m_coreService = std::make_unique<ScopedService<CMainFrame>>(m_core.get());
        ASSERT_TRUE(m_core->SetAssetDirectory(QStringLiteral("EFFECTS"), QString::fromStdString(m_dir.path())));
        m_core->SetFramesPerSecond(kEffectsFrameRate);
        m_editor = std::make_unique<EditorCanvas>(kEffectsCanvas);
        m_documentService = std::make_unique<ScopedService<CTimelineDoc>>(&m_editor->Document());
        m_view = std::make_unique<CMfcglView>(&m_editor->Document());
        ASSERT_TRUE(m_view->OnCreate());
        m_editor->Outputs().Bind(m_view.get());
        m_view->AttachFrameBuffer(m_editor->CanvasBuffer());
        m_scene = m_editor->Document().GetCurrentScene();
        ASSERT_NE(m_scene, nullptr);
        m_window = m_editor->AddText(QStringLiteral("Slide"), 100, 200, 400, 80);
        ASSERT_NE(m_window, nullptr);
        ASSERT_TRUE(m_window->GetOwnerNode()->ResizeTransformation(100.0f, 0, 0));
    }
    void TearDown() override
    {
        CNode::SetRestrictedEditing(false);
        CAdvncdTextFXDlg::SetEffectsFolder(QString());
        if (m_view) {
            m_editor->Outputs().Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        m_documentService.reset();
        m_editor.reset();
        m_coreService.reset();
        m_core.reset();
    }

    // As a click on the node (none: on the empty canvas) selects.
    void Select(CNode* node)
    {
        CTimelineDoc& document = m_editor->Document();
        document.ClearTimelineSelection();
        if (node)
            document.SetSelectedNode(node);
        document.SetCurrentNode(node);
    }
    cmd::CommandState State(uint32_t command)
    {
        cmd::CommandState state;
        EXPECT_TRUE(m_view->OnUpdateCommand(command, state));
        return state;
    }
    // The slide preset applied as an operator does it, then Close.
    int RunSlide(QDialog& shown)
    {
        auto& dialog = static_cast<CAdvncdTextFXDlg&>(shown);
        ++m_visit.runs;
        m_visit.folder = CAdvncdTextFXDlg::EffectsFolder();
        m_visit.frameRate = dialog.GetFrameRate();
        if (m_visit.apply) {
            const int index = dialog.EffectList()->findText(QStringLiteral("Slide Right"));
            EXPECT_GE(index, 0);
            dialog.EffectList()->setCurrentIndex(index);
            dialog.OnSelectEffect(index);
            dialog.DurationField()->setValue(20);
            dialog.OnOK();
        }
        return QDialog::Rejected;
    }
    std::vector<CNode*> CharacterNodes() const
    {
        std::vector<CNode*> nodes;
        for (const auto& element : m_window->LegacyWindow().DisplayData().ElementList().Elements()) {
            if (element->Kind() == 0 && element->Node())
                nodes.push_back(element->Node());
        }
        return nodes;
    }

    TempDir m_dir;
    CTextEffectMaker m_maker;
    ScopedService<ITextEffectMaker> m_makerService{&m_maker};
    EffectsDialogVisit m_visit;
    ui::CTextEffectsEditor m_dialog{[this](QDialog& shown) { return RunSlide(shown); }};
    ScopedService<views::ITextEffectsDialog> m_dialogService{&m_dialog};
    std::unique_ptr<CMainFrame> m_core;
    std::unique_ptr<ScopedService<CMainFrame>> m_coreService;
    std::unique_ptr<EditorCanvas> m_editor;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_documentService;
    std::unique_ptr<CMfcglView> m_view;
    CSceneGraph* m_scene = nullptr;
    CWindow2D* m_window = nullptr;
};

TEST_F(CanvasTextEffectsCommand, TheDialogOnTheEditedWindowKeysItsCharactersAndThePlayButtonsFollow)
{
    Select(m_window->GetOwnerNode());
    EXPECT_TRUE(State(ID_ADVANCED_TEXT_EFFECTS).enabled);
    EXPECT_FALSE(State(ID_ADVANCED_TEXT_EFFECTS).checked) << "no effects yet";
    m_view->UpdateTransportState();
    ASSERT_EQ(m_view->GetTransportState(), 0) << "a still message";

    m_view->OnCommand(ID_ADVANCED_TEXT_EFFECTS);
    ASSERT_EQ(m_visit.runs, 1);
    EXPECT_EQ(m_visit.folder, m_core->GetAssetDirectory(QStringLiteral("EFFECTS")));
    EXPECT_FALSE(m_visit.folder.isEmpty());
    EXPECT_FLOAT_EQ(m_visit.frameRate, kEffectsFrameRate);

    const std::vector<CNode*> characters = CharacterNodes();
    ASSERT_EQ(characters.size(), 5u);
    for (CNode* character : characters)
        EXPECT_TRUE(m_scene->ContainsNode(character)) << character->GetName();
    EXPECT_EQ(m_view->GetTransportState(), 1) << "the keyed characters make the message play";
    EXPECT_TRUE(State(ID_ADVANCED_TEXT_EFFECTS).checked);

    // The characters back in the window's drawing: no longer ticked.
    m_view->OnCommand(ID_ANIMATE_ELEMENTS);
    ASSERT_FALSE(m_window->UsesAdvancedEffects());
    EXPECT_TRUE(State(ID_ADVANCED_TEXT_EFFECTS).enabled);
    EXPECT_FALSE(State(ID_ADVANCED_TEXT_EFFECTS).checked);
}

TEST_F(CanvasTextEffectsCommand, NothingOpensWithoutATargetOrUnderRestrictedEditing)
{
    const struct
    {
        const char* what;
        bool selectWindow;
        bool restricted;
        bool enabled;
    } cases[] = {
        {"nothing selected", false, false, false},
        {"the window selected", true, false, true},
        {"restricted editing", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selectWindow ? m_window->GetOwnerNode() : nullptr);
        CNode::SetRestrictedEditing(c.restricted);
        EXPECT_EQ(State(ID_ADVANCED_TEXT_EFFECTS).enabled, c.enabled);
    }
    CNode::SetRestrictedEditing(false);

    // The command run without a target opens nothing.
    Select(nullptr);
    m_view->OnCommand(ID_ADVANCED_TEXT_EFFECTS);
    EXPECT_EQ(m_visit.runs, 0);

    // Closed without applying: the window keeps drawing its own text.
    Select(m_window->GetOwnerNode());
    m_visit.apply = false;
    m_view->OnCommand(ID_ADVANCED_TEXT_EFFECTS);
    EXPECT_EQ(m_visit.runs, 1);
    EXPECT_FALSE(m_window->UsesAdvancedEffects());
    EXPECT_TRUE(CharacterNodes().empty());
}

TEST_F(CanvasTextEffectsCommand, APictureImportedIntoAnAnimatedWindowGetsItsNodeInTheScene)
{
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    EffectsPictureChooser files;
    files.file = QString::fromStdString(m_dir.file("Logo.png"));
    ASSERT_TRUE(picture.save(files.file));
    ScopedService<views::IAssetFileChooser> filesService(&files);
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("CONFIRM_EMBEDDED_IMAGES"), 0);
    Select(m_window->GetOwnerNode());
    const auto pictureNodes = [&] {
        std::vector<CNode*> nodes;
        for (const auto& element : m_window->LegacyWindow().DisplayData().ElementList().Elements()) {
            if (element->IsImage())
                nodes.push_back(element->Node());
        }
        return nodes;
    };

    // Drawn by the window itself while its characters do not animate.
    m_view->OnCommand(ID_IMPORT_GRAPHIC);
    ASSERT_EQ(pictureNodes().size(), 1u);
    EXPECT_EQ(pictureNodes()[0], nullptr);

    m_view->OnCommand(ID_ADVANCED_TEXT_EFFECTS);
    ASSERT_TRUE(m_window->UsesAdvancedEffects());
    m_view->OnCommand(ID_IMPORT_GRAPHIC);
    const std::vector<CNode*> nodes = pictureNodes();
    ASSERT_EQ(nodes.size(), 2u);
    for (CNode* node : nodes) {
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(m_scene->ContainsNode(node));
    }
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Preference"));
}

} // namespace
} // namespace orvia::test
