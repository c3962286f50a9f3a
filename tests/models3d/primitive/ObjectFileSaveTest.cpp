// A mesh object saved as a ".3do" file: the file starts with the object's
// type id, low byte first, and reads back as the same object; a save that
// fails leaves the file that was there as it was.

#include "MeshPrimitiveTestSupport.h"

#include "models3d/primitive/ModelFileLoading.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace orvia::test::mesh;

QByteArray ReadObjectFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ObjectFileSave, TheFileStartsWithTheTypeIdAndReadsBackAsTheSameObject)
{
    MeshFolder folder;
    std::unique_ptr<C3DObjectPrimitive> cube = orvia::LoadModelFile(folder.WriteCube(), false, false);
    ASSERT_NE(cube, nullptr);
    const QString path = folder.Path(QStringLiteral("cube.3do"));
    QString error;
    ASSERT_TRUE(orvia::Save3DOFile(path, *cube, &error)) << error.toStdString();
    const QByteArray bytes = ReadObjectFile(path);
    ASSERT_GE(bytes.size(), 4);
    const uint32_t type = static_cast<uint32_t>(orvia::ptype::WavefrontObject);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), type & 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), (type >> 8) & 0xFF);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0);
    std::unique_ptr<C3DObjectPrimitive> read = orvia::Load3DOFile(path, false, true);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTypeId(), cube->GetTypeId());
    EXPECT_EQ(read->GetTriangleCount(), cube->GetTriangleCount());
    EXPECT_EQ(read->GetSurfaceCount(), cube->GetSurfaceCount());
    // A read object saved again reads back to the same stored form.
    ASSERT_TRUE(orvia::Save3DOFile(path, *read, &error));
    std::unique_ptr<C3DObjectPrimitive> again = orvia::Load3DOFile(path, false, true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(StorePrimitive(*again), StorePrimitive(*read));
}

TEST(ObjectFileSave, AFailedSaveLeavesTheOldFileAndSaysWhy)
{
    MeshFolder folder;
    std::unique_ptr<C3DObjectPrimitive> cube = orvia::LoadModelFile(folder.WriteCube(), false, false);
    ASSERT_NE(cube, nullptr);
    const QString path = folder.Path(QStringLiteral("kept.3do"));
    QString error;
    ASSERT_TRUE(orvia::Save3DOFile(path, *cube, &error));
    const QByteArray before = ReadObjectFile(path);
    // A folder that cannot take the temporary file: nothing is written.
    const QString missing = folder.Path(QStringLiteral("no/such/folder/kept.3do"));
    EXPECT_FALSE(orvia::Save3DOFile(missing, *cube, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
    // The file is read-only where it lies: the old one stays whole.
    QFile::setPermissions(folder.Path(QString()), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool refused = !orvia::Save3DOFile(path, *cube, &error);
    QFile::setPermissions(folder.Path(QString()), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (refused) {
        EXPECT_EQ(ReadObjectFile(path), before);
    }
}

} // namespace
