// The object library manager: which files of the plug-in folder load as
// object libraries, their ids, look-ups, the calls into a library, and the
// folder walk that offers every file first to the manager.

#include "support/TempDir.h"

#include "plugins/host/PluginHost.h"
#include "plugins/objects3d/PluginExInfoItem.h"
#include "plugins/objects3d/PluginExObjManager.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

using orvia::plugins::CPluginExInfoItem;
using orvia::plugins::CPluginExObjManager;

class ObjectPluginLibraries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_temp.path() + "/Plugins";
        std::filesystem::create_directories(m_folder);
    }
    // The test library `name` copied into the folder as `as`.
    QString Put(const std::string& name, const std::string& as = {})
    {
        const std::string target = m_folder + "/" + (as.empty() ? name + ".so" : as);
        std::filesystem::copy_file(orvia::test::buildDir() + "/tests/testobjects/" + name + ".so", target,
                                   std::filesystem::copy_options::overwrite_existing);
        return QString::fromStdString(target);
    }

    orvia::test::TempDir m_temp;
    std::string m_folder;
};

TEST_F(ObjectPluginLibraries, IdsCountTheLibrariesThatLoadOnly)
{
    CPluginExObjManager manager(m_folder);
    EXPECT_TRUE(manager.LoadObjectLibrary(Put("object_box", "a.so")));
    // Another library type is refused and takes no id.
    EXPECT_FALSE(manager.LoadObjectLibrary(Put("object_type2", "b.so")));
    EXPECT_TRUE(manager.LoadObjectLibrary(Put("object_minimal", "c.so")));
    ASSERT_EQ(manager.GetCount(), 2u);
    ASSERT_NE(manager.FindById(0), nullptr);
    ASSERT_NE(manager.FindById(1), nullptr);
    EXPECT_EQ(manager.FindById(2), nullptr);
    EXPECT_EQ(manager.FindById(0)->GetObjectName(), QStringLiteral("Test Box"));
    EXPECT_EQ(manager.FindById(1)->GetObjectName(), QStringLiteral("Minimal Box"));
}

TEST_F(ObjectPluginLibraries, ALibraryWithoutTheOptionalExportsLoads)
{
    CPluginExObjManager manager(m_folder);
    ASSERT_TRUE(manager.LoadObjectLibrary(Put("object_minimal")));
    const CPluginExInfoItem* item = manager.FindById(0);
    EXPECT_TRUE(item->GetGuid().isEmpty());
    EXPECT_FALSE(item->HasAutoFollow());
    int32_t mirror = 0;
    EXPECT_FALSE(item->GetParamMirror(2, &mirror));
    // An object of it saved with the empty GUID binds to it again.
    EXPECT_EQ(manager.FindByGUID(QString()), item);
}

TEST_F(ObjectPluginLibraries, LookUpsAreExactAndTakeTheLowestId)
{
    CPluginExObjManager manager(m_folder);
    ASSERT_TRUE(manager.LoadObjectLibrary(Put("object_box", "first.so")));
    ASSERT_TRUE(manager.LoadObjectLibrary(Put("object_box", "second.so")));
    const QString guid = QStringLiteral("{B0B0B0B0-0000-4000-8000-00000000B0B0}");
    EXPECT_EQ(manager.FindByGUID(guid), manager.FindById(0));
    EXPECT_EQ(manager.FindByGUID(guid.toLower()), nullptr);
    EXPECT_EQ(manager.FindByName(QStringLiteral("Test Box")), manager.FindById(0));
    EXPECT_EQ(manager.FindByName(QStringLiteral("test box")), nullptr);
}

TEST_F(ObjectPluginLibraries, TheLibraryNamesMirrorsAndDrawsItsIcon)
{
    CPluginExObjManager manager(m_folder);
    ASSERT_TRUE(manager.LoadObjectLibrary(Put("object_box")));
    const CPluginExInfoItem* item = manager.FindById(0);
    QString name;
    ASSERT_TRUE(item->GetParamName(1, &name));
    EXPECT_EQ(name, QStringLiteral("Height"));
    EXPECT_FALSE(item->GetParamName(3, &name));
    int32_t mirror = 0;
    ASSERT_TRUE(item->GetParamMirror(2, &mirror));
    EXPECT_EQ(mirror, 1000);
    EXPECT_FALSE(item->GetParamMirror(0, &mirror));
    auto thumbnail = std::make_unique<OrviaThumbnail>();
    ASSERT_TRUE(item->GetThumbnail(thumbnail.get()));
    EXPECT_EQ(thumbnail->width, ORVIA_THUMBNAIL_SIDE);
    EXPECT_EQ(thumbnail->pixels[(32 * ORVIA_THUMBNAIL_SIDE + 32) * 4 + 2], 0); // blue inside
    EXPECT_EQ(thumbnail->pixels[2], 0xFF);                                      // magenta around
}

TEST_F(ObjectPluginLibraries, FilesOutsideTheFolderOrWritableByEveryoneAreRefused)
{
    CPluginExObjManager manager(m_folder);
    const std::string outside = m_temp.path() + "/outside.so";
    std::filesystem::copy_file(orvia::test::buildDir() + "/tests/testobjects/object_box.so", outside);
    EXPECT_FALSE(manager.LoadObjectLibrary(QString::fromStdString(outside)));
    // A link inside the folder that leads out of it.
    std::filesystem::create_symlink(outside, m_folder + "/link.so");
    EXPECT_FALSE(manager.LoadObjectLibrary(QString::fromStdString(m_folder + "/link.so")));
    const QString open = Put("object_box", "open.so");
    ASSERT_EQ(::chmod(open.toUtf8().constData(), 0777), 0);
    EXPECT_FALSE(manager.LoadObjectLibrary(open));
    // A relative path is not searched for.
    EXPECT_FALSE(manager.LoadObjectLibrary(QStringLiteral("object_box.so")));
    EXPECT_EQ(manager.GetCount(), 0u);
}

TEST_F(ObjectPluginLibraries, TheFolderWalkOffersEveryFileToTheManagerFirst)
{
    // The host walks "Plugins" beside its program folder, sub-folders too.
    const std::string deeper = m_folder + "/boxes/more";
    std::filesystem::create_directories(deeper);
    std::filesystem::copy_file(orvia::test::buildDir() + "/tests/testobjects/object_box.so", deeper + "/box.so");
    Put("object_minimal");
    Put("object_type2");
    CPluginExObjManager manager(m_folder);
    orvia::plugins::CPluginHost host(m_temp.path());
    host.LoadPluginFolder([&manager](const QString& path) { return manager.LoadObjectLibrary(path); });
    ASSERT_EQ(manager.GetCount(), 2u);
    EXPECT_EQ(manager.FindById(0)->GetObjectName(), QStringLiteral("Test Box"));
    EXPECT_EQ(manager.FindById(1)->GetObjectName(), QStringLiteral("Minimal Box"));
    // The refused library went on to the plug-in loader, which took nothing.
    EXPECT_EQ(host.PluginCount(), 0u);
}

} // namespace
