// The particle system's settings as the "Effects" page hosts them: every
// changed parameter keyed at the current frame (two changes before one
// apply both reach the keys), nothing before the first key, count 0
// accepted, the Source edit and its fallbacks, and a mouse move that keys
// nothing.

#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "document/ports/DocumentView.h"
#include "effects/ObjectEffectFactory.h"
#include "effects/particles/ParticlePicture.h"
#include "effects/particles/ParticlePresets.h"
#include "effects/particles/ParticleSystem.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"
#include "ui/effectdialogs/ColourSwatch.h"
#include "ui/effectdialogs/EffectsPropPage.h"
#include "ui/effectdialogs/ParticleSystemConfigDlg.h"

#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using ParticleDlg = CParticleSystemConfigDlg;

class ParticleDialogCanvas : public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t, void*) override {}
    bool IsCanvasView() const override { return true; }
};

class ParticleDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        node = orvia::test::MakeNode(orvia::ptype::Image2D, QStringLiteral("Sparkle"));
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
    // A particle system of the preset, keyed at frame 0.
    CParticleSystem* Attach(int32_t preset)
    {
        const orvia::effects::ParticleSettings settings = orvia::effects::FillParticlePreset(preset);
        auto made = std::make_unique<CParticleSystem>(node->GetPrimitive(), &settings);
        CParticleSystem* particles = made.get();
        node->GetPrimitive()->InsertObjectEffect(std::move(made), -1);
        At(0);
        particles->SetKey(orvia::effects::kParticleAll);
        return particles;
    }

    CObjectEffectFactory factory;
    orvia::ScopedService<orvia::IObjectEffectFactory> installed{&factory};
    CTimelineDoc document;
    ParticleDialogCanvas canvas;
    orvia::PromptCollector prompts;
    CNode* node = nullptr;
};

TEST_F(ParticleDialog, ThePageHostsItForAnAddedGlitter)
{
    CEffectsPropPage page(&document);
    page.resize(400, 900);
    page.show();
    At(0);
    page.SetSelectedObject(node->GetPrimitive());
    const auto found = page.AvailableList()->findItems(QStringLiteral("Glitter"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    page.AvailableList()->setCurrentItem(found.front());
    page.AddButton()->click();
    auto* dialog = dynamic_cast<ParticleDlg*>(page.ObjectEffectDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_DOUBLE_EQ(dialog->Field(ParticleDlg::kCountId)->value(), 200.0);
    EXPECT_DOUBLE_EQ(dialog->Field(ParticleDlg::kSizeId)->value(), 0.09);
    // Every field but the count is accelerated.
    EXPECT_TRUE(dialog->Field(ParticleDlg::kSizeId)->isAccelerated());
    EXPECT_TRUE(dialog->Field(ParticleDlg::kForceZId)->isAccelerated());
    EXPECT_FALSE(dialog->Field(ParticleDlg::kCountId)->isAccelerated());
    EXPECT_EQ(dialog->SourceEdit()->text(), QString::fromLatin1(ParticleDlg::kDefaultSource));
    EXPECT_FALSE(dialog->Box(ParticleDlg::kAutoAdjustId)->isVisible()) << "not on a light";
}

TEST_F(ParticleDialog, EveryChangedParameterIsKeyedAndTheCountRebuilds)
{
    CParticleSystem* particles = Attach(orvia::effects::kPresetFire);
    ParticleDlg dialog;
    At(40);
    dialog.SetEffect(particles);
    ASSERT_TRUE(dialog.Field(ParticleDlg::kSizeId)->isEnabled());
    // Two fields changed before one apply: the second edit's apply sees both.
    {
        const QSignalBlocker quiet(dialog.Field(ParticleDlg::kSizeId));
        dialog.Field(ParticleDlg::kSizeId)->setValue(0.2);
    }
    dialog.Field(ParticleDlg::kVelocityYId)->setValue(5.0);
    ASSERT_EQ(particles->GetKeys().count(40), 1u);
    const orvia::effects::ParticleKey& key = *particles->GetKeys().at(40);
    EXPECT_FLOAT_EQ(key.size, 0.2f);
    EXPECT_FLOAT_EQ(key.speedY, 5.0f);
    EXPECT_FALSE(orvia::effects::IsKeyed(key.speedX));
    EXPECT_EQ(dialog.GetKeyedParams(),
              (std::vector<int32_t>{orvia::effects::kParticleSize, orvia::effects::kParticleSpeedY}));
    // The force is shown in tenths; the decay in hundredths and never keyed.
    dialog.Field(ParticleDlg::kForceXId)->setValue(0.5);
    EXPECT_FLOAT_EQ(particles->GetForce()[0], 0.05f);
    EXPECT_FLOAT_EQ(particles->GetKeys().at(40)->forceX, 0.05f);
    dialog.Field(ParticleDlg::kDecayId)->setValue(2.0);
    EXPECT_FLOAT_EQ(particles->GetDecay(), 0.02f);
    // Count 0 is accepted: the rebuild is refused and nothing more draws.
    dialog.Field(ParticleDlg::kCountId)->setValue(0.0);
    EXPECT_EQ(particles->GetCount(), 0);
    dialog.Field(ParticleDlg::kCountId)->setValue(64.0);
    EXPECT_EQ(particles->GetParticles().size(), 64u);
    // A mouse move over the dialog changes and keys nothing.
    const size_t keys = particles->GetKeys().size();
    At(60);
    dialog.SetEffect(particles);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    EXPECT_EQ(particles->GetKeys().size(), keys);
}

TEST_F(ParticleDialog, NothingIsWrittenBeforeTheFirstKey)
{
    CParticleSystem* particles = Attach(orvia::effects::kPresetSmoke);
    At(30);
    particles->SetKey(orvia::effects::kParticleAll);
    particles->OnKeyFramesChanged(0);
    node->DeleteKey(orvia::attr::AoE, 0, nullptr);
    particles->OnKeyFramesChanged(1);
    ASSERT_EQ(particles->GetStartFrame(), 30);
    ParticleDlg dialog;
    At(10);
    dialog.SetEffect(particles);
    EXPECT_FALSE(dialog.Field(ParticleDlg::kSizeId)->isEnabled());
    EXPECT_TRUE(dialog.ColourSwatch()->isEnabled());
    dialog.Field(ParticleDlg::kSizeId)->setValue(0.5);
    EXPECT_FLOAT_EQ(particles->GetSize(), 0.052f);
}

TEST_F(ParticleDialog, AnEmptiedSourceFallsBackToThePresetsPicture)
{
    struct Case
    {
        int32_t preset;
        const char* source;
    };
    const Case cases[] = {{orvia::effects::kPresetGlitter, "resource"}, {orvia::effects::kPresetFire, ""}};
    for (const Case& c : cases) {
        CParticleSystem* particles = Attach(c.preset);
        ParticleDlg dialog;
        dialog.SetEffect(particles);
        dialog.SourceEdit()->setText(QString());
        dialog.OnKillFocusSource();
        EXPECT_EQ(particles->GetTextureSource(), QString::fromLatin1(c.source)) << c.preset;
        EXPECT_EQ(dialog.SourceEdit()->text(), QString::fromLatin1(ParticleDlg::kDefaultSource));
        if (c.preset == orvia::effects::kPresetFire) {
            EXPECT_EQ(particles->GetPicture(), orvia::effects::MakeParticleDot());
        }
        node->GetPrimitive()->RemoveEffectAt(0);
    }
    // A file that is not there is told and changes nothing.
    CParticleSystem* particles = Attach(orvia::effects::kPresetBurst);
    ParticleDlg dialog;
    dialog.SetEffect(particles);
    dialog.SetSourceChooser([](const QString&) { return QStringLiteral("/no/such/spark.png"); });
    dialog.BrowseButton()->click();
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records().back().text, QStringLiteral("Texture /no/such/spark.png not found!"));
    EXPECT_EQ(particles->GetTextureSource(), QStringLiteral("resource"));
    EXPECT_EQ(dialog.SourceEdit()->text(), QString::fromLatin1(ParticleDlg::kDefaultSource));
}

} // namespace
