// Text windows with pictures and animated characters, rendered off-screen
// through the host driver and compared with reference pictures
// (tests/data/objects2d/textwindow_*.png): a picture named in rich text and
// embedded in the text flow as a 2D image, and characters drawn by their own
// nodes (2D character primitives) with keys that a per-character effect
// wrote. Set ORVIA_UPDATE_REFERENCES=1 to write the references anew.

#include "objects2d/2DCharPrimitive.h"
#include "LayeredPictureFile.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ImageRegistration.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/prompt/PromptCollector.h"
#include "render/Dib.h"
#include "render/TextureManager.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/ports/TextEffect.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 120;
constexpr int kTolerance = 4;

// A 48 x 32 picture: an orange frame with a red top-left corner around a
// translucent green middle.
orvia::Image MakePicture()
{
    orvia::Image image(48, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 48; ++x) {
            const bool frame = x < 4 || x >= 44 || y < 4 || y >= 28;
            uint32_t rgba = 0x20E040C0;
            if (x < 8 && y < 8)
                rgba = 0xE02020FF;
            else if (frame)
                rgba = 0xF08020FF;
            image.SetPixelRGBA(x, y, rgba);
        }
    }
    return image;
}

// Every other character rises and turns a little about its middle.
class RisingEffect : public orvia::ITextEffect
{
public:
    bool SetParams(const uint8_t*, const uint8_t*) override { return true; }
    void SelectPass(bool) override { m_index = 0; }
    void SetRowCharCount(int32_t) override {}
    void SetRowCount(int32_t) override {}
    void RestartTiming(bool) override {}
    void SkipEmptyRow() override {}
    bool HasRowScope() const override { return false; }
    bool HasTemplateScope() const override { return false; }
    bool GetBlur(int32_t*, int32_t*) const override { return false; }
    void ApplyToNodes(CNode* character, CNode*, bool) override
    {
        const bool odd = (m_index++ % 2) != 0;
        const int32_t start = character->GetStartFrame();
        character->SetKeyFrame(orvia::attr::YPosition, start, odd ? -22.0 : -4.0, 0, 0, nullptr, false);
        character->SetKeyFrame(orvia::attr::ZRotation, start, odd ? 15.0 : -10.0, 0, 0, nullptr, false);
    }

private:
    int m_index = 0;
};

class RisingEffectMaker : public orvia::ITextEffectMaker
{
public:
    std::unique_ptr<orvia::ITextEffect> MakeTextEffect(const uint8_t*, const uint8_t*) override
    {
        return std::make_unique<RisingEffect>();
    }
};

class TextWindowElementsImage : public orvia::test::HostGLSurfaceTest<>
{
protected:
    TextWindowElementsImage() : HostGLSurfaceTest(kWidth, kHeight) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        C2DCharPrimitive::RegisterType();
        CPrimitive::SetDefaultOutputRect(CS(kWidth, kHeight, 1, 1, 0, 0, 25.0f));
    }
    void TearDown() override
    {
        CPrimitive::SetDefaultOutputRect(CS());
        CWindow2D::SetImageLoader(nullptr);
        orvia::ServiceOrDefault<CTextureManager>().Purge();
        HostGLSurfaceTest::TearDown();
        orvia::SetCurrentContextType(0);
    }

    // The window at the output's top left, unscaled, its text laid out and cached.
    static void Place(CWindow2D& window)
    {
        window.LegacyWindow().Resize({0, 0, kWidth, kHeight});
        CMyDisplayData& data = window.LegacyWindow().DisplayData();
        data.Layout();
        for (const auto& element : data.ElementList().Elements()) {
            if (element->Kind() == 0)
                window.CacheChar(static_cast<CMyCharObj*>(element.get()));
        }
        window.SetWindowRect({0, 0, kWidth, kHeight});
        window.SetScissor({0, 0, kWidth, kHeight});
        window.SetViewport({0, 0, kWidth, kHeight});
        window.SetProjectionRect({0.0f, 0.0f, float(kWidth), float(kHeight)});
    }

    // Pixels as object units (y up), blending on, cleared to dark blue.
    static void ClearFrame()
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kWidth, kHeight);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Ortho(0.0, kWidth, 0.0, kHeight, -10.0, 10.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        gl->Disable(GL_DEPTH_TEST, nullptr);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Enable(GL_BLEND, nullptr);
        gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->Enable(GL_TEXTURE_2D, nullptr);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl->ClearColor(0.1f, 0.1f, 0.3f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT);
    }

    orvia::test::TempDir m_dir;
};

// A window's record as it is stored.
std::vector<uint8_t> StoredWindow(CWindow2D& window)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        window.Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

// Reads a window's record; false unless every byte of it was read.
bool LoadWindow(CWindow2D& window, const std::vector<uint8_t>& bytes)
{
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    window.Serialize(ar);
    const bool whole = ar.IsBufferEmpty() && file.GetPosition() == file.GetLength();
    ar.Abort();
    return whole;
}

// The primitive that draws the first picture in a window's text, or null.
CPrimitive* EmbeddedPicture(const CWindow2D& window)
{
    for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements()) {
        if (element->IsImage())
            return window.GetEmbeddedPrimitive(element.get());
    }
    return nullptr;
}

TEST_F(TextWindowElementsImage, APictureNamedInRichTextSitsInTheTextFlow)
{
    std::string error;
    const std::string picture = m_dir.file("badge.png");
    ASSERT_TRUE(orvia::WritePng(picture, MakePicture(), &error)) << error;

    CWindow2D window;
    const std::string rtf = "{\\rtf1 On {\\img " + picture + ";} air}";
    ASSERT_EQ(window.ParseRtf(rtf.c_str()), orvia::S_OK);
    CPrimitive* embedded = window.GetLastMedia();
    ASSERT_NE(dynamic_cast<C2DObjectPrimitive*>(embedded), nullptr) << "the picture became a 2D image";
    Place(window);
    embedded->Enable(0);
    ClearFrame();
    const int32_t frame = 0;
    window.Render(nullptr, &frame, 0);
    GL(ContextTypeCurrent)->Finish();
    orvia::test::ExpectSurfaceMatchesReference("objects2d/textwindow_embedded_image", kTolerance);
}

// For the text vertex buffers the picture's element gives its rectangle and
// its texture, bound, with coordinates one texel inside the picture's part.
TEST_F(TextWindowElementsImage, APicturesElementGivesItsBoundTextureAndCoordinates)
{
    std::string error;
    const std::string picture = m_dir.file("badge.png");
    ASSERT_TRUE(orvia::WritePng(picture, MakePicture(), &error)) << error;
    CWindow2D window;
    const std::string rtf = "{\\rtf1 On {\\img " + picture + ";} air}";
    ASSERT_EQ(window.ParseRtf(rtf.c_str()), orvia::S_OK);
    auto* image = dynamic_cast<C2DObjectPrimitive*>(window.GetLastMedia());
    ASSERT_NE(image, nullptr);
    Place(window);
    image->Enable(0);
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    CMyElementObj* element = nullptr;
    for (const auto& e : data.ElementList().Elements()) {
        if (e->IsImage())
            element = e.get();
    }
    ASSERT_NE(element, nullptr);

    float rc[8] = {};
    uint32_t texture = 0;
    CGL* gl = GL(ContextTypeCurrent);
    gl->BindTexture(GL_TEXTURE_2D, 0);
    ASSERT_TRUE(window.GetEmbeddedTextureRect(element, &data, rc, &texture));
    uint32_t own = 0;
    ASSERT_TRUE(image->GetTextureId(&own));
    ASSERT_NE(own, 0u);
    EXPECT_EQ(texture, own);
    int bound = 0;
    gl->GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), own);
    int width = 0;
    int height = 0;
    gl->GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    gl->GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    double u = 0.0;
    double v = 0.0;
    image->GetTextureExtent(&u, &v);
    const orvia::engine2d::Rect32 rect = element->GetRect(&data);
    EXPECT_FLOAT_EQ(rc[0], static_cast<float>(rect.left));
    EXPECT_FLOAT_EQ(rc[2], static_cast<float>(rect.left + (rect.right - rect.left) * image->GetPixelAspect()));
    EXPECT_FLOAT_EQ(rc[4], 1.0f / static_cast<float>(width));
    EXPECT_FLOAT_EQ(rc[5], static_cast<float>(v) - 1.0f / static_cast<float>(height));
    EXPECT_FLOAT_EQ(rc[6], static_cast<float>(u) - 1.0f / static_cast<float>(width));
    EXPECT_FLOAT_EQ(rc[7], 1.0f / static_cast<float>(height));
}

// The picture's pixels travel in the window's record: a new window reads the
// record (the picture file gone) and draws the same text and picture. A
// load keeps the flags as 0/1 and drops the scale-to-view, so the record of
// the loaded window is the one that stores back to the same bytes.
TEST_F(TextWindowElementsImage, APictureInTheTextFlowStoresAndLoadsBack)
{
    orvia::RegisterImagePrimitive();
    std::string error;
    const std::string picture = m_dir.file("badge.png");
    ASSERT_TRUE(orvia::WritePng(picture, MakePicture(), &error)) << error;
    CWindow2D window;
    const std::string rtf = "{\\rtf1 On {\\img " + picture + ";} air}";
    ASSERT_EQ(window.ParseRtf(rtf.c_str()), orvia::S_OK);
    const std::vector<uint8_t> bytes = StoredWindow(window);
    std::filesystem::remove(picture);

    CWindow2D loaded;
    bool whole = false;
    ASSERT_NO_THROW(whole = LoadWindow(loaded, bytes));
    EXPECT_TRUE(whole) << "the whole record is read";
    CPrimitive* embedded = EmbeddedPicture(loaded);
    ASSERT_NE(dynamic_cast<C2DObjectPrimitive*>(embedded), nullptr) << "the picture came back as a 2D image";

    const std::vector<uint8_t> again = StoredWindow(loaded);
    EXPECT_EQ(again.size(), bytes.size());
    CWindow2D reloaded;
    ASSERT_NO_THROW(whole = LoadWindow(reloaded, again));
    EXPECT_TRUE(whole);
    EXPECT_EQ(StoredWindow(reloaded), again);

    Place(loaded);
    embedded->Enable(0);
    ClearFrame();
    const int32_t frame = 0;
    loaded.Render(nullptr, &frame, 0);
    GL(ContextTypeCurrent)->Finish();
    orvia::test::ExpectSurfaceMatchesReference("objects2d/textwindow_embedded_image", kTolerance);
}

TEST_F(TextWindowElementsImage, CharactersDrawnByTheirNodesWithAPerCharacterEffect)
{
    RisingEffectMaker maker;
    orvia::ScopedService<orvia::ITextEffectMaker> installed(&maker);
    CWindow2D window;
    window.LegacyWindow().DLObject().AddWideText(QStringLiteral("Orvia"));
    Place(window);
    ClearFrame();
    CWindow2D::TextFXBlock all{};
    orvia::TextFXBlockFields::Set(all.data(), true, orvia::TextFXBlockFields::kScopeAll);
    window.ApplyTextFX(&all, nullptr, 0);
    window.SetScaleToView(true);

    CNodeList nodes;
    static_cast<orvia::ITextWindowSceneRole&>(window).CollectEmbeddedNodes(2, nodes);
    ASSERT_EQ(nodes.Nodes().size(), 5u);
    int32_t frame = 0;
    for (CNode* node : nodes.Nodes()) {
        auto* primitive = dynamic_cast<C2DCharPrimitive*>(node->GetPrimitive());
        ASSERT_NE(primitive, nullptr);
        EXPECT_GT(primitive->GetQuadWidth(false), 0.0f) << node->GetName();
        primitive->Enable(0);
        CAnimationState* state = node->GetAnimationState(frame, 0);
        ASSERT_NE(state, nullptr);
        primitive->Render(state, &frame, 0);
    }
    // The window draws none of them itself now.
    window.Render(nullptr, &frame, 0);
    GL(ContextTypeCurrent)->Finish();
    orvia::test::ExpectSurfaceMatchesReference("objects2d/textwindow_char_effects", kTolerance);

    // Switched off, the nodes come back and the window draws its text again.
    static_cast<orvia::ITextWindowSceneRole&>(window).CollectEmbeddedNodes(0, nodes);
    window.ReleaseCharNodes(0);
}

} // namespace

namespace {

// The texture names a text window lists are its pictures' pool names.
// A layered picture named in rich text (here the two pages of a TIFF) is
// merged into one picture; the same file placed without merging, and a plain
// picture, come as their first picture. The readers' merge switch is clear
// after every insertion.
TEST_F(TextWindowElementsImage, ALayeredPictureNamedInRichTextIsMergedIntoOne)
{
    const std::string merged = m_dir.file("pages.tif");
    const std::string unmerged = m_dir.file("pages-first.tif");
    const std::string plain = m_dir.file("plain.png");
    orvia::test::WriteTwoPageTiff(merged);
    orvia::test::WriteTwoPageTiff(unmerged);
    std::string error;
    ASSERT_TRUE(orvia::WritePng(plain, MakePicture(), &error)) << error;
    EXPECT_EQ(CDib::MultipleLayerFile(QString::fromStdString(merged), nullptr, nullptr, 0), 2);

    // The top row's texels at x = 1 and x = 6 (RGBA).
    const auto texels = [](CPrimitive* embedded) {
        std::vector<uint32_t> row;
        auto* image = dynamic_cast<C2DObjectPrimitive*>(embedded);
        uint32_t texture = 0;
        if (!image || !image->GetTextureId(&texture))
            return row;
        CGL* gl = GL(ContextTypeCurrent);
        gl->BindTexture(GL_TEXTURE_2D, texture);
        int width = 0;
        int height = 0;
        gl->GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        gl->GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        if (width < 8 || height < 1)
            return row;
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        gl->PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl->GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        gl->PixelStorei(GL_PACK_ALIGNMENT, 4);
        for (int x : {1, 6}) {
            const uint8_t* p = pixels.data() + static_cast<size_t>(x) * 4;
            row.push_back(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
        }
        return row;
    };
    constexpr uint32_t kRed = 0xFF0000FFu;
    constexpr uint32_t kBlue = 0x0000FFFFu;

    CWindow2D fromRichText;
    const std::string rtf = "{\\rtf1 A{\\img " + merged + ";}B}";
    ASSERT_EQ(fromRichText.ParseRtf(rtf.c_str()), orvia::S_OK);
    fromRichText.GetLastMedia()->Enable(0);
    EXPECT_EQ(texels(fromRichText.GetLastMedia()), (std::vector<uint32_t>{kBlue, kRed}))
        << "the second page over the first";
    EXPECT_FALSE(CDib::m_bMergeLayers.load());

    CWindow2D placed;
    ASSERT_TRUE(placed.InsertImage(QString::fromStdString(unmerged), QStringLiteral("pages-first")));
    placed.GetLastMedia()->Enable(0);
    EXPECT_EQ(texels(placed.GetLastMedia()), (std::vector<uint32_t>{kRed, kRed})) << "the first page alone";

    CDib::m_bMergeLayers.store(true);
    CWindow2D single;
    const std::string plainRtf = "{\\rtf1 {\\img " + plain + ";}}";
    ASSERT_EQ(single.ParseRtf(plainRtf.c_str()), orvia::S_OK);
    EXPECT_NE(single.GetLastMedia(), nullptr);
    EXPECT_FALSE(CDib::m_bMergeLayers.load()) << "a picture of one layer is read with the switch clear";
}

TEST_F(TextWindowElementsImage, APictureInTheTextListsItsTextureName)
{
    std::string error;
    const std::string picture = m_dir.file("badge.png");
    ASSERT_TRUE(orvia::WritePng(picture, MakePicture(), &error)) << error;
    CWindow2D window;
    const std::string rtf = "{\\rtf1 On {\\img " + picture + ";} air}";
    ASSERT_EQ(window.ParseRtf(rtf.c_str()), orvia::S_OK);
    QStringList names;
    window.CollectTextureNames(&names);
    EXPECT_EQ(names, QStringList{QString::fromStdString(picture)});
}

// A picture kept by its file name whose file is gone when the window is
// read: the window still reads, and the operator is told which picture of
// which window could not be loaded.
TEST_F(TextWindowElementsImage, AMissingPictureFileIsReportedWhenTheWindowIsRead)
{
    orvia::RegisterImagePrimitive();
    std::string error;
    const std::string picture = m_dir.file("badge.png");
    ASSERT_TRUE(orvia::WritePng(picture, MakePicture(), &error)) << error;
    CWindow2D window;
    window.SetName(QStringLiteral("Lower third"));
    const std::string rtf = "{\\rtf1 On {\\img " + picture + ";} air}";
    ASSERT_EQ(window.ParseRtf(rtf.c_str()), orvia::S_OK);
    auto* image = dynamic_cast<C2DObjectPrimitive*>(window.GetLastMedia());
    ASSERT_NE(image, nullptr);
    image->SetEmbedded(false);
    const std::vector<uint8_t> bytes = StoredWindow(window);
    {
        orvia::PromptCollector prompts;
        CWindow2D loaded;
        bool whole = false;
        ASSERT_NO_THROW(whole = LoadWindow(loaded, bytes));
        EXPECT_TRUE(whole);
        EXPECT_EQ(prompts.Count(), 0u) << "the file is there";
    }
    std::filesystem::remove(picture);
    orvia::PromptCollector prompts;
    CWindow2D loaded;
    bool whole = false;
    ASSERT_NO_THROW(whole = LoadWindow(loaded, bytes));
    EXPECT_TRUE(whole);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Records()[0].text.endsWith(QStringLiteral("cannot be loaded in text window \"Lower third\"")))
        << prompts.Records()[0].text.toStdString();
    EXPECT_NE(EmbeddedPicture(loaded), nullptr) << "the picture's object is still there";
}

} // namespace
