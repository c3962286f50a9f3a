#pragma once

// CTouchSensor: one touch screen a sensor family found. Its name is the key
// under which an output's assignment is stored ("Touch Framebuffer %i" in
// "Preferences"). Kinds: 0 "Unknown", 1 "3M MT7", 2 "UTouch", 3 "HID"; the
// layer kind a sensor needs: 1 → 2, 2 → 3, 3 → 4, else none (0).

#include <QString>

#include <atomic>
#include <cstdint>

namespace orvia::touch {

class CTouchSensor
{
public:
    static constexpr int32_t kKindUnknown = 0;
    static constexpr int32_t kKindMT7 = 1;
    static constexpr int32_t kKindUTouch = 2;
    static constexpr int32_t kKindHid = 3;

    CTouchSensor(QString name, int32_t number, int32_t kind)
        : m_name(std::move(name)), m_number(number), m_kind(kind)
    {
    }
    virtual ~CTouchSensor() = default;
    CTouchSensor(const CTouchSensor&) = delete;
    CTouchSensor& operator=(const CTouchSensor&) = delete;

    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    int32_t GetNumber() const { return m_number.load(); }
    // A sensor that comes back may come with a new number.
    void SetNumber(int32_t number) { m_number.store(number); }
    int32_t GetKind() const { return m_kind; }
    // Whether the sensor can drive an output of that output kind.
    virtual bool SupportsOutputKind(int32_t outputKind) const
    {
        (void)outputKind;
        return false;
    }

private:
    QString m_name;
    std::atomic<int32_t> m_number;
    int32_t m_kind;
};

QString TouchSensorKindName(int32_t kind);
int32_t LayerKindForSensorKind(int32_t kind);

} // namespace orvia::touch
