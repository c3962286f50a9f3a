#pragma once

// CPluginHost: the loaded plug-ins and everything the rest of the program
// reaches them through. The application makes it on the user-interface
// thread after the main frame exists, loads the "Plugins" folder beside the
// program (LoadPluginFolder: every file of the folder and its sub-folders,
// by absolute path) and installs it as the services below; at shutdown it withdraws
// them and deletes every plug-in.
//
// The list runs newest first: every walk visits the plug-in loaded last
// first. It is built during start-up and emptied at shutdown, both on the
// user-interface thread; other threads only walk it.
//
// Broadcasts (any thread): FireEvent, FireEventEx, FireStatus,
// FireFrameEvent, FireTransitionEvent reach every plug-in and then the
// automation clients (ui::IAutomationClients); a client event refused with
// the wrong-thread error is posted to the main window's fallback receiver.
// The client leg is skipped while the program runs both for an editing
// system and in its advanced mode. A transition is first told to the
// remote-control port (its transition notice, sent while "Xmit Pro Events"
// is set), then to the plug-ins and the clients.
//
// While the profiler plug-in is loaded the host installs it as the output's
// profiler (CProfilerPlugin), which the render loop tells of each item.
//
// With its services the host installs the scene's plug-in object kinds'
// host (CPrimitivePluginHost: plug-ins, kinds, property defaults), the
// objects' custom properties for scripts (CScriptPropertyStore), its
// hold on the alternate property manager (CAlternateManagerHolder) and the
// canvas view's event connection point (CCanvasEventConnections).

#include "automation/ports/PluginList.h"
#include "automation/ports/PluginTextureSources.h"
#include "automation/ports/RecordEncryption.h"
#include "document/ports/PluginCommands.h"
#include "document/ports/RecordTargets.h"
#include "mainframe/ports/ExtendedEvents.h"
#include "mainframe/ports/MainFramePlugins.h"
#include "output/ports/OutputPluginEvents.h"
#include "platform/dispatch/HResult.h"
#include "platform/messaging/MessageReceiver.h"
#include "plugins/itv/ITVEventTransmission.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/PluginTextures.h"
#include "ui/ports/PluginCommandNames.h"
#include "ui/ports/PluginMenuItems.h"
#include "views/ports/PluginMouseEvents.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvia {
class Variant;
}

namespace orvia::plugins {

class COrviaPlugin;
class CPluginTextureSource;
class CPluginLibrary;
class CProfilerPlugin;
class CCustomDocTemplate;
class CITVEventDocTemplate;
class CAlternateManagerHolder;
class CScriptPropertyStore;
class CPrimitivePluginHost;
class CCanvasEventConnections;

class CPluginHost : public IPluginEvents,
                    public IOutputPluginEvents,
                    public IExtendedEvents,
                    public IMainFramePlugins,
                    public IPluginCommands,
                    public IRecordTargets,
                    public ui::IPluginMenuItems,
                    public ui::IPluginCommandNames,
                    public views::IPluginMouseEvents,
                    public automation::IPluginTextureSources,
                    public automation::IPluginList,
                    public IPluginTextureHost
{
public:
    // Registration results a library may give that send its registration
    // to the user's own class store.
    static constexpr HRESULT kSelfRegTypeLib = static_cast<HRESULT>(0x80040200u);
    static constexpr HRESULT kSelfRegClass = static_cast<HRESULT>(0x80040201u);
    static constexpr HRESULT kRegRefused1 = static_cast<HRESULT>(0x80010123u);
    static constexpr HRESULT kRegRefused2 = static_cast<HRESULT>(0x80010124u);
    static constexpr HRESULT kWrongThread = static_cast<HRESULT>(0x8001010Eu);
    // Where classes are recorded: the machine-wide store (refused: this
    // program writes only the user's settings) and the user's own.
    static constexpr const char* kUserClassesKey = "Software\\Classes";

    // `programFolder` is the folder of the program file; plug-ins load
    // from its "Plugins" sub-folder only.
    explicit CPluginHost(std::string programFolder);
    ~CPluginHost() override;
    CPluginHost(const CPluginHost&) = delete;
    CPluginHost& operator=(const CPluginHost&) = delete;

    std::string PluginsFolder() const;
    // Offered each file of the folder walk first; true when it took the
    // file as an object plug-in library.
    using ObjectLibraryOffer = std::function<bool(const QString& path)>;
    // Walks the "Plugins" folder and its sub-folders, depth first, entries
    // in name order, each folder once (a link back to a folder already
    // searched is passed over and logged); every file is offered to
    // `objectLibraries` and, when it is not taken, loaded as a COM plug-in
    // (which refuses what is no plug-in library of the folder).
    void LoadPluginFolder(const ObjectLibraryOffer& objectLibraries = {});
    void LoadComPlugin(const QString& path);
    void InstallServices();
    void WithdrawServices();
    void UnloadAllPlugins();

    // Lookups over the list (null when nothing matches).
    COrviaPlugin* FindPluginByProgID(const QString& progId) const;
    COrviaPlugin* FindPluginByTitle(const QString& title) const;
    COrviaPlugin* FindPluginByFolder(const QString& folder) const;
    COrviaPlugin* GetNextPlugin(const COrviaPlugin* previous) const;
    size_t PluginCount() const { return m_plugins.size(); }

    // IPluginList: the plug-ins as automation reaches them
    // (PluginHostAutomation.cpp); positions count in load order.
    size_t Count() const override { return m_plugins.size(); }
    automation::IAutomationPlugin* At(size_t position) const override;
    automation::IAutomationPlugin* FindByProgID(const QString& name) const override;
    automation::IAutomationPlugin* FindByTitle(const QString& name) const override;
    automation::IAutomationPlugin* InInitialization() const override;

    // The client leg's modes, read at each broadcast.
    void SetClientModes(std::function<bool()> editingSystemMode, std::function<bool()> advancedMode);
    // Where client events refused on their thread go (the main window's).
    void SetFallbackReceiver(ReceiverRef receiver) { m_fallback = std::move(receiver); }

    // Broadcasts.
    void FireEvent(int32_t id) override;
    void FireEventEx(int32_t event, const Variant& value) override;
    // IPluginEvents' one-plug-in form (an export file type's owner).
    bool FireEventExToPlugin(const void* plugin, int32_t event, const Variant& value) override;
    bool FireFrameEventToPlugin(const void* plugin, int32_t frameBuffer, int32_t frame, int32_t code) override;
    int32_t FireStatusKind(int32_t kind, const QString& text);
    HRESULT FireFrameEventTo(int32_t frameBuffer, int32_t frame, int32_t code, COrviaPlugin* plugin);
    void FireTransitionEvent(int32_t frameBuffer, int32_t sceneId, const QString& name, int32_t kind) override;
    bool OfferCommandToPlugins(const QString& command);
    // IOutputPluginEvents
    int32_t FireFrameEvent(int32_t frameBuffer, int32_t frame, int32_t kind, int32_t argument) override;
    void FireStatus(int32_t level, const QString& text) override;
    // IExtendedEvents
    void FireEventEx(int32_t id, int32_t frameBufferNumber) override;
    // IMainFramePlugins
    HRESULT FireDBLink(int32_t frameBuffer, int32_t value) override;
    int32_t ReadPluginMessage(const QString& progId, const QString& path) override;
    void FireVLAdpInsert(const InsertRecord& record) override;
    void NotifyCanvasSize() override;
    // IRecordTargets: the record dialog's plug-in slots (kinds 13 to 18),
    // the plug-ins that can record, in list order. The other targets'
    // owners are not built: the host answers none of them.
    static constexpr int32_t kFirstPluginRecordKind = 13;
    static constexpr int32_t kLastPluginRecordKind = 18;
    bool CanRecord(int32_t kind) const override { return RecordingPlugin(kind) != nullptr; }
    bool Record(int32_t kind, const QString& path) override;
    // The title of the plug-in in the slot.
    QString TargetName(int32_t kind) const override;
    // IPluginEvents: a message was read; the texture instance names start anew.
    void ClearObjectMap() override { ClearTextureInstanceNames(); }

    // Menu commands: registered by the plug-in whose initialisation runs.
    bool RegisterMenuItem(const QString& itemText, const QString& location, const QString& methodName) override;
    void AddPluginMenuItems(QMenu& popup, const QString& title) override;
    bool OnMenuCommand(uint32_t commandId);
    QString MenuCommandOwner(uint32_t id) const override;
    QString ObjectCommandName(uint32_t id) const override;
    bool OfferCommand(uint32_t command, QString* name) override;
    bool OfferSwapOutput(QString* name) override;
    bool OfferTransferSceneToOutput(QString* name) override;
    // IPluginMouseEvents
    bool OnMouseDown(int32_t button, uint32_t flags, int32_t x, int32_t y) override;
    bool OnMouseMove(int32_t button, uint32_t flags, int32_t x, int32_t y) override;
    bool OnMouseUp(int32_t button, uint32_t flags, int32_t x, int32_t y) override;

    // Texture sources: made for the plug-in whose initialisation runs,
    // found by name (the first plug-in's source of that name).
    CPluginTextureSource* FindTextureSource(const QString& name) const;
    bool CreateForInitializingPlugin(const QString& name, const std::array<int32_t, 3>& integers) override;
    automation::IPluginTextureSource* Find(const QString& name) override;
    orvia::IPluginTextureSource* FindPluginObjectByName(const QString& name) override;
    std::vector<orvia::PluginTextureObject> ListTextureObjects() const override;
    // The texture name a surface uses for "Name{GUID}": the instance GUID
    // is replaced by a fresh one, the same for every later use while the
    // program runs; the source is told of each new replacement (a rename
    // event of kind 3). Text without a trailing braced GUID comes back as
    // it is. While the scene graph builds a scene from a stream the current
    // scene's instances of the source are shared: once it uses as many as
    // the source's "MaxTextures", the surface takes the last one counted;
    // in a node-tree stream a name the scene uses already stays as it is.
    QString ResolvePluginTextureName(const QString& textureName) override;
    void ClearTextureInstanceNames();
    bool TextureNamesReplaced() const;

    // The template of the plug-ins' own windows (resource 703).
    CCustomDocTemplate& CustomDocuments() { return *m_customDocuments; }
    // The ITV event control's documents (resource 392), whose first view
    // shows the events that play.
    CITVEventDocTemplate& ITVEventDocuments() { return *m_itvDocuments; }
    // The ProgID of the interactive-TV engine plug-in.
    static constexpr const char* kITVEngineProgID = "Pelmar.Orvia.ITV.Engine.1";
    // At start-up, with the interactive-TV engine plug-in loaded: the ITV
    // event control opens, and stays shown only when the window layout
    // "ITV Event" stored it visible. False (nothing opened) without the
    // plug-in or a window area.
    bool RestoreITVEventControl();

    // The registered class of a ProgID ("" when none) and the loaded
    // library that offers a class (null when none does).
    QString ClassIdOfProgID(const QString& progId) const;
    std::shared_ptr<CPluginLibrary> LibraryOfClass(const QString& clsid) const;

    // The client leg of one event (skipped while suppressed), logged as
    // "<logName> fired to server; hr = 0x%X" on channel "PluginEvent".
    void FireClientEvent(const QString& name, std::vector<Variant> arguments, const char* logName);

    // What the plug-in records need of the host.
    std::thread::id UiThreadId() const { return m_uiThread; }
    void SetPluginInInitialization(COrviaPlugin* plugin) { m_initializing = plugin; }
    COrviaPlugin* PluginInInitialization() const { return m_initializing; }
    void ShowMessage(const QString& text);
    bool CanSendToUiThread() const { return m_uiReceiver != nullptr; }
    bool RunOnUiThread(const std::function<void()>& call, uint32_t timeoutMs);

private:
    // The loaded plug-in an export file type's owner is (null when none is).
    COrviaPlugin* LoadedPluginOf(const void* owner) const;
    bool ClientsSuppressed() const;
    COrviaPlugin* RecordingPlugin(int32_t kind) const;
    HRESULT FireToClients(const QString& name, std::vector<Variant> arguments);
    HRESULT RegisterClasses(const class CPluginLibrary& library, const QString& path);
    bool OfferMouse(uint32_t message, uint32_t flags, int32_t x, int32_t y);
    // The instance the current scene shares for a texture name while a
    // scene is built from a stream; false when none is shared.
    bool SharedTextureInstance(const QString& sourceName, const QString& textureName, QString* shared) const;
    // The profiler plug-in as the output's profiler, made once that plug-in
    // is loaded; a service while the host's are.
    void FindProfiler();
    void LoadPluginsInFolder(const QString& folder, const ObjectLibraryOffer& objectLibraries,
                             std::vector<std::pair<uint64_t, uint64_t>>& searched);

    std::string m_programFolder;
    std::thread::id m_uiThread;
    std::list<std::unique_ptr<COrviaPlugin>> m_plugins;
    COrviaPlugin* m_initializing = nullptr;
    uint32_t m_nextCommandId;
    std::function<bool()> m_editingSystemMode;
    std::function<bool()> m_advancedMode;
    ReceiverRef m_fallback;
    std::unique_ptr<MessageReceiver> m_uiReceiver;
    bool m_installed = false;
    std::unique_ptr<CCustomDocTemplate> m_customDocuments;
    // The serialised records' 128-bit cipher, a service while the host's are.
    std::unique_ptr<automation::IRecordCipher> m_recordCipher;
    std::unique_ptr<CITVEventDocTemplate> m_itvDocuments;
    // The interactive-TV events' sending, a service while the host's are.
    CITVEventTransmission m_itvTransmission;
    // Guards the instance names: surfaces resolve them on render threads.
    mutable std::mutex m_instanceNamesLock;
    std::map<QString, QString> m_instanceNames;
    std::unique_ptr<CProfilerPlugin> m_profiler;
    // The classes of the libraries loaded, by CLSID.
    std::map<QString, std::shared_ptr<CPluginLibrary>> m_classLibraries;
    std::unique_ptr<CPrimitivePluginHost> m_primitiveHost;
    std::unique_ptr<CScriptPropertyStore> m_propertyStore;
    std::unique_ptr<CAlternateManagerHolder> m_alternate;
    // The canvas view's event connection point: the plug-ins that take its events.
    std::unique_ptr<CCanvasEventConnections> m_canvasEvents;
};

} // namespace orvia::plugins
