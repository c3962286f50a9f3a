#include "assetbrowser/legacy/VaranoxFontSlots.h"

#include "assetbrowser/legacy/VaranoxFontThumbnail.h"
#include "mainframe/MainFrame.h"
#include "views/MfcglView.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "text/window/Window2D.h"
#include "views/legacy/VnxFontFile.h"
#include "views/legacy/VnxFontSet.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace orvia::assetbrowser {

namespace {

const QString kVaranoxLowerBank = QStringLiteral("Alt + ");
const QString kVaranoxUpperBank = QStringLiteral("Alt + Shift + ");
constexpr qsizetype kVaranoxUpperKeyLength = 15;
constexpr int32_t kVaranoxBankSlots = 8;
// A font record's face holds up to 32 characters.
constexpr qsizetype kVaranoxTypefaceLimit = 32;
// The main frame's custom font editor takes a font file for this number.
constexpr int32_t kVaranoxEditorFontFile = -1;

// The canvas window comes to the top of the workspace.
void RaiseVaranoxCanvas()
{
    CMfcglView* view = GetActiveMfcglView();
    QMdiSubWindow* frame = view ? view->FrameWindow() : nullptr;
    if (!frame)
        return;
    if (frame->isMinimized())
        frame->showNormal();
    frame->raise();
    if (QMdiArea* area = frame->mdiArea())
        area->setActiveSubWindow(frame);
}

QString VaranoxFileNameOf(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

const VaranoxSlotEntry& VaranoxEmptyEntry()
{
    static const VaranoxSlotEntry empty;
    return empty;
}

} // namespace

CVaranoxFontSlots::CVaranoxFontSlots()
    : m_receiver([this](uint32_t message, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
          if (message == msg::UWM_LEGACY_FONTS_CHANGED)
              SyncWithFontSet();
          return 0;
      })
{
}

CVaranoxFontSlots::~CVaranoxFontSlots()
{
    m_receiver.Detach();
    if (m_watched)
        m_watched->UnregisterWindow(m_receiver.Ref());
}

void CVaranoxFontSlots::WatchFontSet()
{
    legacy::CVnxFontSet* fonts = FontSet();
    if (!fonts || fonts == m_watched)
        return;
    if (m_watched)
        m_watched->UnregisterWindow(m_receiver.Ref());
    m_watched = fonts;
    fonts->RegisterWindow(m_receiver.Ref());
    SyncWithFontSet();
}

legacy::CVnxFontSet* CVaranoxFontSlots::FontSet() const
{
    if (m_fonts)
        return m_fonts;
    return dynamic_cast<legacy::CVnxFontSet*>(Service<ILegacyFontTable>());
}

const VaranoxSlotEntry& CVaranoxFontSlots::Entry(int32_t slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        return VaranoxEmptyEntry();
    return m_entries[static_cast<size_t>(slot)];
}

bool CVaranoxFontSlots::HasFontFile(int32_t slot) const
{
    return !Entry(slot).fullPath.isEmpty();
}

void CVaranoxFontSlots::Changed(int32_t slot)
{
    if (m_changed && slot >= 0 && slot < kSlotCount)
        m_changed(slot);
}

void CVaranoxFontSlots::SelectSlot(int32_t slot)
{
    if (slot < kNoSlot || slot >= kSlotCount || slot == m_selected)
        return;
    const int32_t old = m_selected;
    m_selected = slot;
    Changed(old);
    Changed(slot);
}

QString CVaranoxFontSlots::HotKeyText(int32_t slot) const
{
    if (!HasFontFile(slot))
        return QString();
    return slot < kVaranoxBankSlots ? kVaranoxLowerBank + QString::number(slot + 1)
                                    : kVaranoxUpperBank + QString::number(slot - kVaranoxBankSlots + 1);
}

int32_t CVaranoxFontSlots::SlotOfHotKey(const QString& hotKey)
{
    QChar digit;
    int32_t bank = 0;
    if (hotKey.size() == kVaranoxUpperKeyLength && hotKey.startsWith(kVaranoxUpperBank)) {
        digit = hotKey[kVaranoxUpperBank.size()];
        bank = kVaranoxBankSlots;
    } else if (hotKey.startsWith(kVaranoxLowerBank) && hotKey.size() > kVaranoxLowerBank.size()) {
        digit = hotKey[kVaranoxLowerBank.size()];
    } else {
        return kNoSlot;
    }
    if (digit < QLatin1Char('1') || digit > QLatin1Char('8'))
        return kNoSlot;
    return bank + digit.digitValue() - 1;
}

void CVaranoxFontSlots::TakePath(int32_t slot, const QString& path)
{
    VaranoxSlotEntry& entry = m_entries[static_cast<size_t>(slot)];
    entry.fileName = VaranoxFileNameOf(path);
    if (entry.fullPath != path) {
        entry.fullPath = path;
        entry.thumbnail = QImage();
    }
    Changed(slot);
}

bool CVaranoxFontSlots::LoadFontFile(const QString& path, QString* error)
{
    legacy::CVnxFontSet* fonts = FontSet();
    if (!fonts || m_selected < 0 || m_selected >= kSlotCount)
        return false;
    std::unique_ptr<legacy::VnxFontData> font = legacy::MakeOrviaFont(path, error);
    if (!font)
        return false;
    // The set takes the last loaded font's colour table.
    if (font->palette.size() == fonts->Palette().size())
        std::copy(font->palette.begin(), font->palette.end(), fonts->Palette().begin());
    font->fileName = path;
    fonts->InstallSlot(m_selected, std::move(font));
    m_entries[static_cast<size_t>(m_selected)].thumbnail = QImage();
    m_entries[static_cast<size_t>(m_selected)].fullPath.clear();
    TakePath(m_selected, path);
    return true;
}

bool CVaranoxFontSlots::ApplySlot(int32_t slot)
{
    legacy::CVnxFontSet* fonts = FontSet();
    const legacy::VnxFontData* font = fonts ? fonts->Font(slot) : nullptr;
    if (!font)
        return false;
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (!document)
        return true;
    if (CSceneGraph* scene = document->GetCurrentScene()) {
        CNodeList nodes;
        scene->CollectNodes(nodes, CSceneGraph::kAllNodes, false, nullptr);
        for (CNode* node : nodes.Nodes()) {
            if (auto* window = dynamic_cast<CWindow2D*>(node ? node->GetPrimitive() : nullptr))
                window->AttachLegacyFonts(fonts);
        }
    }
    // The canvas document's current font is the program's: the font bar
    // shows it and the properties window follows the change notice.
    LOGFONTA chosen = font->logFont;
    document->RestoreTextStyle(chosen, document->GetCurrentTextEffects(), document->GetCurrentTextStyleNumber());
    document->UpdateFontTools(false);
    document->UpdateAllViews(nullptr, hint::kFontChosen, &chosen);
    RaiseVaranoxCanvas();
    return true;
}

void CVaranoxFontSlots::SyncWithFontSet()
{
    legacy::CVnxFontSet* fonts = FontSet();
    if (!fonts)
        return;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        const QString path = fonts->FontName(slot);
        if (path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))) {
            TakePath(slot, path);
        } else {
            m_entries[static_cast<size_t>(slot)] = VaranoxSlotEntry{};
            Changed(slot);
        }
    }
}

void CVaranoxFontSlots::ClearEntry(int32_t slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    m_entries[static_cast<size_t>(slot)] = VaranoxSlotEntry{};
    Changed(slot);
}

QImage CVaranoxFontSlots::Thumbnail(int32_t slot, int32_t side)
{
    if (slot < 0 || slot >= kSlotCount || !HasFontFile(slot))
        return QImage();
    VaranoxSlotEntry& entry = m_entries[static_cast<size_t>(slot)];
    if (entry.thumbnail.isNull() || entry.thumbnailSide != side) {
        legacy::CVnxFontSet* fonts = FontSet();
        const legacy::VnxFontData* font = fonts ? fonts->Font(slot) : nullptr;
        entry.thumbnail = font ? RenderVaranoxFontThumbnail(*font, side) : QImage();
        entry.thumbnailSide = side;
    }
    return entry.thumbnail;
}

QStringList CVaranoxFontSlots::FontInfoLines(int32_t slot) const
{
    if (!HasFontFile(slot))
        return {};
    legacy::CVnxFontSet* fonts = FontSet();
    const legacy::VnxFontData* font = fonts ? fonts->Font(slot) : nullptr;
    if (!font)
        return {QStringLiteral("UNAVAILABLE")};
    QStringList lines;
    if (!font->displayName.isEmpty())
        lines.push_back(QStringLiteral("Typeface: %1").arg(font->displayName));
    lines.push_back(QStringLiteral("Name 1: %1").arg(font->name));
    lines.push_back(QStringLiteral("Name 2: %1").arg(font->description));
    return lines;
}

bool CVaranoxFontSlots::SelectVaranoxFontByName(const QString& typeface)
{
    legacy::CVnxFontSet* fonts = FontSet();
    const QString wanted = typeface.left(kVaranoxTypefaceLimit);
    if (!fonts || wanted.isEmpty())
        return false;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        const legacy::VnxFontData* font = fonts->Font(slot);
        if (!font)
            continue;
        const QString face = QString::fromLatin1(font->logFont.lfFaceName,
                                                 qsizetype(qstrnlen(font->logFont.lfFaceName,
                                                                    sizeof font->logFont.lfFaceName)));
        if (face.left(kVaranoxTypefaceLimit) == wanted || font->displayName.left(kVaranoxTypefaceLimit) == wanted) {
            SelectSlot(slot);
            return true;
        }
    }
    return false;
}

bool CVaranoxFontSlots::OpenCustomFontEditor(int32_t slot)
{
    CMainFrame* frame = Service<CMainFrame>();
    return frame && frame->OpenFontEditor(Entry(slot).fullPath, kVaranoxEditorFontFile);
}

bool CVaranoxFontSlots::SelectSlotByHotKey(const QString& hotKey)
{
    const int32_t slot = SlotOfHotKey(hotKey);
    if (slot == kNoSlot || !HasFontFile(slot))
        return false;
    ApplySlot(slot);
    SelectSlot(slot);
    Changed(slot);
    return true;
}

} // namespace orvia::assetbrowser
