// The edge rays', the sketch's and the shadow caster's settings as the
// "Effects" page adds and hosts them: added ready and keyed at the current
// frame; each dialog keys only the group a change touched (the colour
// before anything else), leaves the swatch alone enabled before the first
// key, and the shadow caster's page only says what it is.

#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "document/ports/DocumentView.h"
#include "effects/ObjectEffectFactory.h"
#include "effects/rays/EdgeRays.h"
#include "effects/rays/SketchEffect.h"
#include "effects/shadow/StencilShadowCaster.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"
#include "ui/effectdialogs/ColourSwatch.h"
#include "ui/effectdialogs/EdgeRaysDlg.h"
#include "ui/effectdialogs/EffectsPropPage.h"
#include "ui/effectdialogs/SketchEffectDlg.h"
#include "ui/effectdialogs/StencilShadowCastDlg.h"

#include "support/WidgetApplication.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvia::effects::kUnsetComponent;

// The canvas view the page needs before it adds anything.
class EdgeEffectsCanvas : public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t, void*) override {}
    bool IsCanvasView() const override { return true; }
};

class EdgeEffectDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        node = orvia::test::MakeNode(orvia::ptype::Character3D, QStringLiteral("Logo"));
        node->AddRef();
        ASSERT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
        document.AddView(&canvas);
    }
    void TearDown() override
    {
        document.RemoveView(&canvas);
        node->Release();
    }
    void At(int32_t frame) { node->GetActiveTransformation()->SetCurrentFrame(frame); }
    void AddNamed(CEffectsPropPage& page, const QString& name)
    {
        const auto found = page.AvailableList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        page.AvailableList()->setCurrentItem(found.front());
        page.AddButton()->click();
    }
    static void Pick(CColourSwatch& swatch, uint32_t bgr)
    {
        swatch.SetChooser([bgr](uint32_t) { return std::optional<uint32_t>(bgr); });
        swatch.click();
    }

    CObjectEffectFactory factory;
    orvia::ScopedService<orvia::IObjectEffectFactory> installed{&factory};
    CTimelineDoc document;
    EdgeEffectsCanvas canvas;
    orvia::PromptCollector prompts;
    CNode* node = nullptr;
};

TEST_F(EdgeEffectDialogs, ThePageAddsEdgeRaysReadyKeyedAndHostsTheirDialog)
{
    CEffectsPropPage page(&document);
    page.resize(400, 700);
    page.show();
    CPrimitive* object = node->GetPrimitive();
    At(0);
    page.SetSelectedObject(object);
    AddNamed(page, "Edge Rays");
    ASSERT_EQ(object->GetEffectCount(), 1);
    auto* rays = dynamic_cast<CEdgeRays*>(object->GetEffectAt(0));
    ASSERT_NE(rays, nullptr);
    ASSERT_EQ(rays->GetKeys().size(), 1u);
    EXPECT_EQ(rays->GetStartFrame(), 0);
    auto* dialog = dynamic_cast<CEdgeRaysDlg*>(page.ObjectEffectDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetEffect(), rays);
    EXPECT_EQ(dialog->LightNote()->text(), QString::fromLatin1(CEdgeRaysDlg::kLightNote));
    // "<" with edge rays selected does nothing.
    At(40);
    page.PrevKeyButton()->click();
    EXPECT_EQ(object->GetCurrentFrame(), 40);

    AddNamed(page, "Sketch");
    ASSERT_EQ(object->GetEffectCount(), 2);
    auto* sketch = dynamic_cast<CSketchEffect*>(object->GetEffectAt(1));
    ASSERT_NE(sketch, nullptr);
    EXPECT_EQ(sketch->GetKeys().size(), 1u);
    EXPECT_NE(dynamic_cast<CSketchEffectDlg*>(page.ObjectEffectDialog()), nullptr);
}

TEST_F(EdgeEffectDialogs, TheEdgeRaysDialogKeysTheColourAloneThenTheIntensity)
{
    auto made = std::make_unique<CEdgeRays>(node->GetPrimitive());
    CEdgeRays* rays = made.get();
    node->GetPrimitive()->InsertObjectEffect(std::move(made), -1);
    At(10);
    rays->SetKey(CEdgeRays::kAllGroups);

    CEdgeRaysDlg dialog;
    At(5);
    dialog.SetEffect(rays);
    EXPECT_FALSE(dialog.IntensityField()->isEnabled()) << "before the first key";
    EXPECT_TRUE(dialog.ColourSwatch()->isEnabled());

    At(30);
    dialog.SetEffect(rays);
    ASSERT_TRUE(dialog.IntensityField()->isEnabled());
    EXPECT_DOUBLE_EQ(dialog.IntensityField()->minimum(), 0.001);
    Pick(*dialog.ColourSwatch(), CColourSwatch::FromComponents(0.0f, 0.0f, 1.0f));
    ASSERT_EQ(rays->GetKeys().count(30), 1u);
    EXPECT_EQ(dialog.GetChangedGroup(), CEdgeRays::kColourGroup);
    EXPECT_FLOAT_EQ(rays->GetKeys().at(30)->blue, 1.0f);
    EXPECT_FLOAT_EQ(rays->GetKeys().at(30)->value, kUnsetComponent);

    At(50);
    dialog.SetEffect(rays);
    dialog.IntensityField()->setValue(0.5);
    ASSERT_EQ(rays->GetKeys().count(50), 1u);
    EXPECT_EQ(dialog.GetChangedGroup(), CEdgeRays::kIntensityGroup);
    EXPECT_FLOAT_EQ(rays->GetKeys().at(50)->value, 0.5f);
    EXPECT_FLOAT_EQ(rays->GetKeys().at(50)->red, kUnsetComponent);
}

TEST_F(EdgeEffectDialogs, TheSketchDialogWritesTheWidthAndKeysTheDetail)
{
    auto made = std::make_unique<CSketchEffect>(node->GetPrimitive());
    CSketchEffect* sketch = made.get();
    node->GetPrimitive()->InsertObjectEffect(std::move(made), -1);
    At(0);
    sketch->SetKey(CSketchEffect::kAllGroups);
    CSketchEffectDlg dialog;
    At(20);
    dialog.SetEffect(sketch);
    EXPECT_DOUBLE_EQ(dialog.DetailField()->value(), 0.96);
    EXPECT_DOUBLE_EQ(dialog.LineWidthField()->value(), 1.0);
    dialog.LineWidthField()->setValue(3.0);
    EXPECT_EQ(sketch->GetLineWidth(), 3);
    EXPECT_EQ(sketch->GetKeys().count(20), 0u) << "the width is never keyed";
    dialog.DetailField()->setValue(0.5);
    ASSERT_EQ(sketch->GetKeys().count(20), 1u);
    EXPECT_EQ(dialog.GetChangedGroup(), CSketchEffect::kDetailGroup);
    EXPECT_FLOAT_EQ(sketch->GetKeys().at(20)->value, 0.5f);
    EXPECT_FLOAT_EQ(sketch->GetKeys().at(20)->green, kUnsetComponent);
}

TEST_F(EdgeEffectDialogs, TheShadowCastersPageOnlySaysWhatItIs)
{
    CPrimitive* object = node->GetPrimitive();
    object->AddEffect(std::unique_ptr<orvia::IObjectEffect>(object->CreateObjectEffect(orvia::effects::kShadowCaster)));
    CEffectsPropPage page(&document);
    page.SetSelectedObject(object);
    auto* dialog = dynamic_cast<CStencilShadowCastDlg*>(page.ObjectEffectDialog());
    ASSERT_NE(dialog, nullptr);
    const auto labels = dialog->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), QString::fromLatin1(CStencilShadowCastDlg::kText));
}

} // namespace
