// A bus client edits the canvas scene the way a script does: it streams
// the scene's nodes out, erases the scene and streams them back in; it
// inserts a timer by object type and nothing for a type that needs a file;
// it imports a picture by its bare name from the pictures folder and a
// movie by its bare name from the movies folder (nothing for a file that
// does not open as a movie) and a plug-in object by its library's object
// name, and an object a loaded plug-in drives by its ProgID; it fills the
// scene's own parameters and switches the safe title; it groups
// the selected nodes under a name; it exports the selected nodes with
// every transformation or only the active one as its options say, the
// program's own choice kept; and it sends a 2 x 1 BGRA background as
// pixels, kept for the session or as an undoable edit; it switches the
// canvas guides off; RestoreCanvas
// gives the canvas its output's standard again. An Erase of all
// outputs from another thread reaches them through the main frame.

#include "app/OrviaApp.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoList.h"
#include "gl/CS.h"
#include "media/decoders/grabbers/Grabber.h"
#include "media/movie/MovieMgr.h"
#include "mainframe/MainFrame.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/messaging/Messaging.h"
#include "scene/graph/NodeExportOption.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ParameterList.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/ProxyBasedPrimitive.h"
#include "support/app/InProcessProgram.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "views/MfcglView.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kEditBusMethod = 1;
constexpr uint kEditBusGet = 2;
constexpr uint kEditBusPut = 4;

QString EditBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

int EditBusCountNamed(const CSceneGraph& scene, const QString& name)
{
    int count = 0;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        count += QString::fromStdString(node->GetName()) == name ? 1 : 0;
    return count;
}

// A 40-frame movie of 64 x 48 pixels for a path in the movies folder that
// does not say "missing".
QString g_editBusMovies;

class EditBusClipGrabber : public orvia::CGrabber
{
public:
    explicit EditBusClipGrabber(const QString& path) : orvia::CGrabber(path) {}
    bool Open() override
    {
        if (GetFileName().contains(QStringLiteral("missing")) || !GetFileName().startsWith(g_editBusMovies))
            return false;
        SetShape(64, 48, 32);
        SetFrameCount(40);
        SetFrameRate(25.0f);
        m_pixels.assign(GetImageSize(), 0);
        return orvia::CGrabber::Open();
    }
    const uint8_t* Fetch(int32_t frame) override
    {
        return frame >= 0 && frame < GetFrameCount() ? m_pixels.data() : nullptr;
    }
    bool Release(const uint8_t*) override { return true; }

private:
    std::vector<uint8_t> m_pixels;
};

std::unique_ptr<orvia::CGrabber> EditBusMakeClip(const QString& path, const QString&)
{
    auto grabber = std::make_unique<EditBusClipGrabber>(path);
    return grabber->Open() ? std::move(grabber) : nullptr;
}

CNode* EditBusAdd(CSceneGraph& scene, const char* name)
{
    auto* node = new CNode(new CPrimitive(false), &scene, true);
    node->SetName(QString::fromLatin1(name));
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    return node;
}

class SceneEditBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(SceneEditBus, AClientStreamsNodesInsertsImportsGroupsAndSendsABackground)
{
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    EditBusAdd(*scene, "Headline");
    EditBusAdd(*scene, "Strap");

    QDBusConnection client = Connect(QStringLiteral("edit-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QString canvas = EditBusPath(Invoke(client, root, "ActiveCanvas", kEditBusGet, {}));
    const QString sceneObject = EditBusPath(Invoke(client, canvas, "Scene", kEditBusGet, {}));

    // Out as a stream, the scene erased, the stream back in.
    // The client keeps the array as it came (an array of values) and
    // hands it back.
    const QDBusMessage streamed = Invoke(client, sceneObject, "NodesToStream", kEditBusMethod, {});
    ASSERT_EQ(streamed.type(), QDBusMessage::ReplyMessage) << streamed.errorMessage().toStdString();
    const QVariant stream = Value(streamed);
    ASSERT_EQ(stream.userType(), qMetaTypeId<QDBusArgument>()) << "an array of bytes";
    ASSERT_EQ(QDBusArgument(stream.value<QDBusArgument>()).currentSignature(), QStringLiteral("av"));
    ASSERT_EQ(Invoke(client, sceneObject, "Erase", kEditBusMethod, {2}).type(), QDBusMessage::ReplyMessage);
    CSceneGraph* erased = document->GetCurrentScene();
    ASSERT_NE(erased, nullptr);
    EXPECT_EQ(EditBusCountNamed(*erased, QStringLiteral("Headline")), 0);
    ASSERT_EQ(Invoke(client, sceneObject, "StreamToNodes", kEditBusMethod, {stream}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(EditBusCountNamed(*erased, QStringLiteral("Headline")), 1);
    EXPECT_EQ(EditBusCountNamed(*erased, QStringLiteral("Strap")), 1);

    // ExportNodes replaces an older node file whole or not at all: one that
    // cannot be written whole (no file may grow past a few bytes, as on a
    // full disk) answers false and leaves the older file as it was.
    orvia::test::TempDir nodeFolder;
    const QString nodeFile = QString::fromStdString(nodeFolder.file("nodes.orn"));
    ASSERT_TRUE(Value(Invoke(client, sceneObject, "ExportNodes", kEditBusMethod, {nodeFile, true})).toBool());
    const auto nodeBytes = [&nodeFile] {
        QFile file(nodeFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray firstExport = nodeBytes();
    ASSERT_GT(firstExport.size(), 16);
    EditBusAdd(*erased, "Ticker");
    {
        orvia::test::ScopedFileSizeLimit full(16);
        ASSERT_TRUE(full.Held());
        EXPECT_FALSE(Value(Invoke(client, sceneObject, "ExportNodes", kEditBusMethod, {nodeFile, true})).toBool());
    }
    EXPECT_EQ(nodeBytes(), firstExport);
    EXPECT_EQ(QDir(QString::fromStdString(nodeFolder.path())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("nodes.orn")});

    // Inserts by object type: otTimer and otTimerUp make a "Timer",
    // otImage (which needs a file) nothing.
    const int32_t before = erased->NodeCount();
    Invoke(client, sceneObject, "InsertObject", kEditBusMethod, {QVariant::fromValue<short>(5)});
    Invoke(client, sceneObject, "InsertObject", kEditBusMethod, {QVariant::fromValue<short>(12)});
    EXPECT_EQ(erased->NodeCount(), before + 2);
    EXPECT_EQ(EditBusCountNamed(*erased, QStringLiteral("Timer")) + EditBusCountNamed(*erased, QStringLiteral("Timer 1")) +
                  EditBusCountNamed(*erased, QStringLiteral("Timer 2")),
              2);
    Invoke(client, sceneObject, "InsertObject", kEditBusMethod, {QVariant::fromValue<short>(6)});
    EXPECT_EQ(erased->NodeCount(), before + 2);

    // A bare picture name comes from the pictures folder.
    const QString images = App().GetMainFrame()->GetAssetDirectory(QStringLiteral("IMAGES"));
    QDir().mkpath(images);
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(QDir(images).filePath(QStringLiteral("bug.png"))));
    Invoke(client, sceneObject, "ImportFile", kEditBusMethod, {QVariant::fromValue<short>(6), QStringLiteral("bug.png")});
    EXPECT_EQ(erased->NodeCount(), before + 3);

    // A bare movie name comes from the movies folder; a file that does
    // not open as a movie adds nothing.
    g_editBusMovies = App().GetMainFrame()->GetAssetDirectory(QStringLiteral("MOVIES"));
    ASSERT_FALSE(g_editBusMovies.isEmpty());
    orvia::CMovieMgr::SetGrabberMaker(&EditBusMakeClip);
    Invoke(client, sceneObject, "ImportFile", kEditBusMethod, {QVariant::fromValue<short>(14), QStringLiteral("missing.mov")});
    EXPECT_EQ(erased->NodeCount(), before + 3);
    Invoke(client, sceneObject, "ImportFile", kEditBusMethod, {QVariant::fromValue<short>(14), QStringLiteral("bug.mov")});
    orvia::CMovieMgr::SetGrabberMaker(nullptr);
    EXPECT_EQ(erased->NodeCount(), before + 4);
    EXPECT_EQ(EditBusCountNamed(*erased, QStringLiteral("Media--bug.mov")), 1);

    // otPlugin3D: an object of the object library of that name beside
    // the program ("Test Box"), named after it; a name no library has
    // adds nothing.
    Invoke(client, sceneObject, "ImportFile", kEditBusMethod, {QVariant::fromValue<short>(20), QStringLiteral("Test Box")});
    EXPECT_EQ(erased->NodeCount(), before + 5);
    EXPECT_EQ(EditBusCountNamed(*erased, QStringLiteral("Test Box")), 1);
    Invoke(client, sceneObject, "ImportFile", kEditBusMethod, {QVariant::fromValue<short>(20), QStringLiteral("No Box")});
    EXPECT_EQ(erased->NodeCount(), before + 5);

    // A plug-in driven object by the loaded plug-in's ProgID: a node of
    // the client's name whose object the plug-in drives. A node type
    // that is no effects-board kind makes nothing.
    Invoke(client, sceneObject, "ProxyBasedPrimitive", kEditBusMethod,
           {QStringLiteral("Sports Ticker"), QStringLiteral("Acme.Ticker.1"), QStringLiteral("AcmeTicker")});
    EXPECT_EQ(erased->NodeCount(), before + 6);
    CNode* ticker = erased->FindNodeW(QStringLiteral("Sports Ticker"), nullptr);
    ASSERT_NE(ticker, nullptr);
    auto* driven = dynamic_cast<CProxyBasedPrimitive*>(ticker->GetPrimitive());
    ASSERT_NE(driven, nullptr);
    EXPECT_TRUE(driven->IsAttached()) << "the test plug-in of the program's Plugins folder";
    EXPECT_EQ(driven->GetKindName(), QStringLiteral("AcmeTicker"));
    EXPECT_EQ(Value(Invoke(client, sceneObject, "CustomPrimitive", kEditBusMethod, {QStringLiteral("Ticker")})).toString(),
              QString());
    EXPECT_EQ(erased->NodeCount(), before + 6);

    // The scene's own message parameters: what the client adds is the
    // scene's (saved with the message); every read is a new object.
    const QString parameters = EditBusPath(Invoke(client, sceneObject, "GetParameterList", kEditBusMethod, {}));
    EXPECT_TRUE(Value(Invoke(client, parameters, "AddParameter", kEditBusMethod,
                             {QStringLiteral("Home Team"), QStringLiteral("Reds")}))
                    .toBool());
    ASSERT_NE(erased->GetParameterList(), nullptr);
    EXPECT_TRUE(erased->GetParameterList()->ToXml().contains(QStringLiteral("Reds")));
    const QString again = EditBusPath(Invoke(client, sceneObject, "Parameters", kEditBusGet, {}));
    EXPECT_NE(again, parameters);
    EXPECT_EQ(Value(Invoke(client, again, "GetParameter", kEditBusMethod, {QStringLiteral("Home Team")})).toString(),
              QStringLiteral("Reds"));

    // The safe-title mode is the main frame's.
    Invoke(client, sceneObject, "SafeTitle", kEditBusPut, {true});
    EXPECT_TRUE(App().GetMainFrame()->IsSafeTitleEnabled());
    EXPECT_TRUE(Value(Invoke(client, sceneObject, "SafeTitle", kEditBusGet, {})).toBool());
    Invoke(client, sceneObject, "SafeTitle", kEditBusPut, {false});
    EXPECT_FALSE(App().GetMainFrame()->IsSafeTitleEnabled());

    // The selected nodes grouped under the client's name.
    document->ClearTimelineSelection(erased);
    document->SetSelectedNode(erased->FindNodeW(QStringLiteral("Headline"), nullptr), erased);
    document->SetSelectedNode(erased->FindNodeW(QStringLiteral("Strap"), nullptr), erased);
    Invoke(client, sceneObject, "Group", kEditBusMethod, {QStringLiteral("Lower \"Third\"")});
    CNode* group = erased->FindNodeW(QStringLiteral("Lower \"Third\""), nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetChildCount(), 2);

    // The selected nodes exported: with every transformation (true, or
    // options that are no truth value: the program's choice) or only the
    // active one (false); the program's choice stays as it was.
    CNode* headline = erased->FindNodeW(QStringLiteral("Headline"), nullptr);
    ASSERT_TRUE(headline->AddTransformation(QStringLiteral("Second Look"), true, nullptr, 0));
    ASSERT_GE(headline->GetTransformationCount(), 2);
    document->ClearTimelineSelection(erased);
    document->SetSelectedNode(headline, erased);
    orvia::test::TempDir exports;
    const auto exported = [&](const char* file, const QVariant& options) {
        const QString path = QString::fromStdString(exports.file(file));
        EXPECT_TRUE(Value(Invoke(client, sceneObject, "ExportNodes", kEditBusMethod, {path, options})).toBool()) << file;
        return QFileInfo(path).size();
    };
    ASSERT_TRUE(orvia::GetNodeExportAllTransformations());
    const qint64 active = exported("active.orn", false);
    EXPECT_TRUE(orvia::GetNodeExportAllTransformations());
    const qint64 every = exported("every.orn", true);
    const qint64 chosen = exported("chosen.orn", QStringLiteral("as the program chose"));
    EXPECT_GT(active, 0);
    EXPECT_GT(every, active);
    EXPECT_EQ(chosen, every);
    EXPECT_TRUE(orvia::GetNodeExportAllTransformations());

    // A 2 x 1 BGRA background: for the session, no undo step; then as
    // the canvas background, one undo step.
    const QByteArray bgra("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    const int undoBefore = document->GetUndoList().Count();
    Invoke(client, sceneObject, "SetBackgroundRGBA", kEditBusMethod, {2, 1, QStringLiteral("BGRA"), bgra, true});
    ASSERT_NE(document->GetBackImage(), nullptr);
    EXPECT_EQ(document->GetBackImage()->GetObjectName(), QStringLiteral("TempBackground"));
    EXPECT_EQ(document->GetUndoList().Count(), undoBefore);
    Invoke(client, sceneObject, "SetBackgroundRGBA", kEditBusMethod, {2, 1, QStringLiteral("BGRA"), bgra, false});
    ASSERT_NE(document->GetBackgroundImage(erased), nullptr);
    EXPECT_EQ(document->GetUndoList().Count(), undoBefore + 1);
    EXPECT_EQ(Value(Invoke(client, sceneObject, "HasBackground", kEditBusGet, {})).toBool(), true);
    // One byte short: refused, nothing changed.
    Invoke(client, sceneObject, "SetBackgroundRGBA", kEditBusMethod,
           {2, 1, QStringLiteral("BGRA"), bgra.left(7), false});
    EXPECT_EQ(document->GetUndoList().Count(), undoBefore + 1);
    EXPECT_EQ(Log().CountWritten("KOVA", "expecting an array of BGRA pixel data 2 x 1"), 1u);
    CMfcglView* view = App().GetCanvasView();
    ASSERT_NE(view, nullptr);
    // The guides (the canvas frame and its safe-title area, drawn in
    // yellow-grey over the red and blue) go when a script switches them
    // off.
    const auto guidePixels = [&] {
        view->DrawNow();
        const QImage frame = view->GetLastFrame().convertToFormat(QImage::Format_RGBA8888);
        int count = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                count += qGreen(frame.pixel(x, y)) > 40 && qRed(frame.pixel(x, y)) > 40 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(Value(Invoke(client, sceneObject, "EnableGuides", kEditBusGet, {})).toBool(), true);
    const int withGuides = guidePixels();
    Invoke(client, sceneObject, "EnableGuides", kEditBusPut, {false});
    EXPECT_EQ(Value(Invoke(client, sceneObject, "EnableGuides", kEditBusGet, {})).toBool(), false);
    EXPECT_FALSE(view->GetGuidesShown());
    const int withoutGuides = guidePixels();
    EXPECT_GT(withGuides, withoutGuides + 100) << withGuides << " " << withoutGuides;
    Invoke(client, sceneObject, "EnableGuides", kEditBusPut, {true});
    EXPECT_TRUE(view->GetGuidesShown());

    // RestoreCanvas: the canvas takes its output's standard again.
    CS expectedStandard = App().GetMainFrame()->GetCanvasCS();
    if (auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(erased->GetFrameBuffer()))
        buffer->GetCanvasStandard(*erased, &expectedStandard);
    App().GetMainFrame()->SetCanvasResolution(640, 480);
    Invoke(client, sceneObject, "RestoreCanvas", kEditBusMethod, {});
    EXPECT_EQ(App().GetMainFrame()->GetCanvasStandard().width, expectedStandard.width);
    EXPECT_EQ(App().GetMainFrame()->GetCanvasStandard().height, expectedStandard.height);

    // Erase of all outputs from a plug-in's thread: the main frame erases
    // each output on its own thread.
    auto* proxy = new orvia::automation::CSceneProxy(*erased);
    std::atomic<bool> done{false};
    std::thread plugin([&] {
        orvia::Variant result;
        proxy->InvokeByName(QStringLiteral("Erase"), orvia::DISPATCH_METHOD, {orvia::Variant::FromI2(3)}, &result,
                            nullptr);
        done = true;
    });
    orvia::WaitPumping([&] { return done.load(); }, 30000);
    plugin.join();
    proxy->Release();
    const int32_t last = document->GetFrameBufferMgr()->GetCount() - 1;
    const size_t expected = static_cast<size_t>(last == 0 ? 1 : last);
    EXPECT_EQ(Log().Count("KOVA", "Erase sends output"), expected);
}

// The canvas shows a background sent as pixels: for the session (the
// client's own picture behind the canvas), then as the canvas background
// (an undoable edit), which the canvas frame draws over the session's.
// Four pixels a side: a picture is drawn one texel inside each edge, so
// two would show as their mean.
class SceneBackgroundBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(SceneBackgroundBus, ABackgroundSentAsPixelsShowsOnTheCanvas)
{
    CMfcglView* view = App().GetCanvasView();
    ASSERT_NE(view, nullptr);
    QDBusConnection client = Connect(QStringLiteral("background-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QString canvas = EditBusPath(Invoke(client, root, "ActiveCanvas", kEditBusGet, {}));
    const QString sceneObject = EditBusPath(Invoke(client, canvas, "Scene", kEditBusGet, {}));
    // The guides off: only the background shows where it is read.
    Invoke(client, sceneObject, "EnableGuides", kEditBusPut, {false});
    // Four by four pixels, rows from the top: the session's picture has
    // red at its top left, the canvas background red at its bottom
    // right, blue elsewhere (a picture shown mirrored either way shows
    // blue where red should be).
    const QByteArray red("\x00\x00\xFF\xFF", 4);
    const QByteArray blue("\xFF\x00\x00\xFF", 4);
    const QByteArray redFirst = red + red + blue + blue;
    const QByteArray redLast = blue + blue + red + red;
    const QByteArray allBlue = blue + blue + blue + blue;
    for (const bool temporary : {true, false}) {
        const QByteArray pixels = temporary ? redFirst + redFirst + allBlue + allBlue
                                            : allBlue + allBlue + redLast + redLast;
        Invoke(client, sceneObject, "SetBackgroundRGBA", kEditBusMethod,
               {4, 4, QStringLiteral("BGRA"), pixels, temporary});
        view->DrawNow();
        const QImage shown = view->GetLastFrame().convertToFormat(QImage::Format_RGBA8888);
        ASSERT_FALSE(shown.isNull());
        const QRgb topLeft = shown.pixel(shown.width() / 5, shown.height() / 5);
        const QRgb bottomRight = shown.pixel(shown.width() * 4 / 5, shown.height() * 4 / 5);
        const QRgb redSide = temporary ? topLeft : bottomRight;
        const QRgb blueSide = temporary ? bottomRight : topLeft;
        EXPECT_GT(qRed(redSide), 200) << std::hex << redSide << " temporary " << temporary;
        EXPECT_LT(qBlue(redSide), 60) << std::hex << redSide;
        EXPECT_GT(qBlue(blueSide), 200) << std::hex << blueSide;
        EXPECT_LT(qRed(blueSide), 60) << std::hex << blueSide;
    }
}

} // namespace
