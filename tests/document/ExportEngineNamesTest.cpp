// The export engine's names, pixel tables and stored options: numbered
// stills, the PNG compression levels, ShapeVideo and InvertAlpha, the move
// of a temporary file that keeps the old target when it fails, and the
// "FileSave" values (a missing key is made with eight zeros; a value of
// another size reads as off).

#include "document/export/ExportNames.h"
#include "document/export/ExportPixels.h"
#include "document/export/FileSaveRegistry.h"
#include "document/export/AnimationSaveParams.h"
#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace orvia::test {
namespace {

TEST(ExportEngineNames, StillsAreNumberedByTheRangesEnd)
{
    struct Case
    {
        int32_t frame, start, end, budget;
        const char* expected;
    };
    const Case cases[] = {
        {3, 3, 3, 5, "/out/clip.tga"},          // one frame with retries
        {3, 3, 3, 0, "/out/clip0003.tga"},      // one frame without
        {8, 8, 10, 5, "/out/clip0008.tga"},
        {10, 8, 10, 5, "/out/clip0010.tga"},
        {9999, 0, 9999, 5, "/out/clip9999.tga"},
        {8, 8, 10000, 5, "/out/clip00000008.tga"}, // eight digits for every file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(StillFileName(QStringLiteral("/out/clip"), QStringLiteral("tga"), c.frame, c.start, c.end, c.budget),
                  QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(SnapToMultiple(718, 4), 720);
    EXPECT_EQ(SnapToMultiple(720, 4), 720);
}

TEST(ExportEngineNames, PngLevelsAndTheAlphaTables)
{
    EXPECT_EQ(PngCompressionLevel(60), 6);
    EXPECT_EQ(PngCompressionLevel(90), 9);
    EXPECT_EQ(PngCompressionLevel(-1), 1);
    EXPECT_EQ(PngCompressionLevel(75), 1);
    uint8_t pixels[] = {
        200, 0, 7, 0,     // alpha 0: any colour becomes 255, 0 stays 0
        64, 64, 64, 128,  // alpha 128: 64 becomes 128
        10, 20, 30, 255,  // alpha 255: unchanged
    };
    ApplyMatteAndShape(pixels, 3, true, false, false);
    const uint8_t shaped[] = {255, 0, 255, 0, 128, 128, 128, 128, 10, 20, 30, 255};
    EXPECT_TRUE(std::equal(std::begin(pixels), std::end(pixels), std::begin(shaped)));
    ApplyMatteAndShape(pixels, 3, false, true, true);
    // Inverted alpha, then R = G = B = A.
    const uint8_t matte[] = {255, 255, 255, 255, 127, 127, 127, 127, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(pixels), std::end(pixels), std::begin(matte)));
}

TEST(ExportEngineNames, AFailedMoveKeepsTheOldTarget)
{
    TempDir dir;
    const QString target = QString::fromStdString(dir.file("clip.png"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QString message;
    EXPECT_NE(RenameTempFile(QString::fromStdString(dir.file("missing.tmp")), target, &message), 0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Could not rename temporary file\n\t")));
    EXPECT_TRUE(message.endsWith(QString::fromLocal8Bit(std::strerror(ENOENT)))) << "the system's reason";
    EXPECT_TRUE(QFileInfo::exists(target)) << "the target stays when the move fails";

    const QString temporary = MakeTempExportName(target);
    EXPECT_TRUE(QFileInfo(temporary).fileName().startsWith(QStringLiteral("OrvSaveAs_{")));
    EXPECT_TRUE(temporary.endsWith(QStringLiteral(".tmp")));
    QFile fresh(temporary);
    ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
    fresh.write("new");
    fresh.close();
    EXPECT_EQ(RenameTempFile(temporary, target, nullptr), 0);
    QFile moved(target);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(temporary));
}

TEST(ExportEngineNames, TheStoredOptionsStartAtZeroAndReadOtherSizesAsOff)
{
    CRegistryStore& registry = orvia::ServiceOrDefault<CRegistryStore>();
    registry.DeleteKey(QStringLiteral("FileSave"));
    EXPECT_EQ(CFileSaveRegistry::ReadFileSaveSettings(), 0u);
    for (const char* name : {"Matte", "SaveAlpha", "InvertAlpha", "FieldRender", "InvertFields", "ShapeVideo",
                             "UseSaveTitle", "FollowActivation"}) {
        SCOPED_TRACE(name);
        const auto bytes = registry.GetBinary(QStringLiteral("FileSave"), QString::fromLatin1(name));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, std::vector<uint8_t>{0});
    }
    CFileSaveRegistry::WriteFileSaveSettings(1, 1, -1, 1, -1, -1, -1, 1);
    EXPECT_EQ(CFileSaveRegistry::ReadFileSaveSettings(),
              AnimationSaveParams::kMatte | AnimationSaveParams::kSaveAlpha | AnimationSaveParams::kFieldRender);
    EXPECT_EQ(CFileSaveRegistry::ReadFollowActivation(), AnimationSaveParams::kFollowActivation);
    // Matte is written only together with SaveAlpha.
    CFileSaveRegistry::WriteFileSaveSettings(0, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_NE(CFileSaveRegistry::ReadFileSaveSettings() & AnimationSaveParams::kMatte, 0u);
    registry.SetBinary(QStringLiteral("FileSave"), QStringLiteral("FieldRender"), {1, 0});
    registry.SetBinary(QStringLiteral("FileSave"), QStringLiteral("FollowActivation"), {2});
    EXPECT_EQ(CFileSaveRegistry::ReadFileSaveSettings() & AnimationSaveParams::kFieldRender, 0u);
    EXPECT_EQ(CFileSaveRegistry::ReadFollowActivation(), 0u);
    registry.DeleteKey(QStringLiteral("FileSave"));
}

} // namespace
} // namespace orvia::test
