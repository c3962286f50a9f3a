#include "events/kinds/PBEGPIOut.h"

#include "events/chain/EventKinds.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/services/ServiceSlot.h"

#include <algorithm>

namespace {

constexpr int32_t kOperationVersion = 2;
constexpr int32_t kCommonPartVersion = 3;
constexpr int64_t kFixedRecordBytes = 16;

int64_t RecordBytes(size_t pinCount)
{
    return kFixedRecordBytes + 2 * static_cast<int64_t>(pinCount);
}

} // namespace

CPBEGPIOut::CPBEGPIOut(CTransformation* transformation) : CPlaybackEvent(orvia::events::kGpiOut, transformation) {}

void CPBEGPIOut::AddPin(uint16_t number)
{
    if (number != 0 && std::find(m_pins.begin(), m_pins.end(), number) == m_pins.end()) {
        m_pins.push_back(number);
    }
}

void CPBEGPIOut::RemovePin(uint16_t number)
{
    std::erase(m_pins, number);
}

void CPBEGPIOut::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << static_cast<int32_t>(m_pins.size());
        for (uint16_t number : m_pins) {
            ar << number;
        }
        ar << m_operation << static_cast<int32_t>(RecordBytes(m_pins.size()));
        SerializeCommon(ar);
        return;
    }
    m_pins.clear();
    const int32_t version = orvia::archive::ReadLong(ar);
    const int32_t count = orvia::archive::ReadLong(ar);
    if (count < 0) {
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName);
    }
    const CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>();
    // Numbers one at a time: a count larger than the data ends in endOfFile.
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t number = orvia::archive::ReadValue<uint16_t>(ar);
        if (manager && manager->FindPin(number)) {
            AddPin(number);
        }
    }
    if (version >= kOperationVersion) {
        m_operation = orvia::archive::ReadLong(ar);
        const int64_t length = orvia::archive::ReadLong(ar);
        // Bytes of a newer writer beyond the fields, skipped one by one so
        // that a length beyond the data ends in endOfFile.
        for (int64_t extra = length - RecordBytes(static_cast<size_t>(count)); extra > 0; --extra) {
            orvia::archive::ReadByte(ar);
        }
    }
    if (version >= kCommonPartVersion) {
        SerializeCommon(ar);
    }
}

QString CPBEGPIOut::GetTypeName() const
{
    return orvia::events::GetEventKindName(orvia::events::kGpiOut);
}

bool CPBEGPIOut::Fire()
{
    if (IsOffline()) {
        return false;
    }
    CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>();
    if (!manager || m_pins.empty()) {
        return false;
    }
    for (uint16_t number : m_pins) {
        manager->DrivePin(number, m_operation);
    }
    return true;
}
