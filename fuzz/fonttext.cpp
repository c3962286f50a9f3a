// Fuzz target: texts and numbers from automation clients into the font,
// edge and border objects, the database link and the text of a 3D
// template: face names, styles, texture paths and texts of any length and
// any 16-bit code units (outside the ANSI page too), edge indexes,
// key-parameter names and selections. Every text must stay inside its
// fixed field with its terminator, a selection inside the text, and no
// member may crash.

#include "FuzzSupport.h"

#include "automation/elements/DBLinkProxy.h"
#include "automation/root/InstalledFonts.h"
#include "automation/textproxies/Font3DEffects.h"
#include "automation/textproxies/Font3DProxy.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "automation/textproxies/SelectionProxy.h"
#include "automation/textproxies/Template3DTextProxy.h"
#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/fonts/GlyphFontCache.h"

#include <QString>

#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using orvia::Variant;
using namespace orvia::automation;

constexpr size_t kMaxTextUnits = 600;
constexpr const char* const kFontTexts[] = {"Name", "Style", "TexturePath"};
constexpr const char* const kEdgeTexts[] = {"TexturePath"};
constexpr const char* const kLinkTexts[] = {"DataSource", "Table", "Field"};
constexpr const char* const kTextSetters[] = {"Text", "TextNoUpdate", "UnicodeText"};
constexpr const char* const kTextFonts[] = {"Font", "SelectionFont"};

// A text of up to kMaxTextUnits code units, each two bytes.
QString ReadText(orvia::fuzz::ByteReader& in)
{
    const size_t units = (static_cast<size_t>(in.Byte()) << 2 | in.Byte() % 4) % kMaxTextUnits;
    QString text;
    for (size_t i = 0; i < units && in.Left() >= 2; ++i)
        text.append(QChar(static_cast<char16_t>(in.Byte() | (in.Byte() << 8))));
    return text;
}

void CheckTerminated(const char* field, size_t size, const char* what)
{
    if (strnlen(field, size) >= size)
        orvia::fuzz::Fail("%s lost its terminator", what);
}

void CheckRecords(CFontRecords& records)
{
    records.Reach([](orvia::LogFontA& font, EFFPAR& effects, C3DFontEffects*) {
        CheckTerminated(font.lfFaceName, sizeof(font.lfFaceName), "the face name");
        CheckTerminated(effects.faceTexture, sizeof(effects.faceTexture), "the face texture");
        for (const auto& path : effects.edgeTexture)
            CheckTerminated(path, sizeof(path), "an edge texture");
    });
}

void CheckSelection(const C3DTemplate& text)
{
    int32_t first = 0;
    int32_t end = 0;
    text.GetSelectionRange(&first, &end);
    const int32_t count = text.GetPara() ? text.GetPara()->GetCharCount() : 0;
    if (first < 0 || first > end || end > count)
        orvia::fuzz::Fail("the selection %d..%d left a text of %d characters", first, end, count);
}

void Put(orvia::CDispatchObject& object, const char* name, Variant value)
{
    object.InvokeByName(QString::fromLatin1(name), orvia::DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr);
}

Variant Call(orvia::CDispatchObject& object, const char* name, std::vector<Variant> arguments, uint16_t flags)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    // The font cache loads Fontconfig's configuration once per process, and
    // that load loses a few bytes inside Fontconfig's own XML reader: it is
    // made here with leak reports off, so every input's own leaks still count.
    {
        __lsan::ScopedDisabler unreported;
        orvia::ServiceOrDefault<CGlyphFontCache>().FontVariants("DejaVu Sans");
        // The face look-up reads the process's own configuration.
        CInstalledFonts::FaceStyles("DejaVu Sans");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader in({data, size});
    EFFPAR effects;
    effects.edgeCount = 6;
    C3DFontEffects effects3D(effects);
    orvia::LogFontA font;
    std::strcpy(font.lfFaceName, "DejaVu Sans");
    font.lfWeight = 400;

    auto* flat = new CFontProxy(CFontRecords::Copy(font, effects));
    auto* solid = new C3DFontProxy(CFontRecords::Copy3D(font, effects3D));
    auto* link = new CDBLinkProxy();
    CSceneGraph scene(false);
    auto* templateText = new C3DTemplate;
    auto* templateNode = new CNode(templateText, &scene, true);
    scene.AddLink(templateNode, nullptr, -1, true);
    templateText->SetWorldPerPixel(0.002);
    auto* text3D = new C3DTemplateTextProxy(templateText);
    Put(*solid, "BorderCount", Variant::FromI4(static_cast<int8_t>(in.Byte()) % 9));
    while (in.Left() > 0) {
        const uint8_t step = in.Byte();
        const QString text = ReadText(in);
        const int32_t number = static_cast<int8_t>(in.Byte());
        CFontProxy& target = (step & 1) ? static_cast<CFontProxy&>(*solid) : *flat;
        switch ((step >> 1) % 7) {
        case 0: Put(target, kFontTexts[(step >> 4) % 3], Variant::FromString(text)); break;
        case 1:
            if (Variant edge = Call(target, (step & 0x10) ? "Border" : "Edge", {Variant::FromI4(number)},
                                    orvia::DISPATCH_PROPERTYGET);
                orvia::CDispatchObject* object = orvia::DispatchOf(edge)) {
                Put(*object, kEdgeTexts[0], Variant::FromString(text));
                object->Release();
            }
            break;
        case 2:
            if (Variant edge = Call(*solid, "Border", {Variant::FromI4(number & 7)}, orvia::DISPATCH_PROPERTYGET);
                orvia::CDispatchObject* border = orvia::DispatchOf(edge)) {
                Call(*border, "SetKeyParam", {Variant::FromString(text), Variant::FromI4(number), Variant::FromString(text),
                                              Variant::FromString(text)},
                     orvia::DISPATCH_METHOD);
                Call(*border, "GetKeyParam", {Variant::FromString(text), Variant::FromI4(number), Variant::FromString(text)},
                     orvia::DISPATCH_METHOD);
                border->Release();
            }
            break;
        case 3: Put(*link, kLinkTexts[(step >> 4) % 3], Variant::FromString(text)); break;
        case 4: Put(*text3D, kTextSetters[(step >> 4) % 3], Variant::FromString(text)); break;
        case 5:
            if (step & 0x10) {
                auto* range = new CSelectionProxy(number, static_cast<int8_t>(in.Byte()));
                Put(*text3D, "Selection", orvia::DispatchValue(range));
                range->Release();
            } else {
                Put(*text3D, kTextFonts[(step >> 5) % 2], orvia::DispatchValue((step & 0x40) ? flat : solid));
            }
            break;
        default: Call(target, "IsSame", {orvia::DispatchValue((step & 0x10) ? flat : solid)}, orvia::DISPATCH_METHOD); break;
        }
        CheckRecords(*flat->Records());
        CheckRecords(*solid->Records());
        CheckSelection(*templateText);
    }
    flat->Release();
    solid->Release();
    link->Release();
    text3D->Release();
    scene.Clear(CSceneGraph::kClearAll);
    CCharacterPrimitive::ClearDefaultFontData();
    return 0;
}
