#include "events/gpi/GPIBank.h"

#include "events/chain/EventText.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"

namespace {

constexpr const char* kConfigTail = "-n 1 -P 100 -d 400 -w 1000 ";

struct StoredPin
{
    CGPIPin settings;
    int32_t lastOperation = kGpiNoOperation;
};

StoredPin ReadPinRecord(CArchive& ar)
{
    using namespace orvia::archive;
    StoredPin stored;
    CGPIPin& pin = stored.settings;
    pin.direction = ReadLong(ar);
    pin.activeLevel = ReadLong(ar);
    pin.description = orvia::events::ReadText(ar);
    pin.index = ReadByte(ar);
    pin.pulseWidth = ReadLong(ar);
    ReadValue<uint16_t>(ar); // the number at the time of storing: numbers come from start-up
    pin.file = orvia::events::ReadText(ar);
    const int32_t count = ReadLong(ar);
    // One at a time: a count larger than the data ends in endOfFile.
    for (int32_t i = 0; i < count; ++i) {
        stored.lastOperation = ReadLong(ar);
    }
    return stored;
}

} // namespace

CGPIBank::CGPIBank(QString name, int32_t pinCount) : CGPI(std::move(name), pinCount)
{
    CloseBank();
}

void CGPIBank::AddToLastBank(int32_t pinIndex)
{
    m_banks.back().push_back(pinIndex);
}

const std::vector<int32_t>* CGPIBank::GetBank(int32_t bank) const
{
    return bank >= 0 && bank < GetBankCount() ? &m_banks[static_cast<size_t>(bank)] : nullptr;
}

int32_t CGPIBank::GetBankDirection(int32_t bank) const
{
    const std::vector<int32_t>* pins = GetBank(bank);
    if (!pins || pins->empty()) {
        return CGPIPin::kInput;
    }
    const CGPIPin* first = GetPin(pins->front());
    return first ? first->direction : CGPIPin::kInput;
}

void CGPIBank::SetBankDirection(int32_t bank, int32_t direction)
{
    const std::vector<int32_t>* pins = GetBank(bank);
    if (!pins || pins->empty()) {
        return;
    }
    const CGPIPin* first = GetPin(pins->front());
    const int32_t width = first ? first->pulseWidth : 0;
    for (int32_t index : *pins) {
        if (CGPIPin* pin = GetPin(index)) {
            pin->direction = direction;
            if (direction == CGPIPin::kOutput) {
                pin->pulseWidth = width;
            }
        }
    }
}

std::string CGPIBank::GetConfigString(int32_t deviceNumber, int32_t maxBanks) const
{
    std::string text = std::to_string(deviceNumber) + ' ';
    int32_t listed = 0;
    for (int32_t bank = 0; bank < GetBankCount(); ++bank) {
        if (maxBanks >= 0 && listed >= maxBanks) {
            break;
        }
        if (m_banks[static_cast<size_t>(bank)].empty()) {
            continue;
        }
        ++listed;
        text += "-p" + std::to_string(bank + 1) + ' ' + (GetBankDirection(bank) == CGPIPin::kOutput ? "1 " : "0 ");
    }
    return text + kConfigTail;
}

void CGPIBank::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << GetPinCount();
        for (const CGPIPin& pin : Pins()) {
            ar << pin.direction << pin.activeLevel;
            orvia::events::WriteText(ar, pin.description);
            ar << pin.index << pin.pulseWidth << pin.number;
            orvia::events::WriteText(ar, pin.file);
            ar << int32_t{1} << pin.operation;
        }
        return;
    }
    orvia::archive::ReadLong(ar); // any version is read
    const int32_t count = orvia::archive::ReadLong(ar);
    if (count < 0) {
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName);
    }
    std::vector<StoredPin> stored;
    for (int32_t i = 0; i < count; ++i) {
        stored.push_back(ReadPinRecord(ar));
    }
    if (count != GetPinCount()) {
        return;
    }
    for (size_t i = 0; i < stored.size(); ++i) {
        CGPIPin& pin = Pins()[i];
        const CGPIPin& from = stored[i].settings;
        pin.direction = from.direction;
        pin.activeLevel = from.activeLevel;
        pin.description = from.description;
        pin.index = from.index;
        pin.pulseWidth = from.pulseWidth;
        pin.file = from.file;
        if (stored[i].lastOperation != kGpiNoOperation) {
            pin.SetOperation(stored[i].lastOperation);
        }
    }
}
