// CBrowserFrame's "Save to database": the thing the canvas or the
// properties window holds becomes a record of the kind shown.

#include "assetbrowser/frame/BrowserFrameWnd.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserviews/BrowserIconView.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/frame/MessageKeywords.h"
#include "assetdb/BrowserRecords.h"
#include "assetdb/Thumbnails.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/MessageFrame.h"
#include "platform/services/ServiceSlot.h"
#include "ui/properties/StyleDoc.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cstring>

namespace orvia::assetbrowser {

namespace {

bool IsNullStyleGuid(const uint8_t* guid, size_t size)
{
    return std::all_of(guid, guid + size, [](uint8_t byte) { return byte == 0; });
}

} // namespace

bool CBrowserFrame::SaveToDatabase()
{
    switch (m_assetKind) {
    case kAssetFonts:
        return SaveStyleToDatabase();
    case kAssetMessages:
        return AddMessageToBrowser();
    case kAssetQueltaStills:
    case kAssetQuantel:
        // The export of the canvas the view's Update runs (the clip server's
        // export dialog; the still store's "Export to Still Store").
        if (auto* icons = dynamic_cast<CBrowserIconView*>(m_active)) {
            icons->RunRecordCommand(cmd::ID_BROWSER_UPDATE_RECORD);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool CBrowserFrame::SaveStyleToDatabase()
{
    CStyleDoc* styleDocument = Service<CStyleDoc>();
    if (!styleDocument)
        return false;
    assetdb::FontStyleRecord record;
    record.font = styleDocument->CurrentFont();
    record.effects = styleDocument->CurrentEffects();
    record.bitmapFontId = record.effects.bitmapFontId;
    // A style of its own: a style document without a GUID, or with the GUID
    // of a stored style, gives the new style a new one.
    uint8_t* guid = record.effects.guid;
    constexpr size_t kGuidBytes = sizeof record.effects.guid;
    if (IsNullStyleGuid(guid, kGuidBytes) || m_document->Fonts().FindFontStyleByGuid(guid)) {
        const QByteArray fresh = QUuid::createUuid().toRfc4122();
        std::memcpy(guid, fresh.constData(), kGuidBytes);
    }
    QByteArray sample;
    if (assetdb::ThumbnailBytesFromImage(assetdb::MakeFontSampleBitmap(record), &sample))
        record.thumbnail = sample;
    if (!m_document->Fonts().AddFontRecord(record, true))
        return false;
    if (std::memcmp(styleDocument->CurrentEffects().guid, guid, kGuidBytes) != 0) {
        std::memcpy(styleDocument->CurrentEffects().guid, guid, kGuidBytes);
        if (CTimelineDoc* canvas = Service<CTimelineDoc>()) {
            LOGFONTA font = styleDocument->CurrentFont();
            canvas->UpdateAllViews(nullptr, hint::kTextStyleChanged, &font);
        }
    }
    return true;
}

bool CBrowserFrame::AddMessageToBrowser()
{
    CTimelineDoc* canvas = Service<CTimelineDoc>();
    if (!canvas)
        return false;
    assetdb::MessageRecord record;
    const IMessageFrame* messages = Service<IMessageFrame>();
    if (messages && messages->IsNamedMessageMode()) {
        record.pathAndFile = canvas->GetMessageFile();
        record.title = QFileInfo(record.pathAndFile).completeBaseName();
    } else {
        record.messageNumber = canvas->GetMessageNumber();
        record.pathAndFile = canvas->GetMessagePathName();
        record.title = QString::number(record.messageNumber);
    }
    if (record.pathAndFile.isEmpty())
        return false;
    record.keywords = MessageKeywordsOfScene(canvas->GetCurrentScene());
    record.author = qEnvironmentVariable("USER");
    record.lastModified = QDateTime::currentSecsSinceEpoch();
    return UpdateRecordFromCanvas(true, true, record);
}

} // namespace orvia::assetbrowser
