#pragma once

// COrviaPlugin: one bound plug-in class: its instance (an object of the
// plug-in interface, docs/formats/plugin-abi.md), the library that made it,
// its texts, its threading mode, the ids of its event methods, the menu
// commands it registered and its root object. Every call into the plug-in
// goes through the thread rule:
//
// - on the user-interface thread (the host's) the call is made directly;
// - on another thread it depends on the threading mode: kRefused refuses,
//   kDirect calls the instance directly, kMarshalled sends the call to the
//   user-interface thread and waits for it at most kMarshalTimeoutMs
//   (refused when the setting "AllowPluginMultiThread" of "Settings" is 0,
//   its default, when the host has no user-interface receiver or when the
//   time runs out);
// - a direct worker-thread call that raises an exception is repeated once
//   on the user-interface thread when marshalling is allowed (the mode then
//   stays kMarshalled); otherwise the plug-in's multi-thread support is
//   disabled (kRefused, for good).

#include "automation/ports/PluginList.h"
#include "platform/dispatch/DispatchTypes.h"
#include "platform/dispatch/HResult.h"
#include "plugins/abi/OrviaPluginAbi.h"
#include "plugins/host/PluginArguments.h"
#include "plugins/host/PluginContext.h"
#include "scene/ports/PrimitivePlugins.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvia {
class CDispatchObject;
class Variant;
struct OutputAudioBlock;
}

namespace orvia::plugins {

class CGivenObjects;
class CPluginHost;
class CPluginLibrary;
class CRootObjectBridge;
class CPluginTextureSource;
class CPluginHardware;

class COrviaPlugin : public automation::IAutomationPlugin, public IPrimitivePlugin
{
public:
    enum ThreadingMode : int32_t
    {
        kRefused = 0,
        kDirect = 1,
        kMarshalled = 2,
    };
    // The event methods' slots in the id table.
    enum EventSlot : size_t
    {
        kOnMouseDown,
        kOnMouseMove,
        kOnMouseUp,
        kOnCommand,
        kReserved4,
        kReserved5,
        kOnRead,
        kOnRecord,
        kOrviaEvent,
        kOrviaEventEx,
        kOrviaStatus,
        kOrviaFrame,
        kOrviaTransition,
        kOrviaDBLink,
        kVLAdpInsert,
        kLoadAudio,
        kSlotCount,
    };
    static constexpr uint32_t kMarshalTimeoutMs = 5000;
    // The three texture events, in the order of the source's handler ids.
    enum TextureEventKind : size_t
    {
        kTextureEvent,
        kTextureRenameEvent,
        kTextureSelectionEvent,
    };

    COrviaPlugin(CPluginHost& host, QString progId);
    ~COrviaPlugin() override;
    COrviaPlugin(const COrviaPlugin&) = delete;
    COrviaPlugin& operator=(const COrviaPlugin&) = delete;

    // Creates the instance from `library` for class `clsid` and runs the
    // initialisation handshake; false (with its message shown) on failure.
    bool Connect(const std::shared_ptr<CPluginLibrary>& library, const QString& clsid, const QString& path);
    HRESULT OnInitialize();
    bool GetDispatchID(const QString& name, DISPID* id);

    const QString& GetProgID() const { return m_progId; }
    QString GetTitle() const override { return m_title; }
    const QString& GetVendor() const { return m_vendor; }
    const QString& GetFileName() const { return m_fileName; }
    int32_t GetThreadingMode() const { return m_mode.load(); }
    DISPID GetEventId(EventSlot slot) const { return m_ids[slot]; }

    // Calls method `name` with `arguments`; false when refused or missing.
    bool Execute(const QString& name, PluginArguments arguments = {});
    // As Execute with automation values; true only when the call succeeded,
    // the plug-in's numeric answer in `*answer` (0 without one).
    bool CallForAnswer(const QString& name, const std::vector<Variant>& arguments, int32_t* answer);
    void AboutBox();

    // The broadcasts' per-plug-in calls.
    bool Event(int32_t id);
    bool EventEx(int32_t id, const Variant& value);
    int32_t Status(int32_t kind, const QString& text);
    HRESULT OrviaFrame(int32_t frameBuffer, int32_t frame, int32_t code);
    HRESULT OrviaTransition(int32_t frameBuffer, int32_t value, const QString& name, int32_t state);
    // A data-link update of frame buffer `frameBuffer`: the plug-in's own
    // answer (non-negative: it took the update), E_FAIL when it gave none,
    // was refused or threw, E_NOTIMPL without the method.
    HRESULT OrviaDBLink(int32_t frameBuffer, int32_t value);
    bool HasDBLinkHandler() const { return m_ids[kOrviaDBLink] != -1; }
    // A remote command's insert record (its words, as one array); false
    // when the plug-in lacks the method, refused it or threw. A failing
    // call is neither repeated nor does it cost the multi-thread support.
    bool VLAdpInsert(const std::vector<int32_t>& record);
    // A frame's sound for an audio plug-in (its "LoadAudio": the source's
    // name, the samples by reference, frames, channels, rate, first, frame,
    // gain), made on the calling thread: the plug-in's result code (E_NOTIMPL
    // unless it gives one), E_NOTIMPL without the method, E_FAIL when it
    // threw or refused the call.
    HRESULT LoadAudio(const OutputAudioBlock& block);
    // Asks the plug-in to read message file `path` of its own (made on the
    // calling thread); true when it set its handled flag. A plug-in that
    // fails the call is reported in a message box.
    bool OnRead(const QString& path);
    // The same for recording into `path` (the record dialog's plug-in
    // targets); CanRecord: whether the plug-in has the method.
    bool CanRecord() const { return m_ids[kOnRecord] != -1; }
    bool OnRecord(const QString& path);
    // The handled value of a canvas mouse message (513, 514, 516, 517, 512).
    int32_t OnMouseMessage(uint32_t message, uint32_t flags, int32_t x, int32_t y);
    bool OnCommand(const QString& command);

    // Menu commands.
    bool RegisterMenuItem(const QString& itemText, const QString& location, const QString& methodName,
                          uint32_t commandId);
    const std::vector<CPluginContext>& MenuCommands() const { return m_menuCommands; }
    bool HasMenuCommand(uint32_t commandId) const;
    bool OnMenuCommand(uint32_t commandId);

    // Texture source: at most one, made during the initialisation handshake
    // (or later by a script through the plug-in's automation object).
    bool CreateTextureSource(const QString& name, const std::array<int32_t, 3>& handlers) override;
    CPluginTextureSource* GetTextureSource() const { return m_textureSource.get(); }
    // Delivers one texture event (its argument array) to the handler and
    // then to the automation clients; the handler's result (0 when it was
    // not called).
    int32_t FireTextureEvent(TextureEventKind which, std::vector<Variant> elements);

    // The plug-in as automation reaches it (OrviaPluginAutomation.cpp).
    QString Title() const override { return m_title; }
    QString ProgID() const override { return m_progId; }
    QString Vendor() const override { return m_vendor; }
    QString Filename() const override { return m_fileName; }
    // Plug-in libraries keep no key text for serialised records.
    QByteArray StoredKeyText() const override { return {}; }
    void Execute(const QString& method, const Variant& argument) override;
    bool ExecuteWith(const QString& method, const std::vector<Variant>& arguments) override;
    automation::IPluginTextureSource* TextureSource() override;
    // A new automation object over the plug-in's instance: the functions of
    // its class description; it stops reaching the instance once the
    // plug-in lets it go.
    CDispatchObject* AutomationObject() override;
    CDispatchObject* RootObject() override;
    // The object that the plug-in's method `method`, called without
    // arguments, gives (ORVIA_VT_GIVEN_DISPATCH): an automation object over
    // it with the plug-in's reference, valid until the client lets it go and
    // answering E_UNEXPECTED once the plug-in is unloaded. Null when the
    // plug-in lacks the method, refuses or fails the call, or answers no
    // given object (an object only lent for the call cannot outlive it).
    CDispatchObject* GetObject(const QString& method) override;

    // The external object of a plug-in object kind (OrviaPluginPrimitives.cpp):
    // the plug-in's method "CustomPrimitive" with the kind name, the root
    // object and the primitive's access object; the object it gives, as an
    // automation object that keeps the root and access objects lent to the
    // plug-in for as long as it lives. Null when the plug-in lacks the
    // method, refuses or fails it, or gives no object.
    CDispatchObject* CustomPrimitive(const QString& kind, CDispatchObject* root, CDispatchObject* access) override;

    // The clip device the plug-in serves (its "ClipControl" object), made
    // at connect; null when it serves none.
    CPluginHardware* ClipDevice() const { return m_clipDevice.get(); }
    // A plug-in object kind's clip (OrviaPluginPrimitives.cpp): the clip
    // device's description of its clip and the description handed to it;
    // E_NOTIMPL without a clip device.
    bool HasClipDevice() const override { return m_clipDevice != nullptr; }
    HRESULT GetClipData(CClipData& clip) override;
    HRESULT SetClipData(const CClipData& clip) override;

    // Sets the texts the plug-in reports about itself (its "Title" and
    // "Vendor" methods, asked after the handshake).
    void ReadIdentity();

private:
    struct Reply
    {
        HRESULT hr = S_OK;
        bool refused = false;
        bool threw = false;
        // Whether the plug-in gave a result of a numeric kind (result holds it).
        bool answered = false;
        int32_t result = 0;
        // An object the plug-in gave as the result (released with the last
        // copy of the reply unless a caller keeps it) and its class.
        std::shared_ptr<OrviaObject> given;
        QString givenClass;
    };

    // Calls method `name` by the thread rule; refused when it is missing.
    Reply ExecuteMethod(const QString& name, const PluginArguments& arguments);

    Reply Call(DISPID id, const PluginArguments& arguments, const QString& reason);
    // OnRead or OnRecord of `path` on the calling thread; a plug-in that
    // throws is reported with `failure` (its title, the path).
    bool FileCall(EventSlot slot, const QString& path, const QString& failure);
    Reply CallDirect(DISPID id, const PluginArguments& arguments);
    Reply CallOnUiThread(DISPID id, const PluginArguments& arguments);
    bool MarshalAllowed() const;
    void DisableMultiThread(const QString& reason);
    bool OnUiThread() const;
    void ResolveEventIds();
    void ReleaseInstance();

    CPluginHost& m_host;
    QString m_progId;
    QString m_vendor;
    QString m_title;
    QString m_fileName;
    std::shared_ptr<CPluginLibrary> m_library;
    OrviaObject* m_instance = nullptr;
    QString m_classId;
    // The instance for the automation objects made over it, which hold it
    // weakly (the plug-in owns it).
    std::shared_ptr<OrviaObject> m_sharedInstance;
    // The objects the plug-in gave to automation clients; given back before
    // the instance goes.
    std::shared_ptr<CGivenObjects> m_givenObjects;
    std::atomic<int32_t> m_mode{kDirect};
    std::array<DISPID, kSlotCount> m_ids;
    std::vector<CPluginContext> m_menuCommands;
    CDispatchObject* m_root = nullptr;
    std::unique_ptr<CRootObjectBridge> m_rootBridge;
    std::unique_ptr<CPluginTextureSource> m_textureSource;
    // Goes before the instance: it holds the plug-in's clip-control object.
    std::unique_ptr<CPluginHardware> m_clipDevice;
};

} // namespace orvia::plugins
