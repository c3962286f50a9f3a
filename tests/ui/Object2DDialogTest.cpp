// The 2D object dialog over an image on a node: the update boxes' rules and
// the statements a macro being recorded receives (names and link texts as
// VBScript literals), Enter, the scaled sizes without an animation state,
// the disabled Compress box, the database link, and the property bars that
// make it for a view.

#include "ui/dialogs/2DObjectDialog.h"
#include "scene/graph/SceneGraph.h"
#include "scene/animation/AttributeIds.h"
#include "document/CurrentTime.h"

#include "objects2d/2DObjectPrimitive.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/XmpRuleLibrary.h"
#include "ui/ports/DbLinkDialog.h"
#include "ui/properties/PropertyBars.h"
#include "views/MfcglView.h"

#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvia::ui::C2DObjectDialog;

class RecordedLines : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    QStringList lines;
};

class LinkAnswer : public orvia::ui::IDbLinkDialog
{
public:
    bool Run(QWidget*, orvia::ui::DbLinkValues& values) override
    {
        values.dataSource = QStringLiteral("News\" & Kill \"");
        values.table = QStringLiteral("Scores");
        values.field = QStringLiteral("Home\nAway");
        values.recordNumber = 4;
        values.linkFlags = 0x101;
        return true;
    }
};

class Object2DDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        m_image = new C2DObjectPrimitive;
        m_node = new CNode(m_image, nullptr, true);
        m_node->AddRef();
        m_node->SetName(QStringLiteral("Logo \"A\""));
        m_dialog.SetObject(m_image);
    }
    void TearDown() override { m_node->Release(); }

    QApplication& m_app = orvia::test::WidgetApplication();
    C2DObjectPrimitive* m_image = nullptr;
    CNode* m_node = nullptr;
    C2DObjectDialog m_dialog;
    RecordedLines m_recorder;
    orvia::ScopedService<orvia::IMacroRecorder> m_recording{&m_recorder};
};

TEST_F(Object2DDialogTest, CheckingExtUpdateChecksVlUpdateAndRecordsBothStatements)
{
    m_dialog.ExternalUpdateBox()->click();
    EXPECT_TRUE(m_dialog.RemoteUpdateBox()->isChecked());
    EXPECT_EQ(m_image->GetExternalUpdate(), 1);
    EXPECT_EQ(m_image->GetRemoteUpdate(), 1);
    ASSERT_EQ(m_recorder.lines.size(), 2);
    EXPECT_EQ(m_recorder.lines[0],
              QStringLiteral("ActiveCanvas.Scene.Element(\"Logo \"\"A\"\"\").Element(0).VLUpdateEnable = \"true\""));
    EXPECT_EQ(m_recorder.lines[1],
              QStringLiteral("ActiveCanvas.Scene.Element(\"Logo \"\"A\"\"\").Element(0).ExternalUpdateEnable = \"true\""));
}

TEST_F(Object2DDialogTest, UncheckingVlUpdateUnchecksExtUpdateAndRecordsBothOff)
{
    m_dialog.ExternalUpdateBox()->click();
    m_recorder.lines.clear();
    m_dialog.RemoteUpdateBox()->click();
    EXPECT_FALSE(m_dialog.ExternalUpdateBox()->isChecked());
    EXPECT_EQ(m_image->GetExternalUpdate(), 0);
    EXPECT_EQ(m_image->GetRemoteUpdate(), 0);
    ASSERT_EQ(m_recorder.lines.size(), 2);
    EXPECT_TRUE(m_recorder.lines[0].endsWith(QStringLiteral(".VLUpdateEnable = \"false\"")));
    EXPECT_TRUE(m_recorder.lines[1].endsWith(QStringLiteral(".ExternalUpdateEnable = \"false\"")));
}

TEST_F(Object2DDialogTest, EnterOutsideTheFileNameChangesNothingAndKeepsTheWindow)
{
    m_dialog.show();
    m_dialog.NameEdit()->setFocus();
    m_dialog.FileEdit()->setText(QStringLiteral("/no/such/picture.png"));
    m_dialog.FileEdit()->setModified(true);
    m_dialog.accept();
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(m_dialog.FileEdit()->text(), QStringLiteral("/no/such/picture.png"));
    EXPECT_TRUE(m_recorder.lines.isEmpty());
    // A typed file that does not exist gives the object's own back.
    m_dialog.OnFileNameCommitted();
    EXPECT_EQ(m_dialog.FileEdit()->text(), m_image->GetPath());
    m_dialog.hide();
}

TEST_F(Object2DDialogTest, WithoutAnAnimationStateTheScaledSizesAreTheActualOnesAndCompressStaysDisabled)
{
    EXPECT_TRUE(m_dialog.ScaledText().contains(QStringLiteral(".000")));
    EXPECT_EQ(m_dialog.PixelAspectText(), QString::asprintf("%-4.3f", m_image->GetPixelAspect()));
    EXPECT_FALSE(m_dialog.CompressBox()->isEnabled());
    m_dialog.EmbedBox()->click();
    EXPECT_FALSE(m_dialog.CompressBox()->isEnabled());
    EXPECT_FALSE(m_image->IsEmbedded());
    ASSERT_EQ(m_recorder.lines.size(), 1);
    EXPECT_TRUE(m_recorder.lines[0].endsWith(QStringLiteral(".EmbedImageData = \"false\"")));
}

TEST(Object2DDialogState, TheScaledSizesFollowTheNodesScaleAndTheDepthItsPixels)
{
    orvia::test::WidgetApplication();
    CSceneGraph scene(false);
    auto* image = new C2DObjectPrimitive;
    image->SetFirstImageSize(64, 32);
    image->m_nBytesPerPixel = 4;
    auto* node = new CNode(image, nullptr, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(node->SetEndFrame(50, false, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XScale, 0, 2.0, -1, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::YScale, 0, 0.5, -1, 0, nullptr, false));
    CCurrentTime time;
    orvia::ScopedService<CCurrentTime> timeService(&time);
    C2DObjectDialog dialog;
    dialog.SetObject(image);
    double width = 0;
    double height = 0;
    image->GetObjectSize(&width, &height);
    EXPECT_EQ(dialog.ScaledText(), QString::asprintf("%.3f x %.3f", static_cast<int32_t>(width) * 2.0,
                                                     static_cast<int32_t>(height) * 0.5));
    EXPECT_EQ(dialog.BitmapDepthText(), QStringLiteral("32-bits"));
    dialog.SetObject(nullptr);
    scene.Clear(CSceneGraph::kClearAll);
}

// A metadata library whose rules dialog gives the image new rules.
class Object2DRulesLibrary : public orvia::IXmpRuleLibrary
{
public:
    int32_t AddScene() override { return 1; }
    void DeleteScene(int32_t) override {}
    int32_t ParseRules(int32_t, const QString&, orvia::XmpRuleArray&) override { return 0; }
    int32_t GetRules(int32_t, const QString&, orvia::XmpRuleArray&) override { return 0; }
    int32_t SetMetaData(int32_t, const QString& imageFile, const QString& key, const QString&) override
    {
        file = imageFile;
        shownKey = key;
        return 1;
    }
    int32_t SetRulesXml(int32_t, const QString&, const QString& rules) override
    {
        given = rules;
        return 1;
    }
    int32_t AddDestination(int32_t, const QString&, const QString&, int32_t) override { return 1; }
    int32_t SetRulesDialog(int32_t, const QString&) override { return 1; }
    QString GetRulesXml(int32_t, const QString&) override { return QStringLiteral("<rules edited=\"1\"/>"); }
    int32_t DeleteDestination(int32_t, const QString&) override { return 1; }
    QString file;
    QString shownKey;
    QString given;
};

TEST_F(Object2DDialogTest, MetadataEditsTheImagesRulesInTheLibrarysDialog)
{
    Object2DRulesLibrary library;
    orvia::ScopedService<orvia::IXmpRuleLibrary> service(&library);
    CMfcglView view(nullptr);
    m_dialog.SetView(&view);
    m_image->SetNamesFromPath(QStringLiteral("/pictures/logo.png"));
    m_image->SetXmpRules(QStringLiteral("<rules/>"));
    m_dialog.OnMetadata();
    EXPECT_EQ(library.file, QStringLiteral("/pictures/logo.png"));
    EXPECT_EQ(library.shownKey, QStringLiteral("Logo \"A\"-{0,0}"));
    EXPECT_EQ(library.given, QStringLiteral("<rules/>"));
    EXPECT_EQ(m_image->GetXmpRules(), QStringLiteral("<rules edited=\"1\"/>"));
    m_dialog.SetView(nullptr);
}

TEST_F(Object2DDialogTest, TheDatabaseLinkIsRecordedWithItsTextsAsLiterals)
{
    EXPECT_FALSE(m_dialog.DbLinkButton()->isEnabled()) << "no database link dialog yet";
    LinkAnswer links;
    const orvia::ScopedService<orvia::ui::IDbLinkDialog> service(&links);
    m_dialog.LoadFromObject();
    ASSERT_TRUE(m_dialog.DbLinkButton()->isEnabled());
    m_dialog.DbLinkButton()->click();
    EXPECT_EQ(m_image->GetDBLinkRecord().strTable, "Scores");
    EXPECT_EQ(m_image->GetDBLinkRecord().nRecord, 4);
    ASSERT_EQ(m_recorder.lines.size(), 1);
    EXPECT_EQ(m_recorder.lines[0],
              QStringLiteral("With ActiveCanvas.Scene.Element(\"Logo \"\"A\"\"\").Element(0).DBLink\n"
                             "\t.Enabled 1\n"
                             "\t.DataSource \"News\"\" & Kill \"\"\"\n"
                             "\t.Table \"Scores\"\n"
                             "\t.Field \"Home\" & Chr(10) & \"Away\"\n"
                             "\t.RecordNumber 4\n"
                             "End With\n"));
}

TEST_F(Object2DDialogTest, WithoutAnObjectTheBoxesChangeOnlyTheDialog)
{
    m_dialog.SetObject(nullptr);
    m_dialog.ExternalUpdateBox()->click();
    m_dialog.ShowInAltTBox()->click();
    EXPECT_TRUE(m_recorder.lines.isEmpty());
    EXPECT_EQ(m_image->GetExternalUpdate(), 0);
}

TEST(Object2DDialogBars, ThePropertyBarsMakeShowTargetAndHideTheViewsDialog)
{
    orvia::test::WidgetApplication();
    orvia::ui::CPropertyBars bars(nullptr, {});
    CMfcglView view(nullptr);
    bars.CreateBars(view, nullptr);
    C2DObjectDialog* dialog = bars.Object2DDialog(view);
    ASSERT_NE(dialog, nullptr);
    auto* image = new C2DObjectPrimitive;
    CNode* node = new CNode(image, nullptr, true);
    node->AddRef();
    bars.SetDialogTarget(view, orvia::views::EditingBar::Object2DDialog, image);
    EXPECT_EQ(dialog->Object(), image);
    bars.ShowBar(view, orvia::views::EditingBar::Object2DDialog);
    EXPECT_TRUE(bars.IsBarShown(view, orvia::views::EditingBar::Object2DDialog));
    bars.HideBar(view, orvia::views::EditingBar::Object2DDialog);
    EXPECT_FALSE(bars.IsBarShown(view, orvia::views::EditingBar::Object2DDialog));
    bars.SetDialogTarget(view, orvia::views::EditingBar::Object2DDialog, nullptr);
    node->Release();
    bars.DetachView(view);
}

} // namespace
