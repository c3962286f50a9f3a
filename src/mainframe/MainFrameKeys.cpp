// CMainFrame's font keys, colour keys and input-language change: a colour
// key gives the selected text object the face and second colour of one
// entry of the palette set; a font key has the font browser apply the font
// record kept under its name (field strings give both keys by number, for
// the text being typed; scripts a colour key by name); a controlling
// client's input language sets
// the text engine's complex-script switches in basic mode.

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/ports/FontKeys.h"
#include "mainframe/ports/LegacyFontKeys.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/WordManager.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/window/Window2D.h"

namespace orvia {

namespace {

// The palettes of the set the colour keys take their colours from.
constexpr int32_t kFacePalette = 0;
constexpr int32_t kEdgePalette = 1;
// The edge that carries a text's second colour.
constexpr int32_t kSecondColourEdge = 0;
// Keys 1 to 9 are "Ctrl %d"; from 10 on "Ctrl+Shift %d" with key - 10.
constexpr int32_t kFirstShiftedColorKey = 10;
constexpr int32_t kDigits = 10;
// Font keys by number: 1 to 20.
constexpr int32_t kFontKeyNumbers = 20;
// Field strings reach colour keys 1 to 16.
constexpr int32_t kFieldColorKeys = 16;
// "Ctrl+Shift %d" names keys 10 to 17 with 0 to 7.
constexpr int32_t kLastShiftedDigit = 7;
// At most this many digits of a colour key's name are read.
constexpr int32_t kColorKeyNameDigits = 9;

// The primary languages (the low ten bits of a language identifier) whose
// scripts need complex-script shaping.
constexpr int32_t kPrimaryLanguageMask = 0x3FF;
constexpr int32_t kLanguageArabic = 0x01;
constexpr int32_t kLanguageHebrew = 0x0D;
constexpr int32_t kLanguageThai = 0x1E;
constexpr int32_t kLanguageUrdu = 0x20;
constexpr int32_t kLanguageFarsi = 0x29;

// The record's face takes the face entry, its second colour the edge entry's colour.
void TakeKeyColours(EFFPAR& effects, const ROVUColorGradient& palettes, int32_t entry)
{
    EFFPAR::SetToPaletteEntry(&effects, entry, &palettes);
    if (const ROVUColorGradient::Entry* second = palettes.GetEntry(kEdgePalette, entry))
        effects.SetEdgeColorWithAlpha(kSecondColourEdge,
                                      engine2d::ColorWithAlpha(second->color, static_cast<uint8_t>(second->alpha)));
}

} // namespace

QString CMainFrame::ColorKeyName(int32_t key)
{
    if (key >= 1 && key < kFirstShiftedColorKey)
        return QStringLiteral("Ctrl %1").arg(key);
    if (key >= kFirstShiftedColorKey && key <= kColorKeys)
        return QStringLiteral("Ctrl+Shift %1").arg(key - kFirstShiftedColorKey);
    return {};
}

bool CMainFrame::ApplyColorKey(int32_t key)
{
    if (key < 1 || key > kColorKeys)
        return false;
    RecordMacroLine(QStringLiteral("Orvia.ColorKey %1\r\n").arg(VBScriptString(ColorKeyName(key))));
    CTimelineDoc* document = Document();
    CNode* node = document ? document->GetSelectedNode() : nullptr;
    CPrimitive* object = node ? node->GetPrimitive() : nullptr;
    if (!object)
        return false;
    const int32_t entry = key - 1;
    if (auto* window = dynamic_cast<CWindow2D*>(object);
        window && object->GetRenderPassMask() == ptype::kMaskTextWindow) {
        CPelmar2dCGWnd& text = window->LegacyWindow();
        EFFPAR effects = text.DefaultEffects();
        TakeKeyColours(effects, *m_palettes, entry);
        effects.NewGuid();
        // The current effects are what the selection and the text typed next take.
        text.SetFontEffectData(text.DefaultFont(), effects);
        window->MarkContentChanged();
        return true;
    }
    if (auto* headline = dynamic_cast<C3DTemplate*>(object)) {
        LogFontA font{};
        EFFPAR record;
        if (!headline->GetSelectionFormat(&font, &record))
            return false;
        TakeKeyColours(record, *m_palettes, entry);
        headline->ApplyEffectRecord(record);
        return true;
    }
    return false;
}

void CMainFrame::OnColorKey(uint32_t command)
{
    ApplyColorKey(static_cast<int32_t>(command - cmd::ID_COLOR_KEY_FIRST) + 1);
}

QString CMainFrame::FontKeyName(bool shift, int32_t digit)
{
    return shift ? QStringLiteral("Alt + Shift + %1").arg(digit) : QStringLiteral("Alt + %1").arg(digit);
}

intptr_t CMainFrame::ApplyFontKey(const QString& name)
{
    IFontKeys* browser = Service<IFontKeys>();
    // A key no font style answers takes the legacy font of its slot.
    ILegacyFontKeys* legacy = Service<ILegacyFontKeys>();
    if (!browser) {
        if (legacy && legacy->SelectSlotByHotKey(name))
            return 1;
        CLogger::Instance().Log(3, "Main", "No font browser: font key \"%s\" is not applied", name.toUtf8().constData());
        return 0;
    }
    intptr_t answer = browser->ApplyFontKey(name);
    if (answer == 0 && legacy && legacy->SelectSlotByHotKey(name))
        answer = 1;
    RecordMacroLine(QStringLiteral("Orvia.FontKey %1\r\n").arg(VBScriptString(name)));
    return answer;
}

// The browser's record goes into the text's current font and effects, so
// that what is typed next takes it; without a text the browser applies the
// key to the selection itself.
intptr_t CMainFrame::ApplyFontKeyByName(const QString& name, IFontKeys* browser, CPelmar2dCGWnd* text)
{
    if (!browser)
        return 0;
    if (!text) {
        const intptr_t answer = browser->ApplyFontKey(name);
        RecordMacroLine(QStringLiteral("Orvia.FontKey %1\r\n").arg(VBScriptString(name)));
        return answer;
    }
    LogFontA font = text->DLObject().CurrentFont();
    EFFPAR effects = text->DLObject().CurrentEffects();
    const intptr_t answer = browser->GetFontKeyRecord(name, &font, &effects);
    if (answer == 0)
        return answer;
    text->SetFontEffectData(font, effects);
    return answer;
}

QString CMainFrame::FontKeyNameOfNumber(int32_t number)
{
    if (number >= 1 && number < kDigits)
        return FontKeyName(false, number);
    if (number == kDigits)
        return FontKeyName(false, 0);
    if (number > kDigits && number < kFontKeyNumbers)
        return FontKeyName(true, number - kDigits);
    if (number == kFontKeyNumbers)
        return FontKeyName(true, 0);
    return {};
}

intptr_t CMainFrame::ApplyFontKeyNumber(int32_t number, CPelmar2dCGWnd* text)
{
    if (number == 0) {
        if (!text)
            return 0;
        text->SetFontEffectData(text->DefaultFont(), text->DLObject().CurrentEffects());
        return 1;
    }
    const QString name = FontKeyNameOfNumber(number);
    if (name.isEmpty())
        return 0;
    IFontKeys* browser = Service<IFontKeys>();
    if (!browser)
        CLogger::Instance().Log(3, "Main", "No font browser: font key \"%s\" is not applied", name.toUtf8().constData());
    return ApplyFontKeyByName(name, browser, text);
}

void CMainFrame::ApplyColorKeyToText(CPelmar2dCGWnd& text, int32_t key)
{
    if (key < 0 || key > kFieldColorKeys)
        return;
    EFFPAR effects = key == 0 ? text.DefaultEffects() : text.DLObject().CurrentEffects();
    if (key > 0)
        TakeKeyColours(effects, *m_palettes, key - 1);
    effects.NewGuid();
    text.SetFontEffectData(text.DLObject().CurrentFont(), effects);
}

// "Ctrl+Shift 0" is key 10; the trailing digits are read backwards, one
// digit standing for the key.
bool CMainFrame::ApplyColorKeyByName(const QString& name)
{
    if (!name.contains(QLatin1String("Ctrl")) || name.isEmpty() || !name.back().isDigit())
        return false;
    QString reversed;
    for (qsizetype at = name.size() - 1; at >= 0 && name[at].isDigit(); --at)
        reversed.append(name[at]);
    bool ok = false;
    const int32_t number = reversed.left(kColorKeyNameDigits).toInt(&ok);
    if (!ok)
        return false;
    int32_t key = 0;
    if (name.contains(QLatin1String("Shift"))) {
        if (number < 0 || number > kLastShiftedDigit)
            return false;
        key = kFirstShiftedColorKey + number;
    } else {
        if (number < 1 || number >= kDigits)
            return false;
        key = number;
    }
    ApplyColorKey(key);
    return true;
}

void CMainFrame::OnFontKey(uint32_t command)
{
    const bool shift = command >= cmd::ID_SHIFT_FONT_KEY_FIRST;
    const uint32_t first = shift ? cmd::ID_SHIFT_FONT_KEY_FIRST : cmd::ID_FONT_KEY_FIRST;
    ApplyFontKey(FontKeyName(shift, static_cast<int32_t>(command - first) % kDigits));
}

int32_t CMainFrame::OnInputLangChangeRequest(int32_t charSet, int32_t locale, bool basicMode)
{
    if (!basicMode)
        return 0;
    switch (locale & kPrimaryLanguageMask) {
    case kLanguageArabic:
    case kLanguageUrdu:
        CWordManager::Enabled(true);
        CWordManager::DigitSubstitute(true);
        break;
    case kLanguageHebrew:
    case kLanguageThai:
    case kLanguageFarsi:
        CWordManager::Enabled(true);
        CWordManager::DigitSubstitute(false);
        break;
    default: CWordManager::DigitSubstitute(false); break;
    }
    CLogger::Instance().Log(1, "Main", "Input language %X (character set %d) taken", static_cast<uint32_t>(locale),
                            charSet);
    return 1;
}

} // namespace orvia
