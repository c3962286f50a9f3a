// Pictures dropped on the canvas, on the real canvas view with sample
// message 1 (a lower third over a plate): from the file manager (a Qt drop
// of one local file) and from an asset window (UWM_ASSET_DROPPED through
// the view's receiver): a new object at the drop point, the picture of an
// image object replaced or reloaded, a new image with Ctrl, the
// stretch-or-centre popup with Alt, and the object lock.

#include "views/MfcglView.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/message/DocumentStreamSections.h"
#include "document/undo/UndoList.h"
#include "gl/DualGL.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ImageRegistration.h"
#include "objects2d/ports/ImageEffectAttachment.h"
#include "objects2d/ports/StillStore.h"
#include "output/OutputTextWindowHost.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/safety/LivenessToken.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"
#include "views/CanvasViewMessages.h"
#include "views/ports/DroppedPicturePlacement.h"
#include "views/ports/PropertyBar.h"
#include "assetdb/BrowserRecords.h"
#include "assetdb/DragRecordTokens.h"
#include "core/files/BrowserDragBlock.h"
#include "views/drops/BrowserDragData.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace orvia::test {
namespace {

const CS kDropCanvas(720, 486, 9, 10, 0, 0, 29.97f);

// The stretch-or-centre popup: how often it opened.
// The editing bars: which object each dialog was last told to edit.
class DropsDialogTargets : public views::IPropertyBar
{
public:
    void CreateBars(CMfcglView&, CTimelineDoc*) override {}
    bool IsBarShown(const CMfcglView&, views::EditingBar) const override { return false; }
    void HideBar(CMfcglView&, views::EditingBar) override {}
    void RefreshTemplateBar(CMfcglView&) override {}
    void LoadTemplateRecord(CMfcglView&, const tagTemplate0&, int32_t, bool) override {}
    void ShowBar(CMfcglView&, views::EditingBar) override {}
    void SetTemplateBarTarget(CMfcglView&, CNode&) override {}
    void Set3DTemplateBarTarget(CMfcglView&, CNode&, C3DTemplate*) override {}
    void SetDialogTarget(CMfcglView&, views::EditingBar dialog, CPrimitive* primitive) override
    {
        targets[dialog] = primitive;
    }
    bool ShowsOnClick(views::EditingBar) const override { return false; }
    bool AreTemplatePropertiesShown() const override { return false; }
    void SetAnimationFrameRate(double) override {}
    void ShowTemplatePage() override {}
    void ClearTemplateBarLinks(CMfcglView&, bool) override {}
    void RefreshPages(CTimelineDoc*, CSceneGraph*) override {}
    bool GetFieldDefinition(CMfcglView&, tagTemplate0*) override { return false; }
    void DetachView(const CMfcglView&) override {}

    std::map<views::EditingBar, CPrimitive*> targets;
};

class NotedPopup : public views::IStretchCenterDialog
{
public:
    void Open(QWidget*, intptr_t, Chosen) override { ++opened; }
    int opened = 0;
};

// An image effect that remembers the image it draws.
class NotedImageEffect : public IImageEffect
{
public:
    int32_t GetKind() const override { return 1; }
    void Serialize(CArchive&) override {}
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    bool IsActive() const override { return false; }
    void SetPrimitive(CPrimitive* primitive) override { drawn = primitive; }
    void Enable(CAnimationState*, bool) override {}
    bool Render(CAnimationState*, const int32_t*, int32_t) override { return false; }
    bool Refresh() override { return true; }
    CPrimitive* drawn = nullptr;
};

// A still server that knows one still, "Weather Map": 8 x 4 blue pixels.
class OneStillServer : public IStillStoreOpener
{
public:
    class Still : public IStillStoreFile
    {
    public:
        const uint8_t* GetImageData(int32_t format) override { return format == 0 ? pixels.data() : nullptr; }
        void GetSize(int32_t* width, int32_t* height) const override
        {
            *width = 8;
            *height = 4;
        }
        std::string Hostname() const override { return "studio-stills"; }
        std::vector<uint8_t> pixels = std::vector<uint8_t>(8 * 4 * 4, 0xFF);
    };
    std::unique_ptr<IStillStoreFile> Open(const std::string& name, int32_t) override
    {
        ++opened;
        return name == "Weather Map" ? std::make_unique<Still>() : nullptr;
    }
    int opened = 0;
};

class CanvasDrops : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        CDualGL::Register();
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            RegisterCameraAndLightPrimitives();
            RegisterImagePrimitive();
            return true;
        }();
        (void)registered;
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<ScopedService<ISceneDocument>>(m_document.get());
        m_current = std::make_unique<ScopedService<CTimelineDoc>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kDropCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        ASSERT_TRUE(m_buffer->AddSceneToPlayMap(true, 0, true));
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachFrameBuffer(m_buffer);
        m_view->resize(kDropCanvas.width, kDropCanvas.height);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        const QString path = QString::fromStdString(testDataDir() + "/../../samples/messages/00000001.orv");
        ASSERT_TRUE(m_document->OpenMessage(path));
        m_scene = m_buffer->GetScene();
        ASSERT_NE(m_scene, nullptr);
    }
    void TearDown() override
    {
        if (m_scene)
            m_scene->SetPlayEntry(nullptr);
        if (m_view) {
            m_outputs->Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_current.reset();
        m_documentService.reset();
        m_document.reset();
    }

    // A picture file of the folder (a 64 x 32 PNG of one colour).
    QString Picture(const char* name, QRgb colour)
    {
        QImage image(64, 32, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = QString::fromStdString(m_files.file(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // A Qt drag of the data entering the view, dropped at the view point
    // (a drop reaches the widget the drag entered).
    void DropData(const QMimeData& data, const QPoint& at, Qt::KeyboardModifiers keys = {})
    {
        m_view->DrawNow();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(m_view.get(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(m_view.get(), &drop);
    }
    void DropFile(const QString& path, const QPoint& at, Qt::KeyboardModifiers keys = {})
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        DropData(data, at, keys);
    }
    CNode* NodeNamed(const QString& name)
    {
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node)) {
            if (node->GetNodeName() == name)
                return node;
        }
        return nullptr;
    }
    int32_t NodeCount()
    {
        int32_t count = 0;
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node))
            ++count;
        return count;
    }
    int32_t Steps() { return m_document->GetUndoList().UndoableCount(); }
    static double At(CNode& node, int32_t attribute)
    {
        CAnimationState* state = node.GetAnimationState(0, 0, false);
        return state ? state->GetAttribute(attribute, true) : std::nan("");
    }
    // A new image object from an empty-canvas drop of the file.
    CNode* DroppedImage(const QString& path, const char* name)
    {
        m_view->OnAssetDropped(nullptr, views::AssetDrop{QString(), path}, {}, QPoint(80, 60));
        return NodeNamed(QString::fromLatin1(name));
    }

    TempDir m_files;
    NotedPopup m_popup;
    ScopedService<views::IStretchCenterDialog> m_popupService{&m_popup};
    COutputTextWindowHost m_textHost;
    ScopedService<ITextWindowHost> m_textHostService{&m_textHost};
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<ISceneDocument>> m_documentService;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<CCanvasOutputs> m_outputs;
    CFrameBuffer* m_buffer = nullptr;
    CSceneGraph* m_scene = nullptr;
    std::unique_ptr<CMfcglView> m_view;
};

TEST_F(CanvasDrops, ALocalPictureOnTheEmptyCanvasLandsAtTheDropPointNamedAfterItsFile)
{
    const QString logo = Picture("Logo.png", qRgb(200, 20, 20));
    const int32_t nodes = NodeCount();
    m_view->DrawNow();
    const int32_t hit = m_view->PickObjectAt(80, 60, 0);
    ASSERT_LE(hit, CMfcglView::kSceneNodeId) << "the point is empty canvas: " << hit << " "
        << (m_scene->GetNodeById(hit) ? m_scene->GetNodeById(hit)->GetName() : std::string());
    DropFile(logo, QPoint(80, 60));
    CNode* node = NodeNamed(QStringLiteral("Logo"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(NodeCount(), nodes + 1);
    EXPECT_DOUBLE_EQ(At(*node, attr::ZPosition), -2.0);
    EXPECT_LT(At(*node, attr::XPosition), 0.0) << "left of the canvas's centre";
    EXPECT_GT(At(*node, attr::YPosition), 0.0) << "above it";

    // Not a picture, and not a local file: nothing.
    const std::string notes = m_files.file("notes.txt");
    writeFile(notes, "no picture");
    DropFile(QString::fromStdString(notes), QPoint(80, 60));
    EXPECT_EQ(NodeCount(), nodes + 1);
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("http://example.invalid/Logo.png"))});
    DropData(remote, QPoint(80, 60));
    EXPECT_EQ(NodeCount(), nodes + 1);
}

TEST_F(CanvasDrops, TheSameFileReloadsWithoutAStepANewFileRenamesAnObjectNamedAfterTheOld)
{
    const QString logo = Picture("Logo.png", qRgb(200, 20, 20));
    CNode* node = DroppedImage(logo, "Logo");
    ASSERT_NE(node, nullptr);
    const int32_t steps = Steps();
    EXPECT_TRUE(m_view->OnAssetDropped(node, views::AssetDrop{QString(), logo}, {}, QPoint(80, 60)));
    EXPECT_EQ(Steps(), steps) << "the same file adds no step";

    const QString badge = Picture("Badge.png", qRgb(20, 200, 20));
    EXPECT_TRUE(m_view->OnAssetDropped(node, views::AssetDrop{QString(), badge}, {}, QPoint(80, 60)));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(node->GetNodeName(), QStringLiteral("Badge"));
    auto* image = dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPathAndFile(), badge);

    // An object with a name of its own keeps it.
    node->SetName(QStringLiteral("Sponsor"));
    EXPECT_TRUE(m_view->OnAssetDropped(node, views::AssetDrop{QString(), logo}, {}, QPoint(80, 60)));
    EXPECT_EQ(node->GetNodeName(), QStringLiteral("Sponsor"));
}

TEST_F(CanvasDrops, AltOpensThePopupCtrlGivesANewImageAndTheLockRefuses)
{
    const QString logo = Picture("Logo.png", qRgb(200, 20, 20));
    const int32_t nodes = NodeCount();
    DropFile(logo, QPoint(80, 60), Qt::AltModifier);
    EXPECT_EQ(m_popup.opened, 1);
    EXPECT_EQ(NodeCount(), nodes) << "Alt makes no object";

    CNode* node = DroppedImage(logo, "Logo");
    ASSERT_NE(node, nullptr);
    CPrimitive* before = node->GetPrimitive();
    const QString badge = Picture("Badge.png", qRgb(20, 200, 20));
    const int32_t steps = Steps();
    EXPECT_TRUE(m_view->OnAssetDropped(node, views::AssetDrop{QString(), badge}, Qt::ControlModifier, QPoint(80, 60)));
    EXPECT_NE(node->GetPrimitive(), before);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(node->GetNodeName(), QStringLiteral("Badge.png"));
    ASSERT_TRUE(m_document->OnCommand(cmd::ID_EDIT_UNDO));
    EXPECT_EQ(node->GetPrimitive(), before) << "the undo step gives the old image back";

    // Objects locked: lock level 3 takes nothing, the empty canvas neither.
    CNode::SetRestrictedEditing(true);
    node->SetEditLevel(3);
    EXPECT_FALSE(m_view->OnAssetDropped(node, views::AssetDrop{QString(), badge}, {}, QPoint(80, 60)));
    EXPECT_FALSE(m_view->OnAssetDropped(nullptr, views::AssetDrop{QString(), badge}, {}, QPoint(80, 60)));
    CNode::SetRestrictedEditing(false);
    auto* image = dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPathAndFile(), logo);
}

// The object dialogs follow the object they show: a new picture dropped on
// it is read again, and after a Ctrl-drop they show its new image, not the
// one the undo step keeps. A drop on another object leaves them alone.
TEST_F(CanvasDrops, TheDialogsOfTheShownObjectFollowItsNewImage)
{
    DropsDialogTargets bars;
    ScopedService<views::IPropertyBar> barsService(&bars);
    CNode* other = DroppedImage(Picture("Other.png", qRgb(20, 20, 20)), "Other");
    ASSERT_NE(other, nullptr);
    CNode* shown = DroppedImage(Picture("Logo.png", qRgb(200, 20, 20)), "Logo");
    ASSERT_NE(shown, nullptr);
    // Picked on the canvas: the dialogs show it.
    m_document->UpdateAllViews(nullptr, hint::kSelectNode, shown);
    ASSERT_EQ(bars.targets[views::EditingBar::Object2DDialog], shown->GetPrimitive()) << "the dialog shows it";
    shown->SetName(QStringLiteral("Sponsor"));

    bars.targets.clear();
    const QString badge = Picture("Badge.png", qRgb(20, 200, 20));
    EXPECT_TRUE(m_view->OnAssetDropped(other, views::AssetDrop{QString(), badge}, Qt::ControlModifier, QPoint(80, 60)));
    EXPECT_TRUE(bars.targets.empty()) << "not the object the dialogs show";

    // A new picture, the object's name not its file's: read again all the same.
    EXPECT_TRUE(m_view->OnAssetDropped(shown, views::AssetDrop{QString(), badge}, {}, QPoint(80, 60)));
    EXPECT_EQ(shown->GetNodeName(), QStringLiteral("Sponsor"));
    EXPECT_EQ(bars.targets[views::EditingBar::Object2DDialog], shown->GetPrimitive());

    bars.targets.clear();
    CPrimitive* before = shown->GetPrimitive();
    const QString stamp = Picture("Stamp.png", qRgb(20, 20, 200));
    EXPECT_TRUE(m_view->OnAssetDropped(shown, views::AssetDrop{QString(), stamp}, Qt::ControlModifier, QPoint(80, 60)));
    ASSERT_NE(shown->GetPrimitive(), before);
    EXPECT_EQ(bars.targets[views::EditingBar::Object2DDialog], shown->GetPrimitive());
    EXPECT_EQ(bars.targets[views::EditingBar::Object3DDialog], nullptr);
}

TEST_F(CanvasDrops, AnAssetWindowsDropReachesTheViewAndAGoneTargetTakesNothing)
{
    const QString logo = Picture("Logo.png", qRgb(200, 20, 20));
    const auto send = [this](views::AssetDropRequest request) {
        intptr_t result = -1;
        EXPECT_TRUE(SendMessage(m_view->GetMessageReceiver(), msg::UWM_ASSET_DROPPED, 0, 0,
                                MakePayload<views::AssetDropRequest>(std::move(request)), 5000, &result));
        return result;
    };
    const int32_t nodes = NodeCount();
    EXPECT_EQ(send(views::AssetDropRequest{nullptr, {}, views::AssetDrop{QStringLiteral("Station Logo"), logo}}), 0);
    CNode* station = NodeNamed(QStringLiteral("Station Logo"));
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(NodeCount(), nodes + 1);
    std::weak_ptr<LivenessToken> gone;
    {
        auto token = LivenessToken::Make();
        gone = token;
    }
    const QString badge = Picture("Badge.png", qRgb(20, 200, 20));
    EXPECT_EQ(send(views::AssetDropRequest{station, gone, views::AssetDrop{QString(), badge}}), 0);
    auto* image = dynamic_cast<C2DObjectPrimitive*>(station->GetPrimitive());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPathAndFile(), logo) << "a gone handle is never followed";
}

// An image record dragged from a browser window: over an image object the
// move effect and its picture replaced; elsewhere the copy effect and a new
// image object (the canvas's target of browser records).
TEST_F(CanvasDrops, ABrowserImageRecordOverAnImageReplacesItsFileAndElsewhereAddsOne)
{
    assetdb::CDragRecordTokens tokens;
    ScopedService<assetdb::CDragRecordTokens> tokenService(&tokens);
    CNode* node = DroppedImage(Picture("Logo.png", qRgb(200, 20, 20)), "Logo");
    ASSERT_NE(node, nullptr);
    m_document->SetSelectedNode(node, m_scene);
    QWidget browser;
    assetdb::BitmapRecord record;
    record.title = QStringLiteral("Badge");
    record.pathAndFile = Picture("Badge.png", qRgb(20, 200, 20));
    std::unique_ptr<QMimeData> data(
        views::CBrowserDragData::Make(views::BrowserDragItem{kDragBitmapKind, &record, &browser, {}}));
    ASSERT_NE(data, nullptr);
    m_view->DrawNow();
    QDragEnterEvent over(QPoint(80, 60), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_view.get(), &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(over.dropAction(), Qt::MoveAction);
    const int32_t nodes = NodeCount();
    QDropEvent drop(QPointF(80, 60), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_view.get(), &drop);
    auto* image = dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPathAndFile(), record.pathAndFile);
    EXPECT_EQ(NodeCount(), nodes);

    m_view->DrawNow();
    QDragEnterEvent beside(QPoint(600, 400), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_view.get(), &beside);
    EXPECT_EQ(beside.dropAction(), Qt::CopyAction);
    QDropEvent elsewhere(QPointF(600, 400), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_view.get(), &elsewhere);
    EXPECT_EQ(NodeCount(), nodes + 1);
    // Another process's block names nothing here.
    QMimeData foreign;
    const std::vector<uint8_t> block = WriteBrowserDragBlock({1, 2, CurrentDragProcessId() + 1});
    foreign.setData(QStringLiteral("OrviaBitmap"), QByteArray(reinterpret_cast<const char*>(block.data()), 12));
    QDropEvent refused(QPointF(80, 60), Qt::CopyAction, &foreign, Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_view.get(), &refused);
    EXPECT_EQ(NodeCount(), nodes + 1);
}

// A still dragged out of a still-server window (its two-line text): on
// the empty canvas a new image object named after it, over a selected
// image object that object's picture; a still the server does not have, or
// text that names no still, adds nothing.
TEST_F(CanvasDrops, AStillServerStillAddsAnImageOrReplacesThePictureUnderIt)
{
    OneStillServer server;
    ScopedService<IStillStoreOpener> serverService(&server);
    const auto dropStill = [this](const QByteArray& text, const QPoint& at) {
        QMimeData data;
        data.setData(QStringLiteral("OrviaQuelta"), text);
        m_view->DrawNow();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_view.get(), &enter);
        const Qt::DropAction shown = enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_view.get(), &drop);
        return shown;
    };
    const int32_t nodes = NodeCount();
    EXPECT_EQ(dropStill(QByteArray("Weather Map\nQuelta"), QPoint(80, 60)), Qt::CopyAction);
    CNode* map = NodeNamed(QStringLiteral("Weather Map"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(NodeCount(), nodes + 1);
    EXPECT_NE(dynamic_cast<C2DObjectPrimitive*>(map->GetPrimitive()), nullptr);

    const QString logoFile = Picture("Logo.png", qRgb(200, 20, 20));
    CNode* logo = DroppedImage(logoFile, "Logo");
    ASSERT_NE(logo, nullptr);
    m_document->SetSelectedNode(logo, m_scene);
    const int32_t withLogo = NodeCount();
    const int32_t steps = Steps();
    EXPECT_EQ(dropStill(QByteArray("Weather Map\nQuelta"), QPoint(80, 60)), Qt::MoveAction);
    auto* image = dynamic_cast<C2DObjectPrimitive*>(logo->GetPrimitive());
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->GetPathAndFile(), logoFile) << "the still replaced the file";
    EXPECT_EQ(NodeCount(), withLogo);
    EXPECT_EQ(Steps(), steps + 1) << "one undo step for the replaced picture";

    const int opened = server.opened;
    EXPECT_EQ(dropStill(QByteArray("\nQuelta"), QPoint(600, 400)), Qt::IgnoreAction);
    EXPECT_EQ(dropStill(QByteArray("Logo\n/tmp/Logo.png"), QPoint(600, 400)), Qt::IgnoreAction);
    EXPECT_EQ(server.opened, opened) << "text that names no still opens nothing";
    dropStill(QByteArray("Unknown Still\nQuelta"), QPoint(600, 400));
    EXPECT_EQ(NodeCount(), withLogo);
}

// A Ctrl-drop gives the object a new picture; the effect attached to the
// old one goes with it, back with Undo and forth again with Redo.
TEST_F(CanvasDrops, TheOldPicturesEffectGoesWithTheCtrlDroppedOneThroughUndoAndRedo)
{
    CNode* node = DroppedImage(Picture("Logo.png", qRgb(200, 20, 20)), "Logo");
    ASSERT_NE(node, nullptr);
    auto* before = dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive());
    ASSERT_NE(before, nullptr);
    auto owned = std::make_unique<NotedImageEffect>();
    NotedImageEffect* effect = owned.get();
    before->SetImageEffect(std::move(owned));
    ASSERT_TRUE(m_view->OnAssetDropped(node, views::AssetDrop{QString(), Picture("Badge.png", qRgb(20, 200, 20))},
                                       Qt::ControlModifier, QPoint(80, 60)));
    auto* after = dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive());
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after, before);
    EXPECT_EQ(after->GetImageEffect(), effect);
    EXPECT_EQ(before->GetImageEffect(), nullptr);
    EXPECT_EQ(effect->drawn, after);

    ASSERT_TRUE(m_document->OnCommand(cmd::ID_EDIT_UNDO));
    ASSERT_EQ(node->GetPrimitive(), before);
    EXPECT_EQ(before->GetImageEffect(), effect);
    EXPECT_EQ(effect->drawn, before);
    ASSERT_TRUE(m_document->OnCommand(cmd::ID_EDIT_REDO));
    ASSERT_EQ(node->GetPrimitive(), after);
    EXPECT_EQ(after->GetImageEffect(), effect);
    EXPECT_EQ(effect->drawn, after);
}

} // namespace
} // namespace orvia::test
