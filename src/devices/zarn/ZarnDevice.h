#pragma once

// CZarnDevice: the rules of the hardware sheet's "Device Control" page,
// which edits one Zarn deck port at a time straight in the Zarn device:
// its list entries, the port's fields as the page shows them, and what
// each of the operator's choices does. The page (a widget of the sheet)
// shows the fields and hands the choices here.
//
// The device the page shows is kept for the program between openings of
// the sheet. A port that is in use but not connected can be looked at, not
// edited. Five data bits with "1.5" stop bits are refused either way round.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvia::devices {

class CZarnHardware;

class CZarnDevice
{
public:
    static constexpr int32_t kDescriptionChars = 30;
    static constexpr int32_t kPreRollChars = 4;
    // The shown state of a port in use but not connected: not editable.
    static constexpr int32_t kShownInUse = 1;
    static const QStringList& ProtocolEntries();
    static const QStringList& BaudEntries();
    static const QStringList& StopBitsEntries();
    static const QStringList& ParityEntries();
    static const QStringList& DataBitsEntries();
    // 0 "Rs232", 1 "Rs422", 2 five blanks.
    static QString InterfaceText(int32_t interfaceKind);

    // What the page shows of the current port; indexes into the lists
    // (-1: no entry matches).
    struct Fields
    {
        QString port;
        QString description;
        bool allocated = false;
        int32_t protocol = 0;
        QString interfaceText;
        int32_t baud = -1;
        int32_t stopBits = -1;
        int32_t dataBits = -1;
        int32_t parity = 0;
        QString preRoll;
        bool editable = true;
    };

    // The program's device text becomes the hardware's current device when
    // it is empty; then the hardware selects it.
    explicit CZarnDevice(CZarnHardware& hardware);
    // The program keeps the hardware's current device text.
    ~CZarnDevice();
    CZarnDevice(const CZarnDevice&) = delete;
    CZarnDevice& operator=(const CZarnDevice&) = delete;

    void OnSetActive();
    // Keeps the device text and commits the description.
    void OnKillActive(const QString& description);
    // The current port's fields; false ("Cannot retrieve device data.")
    // when the current board or port is out of range.
    bool Refresh(Fields& fields) const;
    // One entry per port with a device id.
    QStringList PortEntries() const;
    // Commits the description, then makes the entry's port current; false
    // when the entry names no port.
    bool SelectPortEntry(const QString& entry, const QString& description);
    // Each choice of a list, by its index.
    void SelectProtocol(int32_t index, const QString& description);
    void SelectBaud(int32_t index);
    // The refusal's text, empty when the choice was stored.
    QString SelectDataBits(int32_t index, int32_t stopBitsIndex);
    QString SelectStopBits(int32_t index, int32_t dataBitsIndex);
    void SelectParity(int32_t index);
    // At most four characters, read as a decimal frame count.
    void EditPreRoll(const QString& text);
    void SetAllocated(bool allocated);
    void DescriptionEdited() { m_descriptionChanged = true; }
    void CommitDescription(const QString& description);

    // The sheet's OK applies the device settings; its Cancel puts the port
    // records back from the sheet's snapshot.
    void OnOK();
    void OnCancel();

    static constexpr const char* kNoDeviceData = "Cannot retrieve device data.";
    static constexpr const char* kDataBitsRefused = "Cannot set Data Bits to 5 when Stop Bits is set to 1.5";
    static constexpr const char* kStopBitsRefused = "Cannot set Stop Bits to 1.5 when Data Bits is set to 5";

private:
    CZarnHardware& m_hardware;
    bool m_descriptionChanged = false;
};

} // namespace orvia::devices
