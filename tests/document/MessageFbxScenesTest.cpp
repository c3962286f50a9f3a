// The FBX scenes a message keeps behind its body, through the store the 3D
// model importer installs: stored after the body of every save, read back
// after the body of every open; a damaged or missing FBX part still opens
// the message, is logged and the operator is warned.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/ports/FbxSceneStore.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/scene/FakePropertyManager.h"

namespace orvia::test {
namespace {

// Writes one marker word behind the body and reads it back; a load can be
// made to fail as a damaged FBX part does.
class FbxMarkerStore : public IFbxSceneStore
{
public:
    static constexpr uint32_t kMarker = 0x46425821;
    void StoreScenes(CArchive& ar, CSceneGraph* scene) override
    {
        stored.push_back(scene);
        ar << kMarker;
    }
    void LoadScenes(CArchive& ar, CSceneGraph* scene) override
    {
        loaded.push_back(scene);
        if (damaged)
            throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName, QStringLiteral("FBX part cut"));
        ar >> marker;
    }
    bool damaged = false;
    uint32_t marker = 0;
    std::vector<CSceneGraph*> stored;
    std::vector<CSceneGraph*> loaded;
};

class MessageFbxScenesTest : public CanvasDocumentTest
{
protected:
    QString Path(const char* name) { return QString::fromStdString(m_dir.file(name)); }
    std::vector<std::string> NodeNames()
    {
        std::vector<std::string> names;
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node))
            names.push_back(node->GetName());
        return names;
    }

    TempDir m_dir;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
};

TEST_F(MessageFbxScenesTest, TheStoreWritesBehindTheBodyAndReadsBackOnOpen)
{
    FbxMarkerStore store;
    ScopedService<IFbxSceneStore> storeService(&store);
    const QString path = Path("00000007.orv");
    ASSERT_TRUE(m_doc->SaveMessage(path));
    ASSERT_EQ(store.stored, std::vector<CSceneGraph*>{m_scene.get()});
    const std::vector<std::string> names = NodeNames();

    PromptCollector prompts;
    ASSERT_TRUE(m_doc->OpenMessage(path));
    ASSERT_EQ(store.loaded, std::vector<CSceneGraph*>{m_scene.get()});
    EXPECT_EQ(store.marker, FbxMarkerStore::kMarker);
    EXPECT_EQ(NodeNames(), names);
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(MessageFbxScenesTest, ADamagedFbxPartStillOpensTheMessageIsLoggedAndTheOperatorWarned)
{
    FbxMarkerStore store;
    ScopedService<IFbxSceneStore> storeService(&store);
    const QString path = Path("00000008.orv");
    ASSERT_TRUE(m_doc->SaveMessage(path));
    const std::vector<std::string> names = NodeNames();

    store.damaged = true;
    LogCapture log;
    PromptCollector prompts;
    ASSERT_TRUE(m_doc->OpenMessage(path));
    EXPECT_EQ(NodeNames(), names);
    EXPECT_EQ(log.Count("Main", "The FBX scenes of"), 1u);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Records()[0].text.contains(QStringLiteral("damaged and was not restored")));
}

TEST_F(MessageFbxScenesTest, AStoreThatFailsWhileSavingFailsTheSave)
{
    class FailingStore : public FbxMarkerStore
    {
    public:
        void StoreScenes(CArchive& ar, CSceneGraph*) override
        {
            throw CArchiveException(CArchiveException::genericException, ar.m_strFileName, QStringLiteral("no room"));
        }
    } store;
    ScopedService<IFbxSceneStore> storeService(&store);
    PromptCollector prompts;
    EXPECT_FALSE(m_doc->SaveMessage(Path("00000009.orv")));
    EXPECT_GE(prompts.Count(), 1u);
}

TEST_F(MessageFbxScenesTest, WithoutAStoreAMessageNamingAnFbxSceneOpensAndSaysItIsNotRestored)
{
    // The scene's settings (the FBX scene's GUID among them) live on its global light.
    FakePropertyManager properties;
    m_scene->SetPropertyManager(&properties);
    RegisterCameraAndLightPrimitives();
    m_scene->CreateDefaultContent();
    ASSERT_NE(m_scene->GetGlobalLight(), nullptr);
    const QString path = Path("00000010.orv");
    const struct
    {
        const char* label;
        bool named;
        size_t warnings;
    } cases[] = {{"no FBX scene named", false, 0u}, {"an FBX scene named", true, 1u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.named) {
            ASSERT_TRUE(m_scene->GetGlobalLight()->SetInternalProperty(
                QStringLiteral("FBXSceneGUID"), Variant::FromString(QStringLiteral("{FBX-1}")), 0));
        }
        ASSERT_TRUE(m_doc->SaveMessage(path));
        LogCapture log;
        PromptCollector prompts;
        ASSERT_TRUE(m_doc->OpenMessage(path));
        EXPECT_EQ(log.Count("Main", "FBX scene {FBX-1} of"), c.warnings);
        EXPECT_EQ(prompts.Count(), c.warnings);
    }
    m_doc.reset();
    m_scene.reset();
}

} // namespace
} // namespace orvia::test
