// The "Canvas Resolution" dialog over outputs of a fake manager: which
// outputs it lists, the standard it finds in its list, the user-defined
// resolutions it makes and refuses, the anti-aliasing modes, the Apply
// buttons that follow the edits, and Apply refused for a standard of 0.

#include "ui/dialogs/resolution/CanvasResolution.h"
#include "ui/dialogs/resolution/UserDefinedResolutionDlg.h"

#include "gl/CustomCS.h"
#include "output/FrameBufferManager.h"
#include "output/UserResolutions.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/OutputKinds.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

class ResolutionTestBuffer : public orvia::CFrameBuffer
{
public:
    ResolutionTestBuffer(orvia::IFrameBufferManager* manager, uint32_t kind) : CFrameBuffer(manager), m_kind(kind) {}
    int32_t GetOutputKind() const override { return static_cast<int32_t>(m_kind); }

private:
    uint32_t m_kind;
};

class ResolutionChannels : public orvia::IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return current; }
    // Numbers 0 to the last one, as the manager counts its slots.
    int32_t GetCount() const override { return buffers.empty() ? 0 : buffers.rbegin()->first + 1; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t number) const override
    {
        const auto found = buffers.find(number);
        return found == buffers.end() ? nullptr : found->second.get();
    }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    ResolutionTestBuffer& Add(int32_t number, uint32_t kind = orvia::OutputKind::kVirtual)
    {
        auto buffer = std::make_unique<ResolutionTestBuffer>(this, kind);
        buffer->SetNumber(number);
        buffer->SetResolution(CS(720, 486, 9, 10, 0, 0, 29.97f));
        ResolutionTestBuffer& made = *buffer;
        buffers[number] = std::move(buffer);
        return made;
    }

    int32_t current = 1;
    std::map<int32_t, std::unique_ptr<ResolutionTestBuffer>> buffers;
};

QStringList Texts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

void Choose(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

void Type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

class CanvasResolutionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteValue(QStringLiteral("Settings"), QStringLiteral("MAX_FSAA_SAMPLES"));
        ASSERT_TRUE(m_set.Load());
    }

    orvia::test::TempDir m_dir;
    CRegistryStore m_store{m_dir.file("resolutions.reg")};
    orvia::CUserResolutions m_set{m_store};
    orvia::ScopedService<orvia::CUserResolutions> m_installed{&m_set};
    ResolutionChannels channels;
};

TEST_F(CanvasResolutionTest, OutputsOneToThreeOrTheOnlyOne)
{
    for (int32_t number = 0; number <= 3; ++number)
        channels.Add(number);
    {
        CCanvasResolution dialog(nullptr, &channels, nullptr);
        ASSERT_EQ(dialog.FrameBufferList()->count(), 3);
        EXPECT_EQ(dialog.FrameBufferList()->itemText(0), channels.buffers[1]->GetName());
        EXPECT_EQ(dialog.FrameBufferList()->itemText(2), channels.buffers[3]->GetName());
    }
    ResolutionChannels alone;
    alone.current = 0;
    alone.Add(0);
    CCanvasResolution dialog(nullptr, &alone, nullptr);
    EXPECT_EQ(dialog.FrameBufferList()->count(), 1);
}

TEST_F(CanvasResolutionTest, BufferStandardIsChosenInTheList)
{
    channels.Add(1).SetResolution(CS(1920, 1080, 1, 1, 0, 0, 30.0f));
    CCanvasResolution dialog(nullptr, &channels, nullptr);
    EXPECT_EQ(dialog.ResolutionList()->currentText(), QStringLiteral("   1080p / 30"));
    EXPECT_EQ(dialog.WidthEdit()->text(), QStringLiteral("1920"));
    EXPECT_EQ(dialog.RateEdit()->text(), QStringLiteral("30.00"));
    EXPECT_EQ(dialog.AspectEdit()->text(), QStringLiteral("1.000    "));
    EXPECT_TRUE(dialog.WidthEdit()->isReadOnly());
    const QStringList texts = Texts(dialog.ResolutionList());
    EXPECT_EQ(texts.front(), QStringLiteral("SD:"));
    EXPECT_TRUE(texts.contains(QStringLiteral("   Default")));
    // 19 built-in standards under "SD:" and "HD:", then "Custom:" and "Default".
    EXPECT_EQ(texts.size(), 19 + 3 + 1);
}

TEST_F(CanvasResolutionTest, GpuOutputOffersUserResolutionsOnly)
{
    channels.Add(1, orvia::OutputKind::kGpu);
    CCanvasResolution dialog(nullptr, &channels, nullptr);
    EXPECT_EQ(Texts(dialog.ResolutionList()), (QStringList{"Custom:", "   Default"}));
}

TEST_F(CanvasResolutionTest, DefaultIsShownButNeitherUpdatedNorDeleted)
{
    channels.Add(1);
    CCanvasResolution dialog(nullptr, &channels, nullptr);
    Choose(dialog.ResolutionList(), QStringLiteral("   Default"));
    EXPECT_EQ(dialog.WidthEdit()->text(), QStringLiteral("640"));
    EXPECT_FALSE(dialog.WidthEdit()->isReadOnly());
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
    EXPECT_FALSE(dialog.UpdateButton()->isEnabled());
    dialog.OnDelete();
    EXPECT_EQ(m_set.Count(), 1);
}

TEST_F(CanvasResolutionTest, NewNamesAreUniqueAndEditable)
{
    channels.Add(1);
    CCanvasResolution dialog(nullptr, &channels, nullptr);
    Choose(dialog.ResolutionList(), QStringLiteral("   Default"));
    {
        orvia::PromptCollector prompts;
        EXPECT_FALSE(dialog.AddUserResolution(QStringLiteral(" default ")));
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records().front().text, QStringLiteral("Duplicate User Defined Name"));
        EXPECT_EQ(m_set.Count(), 1);
    }
    Type(dialog.WidthEdit(), QStringLiteral("1024"));
    ASSERT_TRUE(dialog.AddUserResolution(QStringLiteral("Wall")));
    EXPECT_EQ(dialog.ResolutionList()->currentText(), QStringLiteral("   Wall"));
    EXPECT_EQ(dialog.WidthEdit()->text(), QStringLiteral("1024"));
    EXPECT_TRUE(dialog.DeleteButton()->isEnabled());
    Type(dialog.HeightEdit(), QStringLiteral("768"));
    dialog.OnUpdate();
    ASSERT_NE(m_set.Find(QStringLiteral("Wall")), nullptr);
    EXPECT_EQ(m_set.Find(QStringLiteral("Wall"))->height, 768);
    dialog.OnDelete();
    EXPECT_EQ(m_set.Find(QStringLiteral("Wall")), nullptr);
    EXPECT_FALSE(Texts(dialog.ResolutionList()).contains(QStringLiteral("   Wall")));
    EXPECT_EQ(dialog.ResolutionList()->currentText(), QStringLiteral("   Default"));
}

TEST_F(CanvasResolutionTest, UserResolutionsAfterADeletedOneStayListed)
{
    auto add = [this](const char* name) {
        auto standard = std::make_unique<CustomCS>(name);
        standard->SetWidth(800);
        m_set.Add(std::move(standard));
    };
    add("A");
    add("B");
    ASSERT_TRUE(m_set.Remove(m_set.Find(QStringLiteral("A"))));
    channels.Add(1);
    CCanvasResolution dialog(nullptr, &channels, nullptr);
    EXPECT_TRUE(Texts(dialog.ResolutionList()).contains(QStringLiteral("   B")));
}

TEST_F(CanvasResolutionTest, NameDialogRefusesBlank)
{
    orvia::PromptCollector prompts;
    CUserDefinedResolutionDlg dialog(nullptr);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().text, QStringLiteral("Name cannot be blank"));
}

TEST_F(CanvasResolutionTest, ModesFollowTheSampleLimit)
{
    channels.Add(1).SetAntialiasSetting(4);
    {
        CCanvasResolution dialog(nullptr, &channels, nullptr);
        EXPECT_EQ(Texts(dialog.ModeList()), (QStringList{"Off", "2x", "4x", "8x"}));
        EXPECT_EQ(dialog.ModeList()->currentText(), QStringLiteral("4x"));
        EXPECT_FALSE(dialog.ApplyButton()->isEnabled()) << "4 shows as 4x without a change";
        EXPECT_TRUE(dialog.AntialiasBox()->isEnabled());
        Choose(dialog.ModeList(), QStringLiteral("Off"));
        EXPECT_FALSE(dialog.AntialiasBox()->isEnabled());
        EXPECT_FALSE(dialog.AntialiasBox()->isChecked());
    }
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("MAX_FSAA_SAMPLES"), 4);
    {
        CCanvasResolution dialog(nullptr, &channels, nullptr);
        EXPECT_EQ(Texts(dialog.ModeList()), (QStringList{"Off", "2x", "4x"}));
    }
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("MAX_FSAA_SAMPLES"), 16);
    CCanvasResolution dialog(nullptr, &channels, nullptr);
    EXPECT_EQ(Texts(dialog.ModeList()).back(), QStringLiteral("16x"));
    orvia::ServiceOrDefault<CRegistryStore>().DeleteValue(QStringLiteral("Settings"), QStringLiteral("MAX_FSAA_SAMPLES"));
}

TEST_F(CanvasResolutionTest, ApplyFollowsEditsAndGivesTheStandard)
{
    channels.Add(1);
    channels.Add(2);
    channels.Add(3);
    CCanvasResolution dialog(nullptr, &channels, nullptr);
    Choose(dialog.ResolutionList(), QStringLiteral("   Default"));
    Choose(dialog.ResolutionList(), QStringLiteral("   D1 525"));
    EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
    Choose(dialog.ResolutionList(), QStringLiteral("   720p / 50"));
    EXPECT_TRUE(dialog.ApplyButton()->isEnabled());
    EXPECT_TRUE(dialog.ApplyAllButton()->isEnabled());
    dialog.OnApply();
    CS standard;
    channels.buffers[1]->GetCS(&standard);
    EXPECT_EQ(standard.width, 1280);
    EXPECT_EQ(standard.frameRate, 50.0f);
    EXPECT_TRUE(dialog.Changed());
    EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
    channels.buffers[2]->GetCS(&standard);
    EXPECT_EQ(standard.width, 720) << "Apply gives the chosen output only";
    Choose(dialog.ResolutionList(), QStringLiteral("   1080i / 50"));
    dialog.OnApplyAll();
    for (int32_t number = 1; number <= 3; ++number) {
        channels.buffers[number]->GetCS(&standard);
        EXPECT_EQ(standard.width, 1920) << number;
    }
}

TEST_F(CanvasResolutionTest, EditingEnablesApplyRestoringDisablesIt)
{
    channels.Add(1);
    auto standard = std::make_unique<CustomCS>("Wall");
    standard->SetWidth(720);
    standard->SetHeight(486);
    standard->SetPixelAspect(0.9);
    m_set.Add(std::move(standard));
    CCanvasResolution dialog(nullptr, &channels, nullptr);
    Choose(dialog.ResolutionList(), QStringLiteral("   Wall"));
    EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
    Type(dialog.WidthEdit(), QStringLiteral("721"));
    EXPECT_TRUE(dialog.ApplyButton()->isEnabled());
    Type(dialog.WidthEdit(), QStringLiteral("720"));
    EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
}

TEST_F(CanvasResolutionTest, StandardOfZeroIsNeverApplied)
{
    channels.Add(1);
    CCanvasResolution dialog(nullptr, &channels, nullptr);
    Choose(dialog.ResolutionList(), QStringLiteral("   Default"));
    for (QLineEdit* edit : {dialog.WidthEdit(), dialog.HeightEdit(), dialog.RateEdit(), dialog.AspectEdit()}) {
        Choose(dialog.ResolutionList(), QStringLiteral("   D1 625"));
        Choose(dialog.ResolutionList(), QStringLiteral("   Default"));
        Type(edit, QStringLiteral("0"));
        EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
        orvia::PromptCollector prompts;
        dialog.OnApply();
        dialog.OnApplyAll();
        dialog.accept();
        EXPECT_GE(prompts.Count(), 1u);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        CS kept;
        channels.buffers[1]->GetCS(&kept);
        EXPECT_EQ(kept.width, 720);
        EXPECT_EQ(kept.height, 486);
        EXPECT_FALSE(dialog.Changed());
    }
}

} // namespace
