// A message's own cut effects in the running program: the scene settings
// "_CutEffectIn" and "_CutEffectOut" hold named cut-effect records as arrays
// of bytes, travel in the saved message file (in the scene's property store)
// and open again as records the outputs' effect factory makes the same
// effects from.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "effects/cuts/CutEffectParams.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputCutEffectFactory.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneCutEffects.h"
#include "scene/graph/SceneGraph.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace scene_cut_effect_message_test {

std::vector<uint8_t> KindRecord(const char* kind, const char* direction, int32_t frames)
{
    std::unique_ptr<orvia::CCutEffectParams> params = orvia::CCutEffectParams::CreateParams(QString::fromLatin1(kind));
    EXPECT_NE(params, nullptr);
    if (!params)
        return {};
    params->m_nFrames = frames;
    EXPECT_TRUE(params->ParseDescription(QString::fromLatin1(direction)));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        orvia::StoreNamedCutEffect(ar, *params);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

orvia::Variant ByteArray(const std::vector<uint8_t>& bytes)
{
    std::vector<orvia::Variant> elements;
    for (uint8_t byte : bytes)
        elements.push_back(orvia::Variant::FromUI1(byte));
    return orvia::Variant::FromTypedArray(orvia::VT_UI1, std::move(elements));
}

TEST(OrviaAppSceneCutEffects, AMessagesOwnCutEffectsTravelInItsFile)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::TempDir dir;
    const QString empty = QString::fromStdString(dir.file("00000001.orv"));
    std::ofstream(empty.toStdString(), std::ios::binary).close();
    const QString saved = QString::fromStdString(dir.file("00000002.orv"));
    const std::vector<uint8_t> in = KindRecord("Push", "Left", 6);
    const std::vector<uint8_t> out = KindRecord("Hinge", "Top, Inward", 9);
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        // The message the program starts with, with its global light.
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->GetGlobalLight(), nullptr);
        EXPECT_FALSE(orvia::GetSceneCutEffectRecord(*scene, false, nullptr)) << "a new message has none";
        ASSERT_TRUE(scene->SetSceneSetting(orvia::SceneCutEffectKey(false), ByteArray(in)));
        ASSERT_TRUE(scene->SetSceneSetting(orvia::SceneCutEffectKey(true), ByteArray(out)));
        ASSERT_TRUE(document->SaveMessage(saved));
        ASSERT_EQ(app.OpenDocumentFileW(empty, true), COrviaApp::OpenResult::Document);
        EXPECT_FALSE(orvia::GetSceneCutEffectRecord(*document->GetCurrentScene(), false, nullptr));
        ASSERT_EQ(app.OpenDocumentFileW(saved, true), COrviaApp::OpenResult::Document);
        CSceneGraph* opened = document->GetCurrentScene();
        ASSERT_NE(opened, nullptr);
        std::vector<uint8_t> record;
        ASSERT_TRUE(orvia::GetSceneCutEffectRecord(*opened, false, &record));
        EXPECT_EQ(record, in);
        ASSERT_TRUE(orvia::GetSceneCutEffectRecord(*opened, true, &record));
        EXPECT_EQ(record, out);

        orvia::IOutputCutEffectFactory* factory = orvia::Service<orvia::IOutputCutEffectFactory>();
        ASSERT_NE(factory, nullptr) << "the program's outputs make their effects through it";
        const std::unique_ptr<orvia::IOutputCutEffect> effect = factory->CreateEffectFromRecord(record);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetName(), QStringLiteral("Hinge"));
        EXPECT_EQ(effect->GetLength(), 9);
        EXPECT_EQ(effect->GetDirection(), QStringLiteral("Top, Inward"));
        EXPECT_EQ(app.ExitInstance(), 0);
    }
}

} // namespace scene_cut_effect_message_test
