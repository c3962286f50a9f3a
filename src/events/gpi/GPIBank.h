#pragma once

// CGPIBank: a device whose pins form banks (the HD boards and the generic
// devices): an ordered list of banks, each an ordered list of pin indexes.
// It stores its pins' settings as a device record of the "Generic GPIs"
// archive and tells its hardware how its banks are wired by a
// configuration text.
//
// Device record: int32 version 1; int32 pin count; per pin in index order:
// int32 direction, int32 active level, text description, uint8 index,
// int32 pulse width, uint16 GPI number, text file, int32 operation count,
// that many int32 operations. A record whose pin count differs from the
// device's is read and dropped (the hardware changed since it was stored).

#include "events/gpi/GPI.h"

#include <string>

class CArchive;

class CGPIBank : public CGPI
{
public:
    static constexpr int32_t kRecordVersion = 1;

    CGPIBank(QString name, int32_t pinCount);

    int32_t GetBankCount() const { return static_cast<int32_t>(m_banks.size()); }
    // The pin indexes of the bank; null for an index without a bank.
    const std::vector<int32_t>* GetBank(int32_t bank) const;
    // The direction of the bank's first pin; 0 for an empty or missing bank.
    int32_t GetBankDirection(int32_t bank) const;
    // Every pin of the bank takes the direction; an output bank's pins also
    // take the pulse width of its first pin.
    void SetBankDirection(int32_t bank, int32_t direction);

    // "<device> -p1 0 -p2 1 -n 1 -P 100 -d 400 -w 1000 ": the device number,
    // then per bank with pins (at most `maxBanks` when not negative) its
    // number from 1 and 1 for an output bank, then the fixed tail.
    std::string GetConfigString(int32_t deviceNumber, int32_t maxBanks) const;

    // Writes or reads one device record (see above).
    void Serialize(CArchive& ar);

protected:
    // Starts a new, empty bank at the end of the list.
    void CloseBank() { m_banks.emplace_back(); }
    void AddToLastBank(int32_t pinIndex);

private:
    std::vector<std::vector<int32_t>> m_banks;
};
