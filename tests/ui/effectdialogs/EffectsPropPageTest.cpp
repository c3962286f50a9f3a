// The "Effects" page of the properties window, driven as an operator does:
// the available list follows the selected object's type and frame, "Add"
// and "<< Remove" change its effect list in the order the active list shows,
// the up-down moves the selected effect, refusals are told, and the selected
// effect's settings dialog is hosted below the key buttons, and a Static
// image effect, which has none, opens its own settings modally.

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "effects/ObjectEffect.h"
#include "effects/ObjectEffectFactory.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/image/ImageEffect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "ui/effectdialogs/ImageEffectDlg.h"
#include "gl/glsl/GLSLProgram.h"
#include "output/FrameBufferManager.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/effectdialogs/EffectsPropPage.h"
#include "ui/effectdialogs/SoftMaskDlg.h"
#include "ui/effectdialogs/StaticEffectDlg.h"
#include "ui/controls/TimeCode.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// An effect of any kind that initialises without a GL context.
class ReadyEffect : public CObjectEffect
{
public:
    ReadyEffect(CPrimitive* owner, int32_t kind, const QString& name) : CObjectEffect(owner)
    {
        m_nType = kind;
        m_strName = name;
    }
    bool Initialize() override { return initializes; }
    void OnKeyFramesChanged(int32_t) override {}
    bool initializes = true;
};

// Makes ready effects under the catalogue's names; `failing` kinds fail to initialise.
class ReadyFactory : public orvia::IObjectEffectFactory
{
public:
    std::unique_ptr<orvia::IObjectEffect> Create(int32_t kind, CPrimitive* owner) override
    {
        static const std::map<int32_t, QString> names = {
            {orvia::effects::kGlow, "Glow"},           {orvia::effects::kParticleSystem, "Particles"},
            {orvia::effects::kMetallicPaint, "Metallic Paint"}, {orvia::effects::kToon, "Toon"},
            {orvia::effects::kSoftMask, "Soft Mask"},   {orvia::effects::kColorShift, "Color Shift"},
            {orvia::effects::kTextWindowGlow, "Edge - Border"}, {orvia::effects::kRefraction, "Refraction"},
            {orvia::effects::kEdgeBorder3D, "3DEdge - Border"},
        };
        const auto it = names.find(kind);
        if (it == names.end()) {
            return nullptr;
        }
        auto effect = std::make_unique<ReadyEffect>(owner, kind, it->second);
        effect->initializes = kind != failing;
        return effect;
    }
    int32_t failing = -1;
};

// The canvas view: it records the document's notices.
class RecordingCanvas : public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t hint, void*) override { hints.push_back(hint); }
    bool IsCanvasView() const override { return true; }
    std::vector<uint32_t> hints;
};

QStringList Lines(const QListWidget& list)
{
    QStringList lines;
    for (int row = 0; row < list.count(); ++row) {
        lines << list.item(row)->text();
    }
    return lines;
}

class EffectsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        document.AddView(&canvas);
    }
    void TearDown() override
    {
        document.RemoveView(&canvas);
        for (CNode* node : nodes) {
            node->Release();
        }
    }
    CNode* Node(int32_t type)
    {
        CNode* node = orvia::test::MakeNode(type, QStringLiteral("Object"));
        node->AddRef();
        EXPECT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
        nodes.push_back(node);
        return node;
    }
    void Choose(CEffectsPropPage& page, const QString& name)
    {
        const auto found = page.AvailableList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        page.AvailableList()->setCurrentItem(found.front());
    }
    void AddNamed(CEffectsPropPage& page, const QString& name)
    {
        Choose(page, name);
        page.AddButton()->click();
    }

    ReadyFactory factory;
    orvia::ScopedService<orvia::IObjectEffectFactory> installed{&factory};
    CTimelineDoc document;
    RecordingCanvas canvas;
    orvia::PromptCollector prompts;
    std::vector<CNode*> nodes;
};

TEST_F(EffectsPage, OffersTheEntriesOfTheObjectsTypeInsideItsActiveTransformation)
{
    CEffectsPropPage page(&document);
    CNode* image = Node(orvia::ptype::Image2D);
    page.SetSelectedObject(image->GetPrimitive());
    QStringList offered = Lines(*page.AvailableList());
    EXPECT_EQ(offered.size(), 9 + 23) << "0-8 and 14-36";
    EXPECT_TRUE(offered.contains("Burst"));
    EXPECT_TRUE(offered.contains("Color Shift"));
    EXPECT_TRUE(offered.contains("3DEdge - Border"));
    EXPECT_FALSE(offered.contains("Edge - Border"));
    EXPECT_FALSE(offered.contains("Toon"));
    QStringList sorted = offered;
    sorted.sort();
    EXPECT_EQ(offered, sorted) << "the available list is sorted by name";

    CNode* window = Node(orvia::ptype::TextWindow);
    page.SetSelectedObject(window->GetPrimitive());
    offered = Lines(*page.AvailableList());
    EXPECT_TRUE(offered.contains("Edge - Border"));
    EXPECT_FALSE(offered.contains("Color Shift"));

    CNode* group = Node(orvia::ptype::Group);
    page.SetSelectedObject(group->GetPrimitive());
    EXPECT_TRUE(Lines(*page.AvailableList()).isEmpty()) << "a group without children";
    CNode* child = Node(orvia::ptype::Image2D);
    ASSERT_TRUE(group->AddChild(child));
    page.Refresh();
    EXPECT_EQ(Lines(*page.AvailableList()), QStringList{"Soft Mask"});

    // Outside the active transformation nothing is offered and Add stays off.
    page.SetSelectedObject(image->GetPrimitive());
    image->GetActiveTransformation()->SetCurrentFrame(500);
    ASSERT_FALSE(image->IsFrameInRange(image->GetPrimitive()->GetCurrentFrame()));
    page.Refresh();
    EXPECT_EQ(page.AvailableList()->count(), 0);
    EXPECT_FALSE(page.AddButton()->isEnabled());
}

TEST_F(EffectsPage, AddsRemovesAndOrdersEffectsAndTellsTheDocument)
{
    CEffectsPropPage page(&document);
    CNode* node = Node(orvia::ptype::Character3D);
    CPrimitive* object = node->GetPrimitive();
    page.SetSelectedObject(object);
    EXPECT_FALSE(page.RemoveButton()->isEnabled());
    EXPECT_FALSE(page.OrderControl()->isEnabled());

    AddNamed(page, "Soft Mask");
    ASSERT_EQ(object->GetEffectCount(), 1);
    EXPECT_EQ(page.GetActivePosition(), 0);
    EXPECT_FALSE(page.OrderControl()->isEnabled()) << "below two effects";
    const uint32_t notice = orvia::hint::Pack(orvia::hint::kAttributeChanged, 25);
    EXPECT_NE(std::find(canvas.hints.begin(), canvas.hints.end(), notice), canvas.hints.end());

    // "Fire + Smoke" adds two particle systems after the selected effect,
    // made from their presets and keyed at the current frame.
    AddNamed(page, "Fire + Smoke");
    ASSERT_EQ(object->GetEffectCount(), 3);
    EXPECT_EQ(Lines(*page.ActiveList()), (QStringList{"Soft Mask", "Fire", "Smoke"}));
    auto* smoke = dynamic_cast<CParticleSystem*>(object->GetEffectAt(2));
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetPreset(), orvia::effects::kPresetSmoke);
    EXPECT_EQ(smoke->GetCount(), 200);
    EXPECT_EQ(smoke->GetKeys().size(), 1u);
    EXPECT_TRUE(page.OrderControl()->isEnabled());

    // A second soft mask is refused and told.
    AddNamed(page, "Soft Mask");
    EXPECT_EQ(object->GetEffectCount(), 3);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().back().text, CEffectsPropPage::kOnlyOneInstance);

    // The first effect moved up changes nothing; moved down it swaps.
    page.ActiveList()->setCurrentRow(0);
    page.OrderUpButton()->click();
    EXPECT_EQ(Lines(*page.ActiveList()).front(), "Soft Mask");
    page.OrderDownButton()->click();
    EXPECT_EQ(Lines(*page.ActiveList()), (QStringList{"Fire", "Soft Mask", "Smoke"}));
    EXPECT_EQ(page.GetActivePosition(), 1);

    // Removing every effect leaves -1 and "<< Remove" disabled.
    for (int i = 0; i < 3; ++i) {
        page.RemoveButton()->click();
    }
    EXPECT_EQ(object->GetEffectCount(), 0);
    EXPECT_EQ(page.GetActivePosition(), -1);
    EXPECT_FALSE(page.RemoveButton()->isEnabled());
    EXPECT_TRUE(page.AddButton()->isEnabled());
}

TEST_F(EffectsPage, RefusalsAndFailures)
{
    CEffectsPropPage page(&document);
    CNode* parent = Node(orvia::ptype::Character3D);
    CNode* child = Node(orvia::ptype::Character3D);
    ASSERT_TRUE(parent->AddChild(child));
    // The parent draws with the metallic paint's program.
    CGLSLProgram program;
    program.SetName("Metallic Paint");
    parent->GetPrimitive()->SetShaderProgram(&program);
    page.SetSelectedObject(child->GetPrimitive());
    AddNamed(page, "Toon");
    AddNamed(page, "Metallic Paint");
    ASSERT_EQ(prompts.Count(), 2u);
    EXPECT_EQ(prompts.Records()[0].text, "This effect is not compatible with Metallic Paint");
    EXPECT_EQ(prompts.Records()[1].text, CEffectsPropPage::kOnlyOneInstance);
    EXPECT_EQ(child->GetPrimitive()->GetEffectCount(), 0);
    parent->GetPrimitive()->SetShaderProgram(nullptr);

    // An effect that fails to initialise is dropped silently.
    factory.failing = orvia::effects::kToon;
    AddNamed(page, "Toon");
    EXPECT_EQ(child->GetPrimitive()->GetEffectCount(), 0);
    EXPECT_EQ(prompts.Count(), 2u);

    // The 2D edge border on a text window only (offered to it alone).
    CNode* window = Node(orvia::ptype::TextWindow);
    page.SetSelectedObject(window->GetPrimitive());
    AddNamed(page, "Edge - Border");
    EXPECT_EQ(window->GetPrimitive()->GetEffectCount(), 1);

    // Edge rays are refused on a mesh optimised into triangle strips.
    auto* mesh = new CWavefrontPrimitive;
    auto* meshNode = new CNode(mesh, nullptr, true);
    meshNode->AddRef();
    nodes.push_back(meshNode);
    ASSERT_TRUE(meshNode->ResizeTransformation(100.0f, 0, 0));
    mesh->SetTriangleStrip(true);
    page.SetSelectedObject(mesh);
    AddNamed(page, "Edge Rays");
    ASSERT_EQ(prompts.Count(), 3u);
    EXPECT_EQ(prompts.Records().back().text,
              "The Edge Rays effect cannot be used on meshes \noptimized to use triangle strips.");
    page.SetSelectedObject(window->GetPrimitive());

    // Nothing is added while the canvas has no view.
    document.RemoveView(&canvas);
    AddNamed(page, "Soft Mask");
    EXPECT_EQ(window->GetPrimitive()->GetEffectCount(), 1);
    document.AddView(&canvas);
}

TEST_F(EffectsPage, HostsTheSelectedEffectsDialogAndStepsOnlyKeyedKinds)
{
    // The real effects and their dialogs.
    CObjectEffectFactory real;
    orvia::ScopedService<orvia::IObjectEffectFactory> realInstalled{&real};
    CEffectsPropPage page(&document);
    page.resize(400, 700);
    page.show();
    CNode* node = Node(orvia::ptype::Character3D);
    CPrimitive* object = node->GetPrimitive();
    object->AddEffect(std::unique_ptr<orvia::IObjectEffect>(object->CreateObjectEffect(orvia::effects::kSoftMask)));
    object->AddEffect(std::unique_ptr<orvia::IObjectEffect>(object->CreateObjectEffect(orvia::effects::kColorShift)));
    page.SetSelectedObject(object);
    EXPECT_TRUE(page.PrevKeyButton()->isVisible());
    auto* mask = dynamic_cast<CSoftMaskDlg*>(page.ObjectEffectDialog());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetEffect(), object->GetEffectAt(0));
    EXPECT_EQ(mask->parentWidget(), &page);
    EXPECT_EQ(mask->x(), std::max(0, page.PrevKeyButton()->x() - CEffectsPropPage::kDialogLeftOfPrevButton));
    EXPECT_EQ(mask->y(), page.PrevKeyButton()->geometry().bottom() + 1);

    // Another kind closes the dialog and opens its own.
    page.ActiveList()->setCurrentRow(1);
    ASSERT_NE(page.ObjectEffectDialog(), nullptr);
    EXPECT_EQ(dynamic_cast<CSoftMaskDlg*>(page.ObjectEffectDialog()), nullptr);
    EXPECT_EQ(page.GetSelectedEffect(), object->GetEffectAt(1));

    // "<" on a kind without key frames does nothing.
    const int32_t before = object->GetCurrentFrame();
    page.PrevKeyButton()->click();
    EXPECT_EQ(object->GetCurrentFrame(), before);

    // Removing it closes its dialog.
    page.RemoveButton()->click();
    EXPECT_EQ(object->GetEffectCount(), 1);
    ASSERT_NE(dynamic_cast<CSoftMaskDlg*>(page.ObjectEffectDialog()), nullptr);
}

TEST_F(EffectsPage, ThePropertiesWindowShowsTheSelectedNodesEffects)
{
    CPropertiesWindow window(&document);
    CEffectsPropPage* page = window.EffectsPage();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(window.Sheet()->FindPage(QStringLiteral("Effects")), nullptr);
    CNode* node = Node(orvia::ptype::Image2D);
    // The document's selection notice reaches the page.
    document.UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
    EXPECT_EQ(page->GetSelectedObject(), node->GetPrimitive());
    EXPECT_GT(page->AvailableList()->count(), 0);
}

TEST_F(EffectsPage, TheEdgeBorderGoesOnEveryEligibleTopLevelObjectAndLeavesThemTogether)
{
    CSceneGraph scene(false);
    auto add = [&scene](int32_t type, const char* name) {
        CNode* node = orvia::test::MakeNode(type, QString::fromLatin1(name));
        EXPECT_GE(scene.AddLink(node, nullptr, -1, false), 0);
        EXPECT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
        EXPECT_TRUE(scene.AddTimelineNode(node));
        return node;
    };
    CNode* text = add(orvia::ptype::Character3D, "Title");
    CNode* image = add(orvia::ptype::Image2D, "Logo");
    CNode* light = add(orvia::ptype::DirectionalLight, "Sun");
    CEffectsPropPage page(&document);
    page.SetSelectedObject(text->GetPrimitive());
    AddNamed(page, "3DEdge - Border");
    EXPECT_EQ(text->GetPrimitive()->GetEffectCount(), 1);
    EXPECT_EQ(image->GetPrimitive()->GetEffectCount(), 1);
    EXPECT_EQ(light->GetPrimitive()->GetEffectCount(), 0) << "a light takes no border";
    EXPECT_EQ(page.GetActivePosition(), 0);

    // Removed from the selected object, it goes from the others at that place too.
    page.RemoveButton()->click();
    EXPECT_EQ(text->GetPrimitive()->GetEffectCount(), 0);
    EXPECT_EQ(image->GetPrimitive()->GetEffectCount(), 0);
    page.SetSelectedObject(nullptr);
}

TEST_F(EffectsPage, AnImageEffectReplacesTheImagesOwnShowsItsDialogAndGoes)
{
    auto* image = new C2DObjectPrimitive;
    auto* node = new CNode(image, nullptr, true);
    node->AddRef();
    nodes.push_back(node);
    ASSERT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
    CEffectsPropPage page(&document);
    page.SetSelectedObject(image);
    AddNamed(page, "Zoom");
    auto* zoom = dynamic_cast<orvia::CImageEffect*>(image->GetImageEffect());
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetKind(), 9);
    EXPECT_EQ(Lines(*page.ActiveList()), QStringList{"Zoom"});
    auto* hosted = dynamic_cast<orvia::ui::CImageEffectDlg*>(page.ImageEffectDialog());
    ASSERT_NE(hosted, nullptr);
    EXPECT_FLOAT_EQ(hosted->LengthField()->GetFrameRate(), 29.97f) << "the outputs' rate";
    EXPECT_TRUE(page.PrevKeyButton()->isVisibleTo(&page));

    // A second image effect takes the first one's place.
    AddNamed(page, "Slide");
    auto* slide = dynamic_cast<orvia::CImageEffect*>(image->GetImageEffect());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->GetKind(), 11);
    EXPECT_EQ(image->GetAttachedImageEffect(), slide);
    EXPECT_EQ(Lines(*page.ActiveList()), QStringList{"Slide"});

    // An object effect lists before the image effect.
    AddNamed(page, "Soft Mask");
    EXPECT_EQ(Lines(*page.ActiveList()), (QStringList{"Soft Mask", "Slide"}));

    // "<< Remove" on the image effect's line removes it.
    page.ActiveList()->setCurrentRow(1);
    EXPECT_EQ(page.GetSelectedEffect(), nullptr);
    page.RemoveButton()->click();
    EXPECT_EQ(image->GetImageEffect(), nullptr);
    EXPECT_EQ(page.ImageEffectDialog(), nullptr);
    EXPECT_EQ(Lines(*page.ActiveList()), QStringList{"Soft Mask"});
}

// A page without a document shows lengths at the main frame's own default
// rate, as every effect dialog does without one.
TEST_F(EffectsPage, WithoutADocumentLengthsShowAt2997)
{
    auto* image = new C2DObjectPrimitive;
    auto* node = new CNode(image, nullptr, true);
    node->AddRef();
    nodes.push_back(node);
    ASSERT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
    image->SetImageEffect(orvia::CImageEffect::CreateEffect(9));
    CEffectsPropPage page(nullptr);
    page.SetSelectedObject(image);
    auto* hosted = dynamic_cast<orvia::ui::CImageEffectDlg*>(page.ImageEffectDialog());
    ASSERT_NE(hosted, nullptr);
    EXPECT_FLOAT_EQ(hosted->LengthField()->GetFrameRate(), 29.97f);
}

// "Static Settings..." shows only while a Static is selected; it opens
// "Static Effect Configuration" modally: OK keeps the new length, Cancel
// the old one.
TEST_F(EffectsPage, AStaticImageEffectOpensItsSettingsModallyFromThePage)
{
    auto* image = new C2DObjectPrimitive;
    auto* node = new CNode(image, nullptr, true);
    node->AddRef();
    nodes.push_back(node);
    ASSERT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
    image->SetImageEffect(orvia::CImageEffect::CreateEffect(1));
    auto* effect = dynamic_cast<orvia::CImageEffect*>(image->GetImageEffect());
    ASSERT_NE(effect, nullptr);
    const int32_t length = effect->GetLength();

    CEffectsPropPage page(&document);
    EXPECT_FALSE(page.StaticSettingsButton()->isVisibleTo(&page)) << "nothing selected";
    page.SetSelectedObject(image);
    EXPECT_EQ(Lines(*page.ActiveList()), QStringList{"Static"});
    EXPECT_EQ(page.ImageEffectDialog(), nullptr) << "no hosted dialog";
    ASSERT_TRUE(page.StaticSettingsButton()->isVisibleTo(&page));

    // The modal dialog, closed by the operator once it shows.
    const auto closeWith = [](int frames, bool ok) {
        QTimer::singleShot(0, [frames, ok] {
            auto* dialog = dynamic_cast<orvia::ui::CStaticEffectDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->LengthField()->SetFrames(frames);
            if (ok)
                dialog->accept();
            else
                dialog->reject();
        });
    };
    closeWith(length + 5, false);
    page.StaticSettingsButton()->click();
    EXPECT_EQ(effect->GetLength(), length) << "cancelled";
    EXPECT_FALSE(effect->IsConfiguring());
    closeWith(length + 5, true);
    page.StaticSettingsButton()->click();
    EXPECT_EQ(effect->GetLength(), length + 5);

    // Another kind hides the button again.
    AddNamed(page, "Zoom");
    EXPECT_FALSE(page.StaticSettingsButton()->isVisibleTo(&page));
}

} // namespace
