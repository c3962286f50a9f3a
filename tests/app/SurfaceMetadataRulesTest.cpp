// The surface page's "Metadata" button through the program and its own
// metadata library: a model's texture shows an image with XMP metadata; the
// rules dialog offers the scene's text element as "Headline (3)", a push
// rule of the title is added there, and on OK the scene runs it (the element
// now reads the image's title) and the texture keeps the rules; the surface's
// automation metadata object finds the same entry. Without the
// library the button says so and the texture keeps its rules.

#include "app/OrviaApp.h"
#include "automation/elements/MetadataProxy.h"
#include "automation/elements/SurfaceProxy.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/XmpRuleRoles.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "support/metadata/XmpTestImage.h"
#include "support/scene/SceneTestSupport.h"
#include "ui/MainFrameWnd.h"
#include "ui/PropertiesWindow.h"
#include "ui/dialogs/MyFileDialog.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/SurfacePropPage.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace surface_metadata_rules_test {

const QString kHeadlineGuid = QStringLiteral("{22222222-0000-0000-0000-000000000001}");

// A text element the rules push to, a template field numbered 3.
class HeadlineTarget : public orvia::test::TestPrimitive, public orvia::IXmpTargetRole
{
public:
    HeadlineTarget() : TestPrimitive(orvia::ptype::Image2D)
    {
        SetPropertyKey(kHeadlineGuid);
        SetTemplateNumber(3);
    }
    Kind GetXmpTargetKind(const QString&) const override { return Kind::kRowBased; }
    QString GetXmpText(const QString&) const override { return text; }
    void SetXmpText(const QString&, const QString& value) override { text = value; }
    QString GetXmpElementName(const QString&) const override { return QStringLiteral("Headline"); }
    QString text = QStringLiteral("old headline");
};

bool PressMetadataTestToolButton(CMainFrameWnd& window, uint32_t bar, uint32_t command)
{
    QToolBar* tools = window.GetToolBar(bar);
    for (QAction* action : tools ? tools->actions() : QList<QAction*>()) {
        auto* button = action->data().toUInt() == command ? qobject_cast<QToolButton*>(tools->widgetForAction(action))
                                                          : nullptr;
        if (button && button->isEnabled()) {
            button->click();
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}

// Answers the next modal dialog that `wanted` picks with `answer`.
void AnswerNextDialog(std::function<bool(QWidget*)> wanted, std::function<void(QDialog&)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, wanted, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog || !wanted(modal))
            return;
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start();
}

TEST(SurfaceMetadataRules, TheRulesDialogsPushRuleRunsAndTheTextureKeepsTheRules)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::TempDir dir;
    const std::string picture = dir.file("presenter.png");
    ASSERT_TRUE(orvia::test::WriteXmpTestImage(picture, "Evening News", "Glasgow"));
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    CTimelineDoc* document = app.GetTimelineDoc();
    CMfcglView* view = app.GetCanvasView();

    // The program's own library, beside the program; a new message on the
    // canvas, whose scene registers with it.
    ASSERT_TRUE(app.Metadata().Load(orvia::test::buildDir() + "/bin/" + orvia::CMetadataLibrary::kFileName));
    EXPECT_EQ(app.Metadata().GetEntryPointCount(), 13);
    CSceneGraph* scene = document->AddSceneToCurrentOutput();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(document->GetCurrentScene(), scene);
    ASSERT_GT(scene->GetMetadataSceneNumber(), 0);

    const QString cube = QString::fromStdString(orvia::test::testDataDir() + "/app/UnitCube.obj");
    AnswerNextDialog([](QWidget* modal) { return dynamic_cast<CMyFileDialog*>(modal) != nullptr; },
                     [&](QDialog& dialog) {
        auto* files = dynamic_cast<CMyFileDialog*>(&dialog);
        files->OnSelectionChanged(cube);
        files->accept();
    });
    ASSERT_TRUE(PressMetadataTestToolButton(*window, orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_IMPORT_3D_OBJECT));
    CNode* node = scene->GetNextNode(nullptr);
    while (node && node->GetName() != "UnitCube")
        node = scene->GetNextNode(node);
    ASSERT_NE(node, nullptr);
    auto* model = dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive());
    ASSERT_NE(model, nullptr);
    orvia::MaterialLayer* layer = model->GetGroupMaterialLayer(0, 0);
    ASSERT_NE(layer, nullptr) << "the cube's surface has its material";
    layer->textureFile = QString::fromStdString(picture);
    auto* headline = new HeadlineTarget;
    auto* headlineNode = new CNode(headline, scene, true);
    headlineNode->SetName(QStringLiteral("Headline"));
    ASSERT_GE(scene->AddLink(headlineNode, nullptr, -1, true), 0);

    QMdiSubWindow* propertiesFrame = app.GetPropertiesFrame();
    ASSERT_NE(propertiesFrame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(propertiesFrame->widget());
    ASSERT_NE(properties, nullptr);
    CSurfacePropPage* page = properties->Pages()->SurfacePage();
    properties->ActivatePage(CPropertiesWindow::kSurfacePageId);
    view->DrawNow();
    const QRect frame = view->SelectionFrameInView();
    const QRect canvas = view->GetCanvasRect();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(canvas.left() + 4, canvas.bottom() - 4));
    view->DrawNow();
    QTest::mouseClick(view, Qt::LeftButton, {}, frame.center());
    ASSERT_EQ(page->GetPrimitive(), model) << "the click picks the model";
    auto* surfaces = dynamic_cast<QComboBox*>(page->Control(CSurfacePropPage::kSurfaceList));
    ASSERT_GE(surfaces->count(), 2);
    surfaces->setCurrentIndex(1);
    surfaces->activated(1);
    ASSERT_EQ(page->GetSurfaceIndex(), 1);
    auto* metadata = dynamic_cast<QPushButton*>(page->Control(CSurfacePropPage::kMetadata));
    ASSERT_NE(metadata, nullptr);
    ASSERT_TRUE(metadata->isEnabled());

    QStringList offered;
    AnswerNextDialog([](QWidget* modal) { return modal->objectName() == QLatin1String("XmpRulesDialog"); },
                     [&](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("add"))->click();
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("rules"));
        ASSERT_EQ(table->rowCount(), 1);
        qobject_cast<QLineEdit*>(table->cellWidget(0, 1))->setText(QStringLiteral("dc:title"));
        auto* value = qobject_cast<QComboBox*>(table->cellWidget(0, 2));
        for (int i = 0; i < value->count(); ++i)
            offered << value->itemText(i);
        value->setCurrentIndex(value->findText(QStringLiteral("Headline (3)")));
        dialog.accept();
    });
    orvia::test::LogCapture log;
    metadata->click();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Headline (3)")}) << "the scene's update destination";
    EXPECT_EQ(headline->text, QStringLiteral("Evening News")) << "the push rule ran with the image's title";
    const QString key = QString::fromStdString(node->GetLabel()) + QStringLiteral("-{1,0}");
    EXPECT_EQ(log.Count("Textures", QStringLiteral("Invoking XMP Rules Dialog For UnitCube (scene=%1, GUID=%2)")
                                        .arg(scene->GetMetadataSceneNumber())
                                        .arg(key)
                                        .toStdString()),
              1u);
    const QString stored = model->GetElementXmpRule(1, 0);
    EXPECT_TRUE(stored.contains(QStringLiteral("dc:title")) && stored.contains(kHeadlineGuid)) << stored.toStdString();

    // A script's metadata object for that surface reads what the page gave
    // the library: the image's metadata under the same key.
    {
        auto* surface = new orvia::automation::CSurfaceProxy(model, 1, 0, node);
        orvia::CDispatchObject* answer = surface->GetMetadata();
        auto* metadata = dynamic_cast<orvia::automation::CMetadataProxy*>(answer);
        ASSERT_NE(metadata, nullptr);
        EXPECT_TRUE(metadata->NamespaceExists(QStringLiteral("dc")));
        EXPECT_EQ(metadata->GetValue(QStringLiteral("photoshop"), QStringLiteral("photoshop:City")),
                  QStringLiteral("Glasgow"));
        answer->Release();
        surface->Release();
    }

    // Without the library: the message, and the texture keeps its rules.
    app.Metadata().Unload();
    {
        orvia::PromptCollector prompts;
        metadata->click();
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_TRUE(prompts.Records()[0].text.contains(QStringLiteral("liborvia-metadata.so")));
        EXPECT_TRUE(prompts.Records()[0].text.contains(QStringLiteral("not valid")));
    }
    EXPECT_EQ(model->GetElementXmpRule(1, 0), stored);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace surface_metadata_rules_test
