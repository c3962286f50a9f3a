#include "ui/sdboard/BlixEffectSettings.h"

#include "platform/registry/RegistryStore.h"

#include <cstring>
#include <vector>

namespace orvia::ui {

namespace {

constexpr int32_t kBlixDefaultRate = 80;
constexpr int32_t kBlixNoneRate = 10;
constexpr int32_t kBlixNoneKind = 2;
constexpr int32_t kBlixReversedKind = 11;
constexpr int32_t kBlixDefaultParameter = 100;
constexpr int32_t kBlixDefaultLast = 2;

QString BlixKey()
{
    return QString::fromLatin1(CBlixEffectSettings::kKey);
}

QString BlixValueName(const char* block, int32_t kind)
{
    return QStringLiteral("%1 Effect - %2").arg(QLatin1String(block), QLatin1String(CBlixEffectSettings::kKindNames[kind]));
}

void ReadBlixDword(const CRegistryStore& store, const char* name, int32_t& field)
{
    const auto value = store.GetValue(BlixKey(), QLatin1String(name));
    if (value && value->type == CRegistryStore::ValueType::Dword)
        field = static_cast<int32_t>(static_cast<uint32_t>(value->number));
}

void ReadBlixRecord(const CRegistryStore& store, const QString& name, CBlixEffectSettings::EffectRecord& record)
{
    const auto bytes = store.GetBinary(BlixKey(), name);
    // A value larger than the record is not read.
    if (bytes && bytes->size() <= sizeof record)
        std::memcpy(&record, bytes->data(), bytes->size());
}

std::vector<uint8_t> BlixRecordBytes(const CBlixEffectSettings::EffectRecord& record)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return {bytes, bytes + sizeof record};
}

} // namespace

const char* const CBlixEffectSettings::kKindNames[kNamedKinds] = {
    "Sqz-In", "Sqz-Out", "None", "Dissolve", "Static", "Push", "Wipe", "Hinge", "Page Turn"};

void CBlixEffectSettings::SetDefaults()
{
    m_firstEffect = 1;
    m_secondEffect = kHighestSecondEffect;
    for (auto* block : {&m_first, &m_second})
        for (int32_t kind = 0; kind < kKinds; ++kind) {
            EffectRecord& record = (*block)[static_cast<size_t>(kind)];
            record = EffectRecord{};
            record.direction = kind == kBlixReversedKind ? 1 : 0;
            record.rate = kind == kBlixNoneKind ? kBlixNoneRate : kBlixDefaultRate;
            record.startMark = 1;
            record.endMark = 1;
            record.pattern = 1;
            record.firstParameter = kBlixDefaultParameter;
            record.secondParameter = kBlixDefaultParameter;
            record.last = kBlixDefaultLast;
        }
}

bool CBlixEffectSettings::Load(CRegistryStore& store, int32_t currentBoard)
{
    if (!store.KeyExists(BlixKey())) {
        store.CreateKey(BlixKey());
        return false;
    }
    m_airBoard = currentBoard;
    ReadBlixDword(store, "Air", m_airBoard);
    ReadBlixDword(store, "Effect", m_firstEffect);
    ReadBlixDword(store, "Second Effect", m_secondEffect);
    if (m_secondEffect > kHighestSecondEffect)
        m_secondEffect = kHighestSecondEffect;
    for (int32_t kind = 0; kind < kNamedKinds; ++kind) {
        ReadBlixRecord(store, BlixValueName("1st", kind), m_first[static_cast<size_t>(kind)]);
        ReadBlixRecord(store, BlixValueName("2nd", kind), m_second[static_cast<size_t>(kind)]);
    }
    return true;
}

void CBlixEffectSettings::Store(CRegistryStore& store, int32_t currentBoard)
{
    m_airBoard = currentBoard;
    store.SetDword(BlixKey(), QStringLiteral("Air"), static_cast<uint32_t>(m_airBoard));
    store.SetDword(BlixKey(), QStringLiteral("Effect"), static_cast<uint32_t>(m_firstEffect));
    store.SetDword(BlixKey(), QStringLiteral("Second Effect"), static_cast<uint32_t>(m_secondEffect));
    for (int32_t kind = 0; kind < kNamedKinds; ++kind) {
        store.SetBinary(BlixKey(), BlixValueName("1st", kind), BlixRecordBytes(m_first[static_cast<size_t>(kind)]));
        store.SetBinary(BlixKey(), BlixValueName("2nd", kind), BlixRecordBytes(m_second[static_cast<size_t>(kind)]));
    }
}

} // namespace orvia::ui
