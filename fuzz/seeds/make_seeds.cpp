// Writes the seed inputs of the fuzz targets with the program's own writers,
// so that each target starts from inputs its reader accepts:
//
//   make_seeds <folder>      writes <folder>/<target>/<name> for every target
//
// fuzz/corpus/ holds what this wrote (scripts/fuzz --seeds runs it again).
// The layouts are the targets' own; see the comment at the top of each
// fuzz/<target>.cpp.

#include "ArchiveFuzzClasses.h"
#include "FuzzSupport.h"

#include "core/strings/WideNameList.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/gl/Image.h"
#include "platform/gl/PngFile.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegKey.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Interpolation.h"
#include "scene/animation/Transformation.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    orvia::fuzz::Initialize();
    g_root = argv[1];
    ArchiveSeeds();
    RegSeeds();
    TransformationSeeds();
    PngSeeds();
    NameListSeeds();
    CustomCsSeeds();
    return 0;
}
