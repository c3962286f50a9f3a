// Writes the seed inputs of the fuzz targets with the program's own writers,
// so that each target starts from inputs its reader accepts:
//
//   make_seeds <folder>      writes <folder>/<target>/<name> for every target
//
// fuzz/corpus/ holds what this wrote (scripts/fuzz --seeds runs it again).
// The layouts are the targets' own; see the comment at the top of each
// fuzz/<target>.cpp.

// libgsf's headers first: GLib names members after Qt's keywords.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>

#include "ArchiveFuzzClasses.h"
#include "FuzzSupport.h"
#include "SceneFuzzSections.h"

#include "core/crash/CrashProtocol.h"
#include "core/types/CharacterObject.h"
#include "core/lock/LockSettings.h"
#include "core/strings/WideNameList.h"
#include "models3d/cameras_lights/CameraTarget.h"
#include "models3d/cameras_lights/ColladaDirectionalLightPrimitive.h"
#include "models3d/cameras_lights/ColladaPerspectiveCameraPrimitive.h"
#include "models3d/cameras_lights/ColladaSpotLightPrimitive.h"
#include "models3d/cameras_lights/GlobalLightPrimitive.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "models3d/cameras_lights/PositionalLightPrimitive.h"
#include "models3d/cameras_lights/SpotLightPrimitive.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/PicturePrimitive.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "models3d/sorttree/DepthSortTree.h"
#include "models3d/wavefront/ObjReader.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include "objects2d/2DCharPrimitive.h"
#include "objects2d/DdsReader.h"
#include "objects2d/EmbeddedPicture.h"
#include "objects2d/clocks/ClockTimer.h"
#include "objects2d/ImageRegistration.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/registry/HiveFile.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegKey.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Interpolation.h"
#include "scene/animation/Transformation.h"
#include "scene/control/ITVEventPrimitive.h"
#include "scene/control/SDMixerPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/primitive/Primitive.h"
#include "effects/ObjectEffectFactory.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "templates3d/characters/CharacterObjectRecord.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/extrusion/GlyphExtruder.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/textfx/TextFXPair.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/CharFormat.h"
#include "text/richtext/RichTextPara.h"
#include "text/window/Window2D.h"

#include <Magick++.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;
using orvia::fuzz::Fail;

namespace {

std::string g_root;

void Save(const std::string& target, const std::string& name, const Bytes& bytes)
{
    const std::string folder = g_root + "/" + target;
    std::filesystem::create_directories(folder);
    orvia::fuzz::WriteFile(folder + "/" + name, bytes);
}

void SaveText(const std::string& target, const std::string& name, std::string_view text)
{
    Save(target, name, Bytes(text.begin(), text.end()));
}

Bytes Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

// ---- archive -------------------------------------------------------------
// Head byte: bits 0-4 the number of reads, bits 5-7 the buffer size; then the
// flags byte, the reads, and the stream (see fuzz/archive.cpp).

Bytes ArchiveInput(uint8_t bufferChoice, uint8_t flags, const Bytes& reads, const Bytes& stream)
{
    Bytes input;
    input.push_back(static_cast<uint8_t>(bufferChoice << 5 | reads.size()));
    input.push_back(flags);
    input.insert(input.end(), reads.begin(), reads.end());
    input.insert(input.end(), stream.begin(), stream.end());
    return input;
}

void ArchiveSeeds()
{
    // An object graph: a node holding a leaf, a label, a nested node that
    // refers back to the leaf and to its parent, and a null; then the leaf
    // again at the top (a back-reference) and a null.
    CFuzzLeaf leaf;
    leaf.m_value = 7;
    leaf.m_name = "seven";
    CFuzzLabel label;
    label.m_text = QString::fromUtf8("Titel \xE2\x82\xAC");
    label.m_style = 3;
    CFuzzLabel owned;
    owned.m_text = QStringLiteral("owned");
    CFuzzNode inner;
    inner.m_label = QStringLiteral("inner");
    CFuzzNode root;
    root.m_label = QStringLiteral("root");
    inner.m_children = {&leaf, &root};
    inner.m_leaf = &leaf;
    root.m_children = {&leaf, &label, &inner, nullptr};
    root.m_leaf = &leaf;
    root.m_ownedLabel = &owned;
    const Bytes graph = Stored([&](CArchive& ar) {
        ar << static_cast<const CObject*>(&root) << static_cast<const CObject*>(&leaf)
           << static_cast<const CObject*>(nullptr);
    });
    Save("archive", "object-graph", ArchiveInput(0, 0, {}, graph));
    Save("archive", "object-graph-stream", ArchiveInput(2, 3, {}, graph));

    // One read of every kind, in order.
    CFuzzLeaf owner;
    owner.m_value = -1;
    owner.m_name = "owned leaf";
    CFuzzLabel shape;
    shape.m_text = QStringLiteral("shape");
    const Bytes reads = {
        0x00,        // narrow string
        0x01,        // wide string
        0x02,        // count
        0x43,        // count, at most 16
        0x2B,        // uint32
        0x5B,        // double
        0x04,        // any object
        0x05,        // a node
        0x06,        // a shape
        0x07,        // an owned leaf
        0x18,        // a class derived from CFuzzShape
        0x09,        // a line
        0x0A,        // a wide line
        0x1C,        // 97 raw bytes
        0x0D,        // flush
        0x0E,        // the leaf's class (a reference now)
        0x4F,        // up to 16 int32
    };
    const Bytes mixed = Stored([&](CArchive& ar) {
        ar << std::string(300, 'n');
        ar << QString::fromUtf8("A\xE2\x82\xAC");
        ar.WriteCount(0x12345);
        ar.WriteCount(9);
        ar << uint32_t{0xDEADBEEF};
        ar << 0.5;
        ar << static_cast<const CObject*>(&leaf);
        ar << static_cast<const CObject*>(&inner);
        ar << static_cast<const CObject*>(&shape);
        ar << static_cast<const CObject*>(&owner);
        ar.WriteClass(ORVIA_RUNTIME_CLASS(CFuzzLabel));
        ar.WriteString(std::string_view("first line\r\n"));
        ar.WriteString(std::string_view("zweite Zeile\n"));
        const std::string raw(97, '\x5A');
        ar.Write(raw.data(), raw.size());
        ar.WriteClass(ORVIA_RUNTIME_CLASS(CFuzzLeaf));
        ar.WriteCount(3);
        ar << int32_t{1} << int32_t{-2} << int32_t{3};
    });
    Save("archive", "every-read", ArchiveInput(0, 0, reads, mixed));
    Save("archive", "every-read-small-buffer", ArchiveInput(1, 0, reads, mixed));
    Save("archive", "every-read-stream", ArchiveInput(0, 3, reads, mixed));
}

// ---- regfile -------------------------------------------------------------

void RegSeeds()
{
    SaveText("regfile", "v5-every-type.reg",
             "Windows Registry Editor Version 5.00\r\n"
             "\r\n"
             "; settings of one operator\r\n"
             "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia]\r\n"
             "@=\"default value\"\r\n"
             "\"Version\"=dword:0000001f\r\n"
             "\r\n"
             "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
             "\"Path\"=\"C:\\\\Orvia\\\\Messages \\\"main\\\"\"\r\n"
             "\"Blob\"=hex:01,02,ff,\\\r\n"
             "  00,10\r\n"
             "\"Expand\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\r\n"
             "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
             "\"Big\"=hex(b):01,00,00,00,00,00,00,00\r\n"
             "\"Odd\"=hex(5):00,00,00,01\r\n"
             "\"Gone\"=-\r\n"
             "\r\n"
             "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference\\Crash Dump]\r\n"
             "\"Enabled\"=dword:00000001\r\n"
             "\r\n"
             "[-HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Old]\r\n"
             "\r\n"
             "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
             "\"Ignored\"=\"yes\"\r\n");
    SaveText("regfile", "regedit4-cp1252.reg",
             "REGEDIT4\n"
             "\n"
             "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Settings]\n"
             "\"Caf\xE9\"=\"\xE9t\xE9 \x80\"\n"
             "\"Expand\"=hex(2):25,54,45,4d,50,25,00\n"
             "\"Count\"=dword:ffffffff\n");
    // Version 5.00 as the Windows registry editor writes it: UTF-16LE with a byte-order mark.
    {
        const QString text = QStringLiteral(
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Recent]\r\n"
            "\"File1\"=\"Nachrichten\\\\0001.msg\"\r\n");
        Bytes bytes = {0xFF, 0xFE};
        for (QChar c : text) {
            bytes.push_back(static_cast<uint8_t>(c.unicode() & 0xFF));
            bytes.push_back(static_cast<uint8_t>(c.unicode() >> 8));
        }
        Save("regfile", "v5-utf16.reg", bytes);
    }
    // What the store writes, with a text that needs hex(1).
    {
        orvia::RegKey root;
        orvia::RegKey& key = root.FindOrCreate({QStringLiteral("Standards"), QStringLiteral("PAL")});
        key.SetValue(QStringLiteral("Width"), CRegistryStore::Value::FromString(QStringLiteral("720")));
        key.SetValue(QStringLiteral("Lines"), CRegistryStore::Value::FromString(QStringLiteral("one\ntwo")));
        key.SetValue(QStringLiteral("List"), CRegistryStore::Value::FromMultiString({"a", "b"}));
        key.SetValue(QStringLiteral("Q"), CRegistryStore::Value::FromQword(0x0102030405060708ull));
        SaveText("regfile", "store-written.reg", orvia::RegFile::Write(root, {}));
    }
}

// ---- hivefile ------------------------------------------------------------

void HiveSeeds()
{
    using HiveSeedValue = CRegistryStore::Value;
    auto save = [](const char* name, const orvia::RegKey& root) {
        std::string error;
        const std::optional<std::string> hive = orvia::HiveFile::Write(root, QStringLiteral("Orvia"), &error);
        if (hive)
            SaveText("hivefile", name, *hive);
    };
    orvia::RegKey profile;
    orvia::RegKey& preference = profile.FindOrCreateChild(QStringLiteral("Preference"));
    preference.SetValue(QString(), HiveSeedValue::FromString(QStringLiteral("default")));
    preference.SetValue(QStringLiteral("Path"), HiveSeedValue::FromString(QStringLiteral("C:\\Orvia\\Messages")));
    preference.SetValue(QStringLiteral("Expand"), HiveSeedValue::FromExpandString(QStringLiteral("%TEMP%")));
    preference.SetValue(QStringLiteral("Multi"), HiveSeedValue::FromMultiString({"a", "b"}));
    preference.SetValue(QStringLiteral("Count"), HiveSeedValue::FromDword(31));
    preference.SetValue(QStringLiteral("Big"), HiveSeedValue::FromQword(0x0102030405060708ull));
    preference.SetValue(QStringLiteral("Blob"), HiveSeedValue::FromBinary({1, 2, 3, 4, 5, 6}));
    preference.SetValue(QStringLiteral("Gr\u00f6\u00dfe"), HiveSeedValue::FromString(QStringLiteral("\u5024")));
    profile.FindOrCreate({QStringLiteral("ZarnLE Config"), QStringLiteral("Settings")})
        .SetValue(QStringLiteral("FB0"), HiveSeedValue::FromBinary(std::vector<uint8_t>(64, 0x11)));
    profile.FindOrCreateChild(QStringLiteral("\u041a\u043b\u044e\u0447"));
    save("profile.orp", profile);
    save("empty.orp", orvia::RegKey());
    // A value in big-data segments and a subkey index over two lists.
    orvia::RegKey large;
    large.FindOrCreateChild(QStringLiteral("Data")).SetValue(QStringLiteral("Segments"),
                                                          HiveSeedValue::FromBinary(std::vector<uint8_t>(20000, 0x5a)));
    orvia::RegKey& many = large.FindOrCreateChild(QStringLiteral("Many"));
    for (int i = 0; i < 510; ++i)
        many.FindOrCreateChild(QStringLiteral("K%1").arg(i));
    save("segments-and-index.orp", large);
}

// ---- transformation ------------------------------------------------------

Bytes StoredRecords(const std::vector<const CTransformation*>& records)
{
    return Stored([&](CArchive& ar) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            const_cast<CTransformation*>(records[i])
                ->Serialize(ar, CTransformation::FrameRange(), i + 1 < records.size());
        }
    });
}

void TransformationSeeds()
{
    namespace attr = orvia::attr;
    namespace interp = orvia::interp;

    // The record of docs/formats/transformation.md's example.
    CTransformation simple(QStringLiteral("A"), nullptr);
    simple.SetStart(5);
    simple.Resize(2.0f, false, true);
    simple.SetHoldLast(true);
    simple.SetKey(attr::XPosition, 0, 1.0, interp::Linear);
    Save("transformation", "example", StoredRecords({&simple}));

    // A fuller one: flags, chain and inheritance settings, several tracks
    // with every kind of key, handles, a database link; followed by a second.
    CTransformation full(QStringLiteral("Fly in"), nullptr);
    full.SetStart(100);
    full.Resize(49.0f, false, true);
    full.SetHoldFirst(true);
    full.SetLoop(true);
    full.SetAllowSmoothLoop(true);
    full.SetInterlaced(true);
    full.SetNextTransformationName(QStringLiteral("Hold"));
    full.SetInheritFlags(CTransformation::kInheritState | CTransformation::kInheritFrameBits);
    full.SetInheritNode(QStringLiteral("Logo"), CTransformation::kByTag);
    full.SetInheritScene(QStringLiteral("Lower third"), CTransformation::kByName);
    full.SetAttributeIds({attr::XPosition, attr::YPosition, attr::Transparency});
    full.SetAutoFollowFrame(10);
    full.SetKey(attr::XPosition, 0, -400.0, interp::Spline);
    full.SetKey(attr::XPosition, 25, 0.0, interp::EaseInOut);
    full.SetKey(attr::XPosition, 49, 12.5, interp::Linear);
    full.SetKey(attr::YRotation, 0, 90.0, interp::EaseIn);
    full.SetKey(attr::YRotation, 49, 0.0, interp::Jump);
    full.SetKey(attr::Transparency, 0, 100.0, interp::EaseOutIn);
    full.SetKey(attr::Transparency, 20, 0.0, interp::EaseOut);
    full.SetKeyParams(0, attr::Transparency, 5, interp::EaseOutIn, true);
    KeyFrame handled;
    if (full.GetKeyData(attr::XPosition, 25, handled)) {
        handled.outHandle = {30.0, 4.0};
        handled.inHandle = {20.0, -4.0};
        handled.tangentLock = 1;
        full.SetKeyData(attr::XPosition, 25, handled);
    }
    if (KeyDBLink* link = full.GetKeyDBLink(attr::XPosition, 25, true)) {
        link->text1 = QStringLiteral("Scores");
        link->text2 = QStringLiteral("Home");
        link->text3 = QStringLiteral("Goals");
        link->number1 = 2;
        link->number2 = -1;
    }
    CTransformation hold(QStringLiteral("Hold"), nullptr);
    hold.SetStart(150);
    hold.Resize(0.0f, false, true);
    hold.SetDisabled(true);
    Save("transformation", "two-records", StoredRecords({&full, &hold}));

    // Records of version 7 as earlier versions wrote them: the block flag
    // and, when set, the legacy FBX block (a null node with one take and one
    // linear key), then the body of the example.
    const Bytes example = StoredRecords({&simple});
    const Bytes legacyBlock = {
        0x01, 0x00, 0x00, 0x00, 0x04, 'S', 'h', 'o', 't', 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x08, 'T', 'a', 'k', 'e', ' ', '0', '0', '1', 0x04, 'r', 'o', 'o', 't', 0x01, 0x00, 0x00, 0x00,
        0x01, 'T', 0x04, 't', 'y', 'p', 'e', 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
        0x01, 'X', 0x04, 't', 'y', 'p', 'e', 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
        0x04, 'K', 'e', 'y', 's', 0x04, 't', 'y', 'p', 'e', 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0x04, 0x40, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0x04, 0, 0, 0,
    };
    for (const bool withBlock : {false, true}) {
        Bytes record = {0x07, 0x00, 0x00, 0x00, uint8_t(withBlock ? 1 : 0), 0x00, 0x00, 0x00};
        if (withBlock) {
            record.insert(record.end(), legacyBlock.begin(), legacyBlock.end());
        }
        record.insert(record.end(), example.begin() + 4, example.end());
        Save("transformation", withBlock ? "version7-fbx-block" : "version7-no-block", record);
    }
}

// ---- png -----------------------------------------------------------------

Bytes PngOf(uint32_t format, int width, int height, const std::function<uint8_t(std::size_t)>& byte,
            const Bytes& colormap = {})
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = format;
    png.colormap_entries = static_cast<png_uint_32>(colormap.size() / 3);
    Bytes pixels(PNG_IMAGE_SIZE(png));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = byte(i);
    }
    png_alloc_size_t size = 0;
    const void* map = colormap.empty() ? nullptr : colormap.data();
    if (!png_image_write_get_memory_size(png, size, 0, pixels.data(), 0, map)) {
        Fail("cannot size a seed PNG: %s", png.message);
    }
    Bytes bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, map)) {
        Fail("cannot write a seed PNG: %s", png.message);
    }
    bytes.resize(size);
    return bytes;
}

// A PNG chunk: length, type, payload and CRC.
Bytes PngChunk(const char* type, const Bytes& payload)
{
    Bytes chunk;
    const auto put32 = [&chunk](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            chunk.push_back(static_cast<uint8_t>(value >> shift));
        }
    };
    put32(static_cast<uint32_t>(payload.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), payload.begin(), payload.end());
    chunk.insert(chunk.end(), body.begin(), body.end());
    put32(static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    return chunk;
}

// 69 bytes whose header declares 16384 x 16384 RGBA at 16 bits over 12
// bytes of image data: refused before the pixels are allocated.
Bytes PngDeclaringMoreThanItHolds()
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const Bytes header = {0, 0, 0x40, 0, 0, 0, 0x40, 0, 16, 6, 0, 0, 0};
    const Bytes data = {0x78, 0x9C, 0x63, 0x60, 0, 0, 0, 2, 0, 1, 0, 0};
    for (const Bytes& chunk : {PngChunk("IHDR", header), PngChunk("IDAT", data), PngChunk("IEND", {})}) {
        png.insert(png.end(), chunk.begin(), chunk.end());
    }
    return png;
}

void PngSeeds()
{
    orvia::Image rgba(3, 2);
    for (std::size_t i = 0; i < rgba.pixels.size(); ++i) {
        rgba.pixels[i] = static_cast<uint8_t>(i * 37);
    }
    Bytes bytes;
    if (!orvia::EncodePng(rgba, &bytes)) {
        Fail("cannot encode the RGBA seed");
    }
    Save("png", "rgba-3x2.png", bytes);
    Save("png", "grey-4x4.png", PngOf(PNG_FORMAT_GRAY, 4, 4, [](std::size_t i) { return uint8_t(i * 16); }));
    Save("png", "grey-alpha-16bit-2x2.png",
         PngOf(PNG_FORMAT_LINEAR_Y_ALPHA, 2, 2, [](std::size_t i) { return uint8_t(i * 29); }));
    Save("png", "palette-4x2.png",
         PngOf(PNG_FORMAT_RGB_COLORMAP, 4, 2, [](std::size_t i) { return uint8_t(i % 3); },
               {255, 0, 0, 0, 255, 0, 0, 0, 255}));
    Save("png", "declares-16384-16bit.png", PngDeclaringMoreThanItHolds());
}

// ---- wnamelist -----------------------------------------------------------

void NameListSeeds()
{
    CWideNameList plain(false);
    plain.Add(QStringLiteral("Arial"));
    plain.Add(QString::fromUtf8("M\xC3\xBCnchen.png"));
    plain.Add(QStringLiteral("arial"));
    plain.Add(QString());
    Save("wnamelist", "four-names", Stored([&](CArchive& ar) { plain.Serialize(ar); }));
    CWideNameList empty(false);
    Save("wnamelist", "empty", Stored([&](CArchive& ar) { empty.Serialize(ar); }));
    // The reader takes narrow strings too.
    Save("wnamelist", "narrow-names", Stored([&](CArchive& ar) {
        ar << uint32_t{2} << std::string("Caf\xE9") << std::string(260, 'x');
    }));
}

// ---- customcs ------------------------------------------------------------
// Five values, each: kind (0 missing, 1 string, 2 DWORD, 3 multi-string,
// 4 binary), a 16-bit length, the bytes (see fuzz/customcs.cpp).

Bytes StandardInput(const std::vector<std::pair<uint8_t, std::string>>& values)
{
    Bytes input;
    for (const auto& [kind, text] : values) {
        input.push_back(kind);
        if (kind == 0) {
            continue;
        }
        input.push_back(static_cast<uint8_t>(text.size() & 0xFF));
        input.push_back(static_cast<uint8_t>(text.size() >> 8));
        input.insert(input.end(), text.begin(), text.end());
    }
    return input;
}

void CustomCsSeeds()
{
    Save("customcs", "hd1080", StandardInput({{1, "1920"}, {1, "1080"}, {1, "1.000000"}, {1, "29.970030"}, {1, "1"}}));
    Save("customcs", "pal", StandardInput({{1, "720"}, {1, "576"}, {1, "1.066700"}, {1, "25.000000"}, {1, "0"}}));
    Save("customcs", "mixed-kinds",
         StandardInput({{2, "\x80\x07\x00\x00"}, {1, " 486\t"}, {3, "0.9\n1.0"}, {4, "\x01\x02"}, {0, ""}}));
}

// ---- scene stream, node record, primitive record -------------------------

void SceneSeeds()
{
    orvia::LockSettings::Load();
    static orvia::fuzz::SceneFuzzSections sections;
    orvia::ScopedService<orvia::ISceneStreamSections> installed(&sections);
    {
        CSceneGraph empty(false);
        Save("scenestream", "empty", Stored([&empty](CArchive& ar) { empty.SerializeMessage(ar); }));
    }
    CSceneGraph scene(false);
    auto* parent = new CNode(CSceneGraph::CreatePrimitive(0), &scene, true);
    parent->SetName(QStringLiteral("Parent"));
    const int32_t parentId = scene.AddLink(parent, nullptr, -1, true);
    if (parentId < 0) {
        Fail("the seed scene takes no node");
    }
    auto* child = new CNode(CSceneGraph::CreatePrimitive(0), &scene, true);
    child->SetName(QStringLiteral("Child"));
    child->SetLabel("L");
    child->SetTag("T");
    if (scene.AddLink(child, scene.GetNodeById(parentId), -1, true) < 0) {
        Fail("the seed scene takes no child");
    }
    scene.SetTwoPassDepth(true);
    Save("scenestream", "parent-child", Stored([&scene](CArchive& ar) { scene.SerializeMessage(ar); }));
    {
        // Nodes whose records all say one id (the parent's child list
        // names it too): a reader gives each node after the first an id of
        // its own.
        CSceneGraph repeated(false);
        std::vector<std::pair<CNode*, int32_t>> own;
        for (int i = 0; i < 5; ++i) {
            auto* node = new CNode(CSceneGraph::CreatePrimitive(0), &repeated, true);
            node->SetName(QStringLiteral("Same %1").arg(i));
            CNode* under = own.empty() ? nullptr : own.front().first;
            if (repeated.AddLink(node, i == 1 ? under : nullptr, -1, true) < 0) {
                Fail("the seed scene of one id takes no node");
            }
            own.emplace_back(node, node->GetId());
        }
        constexpr int32_t kOneId = 7;
        for (auto& [node, id] : own) {
            node->SetId(kOneId);
        }
        const Bytes bytes = Stored([&repeated](CArchive& ar) { repeated.SerializeMessage(ar); });
        for (auto& [node, id] : own) {
            node->SetId(id);
        }
        Save("scenestream", "repeated-ids", bytes);
    }
    Save("noderecord", "parent", Stored([parent](CArchive& ar) { parent->Serialize(ar, nullptr); }));
    Save("noderecord", "child", Stored([child](CArchive& ar) { child->Serialize(ar, nullptr); }));
    // An older node record (version 10), byte for byte as the node record tests give it.
    Save("noderecord", "version10", Bytes{
        0x0A, 0x00, 0x00, 0x00,             // version 10
        0x00, 0x00, 0x00, 0x00,             // start 0
        0xFF, 0xFE, 0xFF, 0x01, 0x4E, 0x00, // name "N"
        0x07, 0x00, 0x00, 0x00,             // id 7
        0x02, 0x00, 0x00, 0x00,             // child count 2
        0x03, 0x00, 0x00, 0x00,             // child 3
        0x09, 0x00, 0x00, 0x00,             // child 9
        0x03, 0x00, 0x00, 0x00,             // edit level 3
        0x00, 0x00, 0x00, 0x00,             // second flag
        0x01, 0x4C,                         // label "L"
        0xFF, 0xFF, 0xFF, 0xFF,             // light mask -1
        0x01, 0x54,                         // tag "T"
        0x00,                               // reserved
        0x00,                               // no auto-follow settings
    });
    // The primitive records: a reader byte (0 group, 1 clip, 2 clip description, 3 plug-in object), then the record.
    const auto withReader = [](uint8_t reader, Bytes record) {
        record.insert(record.begin(), reader);
        return record;
    };
    Save("primitiverecord", "group",
         withReader(0, Stored([parent](CArchive& ar) { parent->GetPrimitive()->Serialize(ar); })));
    {
        CClipData clipData;
        clipData.SetDeviceName("Zarn");
        clipData.SetClipName("Clips\\Open.avi");
        clipData.SetClip(0, "Deck 1", 10, 109, 99);
        clipData.SetLoop(true);
        CClipPrimitive clip;
        clip.SetClip(clipData);
        clip.SetAlwaysLoadClip(true);
        Save("primitiverecord", "clip", withReader(1, Stored([&clip](CArchive& ar) { clip.Serialize(ar); })));
        Save("primitiverecord", "clip-data", withReader(2, Stored([&clipData](CArchive& ar) { clipData.Serialize(ar); })));
        Save("primitiverecord", "plugin-object", withReader(3, Stored([](CArchive& ar) {
                                                              CPrimitive base;
                                                              base.Serialize(ar);
                                                              ar << uint32_t{1} << std::string("Test.Plugin")
                                                                 << std::string("Ticker");
                                                          })));
    }
    // Node files: the parent with its child as the scene exports them, and an empty one.
    scene.AddTimelineNode(parent);
    Save("nodefile", "parent-child",
         Stored([&scene](CArchive& ar) { scene.StoreNodesToArchive(ar, CSceneGraph::kFromNodeFile); }));
    CSceneGraph none(false);
    Save("nodefile", "empty",
         Stored([&none](CArchive& ar) { none.StoreNodesToArchive(ar, CSceneGraph::kFromNodeFile); }));
}

// ---- DDS -----------------------------------------------------------------

Bytes DdsOf(int width, int height, int levels, const char* fourCc, uint32_t bitCount, uint32_t r, uint32_t g,
            uint32_t b, uint32_t a, size_t dataBytes)
{
    Bytes out(orvia::DdsReader::kHeaderBytes, 0);
    auto put = [&out](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    std::memcpy(out.data(), "DDS ", 4);
    put(4, 124);                                         // header size
    put(8, 0x1007 | (levels > 1 ? 0x20000u : 0u));      // caps, height, width, pixel format (, mipmaps)
    put(12, static_cast<uint32_t>(height));
    put(16, static_cast<uint32_t>(width));
    put(28, static_cast<uint32_t>(levels));
    put(76, 32);                                         // pixel format size
    if (fourCc) {
        put(80, 0x4);                                    // FourCC
        std::memcpy(&out[84], fourCc, 4);
    } else {
        put(80, (a ? 0x1u : 0u) | (r == g && g == b ? 0x20000u : 0x40u));
        put(88, bitCount);
        put(92, r);
        put(96, g);
        put(100, b);
        put(104, a);
    }
    put(108, 0x1000 | (levels > 1 ? 0x400008u : 0u));   // texture (, complex, mipmap)
    for (size_t i = 0; i < dataBytes; ++i) {
        out.push_back(static_cast<uint8_t>(i * 37 + 11));
    }
    return out;
}

void DdsSeeds()
{
    // DXT1 8 x 8 with 4 levels (8x8: 4 blocks, 4x4: 1, 2x2: 1, 1x1: 1).
    const std::vector<std::pair<std::string, Bytes>> seeds = {
        {"dxt1-mips", DdsOf(8, 8, 4, "DXT1", 0, 0, 0, 0, 0, 7 * 8)},
        {"dxt3", DdsOf(4, 4, 1, "DXT3", 0, 0, 0, 0, 0, 16)},
        {"dxt5-odd", DdsOf(5, 3, 1, "DXT5", 0, 0, 0, 0, 0, 2 * 16)},
        {"bgra", DdsOf(3, 2, 1, nullptr, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 3 * 2 * 4)},
        {"bgr", DdsOf(2, 2, 2, nullptr, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0, 2 * 2 * 3 + 3)},
        {"luminance", DdsOf(4, 1, 1, nullptr, 8, 0xFF, 0xFF, 0xFF, 0, 4)},
    };
    for (const auto& [name, bytes] : seeds) {
        orvia::DdsReader reader;
        if (!reader.Read(bytes.data(), bytes.size())) {
            Fail("the DDS seed %s is refused: %s", name.c_str(), reader.Error().c_str());
        }
        Save("dds", name, bytes);
    }
}

// ---- embedded picture ----------------------------------------------------

orvia::PixelBlockPtr CountingBlock(int w, int h, int bytesPerPixel)
{
    orvia::PixelBlockPtr block(PixelBlock::Create(w, h, bytesPerPixel));
    if (!block) {
        Fail("no memory for a seed block");
    }
    const size_t bytes = PixelBlock::ByteCount(w, h, bytesPerPixel);
    for (size_t i = 0; i < bytes; ++i) {
        block->pBits[i] = static_cast<uint8_t>(i);
    }
    return block;
}

void EmbeddedPictureSeeds()
{
    orvia::EmbeddedPicture picture;
    picture.nBytesPerPixel = 4;
    picture.nWidth = 3;
    picture.nHeight = 2;
    picture.bRGBOrder = false;
    picture.dTexU = 0.75;
    picture.dTexV = 0.5;
    picture.nFitMode = 1;
    picture.pixels = CountingBlock(4, 4, 4);
    picture.savedPixels = CountingBlock(2, 1, 4);
    picture.strPathA = "C:\\Pics\\logo.png";
    picture.strName = "logo";
    picture.dScaleX = 1.5;
    picture.dScaleY = 2.5;
    picture.dPixelAspect = 0.9;
    Save("embeddedpicture", "rgba-second-block", Stored([&picture](CArchive& ar) { picture.Write(ar); }));
    picture.bFlipRows = true;
    picture.nBytesPerPixel = 3;
    picture.pixels = CountingBlock(4, 2, 3);
    picture.savedPixels.reset();
    Save("embeddedpicture", "rgb-flipped", Stored([&picture](CArchive& ar) { picture.Write(ar); }));
    orvia::EmbeddedPicture empty;
    empty.pixels = orvia::MakeEmptyPixelBlock();
    Save("embeddedpicture", "empty", Stored([&empty](CArchive& ar) { empty.Write(ar); }));
}

// ---- text engine record, paragraph record --------------------------------

CGlyphFontCache& FontCache()
{
    static CGlyphFontCache* cache = new CGlyphFontCache(CGlyphFontCache::kDefaultByteBudget, [](const std::string&) {});
    return *cache;
}

LOGFONTA FontOf(const char* face, int32_t pixels, bool bold = false)
{
    LOGFONTA font = orvia::engine2d::DefaultLogFont();
    font.lfHeight = -pixels;
    font.lfWeight = bold ? 700 : 400;
    orvia::engine2d::SetFaceName(font, QString::fromLatin1(face));
    return font;
}

void TextEngineSeeds()
{
    auto store = [](CPelmar2dCGWnd& window) {
        return Stored([&window](CArchive& ar) { window.Serialize(ar); });
    };
    {
        CPelmar2dCGWnd window(&FontCache());
        window.Resize({0, 0, 320, 120});
        window.SetDIOWndRect({0, 0, 320, 120});
        window.SetFontEffectData(FontOf("DejaVu Sans", 30), EFFPAR());
        window.DLObject().AddWideText(QStringLiteral("Hi"));
        window.SetChangeCount(3);
        Save("textengine", "hi", store(window));
    }
    {
        CPelmar2dCGWnd window(&FontCache());
        window.Resize({0, 0, 640, 200});
        CPelmar2dCGDLObject& dl = window.DLObject();
        EFFPAR blue;
        blue.SetFaceColorWithAlpha(orvia::engine2d::ColorWithAlpha(0x0000FF, 255));
        window.SetFontEffectData(FontOf("DejaVu Sans", 40), blue);
        dl.AddWideText(QStringLiteral("Top row\t"));
        EFFPAR green;
        green.SetFaceColorWithAlpha(orvia::engine2d::ColorWithAlpha(0x00FF00, 40));
        window.SetFontEffectData(FontOf("Liberation Serif", 22, true), green);
        dl.AddWideText(QStringLiteral("\rsecond \U0001F600 row"));
        dl.InsertRowTab();
        window.SetKind(2);
        Save("textengine", "two-rows", store(window));
    }
}

// ---- popon ----------------------------------------------------------------
// Compound storage files written by libgsf's own writer (another
// implementation than the reader's, so the seeds are as other programs
// write them).

Bytes CompoundFile(const std::vector<std::pair<const char*, Bytes>>& streams, int sectorSize,
                   const char* storage = nullptr)
{
    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* root = gsf_outfile_msole_new_full(sink, static_cast<guint>(sectorSize), 64);
    if (!root)
        Fail("libgsf cannot write a compound file");
    auto write = [](GsfOutfile* parent, const char* name, const Bytes& data) {
        GsfOutput* child = gsf_outfile_new_child(parent, name, FALSE);
        if (!data.empty())
            gsf_output_write(child, data.size(), data.data());
        gsf_output_close(child);
        g_object_unref(child);
    };
    for (const auto& [name, data] : streams)
        write(root, name, data);
    if (storage) {
        GsfOutput* folder = gsf_outfile_new_child(root, storage, TRUE);
        write(GSF_OUTFILE(folder), "Text", {'n', 0, 'o', 0});
        gsf_output_close(folder);
        g_object_unref(folder);
    }
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
    const Bytes bytes(data, data + gsf_output_size(sink));
    g_object_unref(sink);
    return bytes;
}

Bytes Utf16(const QString& text)
{
    Bytes bytes;
    for (QChar c : text) {
        bytes.push_back(static_cast<uint8_t>(c.unicode()));
        bytes.push_back(static_cast<uint8_t>(c.unicode() >> 8));
    }
    return bytes;
}

template <class T>
Bytes BytesOf(const T& value)
{
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

void PoponSeeds()
{
    Bytes layout;
    for (int32_t v : {1, 2, 4}) {
        const Bytes b = BytesOf(v);
        layout.insert(layout.end(), b.begin(), b.end());
    }
    EFFPAR blue;
    blue.SetFaceColorWithAlpha(orvia::engine2d::ColorWithAlpha(0x0000FF, 255));
    Bytes effects(EFFPAR::kRecordSize);
    blue.WriteRecord(effects.data());
    const std::vector<std::pair<const char*, Bytes>> page = {
        {"Text", Utf16(QStringLiteral("Line one\r\nLine two"))},
        {"Font", BytesOf(FontOf("DejaVu Sans", 24))},
        {"Effects", effects},
        {"Layout", layout}};
    Save("popon", "page", CompoundFile(page, 512));
    Save("popon", "page-4096", CompoundFile(page, 4096));
    Save("popon", "text-only", CompoundFile({{"TEXT", Utf16(QStringLiteral("Hi"))}}, 512));
    Save("popon", "large-text", CompoundFile({{"Text", Utf16(QString(2500, u'x'))}}, 512));
    Save("popon", "with-storage", CompoundFile({{"Text", Utf16(QStringLiteral("a\nb"))}}, 512, "Other"));
}

// ---- image ----------------------------------------------------------------
// A steering byte (extension, read) and a small picture written by
// ImageMagick (see fuzz/image.cpp).

Bytes ImageInput(int extension, int read, const Magick::Blob& blob)
{
    Bytes input{static_cast<uint8_t>(extension | read << 3)};
    const auto* data = static_cast<const uint8_t*>(blob.data());
    input.insert(input.end(), data, data + blob.length());
    return input;
}

Magick::Image Picture(size_t width, size_t height, const char* colour)
{
    Magick::Image image(Magick::Geometry(width, height), Magick::Color(colour));
    image.draw(Magick::DrawableRectangle(1, 1, static_cast<double>(width) / 2, static_cast<double>(height) / 2));
    return image;
}

void ImageSeeds()
{
    Magick::InitializeMagick(nullptr);
    // Extension index as in fuzz/image.cpp: png, tga, bmp, tif, psd, dds, jpg, none.
    const struct {
        const char* magick;
        int extension;
    } formats[] = {{"PNG", 0}, {"TGA", 1}, {"BMP", 2}, {"TIFF", 3}, {"DDS", 5}, {"JPEG", 6}};
    for (const auto& format : formats) {
        Magick::Image image = Picture(16, 8, "orange");
        image.magick(format.magick);
        Magick::Blob blob;
        image.write(&blob);
        const std::string name = std::string(format.magick);
        Save("image", name + "-decode", ImageInput(format.extension, 0, blob));
        Save("image", name + "-bitmap", ImageInput(format.extension, 1, blob));
    }
    std::list<Magick::Image> layers;
    layers.push_back(Picture(24, 12, "white"));
    Magick::Image red = Picture(10, 6, "red");
    red.page(Magick::Geometry(10, 6, 3, 2));
    red.label("Red box");
    layers.push_back(red);
    Magick::Image blue = Picture(6, 6, "blue");
    blue.page(Magick::Geometry(6, 6, 14, 4));
    blue.label("Blue");
    layers.push_back(blue);
    layers.front().magick("PSD");
    Magick::Blob psd;
    Magick::writeImages(layers.begin(), layers.end(), &psd, true);
    Save("image", "PSD-layers", ImageInput(4, 3, psd));
    Save("image", "PSD-merged", ImageInput(4, 2, psd));
    Save("image", "PSD-decode", ImageInput(4, 0, psd));
    // A TIFF of two pages: merged, its pages are flattened over a clear picture.
    std::list<Magick::Image> pages;
    pages.push_back(Picture(8, 8, "red"));
    pages.push_back(Picture(8, 8, "blue"));
    for (Magick::Image& page : pages)
        page.magick("TIFF");
    Magick::Blob tiff;
    Magick::writeImages(pages.begin(), pages.end(), &tiff, true);
    Save("image", "TIFF-pages-merged", ImageInput(3, 2, tiff));
    Save("image", "TIFF-pages-layers", ImageInput(3, 3, tiff));
}

// ---- logconfig ------------------------------------------------------------

void LogConfigSeeds()
{
    SaveText("logconfig", "full",
             "\xEF\xBB\xBF# Orvia log settings\r\n"
             "[StdLog]\r\nFolder=logs\r\nFile=Orvia.log\r\nMaxSizeKB=2048\r\nKeep=3\r\nLevel=2\r\n"
             "\r\n[Channels]\r\n*=off\r\nMain=on\r\nPrimitive Load=12\r\nNoderefs=no\r\n");
    SaveText("logconfig", "problems",
             "; every way a line can be wrong\nLevel=3\n[StdLog\n[Other]\nKey=1\n[StdLog]\nFile=a/b\n"
             "MaxSizeKB=ten\nKeep=100\nNoEquals\nUnknown=1\n[channels]\nMain=maybe\n");
    SaveText("logconfig", "absolute", "[stdlog]\nfolder=/var/log/orvia\nfile=StdLog\nmaxsizekb=0\nkeep=0\n");
}

// ---- crashmessage ---------------------------------------------------------

void CrashMessageSeeds()
{
    using orvia::CrashProtocol;
    Bytes buffer(CrashProtocol::kMaxMessageBytes);
    auto save = [&](const char* name, size_t size) {
        if (size == 0)
            Fail("the crash message seed %s does not encode", name);
        Save("crashmessage", name, Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size)));
    };
    const std::string folder = "/var/crash/orvia";
    const std::string file = "Orvia.dmp";
    save("settings", CrashProtocol::EncodeSettings(3, folder.data(), folder.size(), file.data(), file.size(),
                                                   buffer.data(), buffer.size()));
    auto request = std::make_unique<orvia::CrashExceptionRequest>();
    request->threadId = 12;
    request->processId = 3456;
    request->trigger = 1;
    request->options = orvia::CrashExceptionRequest::kOptionExits;
    request->record.code = 0xC0000005;
    request->record.signal = 11;
    request->record.faultAddress = 0x10;
    request->arch = 1;
    request->registerCount = 4;
    for (uint32_t i = 0; i < 4; ++i)
        request->registers[i] = 0x1000 + i;
    request->frameCount = 3;
    for (uint32_t i = 0; i < 3; ++i)
        request->frames[i] = 0x400000 + 16 * i;
    const std::string log = "/tmp/Orvia.log";
    std::memcpy(request->logPath, log.data(), log.size());
    request->logPathLength = static_cast<uint32_t>(log.size());
    save("exception", CrashProtocol::EncodeException(*request, buffer.data(), buffer.size()));
    Save("crashmessage", "reply-settings",
         CrashProtocol::EncodeReply(CrashProtocol::kKindSettings, true, "/var/crash/orvia/Orvia.dmp", ""));
    Save("crashmessage", "reply-refused",
         CrashProtocol::EncodeReply(CrashProtocol::kKindException, false, "", "the folder cannot be written"));
}

// ---- ipc ------------------------------------------------------------------
// See fuzz/ipc.cpp: a cap byte, then records (control, 16-bit size, bytes);
// or 0x80 and an event block.

void IpcSeeds()
{
    auto record = [](Bytes& input, uint8_t control, const std::string& text) {
        input.push_back(control);
        input.push_back(static_cast<uint8_t>(text.size()));
        input.push_back(static_cast<uint8_t>(text.size() >> 8));
        input.insert(input.end(), text.begin(), text.end());
    };
    Bytes plain{4};
    record(plain, 0, "hello");
    record(plain, 4 | 1, "with one descriptor");
    record(plain, 4 | 2, "with two descriptors");
    record(plain, 3, "three, not asked for");
    record(plain, 0, std::string(100, 'x'));
    Save("ipc", "records", plain);
    Bytes large{1};
    record(large, 0, std::string(40, 'y'));
    record(large, 0, "never read");
    Save("ipc", "over-the-cap", large);
    Bytes empty{8};
    record(empty, 0, "");
    Save("ipc", "empty-record", empty);
    Bytes event{0x80};
    for (uint32_t word : {0x56454f52u, 1u, 1u, 1u, 0u, 0u, 0u, 0u}) {
        const Bytes b = BytesOf(word);
        event.insert(event.end(), b.begin(), b.end());
    }
    Save("ipc", "event-block", event);
}

void RichTextParaSeeds()
{
    orvia::CharFormat2A format = orvia::DefaultCharFormat();
    format.SetFaceName("DejaVu Sans");
    format.yHeight = 24 * 20;
    {
        CRichTextPara para(QStringLiteral("A"), format);
        Save("richtextpara", "one-char", Stored([&para](CArchive& ar) { para.Serialize(ar); }));
    }
    CRichTextPara para(QString::fromUtf16(u"Hi \u05E9\u05DC\u05D5\u05DD"), format);
    orvia::CharFormat2A bold = format;
    bold.dwEffects |= orvia::kCfeBold;
    para.SetCharFormat(0, 2, bold);
    para.SetRightToLeft(true);
    para.SetAlignment(CRichTextPara::kAlignCenter);
    para.SetSelection(1, 3);
    para.SetScaleAndDigits(1.5, orvia::DigitSubstitution::National);
    para.SetKeyboardLayout(0x040D);
    para.GetChar(0)->SetSpacing(4, 2.5);
    Save("richtextpara", "mixed", Stored([&para](CArchive& ar) { para.Serialize(ar); }));
}

// ---- cameralight ---------------------------------------------------------
// The class byte, then the class's record (see fuzz/cameralight.cpp).

void SaveRecord(const char* name, uint8_t choice, CPrimitive& primitive)
{
    Bytes bytes{choice};
    const Bytes record = Stored([&primitive](CArchive& ar) { primitive.Serialize(ar); });
    bytes.insert(bytes.end(), record.begin(), record.end());
    Save("cameralight", name, bytes);
}

void CameraLightSeeds()
{
    COrthographicCameraPrimitive orthographic;
    SaveRecord("orthographic_camera", 0, orthographic);
    CPerspectiveCameraPrimitive perspective;
    perspective.SetTargetMode(1);
    perspective.SetTargetName("Camera-Target");
    SaveRecord("perspective_camera", 1, perspective);
    CColladaPerspectiveCameraPrimitive collada(1);
    collada.Rotations().Append({1.0f, 0.0f, 0.0f, 30.0f});
    SaveRecord("collada_camera", 2, collada);
    CCameraTarget target;
    SaveRecord("camera_target", 3, target);
    CGlobalLightPrimitive global;
    SaveRecord("global_light", 4, global);
    CDirectionalLightPrimitive directional(1, nullptr);
    SaveRecord("directional_light", 5, directional);
    CPositionalLightPrimitive positional(2, nullptr);
    SaveRecord("positional_light", 6, positional);
    CSpotLightPrimitive spot(3, nullptr);
    SaveRecord("spot_light", 7, spot);
    CColladaDirectionalLightPrimitive colladaDirectional(4, nullptr);
    colladaDirectional.Rotations().Append({0.0f, 1.0f, 0.0f, 90.0f});
    SaveRecord("collada_directional_light", 8, colladaDirectional);
    CColladaSpotLightPrimitive colladaSpot(5, nullptr);
    colladaSpot.Rotations().Append({0.0f, 0.0f, 1.0f, 45.0f});
    SaveRecord("collada_spot_light", 9, colladaSpot);
}

// ---- sorttree ----------------------------------------------------------------
// Stored depth-sort trees (see fuzz/sorttree.cpp): three parallel layers with
// a triangle that straddles them, and the same with a -Z face list.

orvia::SortPolygon SortTriangle(orvia::SortVec3 a, orvia::SortVec3 b, orvia::SortVec3 c, int32_t material)
{
    orvia::SortPolygon p;
    p.vertices = {a, b, c};
    p.normals = {orvia::SortVec3{0, 0, 1}, orvia::SortVec3{0, 0, 1}, orvia::SortVec3{0, 0, 1}};
    p.texCoords = {orvia::SortVec3{0, 0, 1}, orvia::SortVec3{1, 0, 1}, orvia::SortVec3{0, 1, 1}};
    p.material = material;
    p.TakePlaneFromVertices();
    return p;
}

void SortTreeSeeds()
{
    orvia::DepthSortTree tree;
    tree.Build({SortTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0), SortTriangle({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, 1),
                SortTriangle({0, 0, 2}, {1, 0, 2}, {0, 1, 2}, 2), SortTriangle({0, 0, -1}, {1, 0, 3}, {0, 1, 3}, 3)},
               7);
    Save("sorttree", "layers", Stored([&tree](CArchive& ar) { tree.Write(ar); }));
    tree.MinusZ().plane = SortTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0);
    tree.MinusZ().polygons.push_back(SortTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 4));
    Save("sorttree", "face_list", Stored([&tree](CArchive& ar) { tree.Write(ar); }));
}

// ---- meshprimitive ----------------------------------------------------------
// Stored Wavefront primitives (see fuzz/meshprimitive.cpp): a cube of two
// groups with its geometry; the same with a textured second layer, a
// snapshot image stored with the message and a colour ramp layer.

void MeshPrimitiveSeeds()
{
    const std::string cube =
        "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "g lit\nusemtl red\nf 2/1 3/2 7/3 6/4\nf 4/1 8/2 7/3 3/4\nf 5/1 6/2 7/3 8/4\n"
        "g shade\nusemtl blue\nf 1/1 5/2 8/3 4/4\nf 1/1 2/2 6/3 5/4\nf 1/1 4/2 3/3 2/4\n";
    CWavefrontPrimitive plain;
    plain.AttachModel(orvia::ReadObjModelText("/seeds/cube.obj", cube, 0, &plain));
    plain.FinishLoad();
    Save("meshprimitive", "cube", Stored([&plain](CArchive& ar) { plain.Serialize(ar); }));
    // The same object as a ".3do" file holds it: its type id first (see
    // fuzz/objectfile3do.cpp).
    Save("objectfile3do", "cube", Stored([&plain](CArchive& ar) {
        ar << static_cast<uint32_t>(plain.GetTypeId());
        plain.Serialize(ar);
    }));

    CWavefrontPrimitive layered;
    layered.AttachModel(orvia::ReadObjModelText("/seeds/cube.obj", cube, 0, &layered));
    layered.FinishLoad();
    layered.SetEmbeddedTextures(true);
    orvia::MeshModel& model = *layered.GetModel();
    orvia::MaterialLayer& first = *model.materials[0];
    first.kind = orvia::TextureLayerKind::ObjectSnapshot;
    first.textureFile = QStringLiteral("Score");
    auto image = std::make_shared<orvia::LayerImage>();
    image->width = 2;
    image->height = 2;
    image->pixels.assign(16, 0x7F);
    first.image = image;
    first.next = std::make_unique<orvia::MaterialLayer>();
    first.next->Init(true);
    first.next->parent = &first;
    first.next->kind = orvia::TextureLayerKind::File;
    first.next->textureFile = QStringLiteral("logo.png");
    orvia::MaterialLayer& second = *model.materials[1];
    second.kind = orvia::TextureLayerKind::ColourRamp;
    second.rampAnchors[0] = 0xFF;
    second.rampGradientKind = 2;
    Save("meshprimitive", "layers", Stored([&layered](CArchive& ar) { layered.Serialize(ar); }));
    Save("objectfile3do", "layers", Stored([&layered](CArchive& ar) {
        ar << static_cast<uint32_t>(layered.GetTypeId());
        layered.Serialize(ar);
    }));
}

// ---- picturecard -------------------------------------------------------------
// Stored picture cards (see fuzz/picturecard.cpp): a plain card; a card
// showing a live object in the blend mode, scaled.

void PictureCardSeeds()
{
    CPicturePrimitive plain(true);
    Save("picturecard", "plain", Stored([&plain](CArchive& ar) { plain.Serialize(ar); }));

    CPicturePrimitive live(true);
    live.SetScale(0.5f, 0.25f);
    live.SetSurfaceInt(14, 1, 0, 6);
    orvia::MaterialLayer& material = *live.GetModel()->materials[0];
    material.textureFile = QStringLiteral("Score");
    material.environmentIndex = CPicturePrimitive::kEnvironmentBlend;
    Save("picturecard", "live_blend", Stored([&live](CArchive& ar) { live.Serialize(ar); }));
}

// ---- studio3ds --------------------------------------------------------------
// 3D Studio files written by lib3ds (see fuzz/studio3ds.cpp): two meshes, one
// with texture coordinates, faces with and without materials, a material
// with a texture map.

void StudioSeeds()
{
    Lib3dsFile* file = lib3ds_file_new();
    for (const char* name : {"red", "blue"}) {
        Lib3dsMaterial* material = lib3ds_material_new();
        std::strcpy(material->name, name);
        material->diffuse[0] = 0.8f;
        material->transparency = 0.5f;
        std::strcpy(material->texture1_map.name, "wood.jpg");
        material->texture1_map.percent = 0.5f;
        material->texture1_map.scale[0] = 2.0f;
        lib3ds_file_insert_material(file, material);
    }
    for (const char* name : {"quad", "wing"}) {
        Lib3dsMesh* mesh = lib3ds_mesh_new(name);
        lib3ds_mesh_new_point_list(mesh, 4);
        for (int i = 0; i < 4; ++i) {
            mesh->pointL[i].pos[0] = static_cast<float>(i & 1);
            mesh->pointL[i].pos[1] = static_cast<float>(i >> 1);
            mesh->pointL[i].pos[2] = 0.5f;
        }
        if (name[0] == 'q') {
            lib3ds_mesh_new_texel_list(mesh, 4);
            for (int i = 0; i < 4; ++i) {
                mesh->texelL[i][0] = static_cast<float>(i & 1);
                mesh->texelL[i][1] = static_cast<float>(i >> 1);
            }
        }
        lib3ds_mesh_new_face_list(mesh, 2);
        const uint16_t faces[2][3] = {{0, 1, 3}, {0, 3, 2}};
        for (int f = 0; f < 2; ++f) {
            for (int c = 0; c < 3; ++c)
                mesh->faceL[f].points[c] = faces[f][c];
            std::strcpy(mesh->faceL[f].material, f == 0 ? "red" : (name[0] == 'q' ? "blue" : ""));
        }
        lib3ds_file_insert_mesh(file, mesh);
    }
    const std::string target = g_root + "/studio3ds";
    std::filesystem::create_directories(target);
    lib3ds_file_save(file, (target + "/two_meshes").c_str());
    lib3ds_file_free(file);
}

// ---- clockrecord, flipbookrecord --------------------------------------------
// The kind byte, then a clock/timer record (see fuzz/clockrecord.cpp); a
// flipbook record without images (see fuzz/flipbookrecord.cpp).

void ClockSeeds()
{
    struct Seed { const char* name; int32_t kind; const char* format; const char* start; };
    const Seed seeds[] = {
        {"clock", CWindow2D::kClock, "hh:mm:ss N", ""},
        {"timer_up", CWindow2D::kTimerUp, "-0h:mm:ss.f", "0:01:05.5"},
        {"timer_down", CWindow2D::kTimerDown, "\"T-\"mm:ss", "2:00"},
    };
    for (const Seed& seed : seeds) {
        CClockTimer clock(seed.kind);
        const bool timer = seed.kind != CWindow2D::kClock;
        if (clock.SetFormat(seed.format) != 0 || (timer && clock.SetStartValue(seed.start) != 0))
            Fail("a clock seed does not take its format");
        clock.GetAction(0)->SetKey(0x3B, true, false, true);
        Bytes input{static_cast<uint8_t>(seed.kind - CWindow2D::kClock)};
        const Bytes record = Stored([&](CArchive& ar) { clock.Serialize(ar); });
        input.insert(input.end(), record.begin(), record.end());
        Save("clockrecord", seed.name, input);
    }
}

// ---- clocktimerfile -------------------------------------------------------
// A clock/timer message file: version 2, the mark 0x1200, the clock and timer
// numbers, then the node stream of a clock and a timer (see
// fuzz/clocktimerfile.cpp).

void ClockTimerFileSeeds()
{
    // The node stream's texture section has an owner, as the message files'
    // readers have.
    static orvia::fuzz::SceneFuzzSections sections;
    orvia::ScopedService<orvia::ISceneStreamSections> installed(&sections);
    CSceneGraph scene(false);
    const int32_t kinds[] = {CWindow2D::kClock, CWindow2D::kTimerDown};
    for (const int32_t kind : kinds) {
        auto* node = new CNode(new CClockTimer(kind), &scene, true);
        node->SetName(kind == CWindow2D::kClock ? QStringLiteral("Clock 1") : QStringLiteral("Timer 1"));
        if (scene.AddLink(node, nullptr, -1, true) < 0 || !scene.AddTimelineNode(node))
            Fail("the clock/timer seed scene takes no node");
    }
    Save("clocktimerfile", "clock-and-timer", Stored([&scene](CArchive& ar) {
             ar << uint16_t{2} << uint16_t{0x1200} << int32_t{1} << int32_t{1};
             scene.SerializeScene(ar, nullptr, false, false, true, CSceneGraph::kImportKeepNames);
         }));
}

void FlipbookSeeds()
{
    CFlipbookPrimitive looping;
    Save("flipbookrecord", "empty", Stored([&](CArchive& ar) { looping.Serialize(ar); }));
    CFlipbookPrimitive fields;
    fields.SetFieldMode(true);
    fields.SetPlayToEnd(true);
    fields.SetLoop(false);
    Save("flipbookrecord", "field_mode", Stored([&](CArchive& ar) { fields.Serialize(ar); }));
}

// ---- movierecord -----------------------------------------------------------
// Movie object records: one without a movie, one naming a movie with a trim,
// a data-link record and image switches (see fuzz/movierecord.cpp).

void MovieSeeds()
{
    orvia::CMoviePrimitive none;
    Save("movierecord", "no_movie", Stored([&](CArchive& ar) { none.Serialize(ar); }));
    orvia::CMoviePrimitive trimmed;
    trimmed.GetMovieMgr().SetFileName(QStringLiteral("C:\\Clips\\bug.mov"));
    trimmed.GetMovieMgr().SetRange(2, 40, 10);
    trimmed.GetMovieMgr().SetPrefetchCount(4);
    trimmed.SetLinkRecord({"Weather", "Today", ""}, 2, 0x80);
    trimmed.SetImageSwitchWord(0x5);
    Save("movierecord", "trimmed", Stored([&](CArchive& ar) { trimmed.Serialize(ar); }));
}

// ---- spacingrecord ---------------------------------------------------------
// Auto-spacing group records: a vertical group of version 3 (current spacing
// equal to the default) and a horizontal one of version 4 with a reference
// node, bullet sources of every kind and a saved position.

void SpacingSeeds()
{
    CAutoSpacingPrimitive vertical;
    vertical.SetRegionBounds(96.0, 1824.0, 54.0, 1026.0);
    vertical.SetDefaultSpacing(-10.0);
    vertical.SetMinimumSpacing(-4.0);
    Save("spacingrecord", "vertical", Stored([&](CArchive& ar) { vertical.Serialize(ar); }));
    CAutoSpacingPrimitive horizontal;
    horizontal.SetVertical(false);
    horizontal.SetAlignment(CAutoSpacingPrimitive::kCentre);
    horizontal.SetDefaultSpacing(12.0);
    horizontal.SetMinimumSpacing(3.0);
    horizontal.SetReferenceNodeName(QStringLiteral("Frame"));
    horizontal.SetBulletSource(0, QStringLiteral("C:\\pics\\point.png"), 1);
    horizontal.SetBulletSource(1, QStringLiteral("Glow Bar"), 3);
    horizontal.SetGroupFlags(CAutoSpacingPrimitive::kReverseOrder | CAutoSpacingPrimitive::kKeyFirstFrame);
    horizontal.ApplySpacing(8.0);
    Save("spacingrecord", "horizontal", Stored([&](CArchive& ar) { horizontal.Serialize(ar); }));
}

// ---- textwindow ------------------------------------------------------------
// Text window records with the blocks that need other primitives: a picture in
// the text flow (a 2D image with its pixels embedded in the record) and
// characters drawn by their own nodes (2D character primitives).

void TextWindowSeeds()
{
    orvia::RegisterImagePrimitive();
    C2DCharPrimitive::RegisterType();

    const std::filesystem::path picture = std::filesystem::temp_directory_path() / "orvia-seed-picture.png";
    orvia::Image image(8, 6);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(i * 53);
    std::string error;
    if (!orvia::WritePng(picture.string(), image, &error))
        Fail("the picture seed cannot be written: %s", error.c_str());
    CWindow2D withPicture;
    const std::string rtf = "{\\rtf1 On {\\img " + picture.string() + ";} air}";
    const int32_t parsed = withPicture.ParseRtf(rtf.c_str());
    std::filesystem::remove(picture);
    if (parsed != 0 || !withPicture.GetLastMedia())
        Fail("the picture seed has no picture in its text");
    Save("textwindow", "embedded-picture", Stored([&](CArchive& ar) { withPicture.Serialize(ar); }));

    CWindow2D withNodes;
    withNodes.LegacyWindow().DLObject().AddText("A C");
    CMyElementOL& elements = withNodes.LegacyWindow().DisplayData().ElementList();
    for (int32_t i : {0, 2})
        if (!withNodes.GetCharNode(elements.At(i), nullptr, false))
            Fail("the character seed has no node for element %d", i);
    Save("textwindow", "character-nodes", Stored([&](CArchive& ar) { withNodes.Serialize(ar); }));
}


// ---- characterobject, glyphextrusion ---------------------------------------
// Character-object records of flat and extruded glyphs, with and without
// their mesh and font (see fuzz/characterobject.cpp); outlines of DejaVu
// Sans glyphs and a hand-made square in the extrusion target's encoding (see
// fuzz/glyphextrusion.cpp).

void AppendWord16(Bytes& bytes, int32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

Bytes ExtrusionInput(const orvia::GlyphOutline& outline, uint8_t style, uint8_t depth)
{
    Bytes bytes;
    AppendWord16(bytes, outline.unitsPerEm);
    bytes.insert(bytes.end(), {5, style, 2, depth, 2, static_cast<uint8_t>(outline.contourEnds.size())});
    uint32_t begin = 0;
    for (uint32_t end : outline.contourEnds) {
        AppendWord16(bytes, static_cast<int32_t>(end - begin + 1));
        for (uint32_t i = begin; i <= end; ++i) {
            AppendWord16(bytes, outline.points[i].x);
            AppendWord16(bytes, outline.points[i].y);
            bytes.push_back(static_cast<uint8_t>(outline.points[i].kind));
        }
        begin = end + 1;
    }
    return bytes;
}

void GlyphSeeds()
{
    CGlyphFontCache& cache = orvia::ServiceOrDefault<CGlyphFontCache>();
    const auto face = cache.GetFont({"DejaVu Sans", 400, false});
    if (!face)
        Fail("no DejaVu Sans for the glyph seeds");
    orvia::LogFontA font;
    font.lfHeight = -48;
    std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof font.lfFaceName - 1);
    const struct
    {
        char32_t code;
        const char* name;
        uint8_t style;
        uint8_t depth;
    } glyphs[] = {{U'A', "A_bevel", 1, 10}, {U'g', "g_round", 2, 10}, {U'&', "amp_flat", 0, 0}, {U'8', "8_step", 4, 20}};
    for (const auto& glyph : glyphs) {
        const auto outline = cache.GetOutline(*face, face->GlyphForCodepoint(glyph.code));
        Save("glyphextrusion", glyph.name, ExtrusionInput(*outline, glyph.style, glyph.depth));

        orvia::extrusion::ExtrusionSettings settings;
        settings.cornerStyle = glyph.style;
        settings.cornerDepth = 0.02;
        settings.depth = glyph.depth / 100.0;
        orvia::extrusion::ExtrusionResult result;
        if (!orvia::extrusion::GlyphExtruder::Extrude(*outline, settings, &result, nullptr))
            Fail("glyph seed %s does not extrude", glyph.name);
        CCharacterObject object;
        object.SetText(std::string(1, static_cast<char>(glyph.code)), 0);
        object.SetCornerStyle(glyph.style);
        object.SetCornerDepth(0.02f);
        object.SetScale(1.0, 1.0, glyph.depth / 100.0);
        orvia::extrusion::GlyphExtruder::Store(result.mesh, &object);
        object.SetAdvance(static_cast<float>(result.advance), 1.0f);
        Save("characterobject", std::string(glyph.name) + "_with_font",
             Stored([&](CArchive& ar) { orvia::CharacterObjectRecord::Store(ar, object, &font); }));
    }
    CCharacterObject empty;
    Save("characterobject", "no_font_no_mesh",
         Stored([&](CArchive& ar) { orvia::CharacterObjectRecord::Store(ar, empty, nullptr); }));

    orvia::GlyphOutline square;
    square.unitsPerEm = 1000;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{0, 700}, std::pair{700, 700}, std::pair{700, 0}})
        square.points.push_back({x, y, orvia::GlyphOutline::PointKind::OnCurve});
    square.contourEnds.push_back(3);
    Save("glyphextrusion", "square", ExtrusionInput(square, 1, 30));
}

} // namespace

// Fontconfig keeps its configuration (allocated on the first font lookup) for
// the life of the process; the leak checker is told to pass over what the
// library itself holds, and nothing else.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// ---- 3D characters, 3D templates and text effects --------------------------

void Template3dSeeds()
{
    TextFXParams drop = TextFXParams::Defaults();
    drop.FillPreset(3);
    TextFXParams zoom = TextFXParams::Defaults();
    zoom.FillPreset(10);
    std::strcpy(zoom.szName, "Zoom Out");
    const TextFXPair pair(drop, zoom);
    Save("textfx", "drop_zoom", Stored([&](CArchive& ar) { pair.Store(ar); }));
    const TextFXPair reset;
    Save("textfx", "reset", Stored([&](CArchive& ar) { reset.Store(ar); }));
    Bytes shorter = Stored([&](CArchive& ar) {
        ar << uint32_t{1} << uint32_t{200};
        const auto bytes = drop.ToBytes();
        ar.Write(bytes.data(), 200);
        ar.Write(bytes.data(), 200);
    });
    Save("textfx", "records_of_200_bytes", shorter);

    orvia::LogFontA font;
    font.lfHeight = -48;
    std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof font.lfFaceName - 1);
    CFontData* fontData = orvia::ServiceOrDefault<CGlyphFontCache>().AcquireFontData(font);
    if (!fontData)
        Fail("no DejaVu Sans for the 3D character seeds");
    for (const auto& [code, name] : {std::pair{int32_t{'A'}, "A"}, std::pair{int32_t{' '}, "space"}}) {
        CCharacterPrimitive character(code, fontData, nullptr, CCharacterPrimitive::kNoGlyphId,
                                      CCharacterPrimitive::kNoBuildParameter, 1.0, 0);
        Bytes record = Stored([&](CArchive& ar) { character.Serialize(ar); });
        record.push_back(1);   // a scene glyph
        Save("character3d", std::string(name) + "_scene_glyph", record);
        record.back() = 0;     // a format character
        Save("character3d", std::string(name) + "_format_character", record);
    }
    // A face layer of each kind that the load resolves or names again: an
    // image file, a movie file and a plug-in's live texture.
    const struct
    {
        int32_t type;
        const char* file;
        const char* name;
    } layers[] = {
        {orvia::SurfaceLayer::kImageFile, "C:\\Media\\gold.png", "A_image_layer"},
        {orvia::SurfaceLayer::kMovieFile, "/media/waves.mov", "A_movie_layer"},
        {orvia::SurfaceLayer::kLiveSource, "Ticker{0F8B1E2A-5C11-4D2B-9A3E-7B61C0D4E5F6}", "A_plugin_layer"},
    };
    for (const auto& l : layers) {
        CCharacterPrimitive character('A', fontData, nullptr, CCharacterPrimitive::kNoGlyphId,
                                      CCharacterPrimitive::kNoBuildParameter, 1.0, 0);
        orvia::SurfaceLayer* face = character.Surfaces().Surface(0);
        face->textureType = l.type;
        face->fileName = QString::fromLatin1(l.file);
        Bytes record = Stored([&](CArchive& ar) { character.Serialize(ar); });
        record.push_back(1);   // a scene glyph
        Save("character3d", l.name, record);
    }
    ReleaseCachedFont(fontData);

    C3DTemplate plain;
    plain.GetPara()->SetText(QStringLiteral("Breaking news"));
    Save("template3d", "v16_text", Stored([&](CArchive& ar) { plain.Serialize(ar); }));
    C3DTemplate effects;
    effects.GetPara()->SetText(QStringLiteral("Two\nlines"));
    effects.SetTextEffects(&drop, &zoom);
    effects.SetWordWrap(true);
    effects.SetMaxRows(2);
    Save("template3d", "v16_text_effects_rows", Stored([&](CArchive& ar) { effects.Serialize(ar); }));
}

// ---- object effects ------------------------------------------------------

// A group primitive carrying one effect of each kind the factory makes.
void ObjectEffectSeeds()
{
    CObjectEffectFactory factory;
    orvia::ScopedService<orvia::IObjectEffectFactory> installed(&factory);
    const std::pair<int32_t, const char*> kinds[] = {{1, "glow"},       {6, "metallic-paint"}, {7, "toon"},
                                                     {8, "refraction"}, {9, "color-shift"},    {10, "edge-border"},
                                                     {12, "soft-mask"}};
    std::unique_ptr<CPrimitive> all(CSceneGraph::CreatePrimitive(0));
    for (const auto& [kind, name] : kinds) {
        std::unique_ptr<CPrimitive> one(CSceneGraph::CreatePrimitive(0));
        one->InsertObjectEffect(std::unique_ptr<orvia::IObjectEffect>(one->CreateObjectEffect(kind)), -1);
        Save("objecteffects", name, Stored([&one](CArchive& ar) { one->Serialize(ar); }));
        all->InsertObjectEffect(std::unique_ptr<orvia::IObjectEffect>(all->CreateObjectEffect(kind)), -1);
    }
    Save("objecteffects", "every-kind", Stored([&all](CArchive& ar) { all->Serialize(ar); }));
}

// ---- itvrecord, sdmixrecord, htmlreferences ---------------------------------
// An ITV event object with a trigger and a package event, an SD mix of three
// recorded fields (see fuzz/itvrecord.cpp, fuzz/sdmixrecord.cpp) and lines of
// HTML with references (fuzz/htmlreferences.cpp).

void TimelineControlSeeds()
{
    CITVEventPrimitive itv;
    CITVEvent trigger;
    trigger.linkUrl = "http://tv/x?a=1&b=2";
    trigger.displayName = "News";
    trigger.scriptTrigger = "go()";
    trigger.sendSoap = 1;
    itv.SetEventAt(trigger, 5);
    CITVEvent package;
    package.transport = CITVEvent::kTransportPackage;
    package.basePage = "C:\\web\\index.htm";
    package.htmlFileBase = "/html";
    package.imageFileBase = "/img";
    package.pause = 1;
    itv.SetEventAt(package, 30);
    Save("itvrecord", "two_events", Stored([&itv](CArchive& ar) { itv.Serialize(ar); }));

    CSDMixerPrimitive mix;
    orvia::SDMixEffectHeader header{};
    header[CSDMixerPrimitive::kHeaderRecorded] = 1;
    header[CSDMixerPrimitive::kHeaderChannelSelector] = 1;
    CSDMixerPrimitive::MixSettings settings;
    settings.channels[0] = {0, 50, 1};
    settings.modes = {0, 2};
    settings.playBlock[CSDMixerPrimitive::kPlayRecorded] = 1;
    settings.playBlock[CSDMixerPrimitive::kPlayFieldCount] = 3;
    settings.playBlock[CSDMixerPrimitive::kPlayLevels + 1] = 100;
    mix.SetMix(header, std::vector<orvia::SDMixFieldRecord>(3), settings);
    mix.BuildFields();
    Save("sdmixrecord", "three_fields", Stored([&mix](CArchive& ar) { mix.Serialize(ar); }));

    SaveText("htmlreferences", "page", "<a href=\"news.htm\"><img src=\"img/logo.GIF\"> <img src=\"x.Png\">");
    SaveText("htmlreferences", "unquoted", "<img src=a.jpg\"> <a href=\"b.html\">");
}

// ---- ddecommands, remotesettings, networkhosts, playlistsettings --------
// Texts peers and settings hand over (see the comment at the top of each
// target).

Bytes Utf16Le(std::string_view text)
{
    Bytes bytes;
    for (const char c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(0);
    }
    return bytes;
}

// The texts, each ended by a NUL, then the tail.
Bytes Joined(const std::vector<std::string_view>& texts, const Bytes& tail)
{
    Bytes bytes;
    for (const std::string_view text : texts) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

void AppendLittleEndian(Bytes& bytes, uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The three DDE document commands as UTF-16LE text.
void DdeCommandSeeds()
{
    Save("ddecommands", "open", Utf16Le("[open(\"C:\\Messages\\00000012.msg\")]"));
    Save("ddecommands", "print", Utf16Le("[print(\"00000002.msg\")]"));
    Save("ddecommands", "printto", Utf16Le("[printto(\"a.msg\",\"Studio Printer\",\"winspool\",\"LPT1:\")]"));
}

// The telnet host and user filters' texts, a serial port's text, a peer.
void RemoteSettingsSeeds()
{
    const Bytes v4Peer{0, 192, 168, 1, 20};
    Bytes v6Peer{1};
    for (int i = 0; i < 10; ++i)
        v6Peer.push_back(0);
    v6Peer.insert(v6Peer.end(), {0xFF, 0xFF, 10, 0, 0, 5});
    Save("remotesettings", "listed",
         Joined({"10.0.0.5, 192.168.1.20;fe80::1", "orvia;0 1000", "9600,N,8,1"}, v4Peer));
    Save("remotesettings", "mapped_peer", Joined({"10.0.0.5\tbogus", "65534", "19200,e,7,1.5,x"}, v6Peer));
    Save("remotesettings", "empty", Joined({"", "", "115200,O,8,2,p"}, {0, 127, 0, 0, 1}));
}

// Network transition targets and host names after a default port of 7000.
void NetworkHostSeeds()
{
    const Bytes port{0x58, 0x1B};
    auto withPort = [&port](std::string_view text) {
        Bytes bytes = port;
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    Save("networkhosts", "target", withPort("\\\\\"studio-b\"\\\"4711\"\\\"Main\"\\\"Ch1\""));
    Save("networkhosts", "host_port", withPort("10.0.0.7:4712"));
    Save("networkhosts", "unc_name", withPort("\\\\playout2"));
    Save("networkhosts", "this_machine", port);
}

// The playlist panel's stored settings after its column set-up: every value
// of its own type, and none stored.
void PlaylistSettingsSeeds()
{
    Bytes settings{12, 2};
    const std::string_view setup = "C:Notes,H:Speed,S:File Name;200,";
    settings.insert(settings.end(), setup.begin(), setup.end());
    settings.push_back(0);
    for (const uint32_t number : {3u, 4u, 5u, (63u << 16) | 5u, 15u, 30u}) {
        settings.push_back(1);
        AppendLittleEndian(settings, number, 4);
    }
    for (const std::string_view text : {"CUT", "Wait For Key", "", "1", "A"}) {
        settings.push_back(3);
        AppendLittleEndian(settings, text.size(), 2);
        settings.insert(settings.end(), text.begin(), text.end());
    }
    Save("playlistsettings", "all_values", settings);
    Save("playlistsettings", "nothing_stored", Bytes{0, 0, 0});
}

// ---- writerversion --------------------------------------------------------
// The writer texts a message stores: a build, a dotted release, the form
// without the space.

void WriterVersionSeeds()
{
    SaveText("writerversion", "build", "Orvia 6.0 (Build 1012)");
    SaveText("writerversion", "dotted", "Orvia 6.1 (Release 5.11.30)");
    SaveText("writerversion", "no_space", "Orvia 6.0(Build1012)");
}

// ---- prioritysettings -----------------------------------------------------
// The priority texts the settings give: thread levels and process classes.

void PrioritySeeds()
{
    SaveText("prioritysettings", "time_critical", "Time Critical");
    SaveText("prioritysettings", "critical", "critical");
    SaveText("prioritysettings", "below_normal", "Below Normal");
    SaveText("prioritysettings", "realtime", "RealTime");
    SaveText("prioritysettings", "high", "High");
}

// ---- conditiontext --------------------------------------------------------
// A condition's names text, a NUL, then a scene's text.

void ConditionTextSeeds()
{
    static const char kEntries[] = "Headline{Main Text}, Score(Board) ,Name\0Headline news tonight";
    Save("conditiontext", "entries", Bytes(kEntries, kEntries + sizeof kEntries - 1));
    static const char kEmptyParts[] = "Field{}, ,,}{\0";
    Save("conditiontext", "empty_parts", Bytes(kEmptyParts, kEmptyParts + sizeof kEmptyParts - 1));
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    orvia::fuzz::Initialize();
    g_root = argv[1];
    // The texts first: they need nothing else of the program.
    DdeCommandSeeds();
    RemoteSettingsSeeds();
    NetworkHostSeeds();
    PlaylistSettingsSeeds();
    WriterVersionSeeds();
    PrioritySeeds();
    ConditionTextSeeds();
    ArchiveSeeds();
    RegSeeds();
    HiveSeeds();
    TransformationSeeds();
    PngSeeds();
    NameListSeeds();
    CustomCsSeeds();
    SceneSeeds();
    DdsSeeds();
    EmbeddedPictureSeeds();
    TextEngineSeeds();
    RichTextParaSeeds();
    CameraLightSeeds();
    SortTreeSeeds();
    MeshPrimitiveSeeds();
    PictureCardSeeds();
    StudioSeeds();
    PoponSeeds();
    ImageSeeds();
    LogConfigSeeds();
    CrashMessageSeeds();
    IpcSeeds();
    ClockSeeds();
    ClockTimerFileSeeds();
    FlipbookSeeds();
    MovieSeeds();
    SpacingSeeds();
    TextWindowSeeds();
    GlyphSeeds();
    ObjectEffectSeeds();
    TimelineControlSeeds();
    Template3dSeeds();
    return 0;
}
