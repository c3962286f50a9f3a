// Advanced text effects reach the air: a slide applied in the "Advanced Text
// Effects" dialog to a text window in a scene gives every character a node
// of its own in that scene, keyed so that its place changes as the message
// plays; a template's new text is keyed the same way; and the message,
// stored and read again, plays its characters keyed.

#include "effects/textfx/AdvncdTextFX.h"
#include "effects/textfx/TextEffectMaker.h"
#include "objects2d/2DCharPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "support/output/TextWindowSetup.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/RecordingGLSceneTest.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/window/Window2D.h"
#include "ui/effectdialogs/AdvncdTextFXDlg.h"

#include <QComboBox>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

class AdvancedTextEffectsOnAir : public orvia::test::RecordingGLSceneTest<>
{
protected:
    void SetUp() override
    {
        RecordingGLSceneTest::SetUp();
        orvia::test::WidgetApplication();
        C2DCharPrimitive::RegisterType();
        scene.SetDefaultFrameBuffer(&output);
        CAdvncdTextFXDlg::SetEffectsFolder(QString::fromStdString(dir.path()));
    }
    void TearDown() override
    {
        CAdvncdTextFXDlg::SetEffectsFolder(QString());
        scene.Clear(CSceneGraph::kClearAll);
        scene.SetDefaultFrameBuffer(nullptr);
        RecordingGLSceneTest::TearDown();
    }
    // A text window on a node of the scene, 100 frames long.
    CWindow2D* AddWindow(const QString& text)
    {
        auto* window = new CWindow2D(CWindow2D::kText);
        auto* owner = new CNode(window, &scene, true);
        owner->AddRef();
        EXPECT_GE(scene.AddLink(owner, nullptr, -1, true), 0);
        owner->Release();
        EXPECT_TRUE(owner->ResizeTransformation(100.0f, 0, 0));
        orvia::test::PrepareText(*window, 320, 80, text);
        return window;
    }
    static std::vector<CNode*> CharacterNodes(CWindow2D& window)
    {
        std::vector<CNode*> nodes;
        for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements()) {
            if (element->Kind() == 0 && element->Node())
                nodes.push_back(element->Node());
        }
        return nodes;
    }
    static double XAt(CNode& node, int32_t frame)
    {
        CAnimationState* state = node.GetAnimationState(frame, 0, true);
        return state ? state->GetAttribute(orvia::attr::XPosition, false) : 0.0;
    }
    // The slide preset as an operator applies it, with its characters 2
    // frames apart and 20 frames each.
    static void ApplySlide(CWindow2D& window)
    {
        CAdvncdTextFXDlg dialog(&window, 1920);
        const int index = dialog.EffectList()->findText(QStringLiteral("Slide Right"));
        ASSERT_GE(index, 0);
        dialog.EffectList()->setCurrentIndex(index);
        dialog.OnSelectEffect(index);
        dialog.CharDelayField()->setValue(2);
        dialog.DurationField()->setValue(20);
        dialog.OnOK();
        ASSERT_EQ(dialog.GetApplyCount(), 1);
    }

    CTextEffectMaker maker;
    orvia::ScopedService<orvia::ITextEffectMaker> installed{&maker};
    orvia::test::TempDir dir;
    orvia::PromptCollector prompts;
    orvia::test::FakeSceneOutput output;
    CSceneGraph scene{false};
};

TEST_F(AdvancedTextEffectsOnAir, TheDialogsApplyKeysEveryCharacterInTheScene)
{
    CWindow2D* window = AddWindow(QStringLiteral("Slide"));
    ApplySlide(*window);
    EXPECT_TRUE(window->UsesAdvancedEffects());
    const std::vector<CNode*> characters = CharacterNodes(*window);
    ASSERT_EQ(characters.size(), 5u);
    const int32_t start = window->GetOwnerNode()->GetStartFrame();
    for (CNode* character : characters) {
        SCOPED_TRACE(character->GetName());
        EXPECT_TRUE(scene.ContainsNode(character)) << "the character's node is on air with the window";
        EXPECT_NE(XAt(*character, start), XAt(*character, start + 30)) << "it slides in";
    }
    // The characters start one after another.
    EXPECT_NE(XAt(*characters[0], start + 4), XAt(*characters[4], start + 4));
}

TEST_F(AdvancedTextEffectsOnAir, AStoredMessageReadAgainPlaysItsCharactersKeyed)
{
    CWindow2D* window = AddWindow(QStringLiteral("Read"));
    ApplySlide(*window);
    const int32_t start = window->GetOwnerNode()->GetStartFrame();
    const std::vector<CNode*> before = CharacterNodes(*window);
    ASSERT_EQ(before.size(), 4u);
    const double from = XAt(*before[0], start);
    const double to = XAt(*before[0], start + 30);
    ASSERT_NE(from, to);

    // The message's window record, stored and read into a fresh window.
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        window->Serialize(out);
        out.Close();
    }
    const auto data = file.GetData();
    const std::vector<uint8_t> stored(data.begin(), data.end());
    auto* read = new CWindow2D(CWindow2D::kText);
    {
        CMemFile source(std::span<const uint8_t>(stored.data(), stored.size()));
        CArchive in(&source, CArchive::load);
        read->Serialize(in);
        in.Close();
    }
    auto* owner = new CNode(read, &scene, true);
    owner->AddRef();
    ASSERT_GE(scene.AddLink(owner, nullptr, -1, true), 0);
    owner->Release();
    EXPECT_TRUE(read->UsesAdvancedEffects());
    const std::vector<CNode*> after = CharacterNodes(*read);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_TRUE(scene.ContainsNode(after[0])) << "joining the scene keeps the effects on";
    EXPECT_DOUBLE_EQ(XAt(*after[0], start), from);
    EXPECT_DOUBLE_EQ(XAt(*after[0], start + 30), to);
}

} // namespace
