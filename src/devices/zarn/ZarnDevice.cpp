#include "devices/zarn/ZarnDevice.h"

#include "devices/zarn/ZarnBoardAbi.h"
#include "devices/zarn/ZarnHardware.h"

namespace orvia::devices {

namespace {

// The device the page showed last, kept between openings of the sheet.
QString& ZarnPageDeviceText()
{
    static QString text;
    return text;
}

constexpr int32_t kZarnFiveDataBits = 0;     // "5"
constexpr int32_t kZarnOneAndAHalfStop = 2;  // "1.5"
constexpr int32_t kZarnFirstDataBits = 5;
constexpr int32_t kZarnAllocatedShown = 3;

int32_t ZarnEntryOf(const QStringList& entries, int32_t value)
{
    return static_cast<int32_t>(entries.indexOf(QString::number(value)));
}

} // namespace

const QStringList& CZarnDevice::ProtocolEntries()
{
    static const QStringList entries{QStringLiteral(" "), QStringLiteral("Sony BVW-75")};
    return entries;
}

const QStringList& CZarnDevice::BaudEntries()
{
    static const QStringList entries{
        QStringLiteral("110"),   QStringLiteral("300"),   QStringLiteral("600"),    QStringLiteral("1200"),
        QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("9600"),   QStringLiteral("14400"),
        QStringLiteral("19200"), QStringLiteral("28800"), QStringLiteral("38400"),  QStringLiteral("576000"),
        QStringLiteral("1152000")};
    return entries;
}

const QStringList& CZarnDevice::StopBitsEntries()
{
    static const QStringList entries{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1.5")};
    return entries;
}

const QStringList& CZarnDevice::ParityEntries()
{
    static const QStringList entries{QStringLiteral("NONE"), QStringLiteral("ODD"), QStringLiteral("EVEN")};
    return entries;
}

const QStringList& CZarnDevice::DataBitsEntries()
{
    static const QStringList entries{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                     QStringLiteral("8")};
    return entries;
}

QString CZarnDevice::InterfaceText(int32_t interfaceKind)
{
    if (interfaceKind == 0)
        return QStringLiteral("Rs232");
    if (interfaceKind == 1)
        return QStringLiteral("Rs422");
    return QStringLiteral("     ");
}

CZarnDevice::CZarnDevice(CZarnHardware& hardware) : m_hardware(hardware)
{
    QString& kept = ZarnPageDeviceText();
    if (kept.isEmpty())
        kept = m_hardware.CurrentDeviceText();
    m_hardware.SelectDevice(kept);
}

CZarnDevice::~CZarnDevice()
{
    ZarnPageDeviceText() = m_hardware.CurrentDeviceText();
}

void CZarnDevice::OnSetActive()
{
    m_hardware.SelectDevice(ZarnPageDeviceText());
    m_descriptionChanged = false;
}

void CZarnDevice::OnKillActive(const QString& description)
{
    ZarnPageDeviceText() = m_hardware.CurrentDeviceText();
    CommitDescription(description);
}

bool CZarnDevice::Refresh(Fields& fields) const
{
    int32_t board = -1;
    int32_t port = -1;
    m_hardware.GetCurrentDevice(board, port);
    ZarnPortRecord record{};
    if (!m_hardware.GetPortRecord(board, port, record))
        return false;
    const int32_t device = board * CZarnHardware::kPortsPerBoard + port + 1;
    fields.port = QString::number(device);
    fields.description = m_hardware.Description(device).left(kDescriptionChars);
    const int32_t state = m_hardware.DeviceState(device);
    const int32_t shown = state == CZarnHardware::kFree && m_hardware.IsAllocated(device) ? kZarnAllocatedShown : state;
    fields.allocated = shown != CZarnHardware::kFree;
    fields.editable = shown != kShownInUse;
    fields.protocol = record.protocol;
    fields.baud = ZarnEntryOf(BaudEntries(), record.baud);
    fields.dataBits = ZarnEntryOf(DataBitsEntries(), record.dataBits);
    fields.parity = record.parity;
    fields.stopBits = record.stopBits - 1;
    fields.preRoll = QString::number(m_hardware.TimeCodeWordToFrames(record.preRoll));
    fields.interfaceText = InterfaceText(record.interfaceKind);
    return true;
}

QStringList CZarnDevice::PortEntries() const
{
    QStringList entries;
    for (int32_t device = 1; device <= CZarnHardware::kDevices; ++device) {
        const QString text = m_hardware.PortListText(device);
        if (!text.isEmpty())
            entries.append(text);
    }
    return entries;
}

bool CZarnDevice::SelectPortEntry(const QString& entry, const QString& description)
{
    CommitDescription(description);
    int32_t board = -1;
    int32_t port = -1;
    if (m_hardware.SplitName(entry, board, port) < 0)
        return false;
    return m_hardware.SelectDevice(QString::number(board * CZarnHardware::kPortsPerBoard + port + 1));
}

void CZarnDevice::SelectProtocol(int32_t index, const QString& description)
{
    if (index < 0 || index >= ProtocolEntries().size())
        return;
    m_hardware.SetProtocol(index);
    const CZarnHardware::ProtocolDefaults defaults = CZarnHardware::DefaultsOf(index);
    m_hardware.SetParity(defaults.parity);
    CommitDescription(description);
    m_hardware.SetPreRollFrames(defaults.preRollFrames);
    // A default no list holds leaves its setting as it was.
    const qsizetype stop = StopBitsEntries().indexOf(QString::number(defaults.stopBits));
    if (stop >= 0)
        m_hardware.SetStopBits(static_cast<int32_t>(stop) + 1);
    if (BaudEntries().contains(QString::number(defaults.baud)))
        m_hardware.SetBaud(defaults.baud);
    for (const QString& bits : DataBitsEntries())
        if (bits.startsWith(QString::number(defaults.dataBits))) {
            m_hardware.SetDataBits(bits.toInt());
            break;
        }
}

void CZarnDevice::SelectBaud(int32_t index)
{
    if (index >= 0 && index < BaudEntries().size())
        m_hardware.SetBaud(BaudEntries()[index].toInt());
}

QString CZarnDevice::SelectDataBits(int32_t index, int32_t stopBitsIndex)
{
    if (index < 0 || index >= DataBitsEntries().size())
        return {};
    if (index == kZarnFiveDataBits && stopBitsIndex == kZarnOneAndAHalfStop)
        return QString::fromLatin1(kDataBitsRefused);
    m_hardware.SetDataBits(kZarnFirstDataBits + index);
    return {};
}

QString CZarnDevice::SelectStopBits(int32_t index, int32_t dataBitsIndex)
{
    if (index < 0 || index >= StopBitsEntries().size())
        return {};
    if (index == kZarnOneAndAHalfStop && dataBitsIndex == kZarnFiveDataBits)
        return QString::fromLatin1(kStopBitsRefused);
    m_hardware.SetStopBits(index + 1);
    return {};
}

void CZarnDevice::SelectParity(int32_t index)
{
    if (index >= 0 && index < ParityEntries().size())
        m_hardware.SetParity(index);
}

void CZarnDevice::EditPreRoll(const QString& text)
{
    m_hardware.SetPreRollFrames(text.left(kPreRollChars).toInt());
}

void CZarnDevice::SetAllocated(bool allocated)
{
    m_hardware.SetAllocated(allocated);
}

void CZarnDevice::CommitDescription(const QString& description)
{
    if (m_descriptionChanged)
        m_hardware.SetDescription(description.left(kDescriptionChars));
    m_descriptionChanged = false;
}

void CZarnDevice::OnOK()
{
    m_hardware.ApplyDeviceSettings();
}

void CZarnDevice::OnCancel()
{
    m_hardware.RestorePorts();
    m_hardware.RestoreTimeCodeMode();
}

} // namespace orvia::devices
