// The stored camera record: version 7 byte for byte, the version-gated
// loads of older records, the COLLADA section, and damaged records.

#include "CameraLightTestSupport.h"

#include "models3d/cameras_lights/ColladaPerspectiveCameraPrimitive.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace orvia::test::camlight;

// The length of the base primitive's record in front of a camera's own.
// (The base record of a new primitive reads back with its update words
// normalised, so the comparisons below take the camera's own part.)
size_t BaseLength()
{
    CPrimitive plain(false);
    return Store([&plain](CArchive& ar) { plain.CPrimitive::Serialize(ar); }).size();
}

Bytes StoreCamera(CCameraPrimitive& camera)
{
    return Store([&camera](CArchive& ar) { camera.Serialize(ar); });
}

class CameraRecord : public orvia::test::SceneTest
{
protected:
    // The base record of a camera, then `tail`.
    static Bytes WithBase(const Bytes& tail)
    {
        CPerspectiveCameraPrimitive camera;
        Bytes bytes = StoreCamera(camera);
        bytes.resize(BaseLength());
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    }
};

TEST_F(CameraRecord, VersionSevenIsStoredByteForByte)
{
    CPerspectiveCameraPrimitive camera;
    camera.SetFieldOfView(50.0);
    camera.SetNearPlane(0.5f);
    camera.SetFarPlane(250.0f);
    camera.SetTargetMode(1);
    camera.SetTargetName("Camera-Target");
    camera.SetAspect(1.5f);
    camera.SetInterocularDistance(0.06f);
    camera.SetConvergence(20.0f);
    const Bytes bytes = StoreCamera(camera);
    ASSERT_EQ(bytes.size(), BaseLength() + 53 + 13);
    const Bytes expected = RecordWriter()
                               .I32(7)
                               .I32(1)
                               .F64(0.0)
                               .F64(50.0)
                               .I32(1)
                               .F32(0.5f)
                               .F32(250.0f)
                               .I32(1)
                               .Narrow("Camera-Target")
                               .F32(1.5f)
                               .F32(0.03f)
                               .F32(21.2f)
                               .bytes;
    EXPECT_EQ(Tail(bytes, BaseLength()), expected);

    CPerspectiveCameraPrimitive loaded;
    ASSERT_EQ(Load(bytes, [&loaded](CArchive& ar) { loaded.Serialize(ar); }), -1);
    EXPECT_EQ(Tail(StoreCamera(loaded), BaseLength()), expected);
    EXPECT_EQ(loaded.GetRecordVersion(), 7);
    EXPECT_EQ(loaded.GetTargetName(), QStringLiteral("Camera-Target"));
    EXPECT_EQ(loaded.GetTargetMode(), 1);
    EXPECT_TRUE(loaded.IsFieldOfViewFixed());
    EXPECT_EQ(loaded.GetTarget(), nullptr);
}

TEST_F(CameraRecord, AnAutomaticAspectTakenFromAnOutputIsStoredAsAutomatic)
{
    // Drawn on a 4:3 raster, the camera takes that aspect; the message it is
    // stored in still follows the aspect of whichever output reads it.
    const CS before = CPerspectiveCameraPrimitive().GetOutputRect();
    CPrimitive::SetDefaultOutputRect(CS(720, 486, 9, 10, 0, 0, 29.97f));
    CPerspectiveCameraPrimitive camera;
    const orvia::ICameraRole& role = camera;
    EXPECT_NEAR(role.GetAspect(), 4.0 / 3.0, 1e-5);
    const Bytes bytes = StoreCamera(camera);
    CPrimitive::SetDefaultOutputRect(CS(1920, 1080, 1, 1, 0, 0, 29.97f));
    CPerspectiveCameraPrimitive loaded;
    ASSERT_EQ(Load(bytes, [&loaded](CArchive& ar) { loaded.Serialize(ar); }), -1);
    EXPECT_FLOAT_EQ(loaded.GetStoredAspect(), CCameraPrimitive::kAutomaticAspect);
    EXPECT_NEAR(static_cast<const orvia::ICameraRole&>(loaded).GetAspect(), 16.0 / 9.0, 1e-5);
    // A set aspect is stored as set.
    camera.SetAspect(2.0f);
    CPerspectiveCameraPrimitive fixed;
    ASSERT_EQ(Load(StoreCamera(camera), [&fixed](CArchive& ar) { fixed.Serialize(ar); }), -1);
    EXPECT_FLOAT_EQ(fixed.GetStoredAspect(), 2.0f);
    CPrimitive::SetDefaultOutputRect(before);
}

TEST_F(CameraRecord, OlderVersionsLoadWithTheDefaultsOfWhatTheyLack)
{
    // Version 2: kind, reserved, field of view and nothing more.
    const Bytes v2 = WithBase(RecordWriter().I32(2).I32(1).F64(0.0).F64(50.0).bytes);
    CPerspectiveCameraPrimitive camera;
    camera.SetNearPlane(3.0f);
    camera.SetTargetMode(1);
    ASSERT_EQ(Load(v2, [&camera](CArchive& ar) { camera.Serialize(ar); }), -1);
    EXPECT_EQ(camera.GetRecordVersion(), 2);
    EXPECT_FALSE(camera.IsEyeOffset());
    EXPECT_FLOAT_EQ(camera.GetNearPlane(), 0.01f);
    EXPECT_FLOAT_EQ(camera.GetFarPlane(), 100.0f);
    EXPECT_EQ(camera.GetTargetMode(), 0);
    EXPECT_TRUE(camera.GetTargetName().isEmpty());
    EXPECT_DOUBLE_EQ(camera.GetFieldOfView(), 50.0);
    EXPECT_TRUE(camera.IsFieldOfViewFixed());
    // The constructor's aspect, separation and convergence.
    EXPECT_FLOAT_EQ(camera.GetStoredAspect(), CPerspectiveCameraPrimitive().GetStoredAspect());
    EXPECT_FLOAT_EQ(camera.GetHalfEyeSeparation(), 0.01f);
    EXPECT_FLOAT_EQ(camera.GetStoredConvergence(), 31.2f);

    // Version 5 has the target but no aspect; version 3 the eye offset word.
    const Bytes v5 = WithBase(
        RecordWriter().I32(5).I32(1).F64(0.0).F64(45.0).I32(1).F32(0.1f).F32(50.0f).I32(1).Narrow("T").bytes);
    CPerspectiveCameraPrimitive five;
    ASSERT_EQ(Load(v5, [&five](CArchive& ar) { five.Serialize(ar); }), -1);
    EXPECT_TRUE(five.IsEyeOffset());
    EXPECT_FLOAT_EQ(five.GetFarPlane(), 50.0f);
    EXPECT_EQ(five.GetTargetName(), QStringLiteral("T"));
    EXPECT_EQ(five.GetRecordVersion(), 5);
}

TEST_F(CameraRecord, DamagedRecordsRaiseTheArchiveException)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        Bytes tail;
        int cause;
    };
    const Case cases[] = {
        {"version 0", RecordWriter().I32(0).I32(1).F64(0).F64(45).bytes, CArchiveException::badSchema},
        {"version 8", RecordWriter().I32(8).I32(1).F64(0).F64(45).bytes, CArchiveException::badSchema},
        {"projection kind 2", RecordWriter().I32(2).I32(2).F64(0).F64(45).bytes, CArchiveException::badSchema},
        {"field of view not a number", RecordWriter().I32(2).I32(1).F64(0).F64(nan).bytes,
         CArchiveException::badSchema},
        {"cut short", RecordWriter().I32(7).I32(1).F64(0).bytes, CArchiveException::endOfFile},
        {"far plane not a number",
         RecordWriter().I32(4).I32(1).F64(0).F64(45).I32(1).F32(0.1f).F32(static_cast<float>(nan)).bytes,
         CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPerspectiveCameraPrimitive camera;
        camera.SetFarPlane(77.0f);
        EXPECT_EQ(Load(WithBase(c.tail), [&camera](CArchive& ar) { camera.Serialize(ar); }), c.cause);
        EXPECT_FLOAT_EQ(camera.GetFarPlane(), 77.0f) << "a refused record changes nothing";
    }
}

TEST_F(CameraRecord, ColladaCameraKeepsItsRotationsAndAxisFlag)
{
    CColladaPerspectiveCameraPrimitive camera(1);
    camera.Rotations().Append({1.0f, 0.0f, 0.0f, 30.0f});
    camera.Rotations().Append({0.0f, 1.0f, 0.0f});
    const Bytes bytes = StoreCamera(camera);
    const Bytes section = RecordWriter()
                              .I32(1)
                              .I32(1)
                              .I32(2)
                              .I32(4)
                              .F32(1.0f)
                              .F32(0.0f)
                              .F32(0.0f)
                              .F32(30.0f)
                              .I32(3)
                              .F32(0.0f)
                              .F32(1.0f)
                              .F32(0.0f)
                              .bytes;
    ASSERT_GE(bytes.size(), section.size());
    EXPECT_EQ(Tail(bytes, bytes.size() - section.size()), section);

    CColladaPerspectiveCameraPrimitive loaded;
    ASSERT_EQ(Load(bytes, [&loaded](CArchive& ar) { loaded.Serialize(ar); }), -1);
    EXPECT_EQ(loaded.GetNotYUp(), 1);
    ASSERT_EQ(loaded.Rotations().Entries().size(), 2u);
    EXPECT_EQ(loaded.Rotations().Entries()[0], (std::vector<float>{1.0f, 0.0f, 0.0f, 30.0f}));
    EXPECT_EQ(Tail(StoreCamera(loaded), BaseLength()), Tail(bytes, BaseLength()));
    EXPECT_EQ(loaded.GetTypeId(), 36);

    // A value count that no archive can hold is refused before it is allocated.
    Bytes damaged = bytes;
    const size_t countAt = bytes.size() - section.size() + 12;
    damaged[countAt + 3] = 0x7F;
    CColladaPerspectiveCameraPrimitive refused;
    EXPECT_EQ(Load(damaged, [&refused](CArchive& ar) { refused.Serialize(ar); }), CArchiveException::badSchema);
}

TEST_F(CameraRecord, OrthographicCameraStoresItsKind)
{
    COrthographicCameraPrimitive camera;
    const Bytes bytes = StoreCamera(camera);
    const Bytes tail = Tail(bytes, BaseLength());
    ASSERT_GE(tail.size(), 8u);
    EXPECT_EQ(tail[4], 0) << "projection kind 0";
    COrthographicCameraPrimitive loaded;
    ASSERT_EQ(Load(bytes, [&loaded](CArchive& ar) { loaded.Serialize(ar); }), -1);
    EXPECT_EQ(loaded.GetProjectionKind(), 0);
    EXPECT_EQ(Tail(StoreCamera(loaded), BaseLength()), tail);
}

} // namespace
