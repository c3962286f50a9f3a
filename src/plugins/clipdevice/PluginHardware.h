#pragma once

// CPluginHardware: the clip device a plug-in serves through its clip-control
// object (what the plug-in's method "ClipControl" gives). Every operation is
// a call by name to a member of that object; a plug-in implements only the
// members it wants, and each missing one gives the operation's neutral
// answer (false for the transport, 0 for numbers, the base's clip title and
// trim-out). The port a call is for goes first into the object's "Device"
// property, when it has one.
//
// The object's members, properties read without and written with one
// argument: "Device", "TimeCode" (get, put); "Connected", "ClipTitle",
// "Duration", "TrimIn", "TrimOut", "Loop" (get); "LoopIn" (put); methods
// "Load", "Play", "PreRoll", "Record", "Stop", "Jog", "FastFwd", "Rewind",
// "Clear", "ClearDevice", "Browse", "Configure", "TimelineAdd",
// "GetClipData", "SetClipData", each answering an HRESULT (a failure
// raised by the plug-in counts as its code). An answer of the wrong kind
// counts as a missing member.

#include "devices/AllHardware.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvia {
class CDispatchObject;
}

namespace orvia::plugins {

class COrviaPlugin;

class CPluginHardware final : public devices::CAllHardware
{
public:
    // The plug-in's clip device: null when the plug-in gives no
    // clip-control object.
    static std::unique_ptr<CPluginHardware> Attach(COrviaPlugin& plugin);

    // Takes the reference of `control`; `pluginTitle` is the device name a
    // clip record of the device gets.
    CPluginHardware(CDispatchObject* control, QString pluginTitle);
    ~CPluginHardware() override;
    CPluginHardware(const CPluginHardware&) = delete;
    CPluginHardware& operator=(const CPluginHardware&) = delete;

    bool Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint, int32_t outPoint,
              int32_t startOffset, int32_t keyDelay, int32_t audioDelay) override;
    bool Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop) override;
    bool PreRoll(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument) override;
    bool Record(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument) override;
    bool Stop(int32_t port) override;
    bool Jog(int32_t port, int32_t speed) override;
    bool FastFwd(int32_t port) override;
    bool Rewind(int32_t port) override;
    bool StepForward(int32_t port) override;
    bool StepBack(int32_t port) override;
    bool GoTo(int32_t port, int32_t frame) override;
    int32_t GetTimeCode(int32_t port) override;
    bool Connected(int32_t port) override;
    bool Clear(int32_t port) override;
    bool Browse(QString& clipPath) override;
    bool Configure(int32_t& port) override;
    QString ClipTitle() const override;
    int32_t GetDuration() override;
    int32_t GetTrimIn() override;
    int32_t GetTrimOut() override;
    bool GetLoop() override;
    bool SetLoopIn(int32_t frame) override;
    bool CanBrowse() override;
    bool CanUseTimecodeFields() override { return true; }
    bool CanPlayToEnd() override;
    bool CanLoop() override;
    bool CanClear() override;
    bool CanConfigure() override;
    HRESULT AddToTimeline() override;
    HRESULT GetClipData(CClipData* clip) override;
    HRESULT SetClipData(const CClipData* clip) override;
    bool IsPlugin() const override { return true; }
    int32_t GetDevice(int32_t port) override;

private:
    bool Has(const char* member) const;
    // The method's HRESULT; without the member, nullopt.
    std::optional<HRESULT> CallMethod(const char* member, std::vector<Variant> arguments, Variant* answer = nullptr);
    // True when the method exists and answered a success.
    bool Succeeds(const char* member, std::vector<Variant> arguments);
    // The property as a number; nullopt without it or for another kind.
    std::optional<int32_t> GetNumber(const char* member) const;
    bool PutNumber(const char* member, int32_t value);
    // Puts the port into "Device" when the object has it.
    void SelectPort(int32_t port);

    CDispatchObject* m_control;
    QString m_pluginTitle;
};

} // namespace orvia::plugins
