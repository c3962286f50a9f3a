// CFrameBufferLeitch: options (keyer, ANC pass-through, genlock timing), the
// output mode, the line offset, the pre-roll, the graphics channel and the
// advanced settings.

#include "output/effectsboard/framebuffer/FrameBufferLeitch.h"

#include "output/effectsboard/EffectsBoardVocabulary.h"
#include "output/ports/BoardSettingsDialogs.h"
#include "output/ports/OutputPlugins.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/PluginEvents.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr int32_t kLeitchAncOnValue = 17;
constexpr const char* kLeitchSettingsSection = "Settings";
constexpr const char* kLeitchReverseKey = "Reverse FB Assignment";
// The program event of a changed keyer, with the frame buffer's number.
constexpr int32_t kLeitchKeyerChangedEvent = 17;

} // namespace

bool CFrameBufferLeitch::SetOption(int32_t number, int32_t value)
{
    const bool base = CSimulatedFrameBuffer::SetOption(number, value);
    CLeitchRenderer* renderer = Renderer();
    switch (number) {
    case kOptionKeyerOff:
    case kOptionKeyerOn: {
        if (!renderer || Failed(renderer->EnableKeyer(number == kOptionKeyerOn)))
            return false;
        // The board family's plug-in follows the keyer.
        IOutputPlugins* plugins = Service<IOutputPlugins>();
        IPluginEvents* events = Service<IPluginEvents>();
        if (plugins && events && !plugins->FindPluginByTitle(QString::fromLatin1(kVexoFamilyTitle)).IsNull())
            events->FireEventEx(kLeitchKeyerChangedEvent, Variant::FromInt(GetNumber()));
        return true;
    }
    case kOptionAncOn:
    case kOptionAncOff:
        return SetAnc(number == kOptionAncOn);
    case kOptionHorizontalTiming:
    case kOptionVerticalTiming:
        return SetGenlockTiming(number == kOptionHorizontalTiming, value);
    default:
        return base;
    }
}

bool CFrameBufferLeitch::SetAnc(bool on)
{
    CLeitchRenderer* renderer = Renderer();
    if (!renderer)
        return false;
    const CLtvDdrEntries& entries = renderer->Entries();
    if (renderer->IsVexo2()) {
        int32_t value = 0;
        if (Failed(entries.SdiGetAncPassThrough2(renderer->Handle(), 0, &value)))
            return false;
        value = on ? value | 1 : value & ~1;
        return Succeeded(entries.SdiSetAncPassThrough2(renderer->Handle(), 0, value));
    }
    return Succeeded(entries.SdiSetAncPassThrough(renderer->Handle(), on ? kLeitchAncOnValue : 0));
}

void CFrameBufferLeitch::SetOutputMode(uint32_t mode)
{
    m_outputMode = std::min(mode, kMaxOutputMode);
}

void CFrameBufferLeitch::SetLineOffset(int32_t lines)
{
    // The framestores are cleared whole: with no offset.
    m_lineOffset.store(0);
    if (CLeitchRenderer* renderer = Renderer())
        renderer->ClearHiddenFramestores();
    m_lineOffset.store(lines);
}

int32_t CFrameBufferLeitch::GetMinimumPreroll() const
{
    CLeitchRenderer* renderer = Renderer();
    return renderer ? std::max(kMinimumDelay, renderer->GetPipelineDelay()) : 0;
}

int32_t CFrameBufferLeitch::GetPreloadLimit() const
{
    return std::min(GetMinimumPreroll(), kPreloadCap);
}

int32_t CFrameBufferLeitch::GetPreroll() const
{
    return std::max(m_preroll, GetMinimumPreroll());
}

int32_t CFrameBufferLeitch::SetPreroll(int32_t frames)
{
    const int32_t minimum = GetMinimumPreroll();
    const int32_t limit = GetPreloadLimit();
    int32_t count = frames;
    if (count < minimum)
        count = minimum;
    if (count >= limit)
        count = limit;
    m_preroll = count;
    if (CLeitchRenderer* renderer = Renderer())
        renderer->StartPipeline(CLeitchRenderer::kAnimation, count, 0);
    return m_preroll;
}

QString CFrameBufferLeitch::GetBufferName() const
{
    CLeitchRenderer* renderer = Renderer();
    return renderer ? QStringLiteral(" Graphics %1").arg(renderer->GraphicsChannel() + 1) : QString();
}

int32_t CFrameBufferLeitch::GetActiveOutputBuffer() const
{
    // The graphics channel, counted from 1 as it is set.
    CLeitchRenderer* renderer = Renderer();
    return renderer ? renderer->GraphicsChannel() + 1 : 0;
}

bool CFrameBufferLeitch::SetActiveOutputBuffer(int32_t value)
{
    CLeitchRenderer* renderer = Renderer();
    if (!renderer || IsPlaying() || Failed(renderer->SetGraphicsChannel(value)))
        return false;
    SetStatusText(QStringLiteral("%1 active on FB%2").arg(GetBufferName()).arg(GetNumber()));
    return true;
}

bool CFrameBufferLeitch::IsReverseAssignmentSet()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kLeitchSettingsSection, kLeitchReverseKey, 0) != 0;
}

bool CFrameBufferLeitch::AdvancedSettings(void* parent)
{
    if (IsPlaying()) {
        PromptRequest request;
        request.text = QStringLiteral("Cannot configure Advanced Settings while playing to output");
        request.icon = PromptIcon::Warning;
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
        return false;
    }
    IBoardSettingsDialogs* dialogs = Service<IBoardSettingsDialogs>();
    if (!dialogs)
        return false;
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    EffectsBoardAdvancedSettings settings;
    settings.boardNumber = GetBoardNum();
    settings.optionWord = m_boardOptions;
    settings.outputMode = m_outputMode;
    settings.lineOffset = GetLineOffset();
    settings.reverseAssignment = store.GetProfileInt(kLeitchSettingsSection, kLeitchReverseKey, 0) != 0;
    if (!dialogs->EditEffectsBoardSettings(parent, &settings))
        return false;
    m_boardOptions = settings.optionWord;
    SetOutputMode(settings.outputMode);
    SetLineOffset(settings.lineOffset);
    store.WriteProfileInt(QString::fromLatin1(kLeitchSettingsSection), QString::fromLatin1(kLeitchReverseKey),
                          settings.reverseAssignment ? 1 : 0);
    return true;
}

} // namespace orvia
