#include "views/legacy/VnxCanvasExport.h"

#include "platform/registry/SaveFileCommit.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/LegacyMachineFont.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"
#include "views/legacy/VnxFontSet.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kVnxTallPageLines = 486;
constexpr int32_t kVnxShortYOffset = 20;
constexpr int32_t kVnxTallYOffset = 33;
constexpr uint16_t kVnxTextBlockFirst = 1;
constexpr uint16_t kVnxTextBlockSecond = 475;
constexpr uint16_t kVnxTextBlockFonts = 16;
constexpr char32_t kVnxBlank = U' ';

CWindow2D* VnxTextWindowOf(const CNode* node)
{
    return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
}

bool VnxCarriesLegacy(const CWindow2D& window)
{
    return window.HasLegacyFonts() || window.GetLegacyPalette() != nullptr;
}

// The legacy font slot a character's font record is: a legacy machine font
// whose face is the face of the font in that slot; -1 for any other font.
int32_t VnxSlotOfFont(const orvia::legacy::CVnxFontSet* fonts, const LOGFONTA& font)
{
    if (!fonts || !orvia::IsVaranoxFont(font))
        return -1;
    for (int32_t slot = 0; slot < orvia::ILegacyFontTable::kFontCount; ++slot) {
        const orvia::legacy::VnxFontData* data = fonts->Font(slot);
        if (data && std::strncmp(data->logFont.lfFaceName, font.lfFaceName, sizeof(font.lfFaceName)) == 0)
            return slot;
    }
    return -1;
}

struct VnxWindowPass
{
    CWindow2D* window = nullptr;
    std::map<uint16_t, int32_t> slotOfRow;
    // The slots' rows top to bottom: (top, slot).
    std::vector<std::pair<int32_t, int32_t>> rowTops;
};

// The row slot of a template: a template is placed freely in its window,
// linked to no row, so its slot is the row it stands on: the lowest row
// whose top is at or above the element's top, the first row when it stands
// above them all. -1 when the window has no row among the slots.
int32_t VnxTemplateSlot(const VnxWindowPass& pass, const CLegacy2DElement& element)
{
    if (pass.rowTops.empty())
        return -1;
    int32_t slot = pass.rowTops.front().second;
    for (const auto& [top, rowSlot] : pass.rowTops) {
        if (top <= element.GetY())
            slot = rowSlot;
    }
    return slot;
}

// The top of a slot's row.
int32_t VnxSlotTop(const VnxWindowPass& pass, int32_t slot)
{
    for (const auto& [top, rowSlot] : pass.rowTops) {
        if (rowSlot == slot)
            return top;
    }
    return 0;
}

void VnxLayRows(VnxWindowPass& pass, orvia::legacy::CVnxPageBuilder& page, int32_t yOffset)
{
    CPelmar2dCGWnd& engine = pass.window->LegacyWindow();
    const int32_t rows = engine.DLObject().GetNumberOfRows();
    page.SetRowCount(rows);
    std::vector<uint16_t> keys;
    engine.DLObject().GetAllRowIdx(keys);
    for (size_t slot = 0; slot < keys.size() && slot < static_cast<size_t>(orvia::legacy::kVnxRowSlots); ++slot) {
        const CMyElementRow* row = engine.DisplayData().GetRow(keys[slot]);
        if (!row)
            continue;
        pass.slotOfRow[keys[slot]] = static_cast<int32_t>(slot);
        pass.rowTops.emplace_back(row->Top(), static_cast<int32_t>(slot));
        page.SetRow(static_cast<int32_t>(slot), row->GetRowStartPos().y + yOffset, row->Ascent(), row->Height());
    }
}

using VnxExportColours = std::array<orvia::legacy::VnxColourPair, orvia::legacy::kVnxPaletteBlocks>;

// One character into a row slot at canvas X and row-relative Y: a character
// of a legacy font takes its slot, lowered by one where its font says so,
// and the export colour of its face; a character of any other font is left
// out (a non-blank one warned of).
void VnxLayCharacter(orvia::legacy::CVnxPageBuilder& page, const orvia::legacy::CVnxFontSet* fonts,
                     const VnxExportColours& colours, int32_t rowSlot, int32_t x, int32_t y, char32_t code,
                     const LOGFONTA& font, const EFFPAR& effects)
{
    const int32_t slot = VnxSlotOfFont(fonts, font);
    if (slot < 0) {
        if (code != kVnxBlank)
            page.Warnings().trueTypeCharacters = true;
        return;
    }
    if (fonts && fonts->Font(slot)->IsLowered(static_cast<uint32_t>(code)))
        y -= 1;
    const uint8_t colour =
        orvia::legacy::VnxMatchColour(colours, effects.FaceColorWithAlpha(), &page.Warnings().paletteNotConverted);
    page.AddCharacter(rowSlot, x, y, static_cast<uint16_t>(code), static_cast<uint8_t>(slot), colour);
}

void VnxLayCharacters(VnxWindowPass& pass, orvia::legacy::CVnxPageBuilder& page,
                      const orvia::legacy::CVnxFontSet* fonts, const VnxExportColours& colours)
{
    CPelmar2dCGWnd& engine = pass.window->LegacyWindow();
    const CMyDisplayData& data = engine.DisplayData();
    const int32_t left = pass.window->GetWindowRect().left;
    for (const auto& owned : data.ElementList().Elements()) {
        const auto* character = dynamic_cast<const CMyCharObj*>(owned.get());
        if (!character || character->IsDeleted() || character->Kind() != 0)
            continue;
        LOGFONTA font{};
        EFFPAR effects;
        data.GetFontEffect(character, &font, &effects);
        const auto found = pass.slotOfRow.find(static_cast<uint16_t>(character->Line()));
        if (found == pass.slotOfRow.end()) {
            if (VnxSlotOfFont(fonts, font) < 0 && character->Code() != kVnxBlank)
                page.Warnings().trueTypeCharacters = true;
            continue;
        }
        const CMyElementRow* row = data.GetRow(static_cast<uint16_t>(character->Line()));
        VnxLayCharacter(page, fonts, colours, found->second, character->GetX() + left,
                        character->GetY() - (row ? row->Top() : 0), character->Code(), font, effects);
    }
}

// A template's characters into the row slot of its element's row, at their
// canvas X and their Y within that row; a template whose row is not among
// the slots lays in none.
void VnxLayTemplateCharacters(VnxWindowPass& pass, orvia::legacy::CVnxPageBuilder& page,
                              const orvia::legacy::CVnxFontSet* fonts, const VnxExportColours& colours,
                              const CLegacyRowBased& field)
{
    const CLegacy2DElement* element = field.Element();
    const int32_t slot = element ? VnxTemplateSlot(pass, *element) : -1;
    if (slot < 0)
        return;
    const int32_t top = VnxSlotTop(pass, slot);
    const int32_t left = pass.window->GetWindowRect().left;
    for (int32_t index = 0; index < field.CharacterCount(); ++index) {
        CMyCharObj* character = nullptr;
        LOGFONTA font{};
        EFFPAR effects;
        orvia::engine2d::Point32 position;
        if (!field.GetCharacter(index, &character, &font, &effects, &position))
            continue;   // an entry without a character
        if (!character || character->IsDeleted() || character->Code() == 0)
            continue;
        VnxLayCharacter(page, fonts, colours, slot, position.x + left, position.y - top, character->Code(), font,
                        effects);
    }
}

// The justification code of a tab: 3 for left, 1 for centre, 2 for right.
uint8_t VnxTabJustification(int32_t justification)
{
    switch (justification) {
    case 1: return 3;
    case 2: return 1;
    case 4: return 2;
    default: return 0;
    }
}

void VnxLayTemplates(VnxWindowPass& pass, orvia::legacy::CVnxPageBuilder& page,
                     const orvia::legacy::CVnxFontSet* fonts, const VnxExportColours& colours)
{
    page.ClearTabs();
    const int32_t left = pass.window->GetWindowRect().left;
    int32_t number = 0;
    QString name;
    for (CLegacyRowBased* field = pass.window->GetNextTemplate(nullptr, &number, 0, &name); field;
         field = pass.window->GetNextTemplate(field, &number, 0, &name)) {
        const CLegacy2DElement* element = field->Element();
        if (!element)
            continue;
        const int32_t startX = element->GetX() + left;
        page.TakeOrigin(startX);
        VnxLayTemplateCharacters(pass, page, fonts, colours, *field);
        orvia::legacy::VnxTab tab;
        tab.field = static_cast<uint8_t>(field->Number() + 1);
        tab.name = field->Name().toLatin1().left(16);
        const int32_t slot = VnxTemplateSlot(pass, *element);
        tab.rowSlot = static_cast<uint8_t>(slot < 0 ? orvia::legacy::kVnxRowSlots : slot);
        tab.justification = VnxTabJustification(field->Justification());
        tab.size = 16;
        tab.style = 8;
        tab.options = orvia::legacy::VnxTabOptions(*field);
        if (!page.AddTab(tab, startX, startX + element->Width()))
            break;
    }
}

bool VnxCapture(orvia::legacy::IVnxExportHost& host, CWindow2D& window, const CS& canvas,
                orvia::legacy::VnxMessage& message)
{
    std::vector<uint8_t> rgba;
    if (!host.CapturePicture(window, canvas.width, canvas.height, &rgba))
        return false;
    orvia::legacy::VnxPicture picture;
    picture.width = canvas.width;
    picture.height = canvas.height;
    picture.pixels.resize(rgba.size());
    for (size_t p = 0; p + 3 < rgba.size(); p += 4) {
        picture.pixels[p] = rgba[p + 1];
        picture.pixels[p + 1] = rgba[p];
        picture.pixels[p + 2] = rgba[p + 3];
        picture.pixels[p + 3] = rgba[p + 2];
    }
    // The marker pixel closes the picture: red 0, green 0, blue 100, alpha 0.
    if (picture.pixels.size() >= 4) {
        uint8_t* last = picture.pixels.data() + picture.pixels.size() - 4;
        last[0] = 0;
        last[1] = 0;
        last[2] = 0;
        last[3] = 100;
    }
    message.picture = std::move(picture);
    return true;
}

} // namespace

namespace orvia::legacy {

uint8_t VnxTabOptions(const CLegacyRowBased& field)
{
    return static_cast<uint8_t>((field.HasOption(tagTemplate0::kOptionWordWrap) ? kVnxTabWordWrap : 0)
                                | (field.HasOption(tagTemplate0::kOptionNumeric) ? kVnxTabNumeric : 0)
                                | (field.HasOption(tagTemplate0::kOptionAutoErase) ? kVnxTabAutoErase : 0)
                                | (field.AllCaps() ? kVnxTabAllCaps : 0) | (field.IsSizeToFit() ? kVnxTabSizeToFit : 0));
}

uint16_t VnxPageFlagsFor(const VnxExportSettings& settings)
{
    const bool tall = settings.canvas.height > kVnxTallPageLines;
    return static_cast<uint16_t>(tall ? kVnxPageFlags + kVnxTallPageFlag : kVnxPageFlags);
}

int32_t VnxYOffsetOfPage(bool tallPage, int32_t setting)
{
    if (setting != 0)
        return setting;
    return tallPage ? kVnxTallYOffset : kVnxShortYOffset;
}

int32_t VnxYOffsetFor(const VnxExportSettings& settings)
{
    return VnxYOffsetOfPage(settings.canvas.height > kVnxTallPageLines, settings.yOffset);
}

QStringList VnxWarningTexts(const VnxPageWarnings& warnings)
{
    QStringList texts;
    if (warnings.trueTypeCharacters)
        texts << QStringLiteral("TrueType characters found in message will be ignored\n");
    if (warnings.overfullRow > 0)
        texts << QStringLiteral("Maximum number of Varanox! characters exceeded on row : %1\n       Only first 63 "
                                "characters on row exported")
                     .arg(warnings.overfullRow);
    if (warnings.rowsExceeded)
        texts << QStringLiteral("Maximum number of Varanox! rows exceeded\n       Only first 24 rows exported");
    if (warnings.tabsExceeded)
        texts << QStringLiteral("Maximum number of Varanox! tabs exceeded\n       Only first 200 tabs exported");
    if (warnings.paletteNotConverted)
        texts << QStringLiteral("Not all Orvia palette entries have been converted to Varanox! format. \nInvalid "
                                "character colors default to white.\n");
    return texts;
}

std::optional<VnxMessage> BuildVnxMessage(CSceneGraph* scene, const QString& title, const VnxExportSettings& settings,
                                          const CVnxFontSet* fonts, IVnxExportHost& host, VnxPageWarnings* warnings,
                                          QString* error)
{
    const QString noWindow = QStringLiteral("Error on Export - No Text Window Available");
    if (!scene) {
        *error = noWindow;
        return std::nullopt;
    }
    std::vector<CWindow2D*> windows;
    CWindow2D* reference = nullptr;
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        if (CWindow2D* window = VnxTextWindowOf(node)) {
            windows.push_back(window);
            if (!reference && VnxCarriesLegacy(*window))
                reference = window;
        }
    }
    if (!reference) {
        *error = noWindow;
        return std::nullopt;
    }

    VnxMessage message;
    message.pageFlags = VnxPageFlagsFor(settings);
    const int32_t yOffset = VnxYOffsetFor(settings);
    auto& words = message.textBlock;
    words[0] = kVnxTextBlockFirst;
    words[1] = kVnxTextBlockSecond;
    words[3] = static_cast<uint16_t>(static_cast<int32_t>(settings.safeLeft));
    words[4] = static_cast<uint16_t>(static_cast<int32_t>(settings.safeTop + static_cast<float>(yOffset)));
    words[5] = static_cast<uint16_t>(static_cast<int32_t>(settings.safeLeft + settings.safeWidth));
    words[6] = static_cast<uint16_t>(
        static_cast<int32_t>(settings.safeTop + settings.safeHeight + static_cast<float>(yOffset)));
    words[7] = kVnxTextBlockFonts;
    for (int32_t slot = 0; slot < ILegacyFontTable::kFontCount; ++slot) {
        const VnxFontData* font = fonts ? fonts->Font(slot) : nullptr;
        const std::optional<uint32_t> number = font && font->tag == VnxFontData::kNumberedFontTag
                                                   ? font->FontNumber()
                                                   : std::nullopt;
        words[static_cast<size_t>(kVnxFirstFontWord + slot)] =
            number ? static_cast<uint16_t>(*number) : kVnxNoFontNumber;
    }

    // The export colours: the system palette unless the operator takes the
    // legacy machine's when the two differ.
    const uint32_t* legacyPalette = reference->GetLegacyPalette();
    std::array<VnxColourPair, kVnxPaletteBlocks> legacyColours{};
    std::array<VnxColourPair, kVnxPaletteBlocks> systemColours{};
    bool differ = false;
    for (int32_t i = 0; i < kVnxPaletteBlocks; ++i) {
        const int32_t entry = kVnxExportOrder[static_cast<size_t>(i)];
        systemColours[static_cast<size_t>(i)] = settings.systemPalette[static_cast<size_t>(entry)];
        legacyColours[static_cast<size_t>(i)] =
            legacyPalette ? VnxLegacyPaletteColour(legacyPalette, i) : VnxBuiltInColour(entry);
        differ = differ || systemColours[static_cast<size_t>(i)].face != legacyColours[static_cast<size_t>(i)].face
                 || systemColours[static_cast<size_t>(i)].second != legacyColours[static_cast<size_t>(i)].second;
    }
    const bool useLegacy =
        differ && !settings.ignoreWarnings
        && host.AskUseLegacyPalette(QStringLiteral("Current Orvia palette does not match current Varanox! palette\n"
                                                   "Would you like to use the current Varanox! palette for export?"));
    const auto& colours = useLegacy ? legacyColours : systemColours;

    CVnxPageBuilder page;
    for (CWindow2D* window : windows) {
        if (window->HasBackground())
            VnxCapture(host, *window, settings.canvas, message);
        VnxWindowPass pass;
        pass.window = window;
        VnxLayRows(pass, page, yOffset);
        VnxLayCharacters(pass, page, fonts, colours);
        VnxLayTemplates(pass, page, fonts, colours);
        words[8] = static_cast<uint16_t>(window->GetWindowRect().left - page.Origin());
        words[9] = 0;
    }
    page.Finish(&message);
    message.palette = VnxPaletteSection(colours, legacyPalette);
    message.description = VnxDescription(message.picture.has_value(), title);
    *warnings = page.Warnings();
    return message;
}

bool ExportVaranoxMessage(const QString& path, QString& title, CSceneGraph* scene, const VnxExportSettings& settings,
                          const CVnxFontSet* fonts, IVnxExportHost& host)
{
    const QString given = title;
    if (!title.isEmpty())
        title.prepend(QLatin1Char(' '));
    VnxPageWarnings warnings;
    QString error;
    const std::optional<VnxMessage> message = BuildVnxMessage(scene, given, settings, fonts, host, &warnings, &error);
    if (!message) {
        if (!settings.ignoreWarnings)
            host.ShowError(error);
        return false;
    }
    const QFileInfo target(path);
    if (target.isDir() || (target.exists() && !target.isWritable()) || !QFileInfo(target.absolutePath()).isDir()) {
        if (!settings.ignoreWarnings)
            host.ShowError(QStringLiteral("Error on Export - Cannot open output file ") + path);
        return false;
    }
    if (!settings.ignoreWarnings) {
        for (const QString& text : VnxWarningTexts(warnings))
            host.Warn(text);
    }
    // Every byte, the picture's too, must reach the file: a cut file is a
    // failed export, never a written one, and an older export stays whole.
    if (!SaveWhole(path, WriteVnxMessage(*message))) {
        host.ShowError(QStringLiteral("Error writing output file\n"));
        return false;
    }
    return true;
}

} // namespace orvia::legacy
