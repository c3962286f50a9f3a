// CMainFrame: the board setup and hardware records of the eight frame
// buffers, read with the conversions of the older stored forms and written
// back, the safe-title area and the default effect.

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "output/manager/SdBoardSettings.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

namespace orvia {

namespace {

const QString kBoardSetupKey = QStringLiteral("ZarnLE Config");
const QString kBoardSetupRecordsKey = QStringLiteral("ZarnLE Config\\Settings");
const QString kBoardSetupStatusKey = QStringLiteral("OrviaStatus");
const QString kBoardSetupExtendedValue = QStringLiteral("Board Setup Extended");
const QString kBoardSetupOlderValue = QStringLiteral("Board Setup");
const QString kBoardSetupOlderSettings = QStringLiteral("Settings");
const QString kSafeTitleKey = QStringLiteral("SafeTitle");
const char* const kBoardSetupChannel = "SplashScreen";
constexpr int32_t kBoardSetupLogLevel = 15;

// The board kinds older set-ups stored for what is now kind 1.
constexpr int32_t kBoardKindCurrent = 1;
constexpr int32_t kBoardKindOldA = 4;
constexpr int32_t kBoardKindOldB = 5;
constexpr int32_t kBoardKindOldVariant = 6;

void NormaliseBoardKinds(BoardSetupExtended& setup)
{
    for (BoardSetupExtended::Slot& slot : setup.slots) {
        if (slot.usage == kBoardKindOldA || slot.usage == kBoardKindOldB) {
            slot = {kBoardKindCurrent, 0};
        } else if (slot.usage == kBoardKindOldVariant) {
            slot = {kBoardKindCurrent, 1};
        }
    }
}

int32_t BoardSetupValueSize(const std::optional<std::vector<uint8_t>>& value)
{
    return value ? static_cast<int32_t>(value->size()) : 0;
}

QString BoardSetupRecordName(std::size_t index)
{
    return QStringLiteral("FB%1").arg(index);
}

} // namespace

void CMainFrame::InitHardwareRecords(HardwareSettingsBlock& records)
{
    records.fill(HardwareSettingsRecord{});
}

void CMainFrame::InitBoardSetup(BoardSetupExtended& setup)
{
    setup = BoardSetupExtended{};
}

bool CMainFrame::LoadBoardSetup(bool read, HardwareSettingsBlock* records, BoardSetupExtended* setup)
{
    m_store.DeleteKey(kBoardSetupStatusKey);
    m_store.CreateKey(kBoardSetupKey);
    if (!read) {
        if (setup) {
            m_store.SetBinary(kBoardSetupKey, kBoardSetupExtendedValue, setup->ToBytes());
            BoardSetup older;
            older.FromExtended(*setup);
            m_store.SetBinary(kBoardSetupKey, kBoardSetupOlderValue, older.ToBytes());
        }
        if (records) {
            m_store.CreateKey(kBoardSetupRecordsKey);
            for (std::size_t i = 0; i < records->size(); ++i)
                m_store.SetBinary(kBoardSetupRecordsKey, BoardSetupRecordName(i), WriteOutputSettings((*records)[i]));
        }
        return false;
    }
    bool complete = true;
    if (setup) {
        const auto extended = m_store.GetBinary(kBoardSetupKey, kBoardSetupExtendedValue);
        if (!extended || !setup->FromBytes(*extended)) {
            const auto older = m_store.GetBinary(kBoardSetupKey, kBoardSetupOlderValue);
            BoardSetup olderSetup;
            if (older && olderSetup.FromBytes(*older)) {
                setup->FromBoardSetup(olderSetup);
            } else {
                CLogger::Instance().Log(kBoardSetupLogLevel, kBoardSetupChannel,
                                        "Could not retrieve board setup (%d bytes) from registry; %d bytes returned",
                                        static_cast<int32_t>(kBoardSetupBytes), BoardSetupValueSize(older));
                complete = false;
            }
        }
        NormaliseBoardKinds(*setup);
    }
    if (!records)
        return complete;
    if (m_store.KeyExists(kBoardSetupRecordsKey)) {
        for (std::size_t i = 0; i < records->size(); ++i) {
            const auto value = m_store.GetBinary(kBoardSetupRecordsKey, BoardSetupRecordName(i));
            if (!value || !ReadOutputSettings(*value, &(*records)[i])) {
                CLogger::Instance().Log(kBoardSetupLogLevel, kBoardSetupChannel,
                                        "Could not retrieve board setup (%d bytes) from registry; %d bytes returned",
                                        static_cast<int32_t>(kOutputSettingsBytes), BoardSetupValueSize(value));
            }
        }
        return complete;
    }
    const auto legacyValue = m_store.GetBinary(kBoardSetupKey, kBoardSetupOlderSettings);
    SdBoardLegacySettings legacy;
    if (!legacyValue || !legacy.FromBytes(*legacyValue)) {
        CLogger::Instance().Log(kBoardSetupLogLevel, kBoardSetupChannel,
                                "Could not retrieve hardware settings (%d bytes) from registry; %d bytes returned",
                                static_cast<int32_t>(kLegacySettingsBytes), BoardSetupValueSize(legacyValue));
        return false;
    }
    FromLegacySettings(legacy, *records);
    return complete;
}

void CMainFrame::RestoreBoardSetup(HardwareSettingsBlock* records, BoardSetupExtended* setup)
{
    HardwareSettingsBlock localRecords;
    BoardSetupExtended localSetup;
    HardwareSettingsBlock& r = records ? *records : localRecords;
    BoardSetupExtended& s = setup ? *setup : localSetup;
    InitHardwareRecords(r);
    InitBoardSetup(s);
    if (!LoadBoardSetup(true, &r, &s)) {
        CLogger::Instance().Log(kBoardSetupLogLevel, kBoardSetupChannel,
                                "Could not restore hardware configuration from registry; Applying default settings "
                                "to all boards");
    }
    LoadBoardSetup(false, &r, &s);
}

bool CMainFrame::LoadSaveSafeTitle(bool load)
{
    const auto width = static_cast<float>(m_canvasStandard.width);
    const auto height = static_cast<float>(m_canvasStandard.height);
    if (width <= 1.0f || height <= 1.0f)
        return true;
    const bool created = !m_store.KeyExists(kSafeTitleKey);
    m_store.CreateKey(kSafeTitleKey);
    const std::array<QString, 4> names{QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                                       QStringLiteral("Height")};
    const std::array<float*, 4> fields{&m_safeTitle.left, &m_safeTitle.top, &m_safeTitle.width, &m_safeTitle.height};
    const std::array<float, 4> scales{width, height, width, height};
    if (created || !load) {
        // An area not set yet (the canvas view sets its default on first
        // use) is not stored.
        if (!load && m_safeTitle.width >= 0.0f && m_safeTitle.height >= 0.0f) {
            for (std::size_t i = 0; i < names.size(); ++i)
                m_store.SetString(kSafeTitleKey, names[i], QString::asprintf("%f", double(*fields[i] / scales[i])));
        }
        return false;
    }
    bool all = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto value = m_store.GetValue(kSafeTitleKey, names[i]);
        if (!value) {
            all = false;
            continue;
        }
        bool ok = false;
        const double fraction = m_store.GetString(kSafeTitleKey, names[i]).trimmed().toDouble(&ok);
        *fields[i] = static_cast<float>((ok ? fraction : 0.0) * scales[i]);
    }
    if (all)
        return true;
    if (m_safeTitle.width >= 0.0f && m_safeTitle.height >= 0.0f)
        CentreSafeTitle();
    return false;
}

void CMainFrame::CentreSafeTitle()
{
    const auto width = static_cast<float>(m_canvasStandard.width);
    const auto height = static_cast<float>(m_canvasStandard.height);
    const float heightPercent = m_safeTitle.heightPercent > 0.0f ? m_safeTitle.heightPercent : kSafeTitlePercent;
    const float widthPercent = m_safeTitle.widthPercent > 0.0f ? m_safeTitle.widthPercent : kSafeTitlePercent;
    m_safeTitle.height = height * heightPercent * 0.01f;
    m_safeTitle.width = width * widthPercent * 0.01f;
    m_safeTitle.left = width / 2.0f - m_safeTitle.width / 2.0f;
    m_safeTitle.top = height / 2.0f - m_safeTitle.height / 2.0f;
}

std::optional<IMessageFrame::SafeTitleRect> CMainFrame::GetSafeTitleRect() const
{
    if (m_safeTitle.width <= 0.0f || m_safeTitle.height <= 0.0f)
        return std::nullopt;
    return SafeTitleRect{m_safeTitle.left, m_safeTitle.top, m_safeTitle.width, m_safeTitle.height};
}

void CMainFrame::SetDefaultEffect(const QString& name)
{
    m_defaultEffectPath.clear();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    m_defaultEffectPath = QStringLiteral("%1/%2.efx").arg(GetAssetDirectory(QStringLiteral("EFFECTS")), trimmed);
    if (CTimelineDoc* document = Document())
        document->LoadDefaultEffects(m_defaultEffectPath);
}

} // namespace orvia
