#pragma once

// The HID touch family: a touch monitor that the window system drives as a
// touch screen, attached as a secondary screen. One sensor ("HIDTouchScreen",
// number 1, kind 3) stands for the first secondary screen; the registry
// maps it to the output it drives (-1 unbound). The family is present while
// the registry exists: made at start when a touch screen device and a
// secondary screen are there.
//
// The registry is read on the user-interface thread and by the layers; its
// lock guards it.

#include "touch/layers/TouchSensor.h"

#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orvia::touch {

class CHidSensor final : public CTouchSensor
{
public:
    static constexpr const char* kName = "HIDTouchScreen";

    explicit CHidSensor(QString screen) : CTouchSensor(QString::fromLatin1(kName), 1, kKindHid), m_screen(std::move(screen)) {}
    // The screen it stands for (its identity in the registry).
    const QString& GetScreen() const { return m_screen; }
    // Board, GPU and external outputs.
    bool SupportsOutputKind(int32_t outputKind) const override;

private:
    QString m_screen;
};

class CHidSensors
{
public:
    // The first secondary screen's name and rectangle on the desktop, in
    // pixels; none when there is no secondary screen.
    struct Screen
    {
        QString name;
        QRect rect;
    };
    using ScreenSource = std::function<std::optional<Screen>()>;
    // Whether a touch screen device is attached.
    using DeviceCheck = std::function<bool()>;

    CHidSensors(ScreenSource screens, DeviceCheck devices);

    // At start: the registry with the sensor of the first secondary screen,
    // when a touch screen device and such a screen are there.
    void Start();
    // At exit: the registry goes (its sensors with it).
    void Stop();
    bool IsPresent() const;
    std::optional<Screen> SecondaryScreen() const { return m_screens ? m_screens() : std::nullopt; }

    struct Entry
    {
        CHidSensor* sensor = nullptr;
        int32_t output = -1;
    };
    std::vector<Entry> Entries() const;
    // Binds the first sensor of the name to the output; false when none has it.
    bool Bind(const QString& name, int32_t output);
    // Unbinds every sensor of the name (every one for an empty name).
    void Unbind(const QString& name);
    // The name of the sensor bound to the output; empty for none.
    QString BoundTo(int32_t output) const;

private:
    ScreenSource m_screens;
    DeviceCheck m_devices;
    mutable std::mutex m_registryLock;
    // Null while the family is absent.
    std::unique_ptr<std::map<std::unique_ptr<CHidSensor>, int32_t>> m_registry;
};

} // namespace orvia::touch
