#include "views/legacy/VnxMessageImport.h"

#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/WindowMessages.h"
#include "views/legacy/VnxCanvasExport.h"
#include "views/legacy/VnxFontSet.h"
#include "views/legacy/VnxMessages.h"
#include "views/legacy/VnxSettings.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

constexpr int32_t kVnxFieldJustificationShift = 6;
constexpr int32_t kVnxFieldFontShift = 10;
constexpr int32_t kVnxFieldColourShift = 15;
constexpr uint32_t kVnxFieldCountMask = 0x3F;
constexpr int32_t kVnxFieldRowHeight = 30;
constexpr size_t kVnxScrollOriginWord = 8;

// A tab as the field record the view makes its template from: the tab's
// span on the canvas, and the rows its characters take on its row (the
// cells of that row within the span): from the highest of them down by the
// row's height. The flag word carries their number less one and the first
// one's font and colour, so the view gathers them into the field in the
// field's own font and colour.
orvia::legacy::VnxFieldRecord VnxFieldOf(const orvia::legacy::VnxTab& tab, const orvia::legacy::VnxMessage& message,
                                         int32_t yOffset, int32_t pageLeft)
{
    using namespace orvia::legacy;
    VnxFieldRecord field;
    field.left = static_cast<int16_t>(tab.startX + pageLeft);
    field.right = static_cast<int16_t>(tab.endX + pageLeft - 1);
    field.number = tab.field;
    field.name = tab.name;
    field.flags = (static_cast<uint32_t>(tab.justification) << kVnxFieldJustificationShift)
                  | (static_cast<uint32_t>(tab.options) << kVnxFieldOptionShift);
    const VnxRow* row = tab.rowSlot < message.rows.size() ? &message.rows[tab.rowSlot] : nullptr;
    const int32_t rowTop = row ? row->y - yOffset : 0;
    const int32_t height = row && row->lower > 0 ? row->lower : kVnxFieldRowHeight;
    int32_t top = rowTop;
    uint32_t inside = 0;
    if (row) {
        for (const VnxCell& cell : row->cells) {
            if (cell.x < tab.startX || cell.x >= tab.endX)
                continue;
            top = inside == 0 ? rowTop + cell.y : std::min(top, rowTop + cell.y);
            if (inside == 0)
                field.flags |= (static_cast<uint32_t>(cell.font) << kVnxFieldFontShift)
                               | (static_cast<uint32_t>(cell.colour) << kVnxFieldColourShift);
            ++inside;
        }
    }
    if (inside > 0)
        field.flags |= std::min(inside - 1, kVnxFieldCountMask);
    field.top = static_cast<int16_t>(top);
    field.bottom = static_cast<int16_t>(top + height);
    return field;
}

} // namespace

namespace orvia::legacy {

int32_t VnxFieldJustification(uint32_t code)
{
    switch (code & 0xF) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 1;
    default: return 0;
    }
}

int32_t VnxPageLeftOf(const VnxMessage& message)
{
    return -static_cast<int16_t>(message.textBlock[kVnxScrollOriginWord]);
}

VnxLegacyPalette VnxPaletteOf(const VnxMessage& message)
{
    VnxLegacyPalette palette{};
    std::copy(message.palette.begin(), message.palette.end(), palette.begin() + 1);
    return palette;
}

QString FindVnxFontFile(const QString& folder, uint32_t number)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
        bool ok = false;
        if (point >= 0 && name.mid(point + 1).toUInt(&ok, 10) == number && ok)
            return dir.filePath(name);
    }
    return {};
}

bool ReadVaranoxMessage(const QString& path, const QString& fontFolder, CVnxFontSet* fonts, const VnxViewSender& view,
                        QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The legacy message cannot be opened: ") + path;
        return false;
    }
    if (file.size() > kMaxVnxMessageFileBytes) {
        *error = QStringLiteral("The file is too large for a legacy message");
        return false;
    }
    const QByteArray bytes = file.readAll();
    const std::optional<VnxMessage> message =
        ReadVnxMessage(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()), error);
    if (!message)
        return false;

    if (fonts) {
        for (int32_t slot = 0; slot < ILegacyFontTable::kFontCount; ++slot) {
            const uint16_t number = message->textBlock[static_cast<size_t>(kVnxFirstFontWord + slot)];
            const QString fontFile = number == kVnxNoFontNumber ? QString() : FindVnxFontFile(fontFolder, number);
            fonts->LoadSlot(slot, fontFile, false);
        }
        fonts->NotifyWindows();
    }

    VnxPrepareRequest prepare;
    prepare.rasterBox = {static_cast<int16_t>(message->textBlock[3]), static_cast<int16_t>(message->textBlock[4]),
                         static_cast<int16_t>(message->textBlock[5]), static_cast<int16_t>(message->textBlock[6])};
    prepare.palette = VnxPaletteOf(*message);
    prepare.rows = message->rows;
    const int32_t yOffset = VnxYOffsetOfPage(message->IsTallPage(), VnxYOffset());
    prepare.yOffset = yOffset;
    const int32_t pageLeft = VnxPageLeftOf(*message);
    prepare.pageLeft = pageLeft;
    if (view(msg::UWM_VIEW_LEGACY_PREPARE, 0, MakePayload<VnxPrepareRequest>(std::move(prepare))) == 0) {
        *error = QStringLiteral("The canvas has no text window for the legacy message");
        return false;
    }

    VnxFieldRecords fields;
    for (const VnxTab& tab : message->tabs)
        fields.push_back(VnxFieldOf(tab, *message, yOffset, pageLeft));
    const auto count = static_cast<uintptr_t>(fields.size());
    view(msg::UWM_VIEW_LEGACY_FIELDS, count, MakePayload<VnxFieldRecords>(std::move(fields)));
    view(msg::UWM_VIEW_LEGACY_CARET, 0, MakePayload<VnxCaretRequest>());
    VnxPaletteRequest palette;
    palette.palette = VnxPaletteOf(*message);
    view(msg::UWM_VIEW_LEGACY_PALETTE, 0, MakePayload<VnxPaletteRequest>(palette));
    return true;
}

} // namespace orvia::legacy
