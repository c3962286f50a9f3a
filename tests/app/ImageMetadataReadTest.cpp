// The after-read hook in the running program (headless): a message with two
// image objects read by number hands each image to the metadata browser
// library (a test library in the program's folder, loaded by its full path):
// "SetMetaData" once per image, each image takes the scene's metadata id,
// and the rules text of the last image reaches "SetRulesXML".

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/paths/PathService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kMetadataReadMessage = 71;

// The test library the build puts beside the test programs.
std::string MetadataTestLibraryPath()
{
    return orvia::ServiceOrDefault<orvia::PathService>().ProgramFolder() + "/liborvia_test_metadata.so";
}

int32_t MetadataTestSetCalls()
{
    void* module = ::dlopen(MetadataTestLibraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return -1;
    using CountFn = int32_t (*)();
    auto count = reinterpret_cast<CountFn>(::dlsym(module, "FakeMetaDataCallCount"));
    const int32_t calls = count ? count() : -1;
    ::dlclose(module);
    return calls;
}

void AddMetadataTestImage(CSceneGraph& scene, const char* name, QString file)
{
    auto* image = new C2DObjectPrimitive();
    auto* node = new CNode(image, &scene, true);
    node->SetName(QString::fromLatin1(name));
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    EXPECT_EQ(image->LoadImageFile(file, 0), orvia::S_OK);
}

std::vector<C2DObjectPrimitive*> MetadataTestImagesOf(CSceneGraph& scene)
{
    std::vector<C2DObjectPrimitive*> images;
    for (CNode* node = scene.GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene.GetNextNodeInTransform(node, nullptr)) {
        if (auto* image = dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive()))
            images.push_back(image);
    }
    return images;
}

TEST(ImageMetadataRead, AReadHandsEveryImageToTheMetadataLibrary)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        orvia::CMainFrame* frame = app.GetMainFrame();
        ASSERT_NE(document, nullptr);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(app.Metadata().Load(MetadataTestLibraryPath())) << "the test library in the program's folder";

        const QString picture = QString::fromStdString(orvia::test::testDataDir() + "/effects/image_ripple.png");
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        AddMetadataTestImage(*scene, "Logo", picture);
        AddMetadataTestImage(*scene, "Flag", picture);
        const QString message = document->GetMessageFilePath(kMetadataReadMessage, QStringLiteral(".orv"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(message).absolutePath()));
        ASSERT_TRUE(document->SaveMessage(message));
        app.Metadata().SetRulesXml(0, 0, QStringLiteral("<before/>"), 0);

        const int32_t before = MetadataTestSetCalls();
        QString path;
        int32_t number = kMetadataReadMessage;
        ASSERT_EQ(frame->OpenMessageFile(path, number, orvia::CMainFrame::kPlainRead), 1);
        EXPECT_EQ(MetadataTestSetCalls() - before, 2) << "one SetMetaData an image";

        CSceneGraph* read = document->GetCurrentScene();
        ASSERT_NE(read, nullptr);
        const std::vector<C2DObjectPrimitive*> images = MetadataTestImagesOf(*read);
        ASSERT_EQ(images.size(), 2u);
        for (C2DObjectPrimitive* image : images)
            EXPECT_EQ(image->m_nXmpScene, read->GetMetadataSceneNumber());
        EXPECT_EQ(app.Metadata().GetRulesXml(0, 0), images.back()->GetXmpRules())
            << "the image's rules text reached SetRulesXML";
        EXPECT_EQ(frame->AfterSceneRead(nullptr), -1);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
