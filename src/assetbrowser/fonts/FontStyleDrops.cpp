#include "assetbrowser/fonts/FontStyleDrops.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "assetdb/DragRecordTokens.h"
#include "assetdb/Thumbnails.h"
#include "core/files/BrowserDragBlock.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "platform/log/Logger.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/BrowserWindows.h"
#include "ui/properties/StyleDoc.h"
#include "views/drops/BrowserDragData.h"
#include "views/drops/BrowserDropTarget.h"
#include "views/legacy/VnxFontFile.h"

#include <QApplication>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QFileInfo>
#include <QUuid>

#include <cstring>

namespace orvia::assetbrowser {

CBrowserDoc* DocumentHoldingStyle(const assetdb::FontStyleRecord* style)
{
    ui::IBrowserWindows* windows = Service<ui::IBrowserWindows>();
    if (!windows || !style)
        return nullptr;
    for (const ui::BrowserWindowState& state : windows->Browsers()) {
        auto* frame = dynamic_cast<CBrowserFrame*>(state.frame);
        CBrowserDoc* document = frame ? frame->Document() : nullptr;
        if (!document)
            continue;
        const std::vector<assetdb::FontStyleRecord>& list = document->FontStyles();
        if (!list.empty() && style >= list.data() && style < list.data() + list.size())
            return document;
    }
    return nullptr;
}

namespace {

void GiveStyleNewGuid(assetdb::FontStyleRecord* style)
{
    const QByteArray guid = QUuid::createUuid().toRfc4122();
    std::memcpy(style->effects.guid, guid.constData(), sizeof style->effects.guid);
}

} // namespace

CFontStyleDrops::CFontStyleDrops(CBrowserDoc* document, QWidget* view)
    : m_document(document), m_view(view),
      m_receiver([this](uint32_t message, uintptr_t, intptr_t, std::unique_ptr<MessagePayload> payload) {
          return OnMessage(message, std::move(payload));
      })
{
}

CFontStyleDrops::~CFontStyleDrops()
{
    m_receiver.Detach();
}

void CFontStyleDrops::RegisterDropTarget(QWidget* window)
{
    m_dropTarget = std::make_unique<views::CBrowserDropTarget>();
    m_dropTarget->AddFormat(kDragFontKind);
    m_dropTarget->AddFormat(kDragVaranoxKind);
    m_dropTarget->Register(window);
    m_dropTarget->SetNotifyWindow(m_view, m_receiver.Ref());
}

QMimeData* CFontStyleDrops::DragData(const assetdb::FontStyleRecord& style) const
{
    if (style.availability != assetdb::FontAvailabilityState::Available)
        return nullptr;
    views::BrowserDragItem item;
    item.kind = kDragFontKind;
    item.record = &style;
    item.frame = views::BrowserDragFrameOf(m_view);
    return views::CBrowserDragData::Make(item);
}

bool CFontStyleDrops::AddDroppedStyle(const assetdb::FontStyleRecord& style)
{
    if (!m_document)
        return false;
    // The record is the other window's: its RGB characters are read from
    // that window's database before the drop ends.
    assetdb::FontStyleRecord copy = style;
    copy.id = 0;
    if (style.bitmapFontId == 0)
        return m_document->Fonts().AddFontRecord(copy, false);
    CBrowserDoc* source = DocumentHoldingStyle(&style);
    if (!source)
        return false;
    assetdb::BitmapFontFiles files;
    {
        QMutexLocker lock(&source->BrowserLock());
        files = source->BitmapFontDatabase().ReadBitmapFont(style.bitmapFontId);
    }
    return m_document->Fonts().AddFontRecord(copy, false, &files);
}

bool CFontStyleDrops::ImportVaranoxFont(const QString& path)
{
    if (!m_document)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const std::unique_ptr<legacy::VnxFontData> font = legacy::MakeOrviaFont(path, &error);
    QApplication::restoreOverrideCursor();
    if (!font) {
        CLogger::Instance().Log(3, "Browser", "Legacy font \"%s\" not imported: %s", qPrintable(path),
                                qPrintable(error));
        return false;
    }
    assetdb::FontStyleRecord style;
    style.font = font->logFont;
    GiveStyleNewGuid(&style);
    if (!font->name.isEmpty())
        style.styleName = font->name;
    style.varanoxFontFile = path;
    QByteArray sample;
    if (assetdb::ThumbnailBytesFromImage(assetdb::MakeFontSampleBitmap(style), &sample))
        style.thumbnail = sample;
    if (!m_document->Fonts().AddFontRecord(style, false))
        return false;
    // The properties window's style is the style imported.
    if (CStyleDoc* styleDocument = Service<CStyleDoc>()) {
        std::memcpy(styleDocument->CurrentEffects().guid, style.effects.guid, sizeof style.effects.guid);
        if (CTimelineDoc* canvas = Service<CTimelineDoc>()) {
            LOGFONTA current = styleDocument->CurrentFont();
            canvas->UpdateAllViews(nullptr, hint::kTextStyleChanged, &current);
        }
    }
    return true;
}

intptr_t CFontStyleDrops::OnMessage(uint32_t message, std::unique_ptr<MessagePayload> payload)
{
    switch (message) {
    case msg::UWM_ASSET_DROPPED: {
        const auto* drop = PayloadValue<views::BrowserRecordDrop>(payload.get());
        const assetdb::CDragRecordTokens* tokens = Service<assetdb::CDragRecordTokens>();
        if (!drop || !tokens || drop->kind != kDragFontKind)
            return 0;
        if (const auto* style = tokens->ResolveAs<assetdb::FontStyleRecord>(drop->record, drop->kind))
            AddDroppedStyle(*style);
        return 0;
    }
    case msg::UWM_BROWSER_VARANOX_DROPPED:
        if (const auto* path = PayloadValue<QString>(payload.get()))
            ImportVaranoxFont(*path);
        return 0;
    default:
        return 0;
    }
}

} // namespace orvia::assetbrowser
