// The advanced text effects generator as a 3D text or a text window runs
// it: the keys it writes into each character's node for slides, kerning
// and fades, the frames an effect needs, the stored form of its two
// records with its refusals, and ".tfx" files (a failed read keeps the
// records). The text windows reach it through the installed maker. Zooms
// start from the screen point the owner's scene camera shows, the camera
// taken where it stands, how it is turned and how wide it sees at the
// effect's start or end.

#include "EffectTestSupport.h"

#include "effects/textfx/AdvncdTextFX.h"
#include "effects/textfx/TextEffectMaker.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/CanvasCamera.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/RecordingGLSceneTest.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/textfx/TextFXPair.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/ports/TextEffect.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "objects2d/2DCharPrimitive.h"
#include "scene/node/NodeList.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>
#include <vector>

namespace {

using AdvancedFxRecord = TextFXParams;
using orvia::test::effects::Bytes;

AdvancedFxRecord TextFXEffect(int32_t direction, int32_t offset, int32_t duration)
{
    AdvancedFxRecord p;
    p.Reset();
    p.bDefined = 1;
    p.nDirection = direction;
    p.nOffset = offset;
    p.nDuration = duration;
    return p;
}

// Character nodes of one row, each with a 100-frame transformation.
class TextFXNodes : public ::testing::Test
{
protected:
    void MakeRow(int count)
    {
        for (int i = 0; i < count; ++i) {
            CNode* node = orvia::test::MakeNode(0, QStringLiteral("char%1").arg(i));
            node->AddRef();
            ASSERT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
            nodes.push_back(node);
        }
    }
    void TearDown() override
    {
        for (CNode* node : nodes) {
            node->Release();
        }
    }
    // Applies the generator to the row, character i resting at X = i.
    void Apply(CAdvncdTextFX& fx)
    {
        fx.SetCharCount(static_cast<int32_t>(nodes.size()));
        for (size_t i = 0; i < nodes.size(); ++i) {
            fx.SetRestPosition(static_cast<double>(i), 0.5, -2.0);
            fx.ApplyToNode(nodes[i], nullptr, i == 0);
        }
    }
    double KeyAt(size_t node, int32_t attribute, int32_t frame)
    {
        double value = -12345.0;
        int32_t interpolation = 0;
        EXPECT_TRUE(nodes[node]->GetKey(attribute, frame, &value, &interpolation, nullptr))
            << "node " << node << " attribute " << attribute << " frame " << frame;
        return value;
    }

    std::vector<CNode*> nodes;
};

TEST_F(TextFXNodes, ALeftToRightSlideStartsAndEndsThreeAndAHalfUnitsAway)
{
    MakeRow(2);
    const AdvancedFxRecord in = TextFXEffect(AdvancedFxRecord::kLeftToRight, 35, 20);
    const AdvancedFxRecord out = TextFXEffect(AdvancedFxRecord::kLeftToRight, 35, 20);
    CAdvncdTextFX fx(&in, &out, nullptr);
    Apply(fx);
    EXPECT_DOUBLE_EQ(KeyAt(1, orvia::attr::XPosition, 0), 1.0 - 3.5);
    EXPECT_DOUBLE_EQ(KeyAt(1, orvia::attr::XPosition, 20), 1.0);
    EXPECT_DOUBLE_EQ(KeyAt(1, orvia::attr::XPosition, nodes[1]->GetEndFrame()), 1.0 + 3.5);
    EXPECT_DOUBLE_EQ(KeyAt(0, orvia::attr::YPosition, 20), 0.5);
}

TEST_F(TextFXNodes, TopToBottomStartsEveryCharacterAtThreeAndAHalf)
{
    MakeRow(3);
    const AdvancedFxRecord in = TextFXEffect(AdvancedFxRecord::kTopToBottom, 35, 10);
    CAdvncdTextFX fx(&in, nullptr, nullptr);
    Apply(fx);
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_DOUBLE_EQ(KeyAt(i, orvia::attr::YPosition, 0), 3.5) << i;
        EXPECT_DOUBLE_EQ(KeyAt(i, orvia::attr::YPosition, 10), 0.5) << i;
    }
}

TEST_F(TextFXNodes, KerningFromTheCentreSpreadsFiveCharactersByTwoUnits)
{
    MakeRow(5);
    AdvancedFxRecord in = TextFXEffect(AdvancedFxRecord::kStatic, 0, 10);
    in.nKernRate = 10;
    in.nKernAnchor = AdvancedFxRecord::kAnchorCentre;
    CAdvncdTextFX fx(&in, nullptr, nullptr);
    Apply(fx);
    EXPECT_DOUBLE_EQ(KeyAt(0, orvia::attr::XPosition, 0), 0.0 - 2.0);
    EXPECT_DOUBLE_EQ(KeyAt(4, orvia::attr::XPosition, 0), 4.0 + 2.0);
    EXPECT_DOUBLE_EQ(KeyAt(2, orvia::attr::XPosition, 0), 2.0);
    EXPECT_DOUBLE_EQ(KeyAt(2, orvia::attr::XPosition, 10), 2.0);
}

TEST_F(TextFXNodes, AFadeOfHalfTheDurationEndsFifteenFramesAfterTheStart)
{
    MakeRow(2);
    AdvancedFxRecord in = TextFXEffect(AdvancedFxRecord::kStatic, 0, 30);
    in.nFadeRate = 50;
    in.nCharDelay = 4;
    CAdvncdTextFX fx(&in, nullptr, nullptr);
    Apply(fx);
    EXPECT_DOUBLE_EQ(KeyAt(0, orvia::attr::Transparency, 0), 100.0);
    EXPECT_DOUBLE_EQ(KeyAt(0, orvia::attr::Transparency, 15), 0.0);
    // The second character starts four frames later and fades over what is left.
    EXPECT_DOUBLE_EQ(KeyAt(1, orvia::attr::Transparency, 4), 100.0);
    EXPECT_DOUBLE_EQ(KeyAt(1, orvia::attr::Transparency, 4 + 13), 0.0);
}

TEST_F(TextFXNodes, AnInvalidRecordLeavesTheTextUntouched)
{
    MakeRow(1);
    AdvancedFxRecord in = TextFXEffect(AdvancedFxRecord::kLeftToRight, 35, 10);
    in.bDefined = 0;
    CAdvncdTextFX fx(&in, nullptr, nullptr);
    Apply(fx);
    double value = 0.0;
    int32_t interpolation = 0;
    EXPECT_FALSE(nodes[0]->GetKey(orvia::attr::XPosition, 10, &value, &interpolation, nullptr));
}

TEST(TextFXFrames, EachRowCountsTheLongestRowPerRow)
{
    AdvancedFxRecord r = TextFXEffect(AdvancedFxRecord::kStatic, 0, 10);
    r.nPerRow = 1;
    r.nRowDelay = 10;
    r.nCharDelay = 2;
    EXPECT_EQ(AdvancedFxRecord::GetRequiredFrames(&r, 8, 3), 37);
    EXPECT_EQ(r.nDuration, 16);
    AdvancedFxRecord whole = TextFXEffect(AdvancedFxRecord::kStatic, 0, 100);
    whole.nRowDelay = 10;
    whole.nCharDelay = 2;
    EXPECT_EQ(AdvancedFxRecord::GetRequiredFrames(&whole, 8, 3), 100);
    whole.nDuration = 5;
    EXPECT_EQ(AdvancedFxRecord::GetRequiredFrames(&whole, 8, 3), 36);
    EXPECT_EQ(AdvancedFxRecord::GetRequiredFrames(nullptr, 8, 3), 0);
}

TEST(TextFXRecord, NamesWithoutTheirEndAreCutAtTheField)
{
    AdvancedFxRecord p;
    p.Reset();
    std::memset(p.szName, 'A', sizeof p.szName);
    std::memset(p.szTransform, 'T', sizeof p.szTransform);
    EXPECT_EQ(p.Name().size(), 51);
    EXPECT_EQ(p.Transformation().size(), 129);
    p.SetName(QStringLiteral("Drop In"));
    EXPECT_EQ(p.Name(), QStringLiteral("Drop In"));
    EXPECT_EQ(p.reserved51, 0);
}

Bytes TextFXStoredForm(int32_t version, int32_t size, uint8_t inFill, uint8_t outFill, size_t cut = 0)
{
    Bytes b;
    orvia::test::effects::Add32(b, static_cast<uint32_t>(version));
    orvia::test::effects::Add32(b, static_cast<uint32_t>(size));
    const size_t bytes = size > 0 ? static_cast<size_t>(size) : 0;
    b.insert(b.end(), bytes, inFill);
    b.insert(b.end(), bytes, outFill);
    b.resize(b.size() - cut);
    return b;
}

TEST(TextFXStored, ALongerRecordIsCutAndAShorterOneKeepsItsTail)
{
    AdvancedFxRecord in = TextFXEffect(1, 2, 3);
    AdvancedFxRecord out = TextFXEffect(4, 5, 6);
    auto load = [&](const Bytes& bytes) {
        return orvia::test::effects::Load(bytes,
                                          [&](CArchive& ar) { CAdvncdTextFX::SerializeRecords(ar, in, out); });
    };
    ASSERT_EQ(load(TextFXStoredForm(1, 300, 0x11, 0x22)), -1);
    const auto* inBytes = reinterpret_cast<const uint8_t*>(&in);
    const auto* outBytes = reinterpret_cast<const uint8_t*>(&out);
    EXPECT_EQ(inBytes[287], 0x11);
    EXPECT_EQ(outBytes[0], 0x22); // the in record's 12 extra bytes were skipped
    AdvancedFxRecord keep = TextFXEffect(7, 8, 9);
    in = keep;
    ASSERT_EQ(load(TextFXStoredForm(1, 200, 0x33, 0x44)), -1);
    EXPECT_EQ(inBytes[199], 0x33);
    EXPECT_EQ(std::memcmp(inBytes + 200, reinterpret_cast<const uint8_t*>(&keep) + 200, 88), 0);
    // Stored: version 1, size 288 and both records.
    const Bytes stored =
        orvia::test::effects::Store([&](CArchive& ar) { CAdvncdTextFX::SerializeRecords(ar, in, out); });
    ASSERT_EQ(stored.size(), 8u + 2u * 288u);
    EXPECT_EQ(stored[4], 0x20);
    EXPECT_EQ(stored[5], 0x01);
}

TEST(TextFXStored, DamagedFormsAreRefusedAndTheRecordsStay)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"a newer version", TextFXStoredForm(2, 288, 1, 1)},
        {"a negative size", TextFXStoredForm(1, -4, 1, 1)},
        {"a size beyond the data", TextFXStoredForm(1, 100000, 1, 1, 199000)},
        {"a short out record", TextFXStoredForm(1, 288, 1, 1, 10)},
    };
    for (const Case& c : cases) {
        AdvancedFxRecord in = TextFXEffect(1, 2, 3);
        AdvancedFxRecord out = TextFXEffect(4, 5, 6);
        const AdvancedFxRecord inBefore = in;
        const AdvancedFxRecord outBefore = out;
        EXPECT_EQ(orvia::test::effects::Load(c.bytes,
                                             [&](CArchive& ar) { CAdvncdTextFX::SerializeRecords(ar, in, out); }),
                  CArchiveException::badSchema)
            << c.what;
        EXPECT_TRUE(in == inBefore) << c.what;
        EXPECT_TRUE(out == outBefore) << c.what;
    }
}

TEST(TextFXFile, AFileRoundTripsAndAFailedReadKeepsTheRecords)
{
    orvia::test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("Drop.tfx"));
    AdvancedFxRecord in = TextFXEffect(AdvancedFxRecord::kTopToBottom, 40, 25);
    in.SetName(QStringLiteral("Drop"));
    AdvancedFxRecord out = TextFXEffect(AdvancedFxRecord::kNearToFar, 10, 12);
    ASSERT_TRUE(CAdvncdTextFX::SerializeFile(path, false, &in, &out));
    AdvancedFxRecord readIn;
    AdvancedFxRecord readOut;
    readIn.Reset();
    readOut.Reset();
    ASSERT_TRUE(CAdvncdTextFX::SerializeFile(path, true, &readIn, &readOut));
    EXPECT_TRUE(readIn == in);
    EXPECT_TRUE(readOut == out);

    QFile cut(path);
    ASSERT_TRUE(cut.resize(8 + 288 + 100));
    orvia::PromptCollector prompts;
    const AdvancedFxRecord before = readIn;
    readIn.nDirection = 99;
    EXPECT_FALSE(CAdvncdTextFX::SerializeFile(path, true, &readIn, &readOut));
    EXPECT_EQ(readIn.nDirection, 99);
    EXPECT_TRUE(readOut == out);
    EXPECT_EQ(prompts.Records().size(), 1u);
    EXPECT_FALSE(CAdvncdTextFX::SerializeFile(QString(), true, &readIn, &readOut));
    EXPECT_FALSE(CAdvncdTextFX::SerializeFile(QString::fromStdString(dir.file("missing.tfx")), true, &readIn, &readOut));
    (void)before;

    // A folder, and a file beyond a megabyte, are not read at all; each is told.
    const size_t told = prompts.Records().size();
    const QString folder = QString::fromStdString(dir.file("folder.tfx"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString large = QString::fromStdString(dir.file("large.tfx"));
    ASSERT_TRUE(CAdvncdTextFX::SerializeFile(large, false, &in, &out));
    QFile grown(large);
    ASSERT_TRUE(grown.resize(TextFXPair::kMaxFileBytes + 1));
    for (const QString& refused : {folder, large}) {
        EXPECT_FALSE(CAdvncdTextFX::SerializeFile(refused, true, &readIn, &readOut)) << refused.toStdString();
        EXPECT_EQ(readIn.nDirection, 99);
    }
    EXPECT_EQ(prompts.Records().size(), told + 2);
}

TEST(TextFXMaker, TheWindowsEffectReadsTheRecordsScopeAndBlur)
{
    CTextEffectMaker maker;
    orvia::ScopedService<orvia::ITextEffectMaker> installed(&maker);
    AdvancedFxRecord in = TextFXEffect(AdvancedFxRecord::kLeftToRight, 35, 10);
    in.nApplyTo = AdvancedFxRecord::kCurrentRow;
    in.nBlurH = 3;
    in.nBlurV = 2;
    ASSERT_NE(orvia::Service<orvia::ITextEffectMaker>(), nullptr);
    std::unique_ptr<orvia::ITextEffect> fx = orvia::Service<orvia::ITextEffectMaker>()->MakeTextEffect(
        reinterpret_cast<const uint8_t*>(&in), nullptr);
    EXPECT_TRUE(fx->HasRowScope());
    EXPECT_FALSE(fx->HasTemplateScope());
    EXPECT_TRUE(orvia::TextFXBlockFields::IsEnabled(reinterpret_cast<const uint8_t*>(&in)));
    EXPECT_EQ(orvia::TextFXBlockFields::Scope(reinterpret_cast<const uint8_t*>(&in)), AdvancedFxRecord::kCurrentRow);
    int32_t h = 0;
    int32_t v = 0;
    ASSERT_TRUE(fx->GetBlur(&h, &v));
    EXPECT_EQ(h, 3);
    EXPECT_EQ(v, 2);
    // The same records again change nothing.
    EXPECT_FALSE(fx->SetParams(reinterpret_cast<const uint8_t*>(&in), nullptr));
    EXPECT_TRUE(fx->SetParams(nullptr, nullptr));
}

} // namespace

namespace {

struct TextFXZoomCase
{
    const char* what;
    int32_t from;
    int scene;       // 0 none, 1 with a camera, 2 without one
    double edges;    // the expected start X in screen half-widths
};

TEST(TextFXZoom, AZoomStartsWhereTheOwnersCameraShowsTheChosenScreenPoint)
{
    CSceneGraph withCamera{false};
    ASSERT_NE(orvia::test::AddCanvasCamera(withCamera), nullptr);
    CSceneGraph withoutCamera{false};
    const CS raster = orvia::test::CameraRaster(withCamera);
    const double edge = orvia::test::SceneAtPixel(raster, raster.width, raster.height / 2.0)[0];
    ASSERT_GT(edge, 1.0);
    const TextFXZoomCase cases[] = {
        {"left", AdvancedFxRecord::kAnchorLeft, 1, -1.0},
        {"right", AdvancedFxRecord::kAnchorRight, 1, 1.0},
        {"centre", AdvancedFxRecord::kAnchorCentre, 1, 0.0},
        {"no camera", AdvancedFxRecord::kAnchorLeft, 2, 0.0},
        {"no owner", AdvancedFxRecord::kAnchorRight, 0, 0.0},
    };
    CTextEffectMaker maker;
    for (const TextFXZoomCase& c : cases) {
        CSceneGraph* scene = c.scene == 1 ? &withCamera : c.scene == 2 ? &withoutCamera : nullptr;
        // The text object's node, in its scene (which keeps it).
        CNode* owner = nullptr;
        if (scene) {
            owner = orvia::test::MakeNode(0, QStringLiteral("window"), scene);
            ASSERT_GE(scene->AddLink(owner, nullptr, -1, true), 0) << c.what;
        }
        CNode* character = orvia::test::MakeNode(0, QStringLiteral("char"));
        character->AddRef();
        ASSERT_TRUE(character->ResizeTransformation(100.0f, 0, 0));
        AdvancedFxRecord in = TextFXEffect(AdvancedFxRecord::kFarToNear, 10, 10);
        in.nZoomFrom = c.from;
        // As a text window runs it: through the maker, with its own node as the owner.
        std::unique_ptr<orvia::ITextEffect> fx = maker.MakeTextEffect(reinterpret_cast<const uint8_t*>(&in), nullptr);
        fx->SetOwner(owner);
        fx->SetRowCharCount(1);
        fx->ApplyToNodes(character, nullptr, true);
        double x = -99.0;
        double y = -99.0;
        double z = -99.0;
        int32_t interpolation = 0;
        ASSERT_TRUE(character->GetKey(orvia::attr::XPosition, 0, &x, &interpolation, nullptr)) << c.what;
        ASSERT_TRUE(character->GetKey(orvia::attr::YPosition, 0, &y, &interpolation, nullptr)) << c.what;
        ASSERT_TRUE(character->GetKey(orvia::attr::ZPosition, 0, &z, &interpolation, nullptr)) << c.what;
        EXPECT_NEAR(x, c.edges * edge, 1e-6) << c.what;
        EXPECT_NEAR(y, 0.0, 1e-6) << c.what;
        // Far -> Near: one unit behind the rest depth.
        EXPECT_NEAR(z, 1.0 - 2.0, 1e-9) << c.what;
        character->Release();
    }
    withCamera.Clear(CSceneGraph::kClearAll);
    withoutCamera.Clear(CSceneGraph::kClearAll);
}

TEST(TextFXZoom, AMovingCameraIsTakenWhereItStandsAtTheEffectsStartAndEnd)
{
    CSceneGraph scene{false};
    CNode* camera = orvia::test::AddCanvasCamera(scene, 200);
    ASSERT_NE(camera, nullptr);
    const CS raster = orvia::test::CameraRaster(scene);
    const double edge = orvia::test::SceneAtPixel(raster, raster.width, raster.height / 2.0)[0];
    CNode* owner = orvia::test::MakeNode(0, QStringLiteral("window"), &scene);
    ASSERT_GE(scene.AddLink(owner, nullptr, -1, true), 0);
    CNode* character = orvia::test::MakeNode(0, QStringLiteral("char"));
    character->AddRef();
    ASSERT_TRUE(character->ResizeTransformation(100.0f, 0, 0));
    const int32_t start = character->GetStartFrame();
    const int32_t end = character->GetEndFrame();
    ASSERT_LT(start, end);
    // The camera moves during the effect: up and to the right at its start,
    // down and to the left at its end.
    const struct
    {
        int32_t frame;
        double x, y;
    } places[] = {{start, 3.0, 1.0}, {end, -2.0, 0.5}};
    for (const auto& place : places) {
        ASSERT_TRUE(camera->SetKeyFrame(orvia::attr::XPosition, place.frame, place.x, -1, 1, nullptr, false));
        ASSERT_TRUE(camera->SetKeyFrame(orvia::attr::YPosition, place.frame, place.y, -1, 1, nullptr, false));
    }

    // In from the left edge, out to the right edge, through the maker as a text window runs it.
    AdvancedFxRecord in = TextFXEffect(AdvancedFxRecord::kFarToNear, 10, 10);
    in.nZoomFrom = AdvancedFxRecord::kAnchorLeft;
    AdvancedFxRecord out = TextFXEffect(AdvancedFxRecord::kFarToNear, 10, 10);
    out.nZoomFrom = AdvancedFxRecord::kAnchorRight;
    CTextEffectMaker maker;
    std::unique_ptr<orvia::ITextEffect> fx = maker.MakeTextEffect(reinterpret_cast<const uint8_t*>(&in),
                                                                  reinterpret_cast<const uint8_t*>(&out));
    fx->SetOwner(owner);
    fx->SetRowCharCount(1);
    fx->ApplyToNodes(character, nullptr, true);

    const struct
    {
        const char* what;
        int32_t frame;
        double x, y;
    } keys[] = {
        {"in, at the start", start, -edge + 3.0, 1.0},
        {"out, at the end", end, edge - 2.0, 0.5},
    };
    for (const auto& key : keys) {
        double x = -99.0;
        double y = -99.0;
        int32_t interpolation = 0;
        ASSERT_TRUE(character->GetKey(orvia::attr::XPosition, key.frame, &x, &interpolation, nullptr)) << key.what;
        ASSERT_TRUE(character->GetKey(orvia::attr::YPosition, key.frame, &y, &interpolation, nullptr)) << key.what;
        EXPECT_NEAR(x, key.x, 1e-6) << key.what;
        EXPECT_NEAR(y, key.y, 1e-6) << key.what;
    }
    character->Release();
    scene.Clear(CSceneGraph::kClearAll);
}

} // namespace

namespace {

// Where the kept matrices of a camera that has drawn a frame put a world
// point, in normalised device coordinates.
std::array<double, 2> TextFXDrawnAt(const CCameraPrimitive& camera, double x, double y, double z)
{
    const std::array<double, 16>& v = camera.GetModelViewMatrix();
    const std::array<double, 16>& p = camera.GetKeptProjectionMatrix();
    double eye[4];
    for (int row = 0; row < 4; ++row) {
        eye[row] = v[row] * x + v[4 + row] * y + v[8 + row] * z + v[12 + row];
    }
    double clip[4];
    for (int row = 0; row < 4; ++row) {
        clip[row] = p[row] * eye[0] + p[4 + row] * eye[1] + p[8 + row] * eye[2] + p[12 + row] * eye[3];
    }
    return {clip[0] / clip[3], clip[1] / clip[3]};
}

class TextWindowZoom : public orvia::test::RecordingGLSceneTest<>
{
protected:
    void SetUp() override
    {
        RecordingGLSceneTest::SetUp();
        C2DCharPrimitive::RegisterType();
        scene.SetDefaultFrameBuffer(&output);
    }
    void TearDown() override
    {
        scene.Clear(CSceneGraph::kClearAll);
        scene.SetDefaultFrameBuffer(nullptr);
        RecordingGLSceneTest::TearDown();
    }

    orvia::test::FakeSceneOutput output;
    CSceneGraph scene{false};
};

// A text window zooms its characters in from the left edge and out to the
// right edge while the scene's camera turns, moves and narrows or widens
// its view: each zoom starts (or ends) where the camera, as it draws that
// frame, shows the edge, on the plane the characters rest at.
TEST_F(TextWindowZoom, TheZoomAnchorIsWhereTheTurnedCameraShowsTheEdgeAtThatFrame)
{
    CTextEffectMaker maker;
    orvia::ScopedService<orvia::ITextEffectMaker> installed(&maker);
    CNode* cameraNode = orvia::test::AddCanvasCamera(scene);
    ASSERT_NE(cameraNode, nullptr);
    auto* camera = dynamic_cast<CCameraPrimitive*>(cameraNode->GetPrimitive());
    ASSERT_NE(camera, nullptr);

    auto* window = new CWindow2D(CWindow2D::kText);
    auto* owner = new CNode(window, &scene, true);
    owner->AddRef();
    ASSERT_GE(scene.AddLink(owner, nullptr, -1, true), 0);
    owner->Release();
    ASSERT_TRUE(owner->ResizeTransformation(100.0f, 0, 0));
    owner->SetKeyFrame(orvia::attr::XPosition, 0, 0.3, -1, 1, nullptr, false);
    owner->SetKeyFrame(orvia::attr::YPosition, 0, 0.2, -1, 1, nullptr, false);
    window->SetSize(240, 60);
    window->SetWindowRect({0, 0, 240, 60});
    window->LegacyWindow().Resize({0, 0, 240, 60});
    window->LegacyWindow().DLObject().AddWideText(QStringLiteral("ZOOM"));
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0) {
            window->CacheChar(static_cast<CMyCharObj*>(element.get()));
        }
    }
    const int32_t start = owner->GetStartFrame();
    const int32_t end = owner->GetEndFrame();
    ASSERT_LT(start + 40, end);

    // Turned one way, narrow and to the right at the start; the other way,
    // wide and lower at the end.
    const struct
    {
        int32_t frame;
        double xRotation, yRotation, focus, x, y;
    } camerasAt[] = {{start, -10.0, 25.0, 30.0, 0.5, 0.0}, {end, 0.0, -15.0, 60.0, 0.0, -0.4}};
    for (const auto& at : camerasAt) {
        const std::pair<int32_t, double> keys[] = {{orvia::attr::XRotation, at.xRotation},
                                                   {orvia::attr::YRotation, at.yRotation},
                                                   {orvia::attr::Focus, at.focus},
                                                   {orvia::attr::XPosition, at.x},
                                                   {orvia::attr::YPosition, at.y}};
        for (const auto& [attribute, value] : keys) {
            ASSERT_TRUE(cameraNode->SetKeyFrame(attribute, at.frame, value, -1, 1, nullptr, false));
        }
    }

    // The dialog's records, applied to the whole window, as it applies them.
    AdvancedFxRecord in = TextFXEffect(AdvancedFxRecord::kFarToNear, 10, 10);
    in.nZoomFrom = AdvancedFxRecord::kAnchorLeft;
    AdvancedFxRecord out = TextFXEffect(AdvancedFxRecord::kFarToNear, 10, 10);
    out.nZoomFrom = AdvancedFxRecord::kAnchorRight;
    CWindow2D::TextFXBlock first{};
    CWindow2D::TextFXBlock second{};
    std::memcpy(first.data(), &in, sizeof in);
    std::memcpy(second.data(), &out, sizeof out);
    window->ApplyTextFX(&first, &second, 0);
    // The playout collection keys every character.
    CNodeList nodes;
    static_cast<orvia::ITextWindowSceneRole&>(*window).CollectEmbeddedNodes(2, nodes);
    ASSERT_FALSE(nodes.Nodes().empty());
    CNode* character = nodes.Nodes().front();

    const struct
    {
        const char* what;
        int32_t frame;
        double edge;
    } anchors[] = {{"in, from the left edge", start, -1.0}, {"out, to the right edge", end, 1.0}};
    for (const auto& anchor : anchors) {
        SCOPED_TRACE(anchor.what);
        double x = 0.0;
        double y = 0.0;
        int32_t interpolation = 0;
        ASSERT_TRUE(character->GetKey(orvia::attr::XPosition, anchor.frame, &x, &interpolation, nullptr));
        ASSERT_TRUE(character->GetKey(orvia::attr::YPosition, anchor.frame, &y, &interpolation, nullptr));
        // The key is the anchor less the window's own place.
        const double worldX = x + 0.3;
        const double worldY = y + 0.2;
        camera->EnableWithState(cameraNode->GetAnimationState(anchor.frame, 0));
        const std::array<double, 2> shown = TextFXDrawnAt(*camera, worldX, worldY, -2.0);
        EXPECT_NEAR(shown[0], anchor.edge, 1e-4);
        EXPECT_NEAR(shown[1], 0.0, 1e-4);
    }

    static_cast<orvia::ITextWindowSceneRole&>(*window).CollectEmbeddedNodes(0, nodes);
    window->ReleaseCharNodes(0);
}

// A save whose file cannot be written whole (no file may grow past a few
// bytes, as on a full disk) is told and keeps the old effect file.
TEST(TextFXFile, ASaveThatCannotBeWrittenWholeKeepsTheOldFile)
{
    orvia::test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("Kept.tfx"));
    AdvancedFxRecord in = TextFXEffect(AdvancedFxRecord::kTopToBottom, 40, 25);
    AdvancedFxRecord out = TextFXEffect(AdvancedFxRecord::kNearToFar, 10, 12);
    ASSERT_TRUE(CAdvncdTextFX::SerializeFile(path, false, &in, &out));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    AdvancedFxRecord changed = TextFXEffect(AdvancedFxRecord::kNearToFar, 90, 5);
    orvia::PromptCollector prompts;
    {
        orvia::test::ScopedFileSizeLimit full(16);
        ASSERT_TRUE(full.Held());
        EXPECT_FALSE(CAdvncdTextFX::SerializeFile(path, false, &changed, &out));
    }
    EXPECT_EQ(prompts.Records().size(), 1u);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Kept.tfx")});
}

} // namespace
