#include "views/legacy/VnxFontSet.h"

#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kVnxDisplayNameLimit = 31;
// A font view rebuilds its lists from the set; it never waits for more.
constexpr uint32_t kVnxNotifyTimeoutMs = 5000;

} // namespace

namespace orvia::legacy {

CVnxFontSet::CVnxFontSet() = default;

CVnxFontSet::~CVnxFontSet()
{
    for (int32_t slot = 0; slot < kFontCount; ++slot)
        ReleaseSlot(slot);
    NotifyWindows();
}

void CVnxFontSet::ReleaseSlot(int32_t slot)
{
    if (IsValidFontIndex(slot))
        m_fonts[static_cast<size_t>(slot)].reset();
}

QString CVnxFontSet::ResolveFontPath(const QString& name) const
{
    if (QFileInfo(name).isAbsolute() || m_fontFolder.isEmpty())
        return name;
    return QDir(m_fontFolder).filePath(name);
}

void CVnxFontSet::LoadSlot(int32_t slot, const QString& name, bool notify)
{
    if (!IsValidFontIndex(slot))
        return;
    const auto index = static_cast<size_t>(slot);
    if (m_fonts[index] && name.compare(m_names[index], Qt::CaseInsensitive) == 0) {
        if (notify)
            NotifyWindows();
        return;
    }
    ReleaseSlot(slot);
    m_names[index] = name;
    if (!name.isEmpty()) {
        std::unique_ptr<VnxFontData> font = MakeOrviaFont(ResolveFontPath(name), nullptr);
        if (font) {
            if (font->palette.size() == m_palette.size())
                std::copy(font->palette.begin(), font->palette.end(), m_palette.begin());
            InstallSlot(slot, std::move(font));
        }
    }
    if (notify)
        NotifyWindows();
}

void CVnxFontSet::InstallSlot(int32_t slot, std::unique_ptr<VnxFontData> font)
{
    if (!IsValidFontIndex(slot))
        return;
    const auto index = static_cast<size_t>(slot);
    ReleaseSlot(slot);
    if (!font)
        return;
    font->displayName = QStringLiteral("Varanox! (%1) %2").arg(slot).arg(font->name).left(kVnxDisplayNameLimit);
    m_names[index] = font->fileName;
    m_fonts[index] = std::move(font);
}

const VnxFontData* CVnxFontSet::Font(int32_t slot) const
{
    return IsValidFontIndex(slot) ? m_fonts[static_cast<size_t>(slot)].get() : nullptr;
}

QString CVnxFontSet::FontName(int32_t index) const
{
    return IsValidFontIndex(index) ? m_names[static_cast<size_t>(index)] : QString();
}

void CVnxFontSet::RegisterWindow(const ReceiverRef& window)
{
    m_windows.push_back(window);
}

void CVnxFontSet::UnregisterWindow(const ReceiverRef& window)
{
    const auto found = std::find(m_windows.begin(), m_windows.end(), window);
    if (found != m_windows.end())
        m_windows.erase(found);
}

void CVnxFontSet::NotifyWindows()
{
    // A copy: a window may register or leave while it handles the notice.
    const std::vector<ReceiverRef> windows = m_windows;
    for (const ReceiverRef& window : windows) {
        if (!window.IsAlive())
            continue;
        SendMessage(window, msg::UWM_LEGACY_FONTS_CHANGED, 0, 0,
                    std::make_unique<ValuePayload<ILegacyFontTable*>>(this), kVnxNotifyTimeoutMs);
    }
}

const ILegacyFontTable::BitmapFont* CVnxFontSet::GetBitmapFont(int32_t index) const
{
    const VnxFontData* font = Font(index);
    return font ? &font->bitmapFont : nullptr;
}

bool CVnxFontSet::HasSpecialChar(int32_t index, uint32_t code) const
{
    const VnxFontData* font = Font(index);
    return font && font->IsLowered(code);
}

} // namespace orvia::legacy
