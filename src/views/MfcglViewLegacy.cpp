// The canvas view's side of the legacy character generator's exchange: the
// canvas exported as a legacy message (the export command and
// UWM_VIEW_EXPORT_LEGACY_MESSAGE) and a legacy message read in through the
// four legacy messages (views/legacy/VnxMessages.h).

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoEditText.h"
#include "document/undo/UndoEvent.h"
#include "mainframe/MainFrame.h"
#include "media/export/ExportHelpers.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptService.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/TextWindowHost.h"
#include "text/window/Window2D.h"
#include "views/legacy/VnxCanvasExport.h"
#include "views/legacy/VnxFontSet.h"
#include "views/legacy/VnxMessages.h"
#include "views/legacy/VnxSettings.h"
#include "views/ViewCanvasPixels.h"
#include "document/ports/FontTools.h"

#include <GL/gl.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>


namespace {

constexpr char32_t kLegacyNewRow = U'\r';
constexpr int32_t kLegacyCaretColumnOffset = 7;
constexpr int32_t kLegacyFontBarSlots = 8;
constexpr std::array<int32_t, kLegacyFontBarSlots> kLegacyFontBarOrder = {4, 6, 2, 3, 5, 1, 7, 0};
constexpr float kLegacySafeShare = 0.8f;
// A field record's flag word: the legacy font index and the colour index.
constexpr uint32_t kLegacyFieldFontShift = 10;
constexpr uint32_t kLegacyFieldFontMask = 0x1F;
constexpr uint32_t kLegacyFieldColourShift = 15;
constexpr uint32_t kLegacyFieldColourMask = 0xF;
constexpr uint32_t kLegacyFieldCountMask = 0x3F;
// A field takes the characters inside its rectangle moved left by 2 and
// grown by 3 above and below.
constexpr int32_t kLegacyFieldLeftMargin = 2;
constexpr int32_t kLegacyFieldRowMargin = 3;

orvia::legacy::CVnxFontSet* LegacyFontSet()
{
    return dynamic_cast<orvia::legacy::CVnxFontSet*>(orvia::Service<orvia::ILegacyFontTable>());
}

void ShowLegacyBox(const QString& text, orvia::PromptButtons buttons, int32_t* answer = nullptr)
{
    orvia::PromptRequest request;
    request.text = text;
    request.buttons = buttons;
    request.icon = orvia::PromptIcon::Warning;
    const int32_t reply = orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
    if (answer)
        *answer = reply;
}

// What the export asks of this view and the main frame.
class CLegacyExportHost : public orvia::legacy::IVnxExportHost
{
public:
    explicit CLegacyExportHost(CMfcglView& view) : m_view(view) {}

    bool CapturePicture(CWindow2D& window, int32_t width, int32_t height, std::vector<uint8_t>* rgba) override
    {
        (void)window;
        if (width <= 0 || height <= 0)
            return false;
        std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        orvia::CanvasPixelRequest read;
        read.width = width;
        read.height = height;
        read.pixels = bottomUp.data();
        read.format = GL_RGBA;
        std::unique_ptr<orvia::CViewCanvasPixels> local;
        if (!orvia::ReadCanvasPixels(orvia::CViewCanvasPixels::ForView(m_view, local), read))
            return false;
        // Top row first for the legacy raster.
        const int32_t rowBytes = width * 4;
        rgba->resize(bottomUp.size());
        orvia::CopyRows(bottomUp.data(), rgba->data() + static_cast<size_t>(height - 1) * static_cast<size_t>(rowBytes),
                        -rowBytes, rowBytes, height);
        return true;
    }
    bool AskUseLegacyPalette(const QString& question) override
    {
        int32_t answer = 0;
        ShowLegacyBox(question, orvia::PromptButtons::YesNo, &answer);
        return answer == orvia::IDYES;
    }
    void Warn(const QString& text) override
    {
        if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
            frame->ShowWarning(0, text);
    }
    void ShowError(const QString& text) override { ShowLegacyBox(text, orvia::PromptButtons::OK); }

private:
    CMfcglView& m_view;
};

orvia::legacy::VnxExportSettings LegacyExportSettings(const CS& canvas)
{
    orvia::legacy::VnxExportSettings settings;
    settings.canvas = canvas;
    settings.yOffset = orvia::legacy::VnxYOffset();
    settings.ignoreWarnings = orvia::legacy::IgnoreVnxFontErrors();
    if (const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>()) {
        settings.ignoreWarnings = settings.ignoreWarnings || frame->IsQuietMode();
        const orvia::CMainFrame::SafeTitleArea area = frame->GetSafeTitleArea();
        const bool set = area.width > 0.0f && area.height > 0.0f;
        settings.safeWidth = set ? area.width : static_cast<float>(canvas.width) * kLegacySafeShare;
        settings.safeHeight = set ? area.height : static_cast<float>(canvas.height) * kLegacySafeShare;
        settings.safeLeft = set ? area.left : (static_cast<float>(canvas.width) - settings.safeWidth) / 2.0f;
        settings.safeTop = set ? area.top : (static_cast<float>(canvas.height) - settings.safeHeight) / 2.0f;
    }
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    for (int32_t entry = 0; entry < orvia::legacy::kVnxPaletteBlocks; ++entry) {
        orvia::legacy::VnxColourPair pair = orvia::legacy::VnxBuiltInColour(entry);
        uint32_t colour = 0;
        if (host && host->PaletteColor(0, entry, &colour))
            pair.face = colour & 0xFFFFFF;
        if (host && host->PaletteColor(1, entry, &colour))
            pair.second = colour & 0xFFFFFF;
        settings.systemPalette[static_cast<size_t>(entry)] = pair;
    }
    return settings;
}

// A legacy colour word (bytes b0..b3 from the lowest) as an element's colour
// (b0, b3, b2, 0) or the font bar's (b0, b3, b2, b1).
uint32_t LegacyElementColour(uint32_t word)
{
    const uint32_t b0 = word & 0xFF, b2 = (word >> 16) & 0xFF, b3 = word >> 24;
    return b0 | (b3 << 8) | (b2 << 16);
}


// Each character typed for a cell goes where the cell puts it: at the
// cell's X from the page's origin and at its row's Y plus its own, raised by one
// where its font lowers it on export (the export writes the same cell
// again). The n-th character of a row is the row's n-th cell.
void PlaceLegacyCells(CWindow2D& window, const orvia::legacy::VnxPrepareRequest& request,
                      const orvia::legacy::CVnxFontSet* fonts)
{
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    const std::vector<uint16_t>& rows = data.RowOrder();
    std::map<int16_t, size_t> next;
    std::map<int16_t, size_t> slotOfLine;
    for (size_t slot = 0; slot < rows.size() && slot < request.rows.size(); ++slot)
        slotOfLine[static_cast<int16_t>(rows[slot])] = slot;
    for (const auto& owned : data.ElementList().Elements()) {
        auto* character = dynamic_cast<CMyCharObj*>(owned.get());
        if (!character || character->IsDeleted())
            continue;
        const auto slot = slotOfLine.find(character->Line());
        if (slot == slotOfLine.end())
            continue;
        const orvia::legacy::VnxRow& row = request.rows[slot->second];
        size_t& index = next[character->Line()];
        if (index >= row.cells.size())
            continue;
        const orvia::legacy::VnxCell& cell = row.cells[index++];
        const orvia::legacy::VnxFontData* font = fonts ? fonts->Font(cell.font) : nullptr;
        const int32_t lowered = font && font->IsLowered(cell.code) ? 1 : 0;
        character->SetPositionX(cell.x + request.pageLeft);
        character->SetPositionY(row.y - request.yOffset + cell.y + lowered);
    }
}

using LegacyCharacterPlaceList = std::vector<std::pair<CMyCharObj*, orvia::engine2d::Point32>>;

// Where every character of the window's own text stands now.
LegacyCharacterPlaceList LegacyCharacterPlaces(CWindow2D& window)
{
    LegacyCharacterPlaceList places;
    for (const auto& owned : window.LegacyWindow().DisplayData().ElementList().Elements()) {
        if (auto* character = dynamic_cast<CMyCharObj*>(owned.get()))
            places.emplace_back(character, orvia::engine2d::Point32{character->GetX(), character->GetY()});
    }
    return places;
}

// The characters of the window's own text lying completely inside a
// field's rectangle (widened as the legacy machine measures a field), at
// most `count` of them in text order, taken out of the window's text: the
// field's text. The characters taken leave `places`.
QString GatherLegacyFieldText(CWindow2D& window, const orvia::legacy::VnxFieldRecord& field, int32_t count,
                              LegacyCharacterPlaceList& places, std::optional<int32_t>* firstY)
{
    CMyElementOL& list = window.LegacyWindow().DisplayData().ElementList();
    const orvia::engine2d::Rect32 area{field.left - kLegacyFieldLeftMargin, field.top - kLegacyFieldRowMargin,
                                       field.right - kLegacyFieldLeftMargin, field.bottom + kLegacyFieldRowMargin};
    std::vector<CMyElementObj*> inside;
    list.CompletelyWithinRect(area, inside, list.GetCount());
    QString gathered;
    std::vector<int32_t> taken;
    for (CMyElementObj* element : inside) {
        auto* character = dynamic_cast<CMyCharObj*>(element);
        if (!character || character->IsDeleted() || character->Kind() != 0)
            continue;
        if (static_cast<int32_t>(taken.size()) >= count)
            break;
        const char32_t code = character->Code();
        if (gathered.isEmpty())
            *firstY = character->GetY();
        gathered.append(QString::fromUcs4(&code, 1));
        taken.push_back(list.IndexOf(character));
        std::erase_if(places, [character](const auto& place) { return place.first == character; });
    }
    std::sort(taken.begin(), taken.end(), std::greater<>());
    for (const int32_t index : taken)
        list.Remove(index);
    return gathered;
}

// The field's characters stay at the height they were read at: the field
// moves up or down by what its own layout puts above its first row.
void KeepLegacyFieldCharacters(CWindow2D& window, CLegacy2DElement& element, const std::optional<int32_t>& firstY)
{
    CLegacyRowBased* field = element.RowBased();
    orvia::engine2d::Point32 position;
    if (!firstY || !field || !field->GetCharacter(0, nullptr, nullptr, nullptr, &position) || position.y == *firstY)
        return;
    element.SetOrigin(element.GetX0(), element.GetY0() + *firstY - position.y);
    window.LegacyWindow().DisplayData().Layout();
}
} // namespace

// The current scene written as a legacy message file (views/legacy/
// VnxCanvasExport.h); `title` gains a leading blank when not empty.
bool CMfcglView::ExportVaranoxMessage(const QString& path, QString& title)
{
    CLegacyExportHost host(*this);
    return orvia::legacy::ExportVaranoxMessage(path, title, GetCurrentScene(), LegacyExportSettings(GetCanvasCS()),
                                               LegacyFontSet(), host);
}

std::optional<intptr_t> CMfcglViewCommands::ServeLegacyMessage(CMfcglView& view, uint32_t message, uintptr_t wParam,
                                                       orvia::MessagePayload* payload)
{
    using namespace orvia::legacy;
    switch (message) {
    case orvia::msg::UWM_VIEW_EXPORT_LEGACY_MESSAGE: {
        const QString* folder = orvia::PayloadValue<QString>(payload);
        if (!folder || folder->isEmpty())
            return 0;
        QString title;
        const QString path = QStringLiteral("%1/.%2").arg(*folder).arg(static_cast<int>(wParam), 4, 10, QLatin1Char('0'));
        return view.ExportVaranoxMessage(path, title) ? 1 : 0;
    }
    case orvia::msg::UWM_VIEW_LEGACY_PREPARE:
        if (const VnxPrepareRequest* request = orvia::PayloadValue<VnxPrepareRequest>(payload))
            return CMfcglViewCommands::OnLegacyPrepare(view, *request);
        return 0;
    case orvia::msg::UWM_VIEW_LEGACY_FIELDS:
        if (const VnxFieldRecords* fields = orvia::PayloadValue<VnxFieldRecords>(payload))
            return CMfcglViewCommands::OnLegacyFields(view, *fields);
        return 0;
    case orvia::msg::UWM_VIEW_LEGACY_CARET:
        if (const VnxCaretRequest* caret = orvia::PayloadValue<VnxCaretRequest>(payload))
            return CMfcglViewCommands::OnLegacyCaret(view, *caret);
        return 0;
    case orvia::msg::UWM_VIEW_LEGACY_PALETTE:
        if (const VnxPaletteRequest* palette = orvia::PayloadValue<VnxPaletteRequest>(payload))
            return CMfcglViewCommands::OnLegacyPalette(view, *palette);
        return 0;
    default:
        return std::nullopt;
    }
}

intptr_t CMfcglViewCommands::OnLegacyPrepare(CMfcglView& view, const orvia::legacy::VnxPrepareRequest& request)
{
    // A selected text window is replaced by the message's. The ordinary
    // edits of the history go with it: they were made to the canvas the
    // message replaces (the flagged and background ones stay).
    CTimelineDoc* document = view.GetDocument();
    if (CNode* selected = document ? document->GetSelectedNode() : nullptr;
        selected && dynamic_cast<CWindow2D*>(selected->GetPrimitive())) {
        document->DeleteSelectedNodes(false);
        view.MakeCurrent();
        document->ResetUndoList(CUndoEvent::kCategoryOrdinary);
    }
    view.OnInsertTextWindow();
    auto* window = dynamic_cast<CWindow2D*>(view.GetActiveTextWindow(false));
    if (!window)
        return 0;
    orvia::legacy::CVnxFontSet* fonts = LegacyFontSet();
    if (fonts) {
        std::copy(request.palette.begin(), request.palette.end(), fonts->Palette().begin());
        window->AttachLegacyFonts(fonts);
    }
    CPelmar2dCGDLObject& text = window->LegacyWindow().DLObject();
    for (size_t r = 0; r < request.rows.size(); ++r) {
        if (r > 0)
            text.HandleChar(kLegacyNewRow);
        for (const orvia::legacy::VnxCell& cell : request.rows[r].cells) {
            const orvia::legacy::VnxFontData* font = fonts ? fonts->Font(cell.font) : nullptr;
            if (font)
                text.SetFont(font->logFont);
            EFFPAR effects = text.CurrentEffects();
            const size_t face = static_cast<size_t>(cell.colour) * orvia::legacy::kVnxPaletteBlockWords + 2;
            effects.SetFaceColorWithAlpha(0xFF000000u | (orvia::legacy::VnxSystemColour(request.palette[face]) & 0xFFFFFF));
            text.SetEff(effects);
            text.HandleChar(static_cast<char32_t>(cell.code));
        }
    }
    PlaceLegacyCells(*window, request, fonts);
    window->MarkContentChanged();
    return 1;
}

intptr_t CMfcglViewCommands::OnLegacyFields(CMfcglView& view, const orvia::legacy::VnxFieldRecords& fields)
{
    auto* window = dynamic_cast<CWindow2D*>(view.GetActiveTextWindow(false));
    if (!window)
        return 0;
    CPelmar2dCGDLObject& text = window->LegacyWindow().DLObject();
    orvia::legacy::CVnxFontSet* fonts = window->HasLegacyFonts() ? LegacyFontSet() : nullptr;
    CLegacy2DElement* first = nullptr;
    // The characters a field does not take keep their places: the layout
    // after each field would otherwise move them along their rows.
    LegacyCharacterPlaceList places = LegacyCharacterPlaces(*window);
    for (const orvia::legacy::VnxFieldRecord& field : fields) {
        tagTemplate0 settings;
        settings.placement = {field.left, field.top, field.right + 1, field.bottom};
        settings.justification = orvia::legacy::VnxFieldJustification((field.flags >> 6) & 0xF);
        // A record counts its fields from 1, the window from 0.
        settings.number = static_cast<int32_t>(field.number) - 1;
        settings.name = QString::fromLatin1(field.name);
        const uint32_t options = field.flags >> orvia::legacy::kVnxFieldOptionShift;
        settings.options = ((options & orvia::legacy::kVnxTabWordWrap) ? tagTemplate0::kOptionWordWrap : 0)
                           | ((options & orvia::legacy::kVnxTabNumeric) ? tagTemplate0::kOptionNumeric : 0)
                           | ((options & orvia::legacy::kVnxTabAutoErase) ? tagTemplate0::kOptionAutoErase : 0);
        settings.allCaps = (options & orvia::legacy::kVnxTabAllCaps) ? 1 : 0;
        settings.sizeToFit = (options & orvia::legacy::kVnxTabSizeToFit) ? 1 : 0;
        // The field's legacy font and its palette entry's face and edge.
        if (const orvia::legacy::VnxFontData* font =
                fonts ? fonts->Font(static_cast<int32_t>((field.flags >> kLegacyFieldFontShift) & kLegacyFieldFontMask))
                      : nullptr)
            settings.font = font->logFont;
        if (fonts) {
            const size_t entry = ((field.flags >> kLegacyFieldColourShift) & kLegacyFieldColourMask)
                                 * static_cast<size_t>(orvia::legacy::kVnxPaletteBlockWords);
            const auto& palette = fonts->Palette();
            settings.effects.SetFaceColorWithAlpha(0xFF000000u | LegacyElementColour(palette[entry + 2]));
            settings.effects.SetEdgeColorWithAlpha(0, 0xFF000000u | LegacyElementColour(palette[entry + 3]));
        }
        std::optional<int32_t> firstY;
        const QString characters = GatherLegacyFieldText(
            *window, field, static_cast<int32_t>(field.flags & kLegacyFieldCountMask) + 1, places, &firstY);
        CLegacy2DElement* added = text.AddLegacy2D(&settings, &characters);
        if (!added)
            continue;
        KeepLegacyFieldCharacters(*window, *added, firstY);
        // Each field is a text edit of its own in the history.
        view.RecordTextUndo(window, CUndoEditText::kEditAddTemplate);
        if (field.number == 1 || !first)
            first = added;
    }
    for (const auto& [character, place] : places) {
        character->SetPositionX(place.x);
        character->SetPositionY(place.y);
    }
    // The caret waits in the first field.
    if (first)
        text.SetNextLegacyFld(first->RowBased());
    window->MarkContentChanged();
    return 1;
}

intptr_t CMfcglViewCommands::OnLegacyCaret(CMfcglView& view, const orvia::legacy::VnxCaretRequest& caret)
{
    auto* window = dynamic_cast<CWindow2D*>(view.GetActiveTextWindow(false));
    if (!window)
        return 1;
    CPelmar2dCGWnd& engine = window->LegacyWindow();
    const std::vector<uint16_t>& rows = engine.DisplayData().RowOrder();
    if (caret.row < 0 || static_cast<size_t>(caret.row) >= rows.size())
        return 0;
    const uint16_t row = rows[static_cast<size_t>(caret.row)];
    const int32_t x = caret.column + kLegacyCaretColumnOffset;
    CMyElementObj* character = engine.DLObject().FindNextRowCharacter(row, x);
    const CMyElementRow* rowData = engine.DisplayData().GetRow(row);
    const orvia::engine2d::Point32 point{x, rowData ? rowData->GetBaseLineY() : 0};
    // At a character, its font and effects become the ones typed next.
    LOGFONTA font{};
    EFFPAR effects;
    if (dynamic_cast<CMyCharObj*>(character) && engine.DisplayData().GetFontEffect(character, &font, &effects)) {
        engine.DLObject().SetFont(font);
        engine.DLObject().SetEff(effects);
    }
    engine.DLObject()._SetCaret(character, point);
    // At a field the caret goes into the field, at the point.
    if (auto* field = dynamic_cast<CLegacy2DElement*>(character); field && field->RowBased()) {
        field->RowBased()->HitElement(point);
        engine.DLObject().SetNextLegacyFld(field->RowBased());
    }
    return 1;
}

intptr_t CMfcglViewCommands::OnLegacyPalette(CMfcglView& view, const orvia::legacy::VnxPaletteRequest& palette)
{
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    if (!frame)
        return 0;
    orvia::IFontTools* bar = orvia::Service<orvia::IFontTools>();
    for (int32_t slot = 1; slot <= kLegacyFontBarSlots; ++slot) {
        const size_t block = static_cast<size_t>(kLegacyFontBarOrder[static_cast<size_t>(slot - 1)])
                             * orvia::legacy::kVnxPaletteBlockWords;
        const uint32_t face = LegacyElementColour(palette.palette[block + 2]);
        const uint32_t edge = LegacyElementColour(palette.palette[block + 3]);
        frame->GetPalettes().SetPaletteEntryColor(0, slot - 1, face, 255);
        frame->GetPalettes().SetPaletteEntryColor(1, slot - 1, edge, 255);
        if (bar) {
            bar->RefreshColourSlot(0, slot);
            bar->RefreshColourSlot(1, slot);
        }
    }
    return 1;
}
