// CBrowserFrame's messages: the file changes its document's watch posts,
// the main frame's layout restore over an open window and its selection of
// a font style.

#include "assetbrowser/frame/BrowserFrameWnd.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserviews/BrowserIconView.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/fonts/FontStyleApplier.h"
#include "assetbrowser/legacy/VaranoxFontSlots.h"
#include "mainframe/ports/LegacyFontKeys.h"
#include "platform/services/ServiceSlot.h"
#include "platform/registry/RegistryStore.h"
#include "platform/messaging/WindowMessages.h"

#include <QFileInfo>
#include <QMdiArea>

#include <algorithm>
#include <cstring>

namespace orvia::assetbrowser {

namespace {

// The style current in the font icon view while it is shown, or null.
const assetdb::FontStyleRecord* FrameCurrentIconStyle(const CBrowserFrame& frame)
{
    if (frame.AssetType() != kAssetFonts || frame.ViewType() != kViewIcons)
        return nullptr;
    auto* icons = dynamic_cast<CBrowserIconView*>(frame.ActiveView());
    if (!icons)
        return nullptr;
    const CBrowserFontStyles& fonts = frame.Document()->Fonts();
    return fonts.GetFontStyle(fonts.FontStyleIndexFromId(icons->CurrentKey()));
}

// The style found becomes the views' current one, its RGB font registered.
bool FrameSelectFoundStyle(CBrowserDoc& document, const assetdb::FontStyleRecord* style)
{
    if (!style)
        return false;
    const assetdb::FontStyleRecord found = *style;
    document.SelectRecord(found.id);
    if (found.bitmapFontId != 0)
        RegisterBitmapFont(document, found);
    return true;
}

} // namespace

intptr_t CBrowserFrame::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case msg::UWM_BROWSER_MESSAGE_FILE_CHANGED:
        OnWatchedFileChanged(kAssetMessages, static_cast<int32_t>(wParam));
        return 0;
    case msg::UWM_BROWSER_IMAGE_FILE_CHANGED:
        OnWatchedFileChanged(kAssetImages, static_cast<int32_t>(wParam));
        return 0;
    case msg::UWM_BROWSER_MESSAGE_FILE_STATE:
        SetRecordFileState(kAssetMessages, static_cast<int32_t>(wParam), lParam != 0);
        return 0;
    case msg::UWM_BROWSER_IMAGE_FILE_STATE:
        SetRecordFileState(kAssetImages, static_cast<int32_t>(wParam), lParam != 0);
        return 0;
    default:
        return 0;
    }
}

void CBrowserFrame::OnWatchedFileChanged(int32_t kind, int32_t fileId)
{
    const bool messages = kind == kAssetMessages;
    const QString path =
        messages ? m_document->WatchedMessagePath(fileId) : m_document->WatchedBitmapPath(fileId);
    if (path.isNull())
        return;
    const int32_t index = messages ? m_document->MessageIndexOfPath(path) : m_document->BitmapIndexOfPath(path);
    if (index < 0)
        return;
    // The disk decides rather than the change: ids start again with every
    // page, so a change posted before the page was reloaded may name
    // another file by now; removed and renamed-away files are not there.
    SetRecordFileState(kind, index, QFileInfo::exists(path));
}

void CBrowserFrame::SetRecordFileState(int32_t kind, int32_t index, bool present)
{
    if (kind == kAssetMessages) {
        m_document->SetMessageFileState(index, present);
        NotifyView(m_active, kHintMessageFileState, index);
    } else if (kind == kAssetImages) {
        m_document->SetBitmapFileState(index, present);
        NotifyView(m_active, kHintImageFileState, index);
    }
}

void CBrowserFrame::RestoreStoredBarState()
{
    if (m_keyName.isEmpty())
        return;
    const std::optional<CRegistryStore::Value> bars =
        orvia::ServiceOrDefault<CRegistryStore>().GetValue(m_keyName, QStringLiteral("BarState"));
    if (bars && bars->type == CRegistryStore::ValueType::Binary)
        RestoreBarState(QByteArray(reinterpret_cast<const char*>(bars->bytes.data()),
                                   static_cast<qsizetype>(bars->bytes.size())));
}

void CBrowserFrame::RestoreSettings(const QString& key, bool withBars)
{
    const int32_t shownKind = m_assetKind;
    const int32_t shownView = m_viewKind;
    m_storedRect.reset();
    ReadSettings(key);
    if (m_storedRect) {
        QPoint topLeft = m_storedRect->topLeft();
        if (QMdiArea* area = mdiArea())
            topLeft = area->viewport()->mapFromGlobal(topLeft);
        setGeometry(QRect(topLeft, m_storedRect->size()));
    }
    const int32_t iconSize = m_iconSize;
    if (m_assetKind != shownKind || m_viewKind != shownView || !m_active)
        ShowViewForKind();
    SetIconSize(iconSize);
    if (withBars)
        RestoreStoredBarState();
}

bool CBrowserFrame::SelectStyleByKey(const uint8_t* guid)
{
    constexpr size_t kStyleGuidBytes = sizeof assetdb::FontStyleRecord{}.effects.guid;
    // A text without a style of the browser carries no GUID.
    if (!guid || std::all_of(guid, guid + kStyleGuidBytes, [](uint8_t byte) { return byte == 0; }))
        return false;
    const assetdb::FontStyleRecord* current = FrameCurrentIconStyle(*this);
    if (current && std::memcmp(current->effects.guid, guid, kStyleGuidBytes) == 0)
        return true;
    return FrameSelectFoundStyle(*m_document, m_document->Fonts().FindFontStyleByGuid(guid));
}

bool CBrowserFrame::SelectStyleByFontName(const QString& name)
{
    // The name as a font's face holds it: 31 characters at most.
    const QString face = name.left(static_cast<qsizetype>(sizeof LogFontA{}.lfFaceName) - 1);
    // A loaded legacy machine font of that face is one of the legacy
    // slots, not a style.
    auto* slots = dynamic_cast<CVaranoxFontSlots*>(Service<ILegacyFontKeys>());
    if (slots && slots->SelectVaranoxFontByName(face))
        return true;
    const assetdb::FontStyleRecord* current = FrameCurrentIconStyle(*this);
    if (current && current->bitmapFontId != 0 && current->styleName == face)
        return true;
    return FrameSelectFoundStyle(*m_document, m_document->Fonts().FindFontStyleByName(face));
}

} // namespace orvia::assetbrowser
