#include "scene/control/SDMixerPrimitive.h"

#include "scene/control/SDMixLayerLevel.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveBytes.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SDMixerView.h"
#include "scene/ports/TimelineControlHost.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cmath>

namespace {

using orvia::ISDMixerLibrary;
using orvia::SDMixFieldRecord;

constexpr int32_t kSDMixVersionWithoutSettings = 2;
constexpr int32_t kSDMixVersionWithExtraWord = 1;
constexpr int32_t kSDMixVersionWithDirection = 5;

// Field record words.
constexpr size_t kSDMixFieldHold = 0;
constexpr uint32_t kSDMixFieldKeptBit = 1;
constexpr size_t kSDMixFieldFirstLevel = 6;
constexpr size_t kSDMixFieldLastLevel = 9;
constexpr int32_t kSDMixInputCount = 4;
constexpr int32_t kSDMixRawKeyLevel = 100;
constexpr int32_t kSDMixKeySourceMode = 4;
constexpr int32_t kSDMixKeySource = 3;
constexpr int32_t kSDMixDelayPauseType = 2;
constexpr int32_t kSDMixPauseOnEvenField = 1;
constexpr int32_t kSDMixPauseOnOddField = 5;
constexpr uint32_t kSDMixEndlessHold = 0x7FFFFFFF;
constexpr float kSDMixLevelFactor = 2.55f;
constexpr int32_t kSDMixMaxLevel = 255;

std::unique_ptr<CPrimitive> MakeSDMix(int32_t, int32_t)
{
    return std::make_unique<CSDMixerPrimitive>();
}

ISDMixerLibrary* AvailableSDMixerLibrary()
{
    ISDMixerLibrary* library = orvia::Service<ISDMixerLibrary>();
    return library && library->IsAvailable() ? library : nullptr;
}

void ShowSDMixerFailure(const char* text)
{
    orvia::PromptRequest request;
    request.text = QString::fromLatin1(text);
    request.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

// A level of 0-255 from a percentage: the factor as the 32-bit float it is
// stored as, the product in double precision, half away from zero.
int32_t SDMixFieldLevel(float step, int32_t field, int32_t start)
{
    const float percent = step * static_cast<float>(field) + static_cast<float>(start);
    const double level = std::round(static_cast<double>(percent) * static_cast<double>(kSDMixLevelFactor));
    return static_cast<int32_t>(std::clamp(level, 0.0, static_cast<double>(kSDMixMaxLevel)));
}

// The selector of a channel: its source + 1.
uint32_t SDMixSelectorOf(const CSDMixerPrimitive::Channel& channel)
{
    return static_cast<uint32_t>(channel.source) + 1u;
}

} // namespace

CSDMixerPrimitive::CSDMixerPrimitive()
{
    SetTypeId(orvia::ptype::SDMix);
    SetRenderPassMask(orvia::ptype::kMaskTimelineControl);
}

CSDMixerPrimitive::~CSDMixerPrimitive() = default;

void CSDMixerPrimitive::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::SDMix, &MakeSDMix);
}

bool CSDMixerPrimitive::BothRecorded() const
{
    return m_header[kHeaderRecorded] != 0 && m_settings.playBlock[kPlayRecorded] != 0;
}

bool CSDMixerPrimitive::NeitherRecorded() const
{
    return m_header[kHeaderRecorded] == 0 && m_settings.playBlock[kPlayRecorded] == 0;
}

void CSDMixerPrimitive::SetMix(const orvia::SDMixEffectHeader& header, std::span<const SDMixFieldRecord> fields,
                               const MixSettings& settings)
{
    m_settings = settings;
    m_fields.assign(fields.begin(), fields.end());
    m_header = header;
    m_loadedFromFile = false;
}

void CSDMixerPrimitive::SetLoadPending(bool pending)
{
    m_loadPending = pending;
    if (pending) {
        m_loaded = false;
    }
}

void CSDMixerPrimitive::SetFrameGates(bool open, bool held)
{
    m_frameGateOpen = open;
    m_frameGateHeld = held;
}

bool CSDMixerPrimitive::Prepare(uint32_t effectId)
{
    if (!orvia::Service<ISDMixerLibrary>() || !m_loadPending) {
        return false;
    }
    const bool loaded = m_loaded || LoadMix(effectId);
    const bool started = Start(effectId);
    m_loadPending = false;
    return started && loaded;
}

bool CSDMixerPrimitive::LoadMixNow()
{
    ISDMixerLibrary* library = AvailableSDMixerLibrary();
    if (!library || library->Capability(ISDMixerLibrary::kScheduleCapability) == 0) {
        return false;
    }
    return LoadMix(kPreloadEffectId);
}

bool CSDMixerPrimitive::Start(uint32_t effectId)
{
    ISDMixerLibrary* library = AvailableSDMixerLibrary();
    if (!library) {
        return false;
    }
    bool started = true;
    if (library->Capability(ISDMixerLibrary::kScheduleCapability) != 0) {
        started = library->Schedule(effectId) == 0;
    }
    Trigger(false);
    return started;
}

bool CSDMixerPrimitive::Trigger(bool flag)
{
    int32_t& position = m_settings.playBlock[kPlayPosition];
    position = m_settings.playBlock[kPlayFieldCount] - 1;
    orvia::ISDMixerView* view = orvia::Service<orvia::ISDMixerView>();
    if (!orvia::Service<orvia::ITimelineControlHost>() || !view) {
        return false;
    }
    if (NeitherRecorded() && !m_fields.empty() && m_fields.front().words[kSDMixFieldHold] != 0) {
        position = m_runBackwards != 0 ? 0 : static_cast<int32_t>(m_fields.size());
    }
    view->PostTrigger(flag, this);
    return true;
}

void CSDMixerPrimitive::ApplyDisplayOptions() const
{
    if (orvia::ITimelineControlHost* host = orvia::Service<orvia::ITimelineControlHost>()) {
        const uint32_t flags = m_header[kHeaderFlags];
        host->SetMixDisplayOptions((flags & kFlagFirstDisplayOption) != 0, (flags & kFlagSecondDisplayOption) != 0);
    }
}

bool CSDMixerPrimitive::ApplyPauses()
{
    ISDMixerLibrary* library = AvailableSDMixerLibrary();
    CNode* node = GetOwnerNode();
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    if (!library || library->Capability(ISDMixerLibrary::kPauseCapability) == 0 || !scene) {
        return false;
    }
    int64_t field = 2 * static_cast<int64_t>(node->GetStartFrame());
    for (SDMixFieldRecord& record : m_fields) {
        uint32_t& word = record.words[kSDMixFieldHold];
        bool hold = false;
        uint32_t holdCount = 0;
        const int32_t frame = static_cast<int32_t>(field / 2);
        CNode* pauses = field != 0 && scene->IsPausedAt(frame, 0) ? scene->GetPauseNode() : nullptr;
        int32_t enabled = 0;
        int32_t type = 0;
        int32_t timeout = 0;
        if (pauses && pauses->GetPauseInfo(frame, &enabled, &type, &timeout)) {
            const bool even = field % 2 == 0;
            hold = (enabled == kSDMixPauseOnEvenField && even) || (enabled == kSDMixPauseOnOddField && !even);
            holdCount = type == kSDMixDelayPauseType ? static_cast<uint32_t>(timeout) : kSDMixEndlessHold;
        }
        word = hold ? (holdCount * 2u) | (word & kSDMixFieldKeptBit) : word & kSDMixFieldKeptBit;
        ++field;
    }
    return true;
}

bool CSDMixerPrimitive::LoadMix(uint32_t effectId)
{
    ISDMixerLibrary* library = AvailableSDMixerLibrary();
    if (!library) {
        return false;
    }
    ApplyPauses();
    ApplyDisplayOptions();
    orvia::SDMixEffectHeader header = m_header;
    header[kHeaderFlags] &= kCreationFlags;
    ISDMixerLibrary::Handle effects = 0;
    if (library->CreateEffects(header, &effects) != 0) {
        ShowSDMixerFailure("Error Creating SDMixer Effect");
        return false;
    }
    if (library->AddEffect(effects, effectId) != 0) {
        ShowSDMixerFailure("Error Adding SDMixer Effect");
        return false;
    }
    if (library->AddFields(effects, 0, static_cast<int32_t>(m_fields.size()), m_fields.data()) != 0) {
        ShowSDMixerFailure("Error Adding SDMixer Fields");
        return false;
    }
    const int32_t sent = library->SendEffects(effects);
    if (sent == ISDMixerLibrary::kOutOfMemory) {
        ShowSDMixerFailure("Out of Memory. SDMixer Effect too complicated.");
    } else if (sent != 0) {
        ShowSDMixerFailure("Error Loading SDMixer Effects");
    } else {
        m_loaded = true;
    }
    if (library->DeleteEffects(effects) != 0) {
        ShowSDMixerFailure("Error Deleting SDMixer Effects");
        return false;
    }
    return sent == 0;
}

void CSDMixerPrimitive::BuildFields()
{
    BuildFieldsFor(true);
}

void CSDMixerPrimitive::RecordFields()
{
    BuildFieldsFor(false);
}

void CSDMixerPrimitive::BuildFieldsFor(bool warnOnNewConfiguration)
{
    std::array<Channel, 3>& channels = m_settings.channels;
    std::array<int32_t, 10>& levels = m_settings.playBlock;
    if (!BothRecorded()) {
        for (size_t k = 0; k < channels.size(); ++k) {
            levels[kPlayLevels + 2 * k] = channels[k].level;
            levels[kPlayLevels + 2 * k + 1] = channels[k].level;
        }
    }
    const std::array<uint32_t, 4> before = {m_header[kHeaderChannelSelector], m_header[kHeaderChannelSelector + 1],
                                            m_header[kHeaderChannelSelector + 2], m_header[kHeaderKeySelector]};
    const int32_t modeA = m_settings.modes[0];
    const int32_t modeB = m_settings.modes[1];
    uint32_t keySelector = m_header[kHeaderKeySelector];
    int32_t keyChannel = -1;
    bool dual = false;
    uint32_t selector0 = 0;
    bool active1 = channels[1].enabled != 0;
    bool active2 = channels[2].enabled != 0;
    if (modeA == kModeNone && modeB == kModeNone) {
        keySelector = 0;
    } else {
        const int32_t keyMode = modeB != kModeNone ? modeB : modeA;
        dual = modeA != kModeNone && modeB != kModeNone;
        if (keyMode >= 0 && keyMode <= 2) {
            keyChannel = keyMode;
        } else if (keyMode == kSDMixKeySourceMode) {
            for (int32_t k = 0; k < 3 && keyChannel < 0; ++k) {
                keyChannel = channels[k].source == kSDMixKeySource ? k : -1;
            }
        }
        if (keyChannel >= 0) {
            keySelector = SDMixSelectorOf(channels[keyChannel]);
        }
    }
    if (dual) {
        selector0 = modeA == 0 ? SDMixSelectorOf(channels[0]) : 0;
        active1 = modeA == 1;
        active2 = modeA == 2 || modeA == kSDMixKeySourceMode;
    } else {
        selector0 = channels[0].enabled != 0 ? SDMixSelectorOf(channels[0]) : 0;
    }
    const std::array<uint32_t, 3> selectors = {selector0,
                                               active1 ? SDMixSelectorOf(channels[1]) : 0,
                                               active2 ? SDMixSelectorOf(channels[2]) : 0};
    m_header[kHeaderChannelSelector] = selectors[0];
    m_header[kHeaderChannelSelector + 1] = selectors[1];
    m_header[kHeaderChannelSelector + 2] = selectors[2];
    m_header[kHeaderKeySelector] = keySelector;

    const int32_t count = static_cast<int32_t>(m_fields.size());
    std::array<float, 3> steps{};
    for (size_t k = 0; k < steps.size(); ++k) {
        const float span = static_cast<float>(levels[kPlayLevels + 2 * k + 1]) - static_cast<float>(levels[kPlayLevels + 2 * k]);
        steps[k] = count > 1 ? span / static_cast<float>(count - 1) : 0.0f;
    }
    for (int32_t i = 0; i < count; ++i) {
        SDMixFieldRecord& record = m_fields[static_cast<size_t>(i)];
        std::fill(record.words + kSDMixFieldFirstLevel, record.words + kSDMixFieldLastLevel + 1, 0u);
        std::fill(record.words + 1, record.words + 1 + kSDMixInputCount, i == 0 ? 1u : 0u);
        std::array<int32_t, 3> fieldLevels{};
        for (size_t k = 0; k < fieldLevels.size(); ++k) {
            fieldLevels[k] = SDMixFieldLevel(steps[k], i, levels[kPlayLevels + 2 * k]);
            orvia::SetLayerLevel(selectors[k], record, fieldLevels[k]);
        }
        if (keySelector != 0) {
            orvia::SetLayerLevel(keySelector, record, keyChannel >= 0 ? fieldLevels[keyChannel] : kSDMixRawKeyLevel);
        }
    }
    const std::array<uint32_t, 4> after = {selectors[0], selectors[1], selectors[2], keySelector};
    if (warnOnNewConfiguration && before != after && orvia::Service<orvia::ITimelineControlHost>()) {
        ShowSDMixerFailure("Mix recorded on different configuration");
    }
}

void CSDMixerPrimitive::OnFrame(void*, int32_t* frame, void*)
{
    if (!frame || !m_frameGateOpen || m_frameGateHeld) {
        return;
    }
    const bool available = AvailableSDMixerLibrary() != nullptr;
    const orvia::ITimelineControlHost* host = orvia::Service<orvia::ITimelineControlHost>();
    CSceneGraph* scene = host && host->GetShownScene() ? host->GetShownScene() : GetSceneGraph();
    if (!scene) {
        return;
    }
    CNode* chosen = nullptr;
    int32_t ordinal = 0;
    for (CNode* node = scene->FindNodeByPrimitiveId(orvia::ptype::SDMix, nullptr, &ordinal); node;
         node = scene->FindNodeByPrimitiveId(orvia::ptype::SDMix, node, &ordinal)) {
        if (node->GetStartFrame() <= *frame && *frame <= node->GetEndFrame()
            && (!chosen || node->GetId() > chosen->GetId())) {
            chosen = node;
        }
    }
    if (chosen) {
        if (auto* mix = dynamic_cast<CSDMixerPrimitive*>(chosen->GetPrimitive())) {
            mix->PlayFieldAt(chosen, *frame, !available);
        }
    }
}

void CSDMixerPrimitive::PlayFieldAt(CNode* node, int32_t frame, bool skipLibrary)
{
    auto* mix = node ? dynamic_cast<CSDMixerPrimitive*>(node->GetPrimitive()) : nullptr;
    if (mix != this) {
        if (mix) {
            mix->PlayFieldAt(node, frame, skipLibrary);
        }
        return;
    }
    if (frame < node->GetStartFrame() || frame > node->GetEndFrame() || m_fields.empty()) {
        return;
    }
    ISDMixerLibrary* library = skipLibrary ? nullptr : orvia::Service<ISDMixerLibrary>();
    if (!skipLibrary) {
        ApplyDisplayOptions();
    }
    const int64_t last = static_cast<int64_t>(m_fields.size()) - 1;
    const int32_t index = static_cast<int32_t>(std::min<int64_t>(2 * (static_cast<int64_t>(frame) - node->GetStartFrame()), last));
    if (library) {
        ISDMixerLibrary::Handle effects = 0;
        const SDMixFieldRecord& record = m_fields.size() == 1 ? m_fields.front() : m_fields[static_cast<size_t>(index)];
        if (library->CreateEffects(m_header, &effects) != 0) {
            ShowSDMixerFailure("Failure Creating SDMixer Effects");
            return;
        }
        if (library->AddEffect(effects, kSingleFieldEffectId) != 0) {
            ShowSDMixerFailure("Failure Adding SDMixer Effect");
            return;
        }
        if (library->AddFields(effects, 0, 1, &record) != 0) {
            ShowSDMixerFailure("Failure Adding SDMixer Field");
            return;
        }
        if (library->SendEffects(effects) != 0) {
            ShowSDMixerFailure("Failure Sending SDMixer Effects");
            return;
        }
        if (library->DeleteEffects(effects) != 0) {
            ShowSDMixerFailure("Failure Deleting SDMixer Effects");
            return;
        }
    }
    const bool reversed = NeitherRecorded() && m_fields.front().words[kSDMixFieldHold] != 0
                       && orvia::Service<orvia::ISDMixerView>() && m_runBackwards != 0;
    m_settings.playBlock[kPlayPosition] = reversed ? static_cast<int32_t>(m_fields.size()) - index : index;
}

void CSDMixerPrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        Store(ar);
    } else {
        Load(ar);
    }
}

void CSDMixerPrimitive::Store(CArchive& ar)
{
    ar << kRecordVersion << static_cast<int32_t>(m_fields.size());
    for (const SDMixFieldRecord& record : m_fields) {
        for (uint32_t word : record.words) {
            ar << word;
        }
    }
    for (uint32_t word : m_header) {
        ar << word;
    }
    // Sources go to the file as their index in the view's source list.
    const orvia::ISDMixerView* view = orvia::Service<orvia::ISDMixerView>();
    for (const Channel& channel : m_settings.channels) {
        ar << (view ? view->SourceIndex(channel.source) : channel.source) << channel.level << channel.enabled;
    }
    for (int32_t mode : m_settings.modes) {
        ar << mode;
    }
    for (int32_t word : m_settings.playBlock) {
        ar << word;
    }
    ar << m_settings.spare << m_runBackwards;
}

void CSDMixerPrimitive::Load(CArchive& ar)
{
    const int32_t version = orvia::archive::ReadLong(ar);
    if (version > kRecordVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("an SD mix record of a version this program does not read"));
    }
    const int32_t count = orvia::archive::ReadLong(ar);
    const uint64_t needed = static_cast<uint64_t>(std::max(count, 0)) * sizeof(SDMixFieldRecord);
    if (count < 0 || !orvia::ArchiveHasBytes(ar, needed)) {
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName,
                                QStringLiteral("an SD mix record with more fields than bytes"));
    }
    std::vector<SDMixFieldRecord> fields;
    for (int32_t i = 0; i < count; ++i) {
        SDMixFieldRecord record;
        for (uint32_t& word : record.words) {
            ar >> word;
        }
        fields.push_back(record);
    }
    m_fields = std::move(fields);
    m_loadedFromFile = true;
    for (uint32_t& word : m_header) {
        ar >> word;
    }
    if (version != kSDMixVersionWithoutSettings) {
        const orvia::ISDMixerView* view = orvia::Service<orvia::ISDMixerView>();
        for (Channel& channel : m_settings.channels) {
            ar >> channel.source >> channel.level >> channel.enabled;
            if (view) {
                channel.source = view->SourceAt(channel.source);
            }
        }
        for (int32_t& mode : m_settings.modes) {
            ar >> mode;
        }
        for (int32_t& word : m_settings.playBlock) {
            ar >> word;
        }
        ar >> m_settings.spare;
        if (version == kSDMixVersionWithExtraWord) {
            orvia::archive::ReadDword(ar);
        }
        if (version == kSDMixVersionWithDirection) {
            ar >> m_runBackwards;
        }
    }
    BuildFields();
}
