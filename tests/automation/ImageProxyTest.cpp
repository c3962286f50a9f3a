// The image object as a client reaches it: the root object's Image (through
// the application's image-object maker), then its members by name: pixel
// exchange, Load and Save through the image library with the option text,
// ToRGB, field captures of an element drawn by a canvas view, and the
// object's own shared memory.

#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/appproxies/image/FieldPixels.h"
#include "automation/appproxies/image/ImageCodec.h"
#include "automation/appproxies/image/ImageObjectMaker.h"
#include "automation/appproxies/image/ImageOptions.h"
#include "automation/appproxies/image/ImageProxy.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/2DObjElementProxy.h"
#include "objects2d/2DObjectPrimitive.h"
#include "render/PixelBlock.h"
#include "scene/node/Node.h"
#include "automation/ports/ActiveCanvasView.h"
#include "automation/root/OrviaObject.h"
#include "document/ports/MacroEngine.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <Magick++.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvia_image_proxy_test {

using namespace orvia;
using namespace orvia::automation;

// A canvas view that draws a picture of its own size: pixel (x, y) is
// (x, y, 7, 255) in R, G, B, A order.
class PictureView : public IActiveCanvasView
{
public:
    int32_t ClientWidth() const override { return width; }
    int32_t ClientHeight() const override { return height; }
    void ClientToScreen(int32_t*, int32_t*) const override {}
    void SendMouse(int32_t, uint32_t, int32_t, int32_t) override {}
    void SendKey(int32_t, int32_t, int32_t, int32_t) override {}
    void Undo(bool) override {}
    bool IsPlaying() const override { return false; }
    bool IsLiveRendering() const override { return false; }
    int32_t CurrentFrame() const override { return 0; }
    double FrameRate() const override { return 29.97; }
    void MoveToFrame(int32_t) override {}
    bool Capture(int32_t w, int32_t h, bool bgra, QByteArray* pixels) override
    {
        pixels->clear();
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const char r = static_cast<char>(x), g = static_cast<char>(y), b = 7;
                pixels->append(bgra ? b : r).append(g).append(bgra ? r : b).append(static_cast<char>(255));
            }
        }
        return true;
    }
    bool HasCurrentFrameBuffer() const override { return false; }
    void ApplyFormat(const CanvasFormat&) override {}
    CanvasFormat Format() const override { return format; }
    CSceneGraph* CurrentScene() const override { return nullptr; }
    int32_t AnimationLength() const override { return 0; }
    QString CurrentMessage() const override { return {}; }
    QString DocumentBeingSaved() const override { return {}; }
    bool CurrentField(int32_t*) const override { return false; }
    void SetCurrentField(int32_t) override {}
    void Update() override {}
    void Invalidate() override {}
    bool IsTranslating() const override { return false; }
    void SetTranslating(bool) override {}
    bool IsBackgroundShown() const override { return false; }
    void ShowBackground(bool) override {}
    void SetBackgroundColour(uint32_t) override {}
    void SetCheckerboard(bool) override {}
    bool ReadMaskLayers(int32_t, int32_t, int32_t, QByteArray*, int32_t*, int32_t*) override { return false; }
    bool CurrentTextStyle(LogFontA*, EFFPAR*) const override { return false; }

    int32_t width = 200;
    int32_t height = 100;
    CanvasFormat format;
};

// An element as the image object reads it: its Rect and AntiAlias members.
class RectElement : public CDispatchObject
{
public:
    static const CDispatchMap& Map()
    {
        static const CDispatchMap map = [] {
            CDispatchMap m;
            AddReadOnly<RectElement>(m, "Rect", VT_DISPATCH, [](RectElement& e) {
                return Variant::FromDispatch(new CRectProxy(e.left, e.top, e.left + e.width - 1, e.top + e.height - 1));
            });
            AddReadOnly<RectElement>(m, "AntiAlias", VT_BOOL,
                                     [](RectElement& e) { return Variant::FromBool(e.antiAlias); });
            return m;
        }();
        return map;
    }
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "RectElement"; }

    int32_t left = 10;
    int32_t top = 20;
    int32_t width = 100;
    int32_t height = 50;
    bool antiAlias = false;
};

class MacroRunning : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

Variant Bytes(const std::vector<uint8_t>& bytes)
{
    std::vector<Variant> elements;
    for (uint8_t b : bytes)
        elements.push_back(Variant::FromUI1(b));
    return Variant::FromTypedArray(VT_UI1, std::move(elements));
}

std::vector<uint8_t> ArrayBytes(const Variant& array)
{
    std::vector<uint8_t> bytes;
    for (const Variant& v : array.Array())
        bytes.push_back(static_cast<uint8_t>(v.Int64()));
    return bytes;
}

// width x height pixels of one colour, R, G, B, A.
std::vector<uint8_t> Solid(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < width * height; ++i)
        bytes.insert(bytes.end(), {r, g, b, 255});
    return bytes;
}

class ImageProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const std::string space = "imageproxy" + std::to_string(getpid());
        setenv("ORVIA_IPC_NAMESPACE", space.c_str(), 1);
        image = NewImage();
        ASSERT_NE(image, nullptr);
    }
    void TearDown() override
    {
        if (image)
            image->Release();
        root->Release();
        unsetenv("ORVIA_IPC_NAMESPACE");
    }
    CDispatchObject* NewImage()
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QStringLiteral("Image"), DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &result),
                  S_OK);
        return static_cast<CDispatchObject*>(result.Dispatch());
    }
    HRESULT Call(CDispatchObject* object, const char* name, std::vector<Variant> arguments, Variant* result = nullptr)
    {
        Variant ignored;
        return object->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments),
                                    result ? result : &ignored);
    }
    Variant Get(const char* name)
    {
        Variant result;
        EXPECT_EQ(image->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result), S_OK) << name;
        return result;
    }
    bool FromRGBA(const std::vector<uint8_t>& bytes, int32_t width, int32_t height, const char* format)
    {
        Variant result;
        EXPECT_EQ(Call(image, "FromRGBA",
                       {Bytes(bytes), Variant::FromI4(width), Variant::FromI4(height),
                        Variant::FromString(QString::fromLatin1(format))},
                       &result),
                  S_OK);
        return result.Int64() != 0;
    }
    bool Save(const QString& path, const char* options)
    {
        Variant result;
        EXPECT_EQ(Call(image, "Save", {Variant::FromString(path), Variant::FromString(QString::fromLatin1(options))},
                       &result),
                  S_OK);
        return result.Int64() != 0;
    }
    // Loads `path` as "RGBA" into a fresh image object; its width and height.
    std::vector<uint8_t> Reload(const QString& path, int32_t* width, int32_t* height, const char* options = "")
    {
        CDispatchObject* other = NewImage();
        Variant pixels;
        EXPECT_EQ(Call(other, "Load",
                       {Variant::FromString(path), Variant::FromString(QString::fromLatin1(options)),
                        Variant::FromString(QStringLiteral("RGBA"))},
                       &pixels),
                  S_OK);
        Variant w, h;
        EXPECT_EQ(Call(other, "Dimensions", {Variant::FromByRef(&w), Variant::FromByRef(&h)}), S_OK);
        *width = static_cast<int32_t>(w.Int64());
        *height = static_cast<int32_t>(h.Int64());
        other->Release();
        return ArrayBytes(pixels);
    }
    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    CImageObjectMaker maker;
    ScopedService<IImageObjects> installed{&maker};
    COrviaObject* root = new COrviaObject;
    CDispatchObject* image = nullptr;
    QTemporaryDir folder;
};

TEST_F(ImageProxyTest, DefaultImageHasNoPictureAndNoTexture)
{
    Variant data = Variant::FromI4(5), width, height;
    ASSERT_EQ(Call(image, "GetImageData", {Variant::FromByRef(&data), Variant::FromByRef(&width),
                                           Variant::FromByRef(&height)}),
              S_OK);
    EXPECT_EQ(width, Variant::FromI4(0));
    EXPECT_EQ(height, Variant::FromI4(0));
    EXPECT_EQ(data.Type(), VT_EMPTY);
    EXPECT_EQ(Get("TextureName"), Variant::FromI4(0));
    Variant found;
    ASSERT_EQ(Call(image, "Dimensions", {Variant::FromByRef(&width), Variant::FromByRef(&height)}, &found), S_OK);
    EXPECT_EQ(found.Int64(), 0);
    EXPECT_EQ(Get("PixelAspectForExport").Real(), 1.0);
}

TEST_F(ImageProxyTest, FromRGBATakesExactlyTheBytesOfItsSize)
{
    EXPECT_FALSE(FromRGBA(std::vector<uint8_t>(301, 9), 10, 10, "BGR"));
    EXPECT_TRUE(FromRGBA(std::vector<uint8_t>(300, 9), 10, 10, "BGR"));
    // A second refusal leaves the accepted picture as it was.
    EXPECT_FALSE(FromRGBA(std::vector<uint8_t>(301, 1), 10, 10, "BGR"));
    EXPECT_FALSE(FromRGBA(std::vector<uint8_t>(400, 1), 10, 10, ""));
    Variant data, width, height;
    ASSERT_EQ(Call(image, "GetImageData", {Variant::FromByRef(&data), Variant::FromByRef(&width),
                                           Variant::FromByRef(&height)}),
              S_OK);
    EXPECT_EQ(width, Variant::FromI4(10));
    EXPECT_EQ(height, Variant::FromI4(10));
    ASSERT_EQ(data.Dimensions(), 3);
    ASSERT_EQ(data.Array().size(), 400u);
    // Channel 3 of a 3-byte pixel is opaque; the colour bytes are the stored ones.
    for (size_t p = 0; p < 100; ++p) {
        EXPECT_EQ(data.Array()[300 + p].Int64(), 255);
        EXPECT_EQ(data.Array()[p].Int64(), 9);
    }
}

TEST_F(ImageProxyTest, PixelsByReferenceGoOutAsBytesNeverAsAnAddress)
{
    ASSERT_TRUE(FromRGBA({1, 2, 3, 4, 5, 6, 7, 8}, 2, 1, "BGRA"));
    Variant data = Variant::FromI4(CImageProxy::kByReferenceRequest), width, height;
    ASSERT_EQ(Call(image, "GetImageData", {Variant::FromByRef(&data), Variant::FromByRef(&width),
                                           Variant::FromByRef(&height)}),
              S_OK);
    EXPECT_TRUE(data.IsArray());
    EXPECT_EQ(ArrayBytes(data), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    Variant flat;
    ASSERT_EQ(Call(image, "GetImageData2", {Variant::FromByRef(&flat), Variant::FromByRef(&width),
                                            Variant::FromByRef(&height)}),
              S_OK);
    EXPECT_EQ(flat.Type(), VT_ARRAY | VT_I1);
    EXPECT_EQ(ArrayBytes(flat), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ImageProxyTest, AnImageObjectBecomesAnImageElementsPicture)
{
    auto* primitive = new C2DObjectPrimitive;
    auto* node = new CNode(primitive, nullptr, true);
    node->AddRef();
    auto* element = new C2DObjElementProxy(primitive, node);
    ASSERT_TRUE(FromRGBA(Solid(3, 2, 10, 20, 30), 3, 2, "RGBA"));
    Variant ignored;
    ASSERT_EQ(element->InvokeByName(QStringLiteral("Image"), DISPATCH_PROPERTYPUT, {Variant::FromDispatch(image)},
                                    &ignored),
              S_OK);
    int32_t width = 0, height = 0;
    primitive->GetFirstImageSize(&width, &height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_TRUE(primitive->HasImage());
    // Not an image object: nothing changes.
    ASSERT_EQ(element->InvokeByName(QStringLiteral("Image"), DISPATCH_PROPERTYPUT, {Variant::FromDispatch(root)},
                                    &ignored),
              S_OK);
    primitive->GetFirstImageSize(&width, &height);
    EXPECT_EQ(width, 3);
    element->Release();
    node->Release();
}

// A packed DIB of width x height 32-bit pixels, bottom row first: the
// pixel of row y from the top and column x is (b, g, r, a) = (x, y, 7, 200).
std::vector<uint8_t> PackedDib32(int32_t width, int32_t height, int16_t bitCount = 32)
{
    std::vector<uint8_t> dib(40, 0);
    auto put32 = [&](size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    };
    put32(0, 40);
    put32(4, width);
    put32(8, height);
    dib[12] = 1; // planes
    dib[14] = static_cast<uint8_t>(bitCount);
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < width; ++x)
            dib.insert(dib.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 200});
    }
    return dib;
}

// An image element and the image object bound to it, as a script reaches
// them: the element's Image put, then its Image get.
class ImageOfElementTest : public ImageProxyTest
{
protected:
    void SetUp() override
    {
        ImageProxyTest::SetUp();
        node->AddRef();
        ASSERT_TRUE(FromRGBA(Solid(3, 2, 10, 20, 30), 3, 2, "RGBA"));
        Variant ignored;
        ASSERT_EQ(element->InvokeByName(QStringLiteral("Image"), DISPATCH_PROPERTYPUT,
                                        {Variant::FromDispatch(image)}, &ignored),
                  S_OK);
        Variant result;
        ASSERT_EQ(element->InvokeByName(QStringLiteral("Image"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
        bound = static_cast<CDispatchObject*>(result.Dispatch());
        ASSERT_NE(bound, nullptr);
    }
    void TearDown() override
    {
        if (bound)
            bound->Release();
        element->Release();
        node->Release();
        ImageProxyTest::TearDown();
    }
    // The picture's pixels: the object's own block, or the one it borrows
    // from the texture pool once the pool took it.
    std::vector<uint8_t> PooledPixels() const
    {
        const PixelBlock* block = primitive->m_pPixels ? primitive->m_pPixels : primitive->m_TexData.pPixels;
        if (!block || !block->pBits)
            return {};
        return std::vector<uint8_t>(block->pBits,
                                    block->pBits + static_cast<size_t>(block->nTexWidth) * block->nTexHeight * 4);
    }

    C2DObjectPrimitive* primitive = new C2DObjectPrimitive;
    CNode* node = new CNode(primitive, nullptr, true);
    C2DObjElementProxy* element = new C2DObjElementProxy(primitive, node);
    CDispatchObject* bound = nullptr;
};

TEST_F(ImageOfElementTest, SetImageDataTakesEachArrayShapeOfTheImagesSize)
{
    // Red 10, green 20, blue 30, alpha 40 on every pixel of the 3 x 2 image.
    std::vector<Variant> channels;
    for (int32_t value : {10, 20, 30, 40})
        for (int p = 0; p < 6; ++p)
            channels.push_back(Variant::FromI4(value));
    std::vector<Variant> words(6, Variant::FromI4(0x280A141E));
    std::vector<uint8_t> bytes;
    for (int p = 0; p < 6; ++p)
        bytes.insert(bytes.end(), {30, 20, 10, 40});
    Variant address = Variant::FromI4(4096);
    struct Case
    {
        const char* what;
        Variant data;
        bool taken;
    } cases[] = {
        {"channels", Variant::FromTypedArray(VT_VARIANT, channels, 3), true},
        {"pixel words", Variant::FromTypedArray(VT_VARIANT, words, 2), true},
        {"bytes", Bytes(bytes), true},
        {"a byte short", Bytes(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), false},
        {"channels of another size", Variant::FromTypedArray(VT_VARIANT, std::vector<Variant>(20, Variant::FromI4(1)), 3),
         false},
        {"four dimensions", Variant::FromTypedArray(VT_VARIANT, channels, 4), false},
        {"an address", Variant::FromTypedByRef(&address), false},
        {"a number", Variant::FromI4(7), false},
    };
    std::vector<uint8_t> taken;
    for (const Case& c : cases) {
        const std::vector<uint8_t> before = PooledPixels();
        const uint32_t revision = primitive->GetPictureRevision();
        Variant data = c.data;
        ASSERT_EQ(Call(bound, "SetImageData", {Variant::FromByRef(&data)}), S_OK) << c.what;
        int32_t width = 0, height = 0;
        primitive->GetFirstImageSize(&width, &height);
        EXPECT_EQ(width, 3) << c.what;
        EXPECT_EQ(height, 2) << c.what;
        if (!c.taken) {
            EXPECT_EQ(primitive->GetPictureRevision(), revision) << c.what;
            EXPECT_EQ(PooledPixels(), before) << c.what;
            continue;
        }
        EXPECT_NE(primitive->GetPictureRevision(), revision) << c.what;
        const std::vector<uint8_t> now = PooledPixels();
        ASSERT_GE(now.size(), 4u) << c.what;
        // Every shape gives the same picture.
        if (taken.empty())
            taken = now;
        EXPECT_EQ(now, taken) << c.what;
    }
    // The pixels are the colour given, in the pool's channel order.
    std::vector<uint8_t> first(taken.begin(), taken.begin() + 4);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<uint8_t>{10, 20, 30, 40}));
    // The image object of no element has no 2D image to change.
    Variant data = Bytes(bytes);
    EXPECT_EQ(Call(image, "SetImageData", {Variant::FromByRef(&data)}), S_OK);
}

TEST_F(ImageProxyTest, FromDIBReadsThePackedBitmapsBytesNeverAnAddress)
{
    Variant ok;
    ASSERT_EQ(Call(image, "FromDIB", {Bytes(PackedDib32(3, 2))}, &ok), S_OK);
    ASSERT_TRUE(ok.Int64() != 0);
    Variant data, width, height;
    ASSERT_EQ(Call(image, "GetImageData", {Variant::FromByRef(&data), Variant::FromByRef(&width),
                                           Variant::FromByRef(&height)}),
              S_OK);
    EXPECT_EQ(width, Variant::FromI4(3));
    EXPECT_EQ(height, Variant::FromI4(2));
    ASSERT_EQ(data.Array().size(), 24u);
    // Element (x, y, channel), channels red, green, blue, alpha: the DIB's
    // bytes are blue, green, red, so red is 7, green the row from the top,
    // blue the column; the bitmap's alpha is not kept, so it is opaque.
    auto at = [&](int x, int y, int c) { return data.Array()[static_cast<size_t>(c * 6 + y * 3 + x)].Int64(); };
    EXPECT_EQ(at(2, 0, 0), 7);
    EXPECT_EQ(at(2, 0, 1), 0);
    EXPECT_EQ(at(2, 0, 2), 2);
    EXPECT_EQ(at(1, 1, 1), 1);
    EXPECT_EQ(at(1, 1, 2), 1);
    EXPECT_EQ(at(0, 0, 3), 255);
    // Refused, the picture kept: an 8-bit bitmap, a truncated one, an address.
    std::vector<uint8_t> truncated = PackedDib32(3, 2);
    truncated.resize(truncated.size() - 5);
    Variant address = Variant::FromI4(4096);
    for (const Variant& refused :
         {Bytes(PackedDib32(3, 2, 8)), Bytes(truncated), Variant::FromTypedByRef(&address), Bytes({})}) {
        Variant argument = refused;
        ASSERT_EQ(Call(image, "FromDIB", {Variant::FromByRef(&argument)}, &ok), S_OK);
        EXPECT_EQ(ok.Int64(), 0);
    }
    ASSERT_EQ(Call(image, "Dimensions", {Variant::FromByRef(&width), Variant::FromByRef(&height)}, &ok), S_OK);
    EXPECT_EQ(width, Variant::FromI4(3));
}

TEST_F(ImageOfElementTest, FromDIBReplacesTheElementsPicture)
{
    const uint32_t revision = primitive->GetPictureRevision();
    Variant ok;
    ASSERT_EQ(Call(bound, "FromDIB", {Bytes(PackedDib32(4, 4))}, &ok), S_OK);
    EXPECT_TRUE(ok.Int64() != 0);
    EXPECT_NE(primitive->GetPictureRevision(), revision);
    EXPECT_TRUE(primitive->HasImage());
    ASSERT_EQ(Call(bound, "FromDIB", {Bytes(PackedDib32(4, 4, 8))}, &ok), S_OK);
    EXPECT_EQ(ok.Int64(), 0);
}

// A 2D image's picture is its own pixels: the image object of its element
// and that of the image alone (a flip-book page's) read them with no
// canvas view to draw them, rows top first.
TEST_F(ImageOfElementTest, AnImagesOwnPixelsComeOutWithoutACanvasView)
{
    Variant ok;
    ASSERT_EQ(Call(bound, "FromDIB", {Bytes(PackedDib32(3, 2))}, &ok), S_OK);
    ASSERT_TRUE(ok.Int64() != 0);
    Variant data, width, height;
    ASSERT_EQ(Call(bound, "GetImageData", {Variant::FromByRef(&data), Variant::FromByRef(&width),
                                           Variant::FromByRef(&height)}),
              S_OK);
    EXPECT_EQ(width, Variant::FromI4(3));
    EXPECT_EQ(height, Variant::FromI4(2));
    ASSERT_EQ(data.Array().size(), 24u);
    // Red 7, green the row from the top, blue the column.
    auto at = [&](int x, int y, int c) { return data.Array()[static_cast<size_t>(c * 6 + y * 3 + x)].Int64(); };
    EXPECT_EQ(at(2, 0, 0), 7);
    EXPECT_EQ(at(2, 0, 2), 2);
    EXPECT_EQ(at(1, 1, 1), 1);
    EXPECT_EQ(at(0, 0, 1), 0);

    // The image alone, as a flip-book page hands it out: saved as a file.
    CDispatchObject* page = maker.NewImageObjectOf(*primitive);
    const QString path = Path("page.png");
    ASSERT_EQ(Call(page, "Save", {Variant::FromString(path), Variant::FromString(QString())}, &ok), S_OK);
    EXPECT_TRUE(ok.Int64() != 0);
    page->Release();
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> saved = Reload(path, &w, &h);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    ASSERT_EQ(saved.size(), 24u);
    // Pixel (2, 1), R, G, B, A.
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 20, saved.end()), (std::vector<uint8_t>{7, 1, 2, 255}));
}

TEST(ImageOptionsTest, FindOptionReadsTheFirstOccurrenceOnly)
{
    struct Case
    {
        const char* text;
        const char* keyword;
        const char* value; // null: absent
    } cases[] = {
        {"BORDER=2x2", "border", "2x2"},
        {"border = \"2x2\"", "border", "2x2"},
        {"border2x2", "border", nullptr},
        {"scaleCenter=100x100 scale=50%", "scale", nullptr},
        {"scaleCenter=100x100 scale=50%", "scaleCenter", "100x100"},
        {"format=\"\"", "format", ""},
        {"format=\"PNG", "format", nullptr},
        {"format=PN\"G", "format", nullptr},
        {"quality=", "quality", nullptr},
        {"flip=1 quality=80", "QUALITY", "80"},
    };
    for (const Case& c : cases) {
        const auto value = CImageOptions::FindOption(c.text, c.keyword);
        if (!c.value) {
            EXPECT_FALSE(value.has_value()) << c.text;
        } else {
            EXPECT_EQ(value.value_or("<absent>"), c.value) << c.text;
        }
    }
    EXPECT_EQ(CImageOptions::ToInteger(std::string(" -12abc")), -12);
    EXPECT_FALSE(CImageOptions::ToInteger(std::string("x1")).has_value());
}

TEST_F(ImageProxyTest, SaveAppliesScaleCenterWithRedBorders)
{
    ASSERT_TRUE(FromRGBA(Solid(32, 32, 0, 0, 255), 32, 32, "RGBA"));
    ASSERT_TRUE(Save(Path("centre.png"), "scaleCenter=64x48 borderColor=255"));
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> pixels = Reload(Path("centre.png"), &width, &height);
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 48);
    ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
    auto at = [&](int x, int y) { return std::vector<uint8_t>(&pixels[(y * 64 + x) * 4], &pixels[(y * 64 + x) * 4 + 3]); };
    // 48 x 48 picture, 8 red columns each side.
    for (int x : {0, 7, 56, 63})
        EXPECT_EQ(at(x, 20), (std::vector<uint8_t>{255, 0, 0})) << x;
    for (int x : {8, 32, 55})
        EXPECT_EQ(at(x, 20), (std::vector<uint8_t>{0, 0, 255})) << x;
}

TEST_F(ImageProxyTest, OptionsAlignFlipAndBorderAsTheyAreWritten)
{
    // Top row white, the rest black.
    std::vector<uint8_t> picture = Solid(6, 4, 0, 0, 0);
    for (int x = 0; x < 6; ++x)
        picture[x * 4] = picture[x * 4 + 1] = picture[x * 4 + 2] = 255;
    ASSERT_TRUE(FromRGBA(picture, 6, 4, "RGBA"));
    struct Case
    {
        const char* options;
        int32_t width;
        int32_t height;
        bool topWhite;
    } cases[] = {
        {"align=4", 8, 4, true},  {"align=3", 6, 4, true},      {"flip=2", 6, 4, true},
        {"flip=1", 6, 4, false},  {"BORDER=2x2", 10, 8, false}, {"border2x2", 6, 4, true},
        {"align=0", 6, 4, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = Path(("case" + std::to_string(n++) + ".png").c_str());
        ASSERT_TRUE(Save(path, c.options)) << c.options;
        int32_t width = 0, height = 0;
        const std::vector<uint8_t> pixels = Reload(path, &width, &height);
        EXPECT_EQ(width, c.width) << c.options;
        EXPECT_EQ(height, c.height) << c.options;
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(pixels[0] == 255, c.topWhite) << c.options;
    }
}

TEST_F(ImageProxyTest, ClientTextNeverChoosesACoderOrAPipe)
{
    ASSERT_TRUE(FromRGBA(Solid(4, 4, 1, 2, 3), 4, 4, "RGBA"));
    // Our policy shuts the text coders out for every reader in the process.
    CImageCodec::Initialize();
    Magick::Image label;
    try {
        label.read("label:refused");
        ADD_FAILURE() << "the label coder read text";
    } catch (const Magick::Exception& refused) {
        EXPECT_NE(std::string(refused.what()).find("security policy"), std::string::npos) << refused.what();
    }
    const QString marker = Path("ran");
    // Names that would make the library run, write scripts or pick a coder.
    for (const QString& name : {QStringLiteral("|touch ") + marker + QStringLiteral(".png"),
                                QStringLiteral("msl:") + Path("x.msl"), Path("x.msl"), Path("x.txt"),
                                QStringLiteral("@") + Path("list")}) {
        EXPECT_FALSE(Save(name, "")) << name.toStdString();
    }
    EXPECT_FALSE(Save(Path("y.png"), "format=MSL"));
    EXPECT_FALSE(QFile::exists(marker + QStringLiteral(".png")));
    EXPECT_FALSE(QFile::exists(Path("y.png")));
    // A chosen format of ours wins over the name.
    ASSERT_TRUE(Save(Path("z.png"), "format=TGA"));
    QFile written(Path("z.png"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_NE(written.read(4), QByteArray("\x89PNG", 4));
    EXPECT_EQ(CImageCodec::CoderForPath("a.JPG"), "JPEG");
    EXPECT_EQ(CImageCodec::CoderForPath("png:a"), "");
}

TEST_F(ImageProxyTest, LoadOfAMissingFileRaisesOnlyInsideAMacro)
{
    Variant result;
    EXPECT_EQ(Call(image, "Load", {Variant::FromString(Path("missing.png")), Variant::FromString(QString()),
                                   Variant()},
                   &result),
              S_OK);
    EXPECT_EQ(result.Type(), VT_EMPTY);
    MacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    DispatchError error;
    EXPECT_EQ(image->InvokeByName(QStringLiteral("Load"), DISPATCH_METHOD,
                                  {Variant::FromString(Path("missing.png")), Variant::FromString(QString()), Variant()},
                                  &result, &error),
              DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, MacroErrorCode(CImageProxy::kLoadFailedCode));
}

TEST_F(ImageProxyTest, LoadWithAFormatGivesThatChannelOrder)
{
    ASSERT_TRUE(FromRGBA(Solid(3, 2, 10, 20, 30), 3, 2, "RGBA"));
    ASSERT_TRUE(Save(Path("order.png"), ""));
    Variant pixels;
    ASSERT_EQ(Call(image, "Load", {Variant::FromString(Path("order.png")), Variant::FromString(QString()),
                                   Variant::FromString(QStringLiteral("BGR"))},
                   &pixels),
              S_OK);
    EXPECT_EQ(ArrayBytes(pixels), (std::vector<uint8_t>{30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10,
                                                        30, 20, 10}));
    Variant width, height;
    ASSERT_EQ(Call(image, "Size", {Variant::FromString(Path("order.png")), Variant::FromByRef(&width),
                                   Variant::FromByRef(&height)}),
              S_OK);
    EXPECT_EQ(width, Variant::FromI4(3));
    EXPECT_EQ(height, Variant::FromI4(2));
    // An empty channel order leaves no pixels.
    ASSERT_EQ(Call(image, "Load", {Variant::FromString(Path("order.png")), Variant::FromString(QString()),
                                   Variant::FromString(QString())},
                   &pixels),
              S_OK);
    EXPECT_EQ(pixels.Type(), VT_EMPTY);
    ASSERT_EQ(Call(image, "Size", {Variant::FromString(Path("none.png")), Variant::FromByRef(&width),
                                   Variant::FromByRef(&height)}),
              S_OK);
    EXPECT_EQ(width, Variant::FromI4(0));
}

TEST_F(ImageProxyTest, ToRGBFramesAJpegInBorderColumns)
{
    Magick::Image jpeg(Magick::Geometry(100, 50), Magick::ColorRGB(0, 0, 1));
    jpeg.magick("JPEG");
    Magick::Blob blob;
    jpeg.write(&blob);
    const auto* begin = static_cast<const uint8_t*>(blob.data());
    const Variant data = Bytes(std::vector<uint8_t>(begin, begin + blob.length()));
    Variant rgb, width, height, found;
    ASSERT_EQ(Call(image, "ToRGB",
                   {data, Variant::FromByRef(&rgb), Variant::FromByRef(&width), Variant::FromByRef(&height),
                    Variant::FromI4(120), Variant::FromI4(50), Variant::FromI4(0x0000FF)},
                   &found),
              S_OK);
    ASSERT_TRUE(found.Int64() != 0);
    EXPECT_EQ(width, Variant::FromI4(120));
    EXPECT_EQ(height, Variant::FromI4(50));
    const std::vector<uint8_t> bytes = ArrayBytes(rgb);
    ASSERT_EQ(bytes.size(), 120u * 50u * 3u);
    auto red = [&](int x) { return bytes[(25 * 120 + x) * 3 + 2]; };
    auto blue = [&](int x) { return bytes[(25 * 120 + x) * 3]; };
    for (int x : {0, 9, 110, 119})
        EXPECT_EQ(red(x), 255) << x;
    for (int x : {10, 60, 109})
        EXPECT_GT(blue(x), 240) << x;
    // Not an array, or bytes of no picture: FALSE.
    ASSERT_EQ(Call(image, "ToRGB", {Variant::FromI4(3), Variant::FromByRef(&rgb), Variant::FromByRef(&width),
                                    Variant::FromByRef(&height), Variant(), Variant(), Variant()},
                   &found),
              S_OK);
    EXPECT_EQ(found.Int64(), 0);
    ASSERT_EQ(Call(image, "ToRGB", {Bytes({1, 2, 3}), Variant::FromByRef(&rgb), Variant::FromByRef(&width),
                                    Variant::FromByRef(&height), Variant(), Variant(), Variant()},
                   &found),
              S_OK);
    EXPECT_EQ(found.Int64(), 0);
}

TEST_F(ImageProxyTest, EffectBlursInAnyCaseAndKnowsNoOther)
{
    ASSERT_TRUE(FromRGBA(Solid(8, 8, 200, 0, 0), 8, 8, "RGBA"));
    Variant result;
    ASSERT_EQ(Call(image, "Effect", {Variant::FromString(QStringLiteral("blur")), Variant::FromString(Path("b.png")),
                                     Variant::FromR8(1.0), Variant::FromR8(0.5), Variant(), Variant()},
                   &result),
              S_OK);
    EXPECT_EQ(result, Variant::FromI4(1));
    EXPECT_TRUE(QFile::exists(Path("b.png")));
    ASSERT_EQ(Call(image, "Effect", {Variant::FromString(QStringLiteral("Sharpen")),
                                     Variant::FromString(Path("s.png")), Variant(), Variant(), Variant(), Variant()},
                   &result),
              S_OK);
    EXPECT_EQ(result, Variant::FromI4(0));
    EXPECT_FALSE(QFile::exists(Path("s.png")));
}

TEST(FieldPixelsTest, ExtractFieldPicksRowsByFieldTopnessAndSwap)
{
    // Six rows of one pixel; each row's bytes hold its number.
    struct Case
    {
        int32_t field;
        uint32_t flags;
        std::vector<uint8_t> rows;
    } cases[] = {
        {1, 0, {1, 3, 5}},
        {2, 0, {0, 2, 4}},
        {1, CFieldPixels::kTopness, {0, 2, 4}},
        {1, CFieldPixels::kSwapFields, {0, 2, 4}},
        {1, CFieldPixels::kTopness | CFieldPixels::kSwapFields, {1, 3, 5}},
        {2, CFieldPixels::kFullFrame, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> frame;
        for (uint8_t row = 0; row < 6; ++row)
            frame.insert(frame.end(), {row, row, row, row});
        std::vector<uint8_t> out(CFieldPixels::FieldBytes(1, 6, c.flags));
        CFieldPixels::ExtractField(frame.data(), 1, 6, out.data(), c.field, c.flags, 0);
        std::vector<uint8_t> rows;
        for (size_t i = 0; i < out.size(); i += 4)
            rows.push_back(out[i]);
        EXPECT_EQ(rows, c.rows) << c.field << " " << c.flags;
    }
}

TEST(FieldPixelsTest, YAdjustMovesRowsAndClearsWhatIsLeft)
{
    for (int32_t lines : {2, -2}) {
        std::vector<uint8_t> frame(486 * 4);
        for (size_t row = 0; row < 486; ++row)
            frame[row * 4] = static_cast<uint8_t>(row % 200 + 1);
        CFieldPixels::ApplyYAdjust(frame.data(), 486, 4, lines);
        if (lines > 0) {
            EXPECT_EQ(frame[0], 0);
            EXPECT_EQ(frame[4], 0);
            EXPECT_EQ(frame[8], 1);
        } else {
            EXPECT_EQ(frame[484 * 4], 0);
            EXPECT_EQ(frame[485 * 4], 0);
            EXPECT_EQ(frame[0], 3);
        }
    }
    uint8_t pixels[8] = {128, 64, 32, 128, 90, 80, 70, 0};
    CFieldPixels::RemovePreMultiply(pixels, 2);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 8), (std::vector<uint8_t>{255, 128, 64, 128, 0, 0, 0, 0}));
}

class ImageElementTest : public ImageProxyTest
{
protected:
    void SetUp() override
    {
        ImageProxyTest::SetUp();
        canvases.PointAt(&view);
        element = new RectElement;
        bound = maker.NewImageObjectOfElement(*element);
        ASSERT_NE(bound, nullptr);
    }
    void TearDown() override
    {
        bound->Release();
        element->Release();
        ImageProxyTest::TearDown();
    }
    CActiveCanvasProxyList canvases;
    ScopedService<CActiveCanvasProxyList> installedCanvases{&canvases};
    PictureView view;
    RectElement* element = nullptr;
    CDispatchObject* bound = nullptr;
};

TEST_F(ImageElementTest, AnAntiAliasedElementLosesItsEdges)
{
    for (bool antiAlias : {false, true}) {
        element->antiAlias = antiAlias;
        Variant data, width, height;
        ASSERT_EQ(Call(bound, "GetImageData2", {Variant::FromByRef(&data), Variant::FromByRef(&width),
                                                Variant::FromByRef(&height)}),
                  S_OK);
        EXPECT_EQ(width, Variant::FromI4(antiAlias ? 95 : 100));
        EXPECT_EQ(height, Variant::FromI4(antiAlias ? 46 : 50));
        // The first pixel is the canvas's at the rectangle's corner, R, G, B, A.
        const std::vector<uint8_t> bytes = ArrayBytes(data);
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes[0], antiAlias ? 13 : 10);
        EXPECT_EQ(bytes[1], antiAlias ? 22 : 20);
    }
}

TEST_F(ImageElementTest, FieldDataHandsOutOneFieldOfTheRaster)
{
    Variant data;
    ASSERT_EQ(Call(bound, "ElementFieldData",
                   {Variant::FromByRef(&data), Variant::FromI4(1), Variant::FromBool(false), Variant::FromI4(1),
                    Variant::FromI4(0), Variant::FromBool(false), Variant(), Variant::FromString(QStringLiteral("x"))}),
              S_OK);
    // 720 wide (vWidth is no number), 25 of the 50 rows: rows 1, 3, 5 ...
    const std::vector<uint8_t> bytes = ArrayBytes(data);
    ASSERT_EQ(bytes.size(), 720u * 4u * 25u);
    EXPECT_EQ(bytes[1], 21);
    EXPECT_EQ(bytes[720 * 4 + 1], 23);
    // Beyond the element's 100 columns the raster is empty.
    EXPECT_EQ(bytes[100 * 4 + 3], 0);
}

TEST_F(ImageProxyTest, SharedMemorySizeFollowsTheFrame)
{
    struct Case
    {
        int32_t width;
        int32_t height;
        size_t bytes;
    } cases[] = {{720, 486, 1920000}, {1920, 1080, 8294408}};
    for (const Case& c : cases) {
        Variant ok;
        ASSERT_EQ(Call(image, "SetFieldSize", {Variant::FromI4(c.width), Variant::FromI4(c.height)}, &ok), S_OK);
        ASSERT_TRUE(ok.Int64() != 0);
        ASSERT_EQ(Call(image, "OpenSharedMemory", {Variant::FromString(QStringLiteral("frames"))}, &ok), S_OK);
        ASSERT_TRUE(ok.Int64() != 0);
        // Another process of this user opens a block of exactly that size.
        SharedMemory reader;
        EXPECT_TRUE(reader.Open("frames", c.bytes, true)) << c.width;
        EXPECT_FALSE(reader.Open("frames", c.bytes + 1, true)) << c.width;
    }
    // Another holder's block of the name that is too small is not reused.
    SharedMemory small;
    ASSERT_TRUE(small.Create("taken", 64));
    Variant ok;
    ASSERT_EQ(Call(image, "OpenSharedMemory", {Variant::FromString(QStringLiteral("taken"))}, &ok), S_OK);
    EXPECT_EQ(ok.Int64(), 0);
}

TEST_F(ImageElementTest, WriteToSharedMemoryPutsHeaderAndRowsBottomFirst)
{
    view.format.width = 4;
    view.format.height = 3;
    Variant ok;
    ASSERT_EQ(Call(bound, "WriteToSharedMemory", {}, &ok), S_OK);
    EXPECT_EQ(ok.Int64(), 0); // no shared memory yet
    ASSERT_EQ(Call(bound, "OpenSharedMemory", {Variant::FromString(QStringLiteral("canvas"))}, &ok), S_OK);
    ASSERT_TRUE(ok.Int64() != 0);
    ASSERT_EQ(Call(bound, "WriteToSharedMemory", {}, &ok), S_OK);
    ASSERT_TRUE(ok.Int64() != 0);
    SharedMemory reader;
    ASSERT_TRUE(reader.Open("canvas", CImageProxy::kMinSharedBytes, true));
    const auto* block = static_cast<const uint8_t*>(reader.Data());
    EXPECT_EQ(block[0], 4);
    EXPECT_EQ(block[4], 3);
    // Row 0 of the block is the canvas's last row (y = 2), B, G, R, A.
    EXPECT_EQ(block[8 + 1], 2);
    EXPECT_EQ(block[8 + 2 * 16 + 1], 0);
    // A frame larger than the block: FALSE, the header untouched.
    view.format.width = 2000;
    view.format.height = 2000;
    ASSERT_EQ(Call(bound, "WriteToSharedMemory", {}, &ok), S_OK);
    EXPECT_EQ(ok.Int64(), 0);
    EXPECT_EQ(block[0], 4);
}

} // namespace orvia_image_proxy_test
