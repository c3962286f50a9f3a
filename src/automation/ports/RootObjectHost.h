#pragma once

// IRootObjectHost: what the automation root object asks of the application
// it runs in: the main window and its preferences, the canvas document's
// message, the main frame's reads, the records and saves of the canvas, the
// logging toggle, the modal-dialog suppressor, the remote control's flags,
// the message counter's colour and the touch trigger. The
// application installs its adapter as a service at start-up; without one
// the members that need it return their empty results.
//
// Every call comes on the user-interface thread.

#include "platform/services/ServiceSlot.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>
#include <cstdint>

namespace orvia {
class CPreferences;
class CDispatchObject;
}

namespace orvia::automation {

struct BackPicture;

// The bits of the basic-mode flag word that the root object reads and sets.
struct BasicModeFlag
{
    // The main window is sized around the canvas frame and the property bar.
    static constexpr int32_t kFrameAroundCanvas = 0x2;
    // A canvas too wide for the standard basic-mode layout.
    static constexpr int32_t kStandardLayout = 0x4;
    static constexpr int32_t kWideCanvas = 0x40A;
};

// What FileSelect shows: the dialog's title, its one filter entry (its
// text and pattern; none when both are empty) and the starting folder
// (empty: the dialog's own).
struct FileChoice
{
    QString title;
    QString filterText;
    QString pattern;
    QString folder;
};

class IRootObjectHost
{
public:
    virtual ~IRootObjectHost() = default;

    // The main window's preferences record; null without a main window.
    virtual CPreferences* MainWindowPreferences() = 0;
    // Pane 1 of the main frame's status bar (nothing without one).
    virtual void SetStatusText(const QString& text) = 0;
    // Sends the application its logging toggle ("Toggle Event Logging").
    virtual void ToggleLogging() = 0;
    // The last state given to the modal-dialog suppressor, and a new one.
    virtual bool IsModalSuppressorOn() const = 0;
    virtual void EnableModalSuppressor(bool on) = 0;
    // The remote-control interface's flexible-templates and embedded-commands flags.
    virtual bool FlexibleTemplates() const = 0;
    virtual void SetFlexibleTemplates(bool on) = 0;
    virtual bool EmbeddedCommands() const = 0;
    virtual void SetEmbeddedCommands(bool on) = 0;
    // The touch trigger: lift-off (true) or touch-down, stored in "Preferences".
    virtual void SetTouchLiftoff(bool liftOff) = 0;

    // The canvas document's message and the main frame's reads.
    virtual bool HasCanvasDocument() const = 0;
    virtual bool IsAlphanumericMessaging() const = 0;
    virtual void SetMessageNumber(int32_t number) = 0;
    virtual void SetMessageDescription(const QString& text) = 0;
    // With the main frame's automation-open flag 1 and its open-as flag as
    // given around it: the main frame reads the document's current message
    // into the current frame buffer (UWM_READ_MESSAGE, sent). False without a main frame.
    virtual bool ReadCurrentMessage(bool openAs) = 0;
    // The next (or previous) stored message (UWM_READ_NEXT, sent).
    virtual void ReadNextMessage(bool previous) = 0;
    // Names the canvas document (its wide path name, and its path name).
    virtual void NameCanvas(const QString& name) = 0;

    // The active canvas view's frame rate; false without an active canvas view.
    virtual bool ActiveCanvasFrameRate(float* rate) const = 0;
    // Whether the active canvas view's document has a current scene.
    virtual bool CanvasHasCurrentScene() const { return false; }
    // The active canvas view's document cleared with the clear code for a
    // new message (its current frame buffer emptied, the views redrawn);
    // false without one or while its current scene plays.
    virtual bool ClearActiveCanvas(int32_t code)
    {
        (void)code;
        return false;
    }
    // The active canvas view's own frame rate set; false without one.
    virtual bool SetActiveCanvasFrameRate(double rate)
    {
        (void)rate;
        return false;
    }

    // The main frame's safe-title rectangle: x, y, width and height; false
    // without a main window. A new one redraws the canvas view.
    virtual bool SafeTitle(std::array<float, 4>* area) const
    {
        (void)area;
        return false;
    }
    virtual void SetSafeTitle(const std::array<float, 4>& area) { (void)area; }
    // The main frame's pixel aspect (only a value above 0 is taken).
    virtual void SetPixelAspect(double aspect) { (void)aspect; }
    // Whether the main window types over (its insert mode off); false
    // without one. The toggle sends it its command that switches insert
    // and overstrike.
    virtual bool IsOverstrike() const { return false; }
    virtual void ToggleOverstrike() {}

    // The main frame's settings that automation changes. Each answers as
    // without a main frame unless the application overrides it.
    // Named (alphanumeric) messages switched on or off.
    virtual void SetAlphanumericMessaging(bool on) { (void)on; }
    // The frame rate of the main frame's video standard; false without a
    // main frame.
    virtual bool MainFrameFramesPerSecond(float* rate) const
    {
        (void)rate;
        return false;
    }
    // A new frame rate for the main frame's settings, its frame timer and
    // every animated view; the main frame takes only a rate above 0.
    virtual void SetMainFrameFramesPerSecond(float rate) { (void)rate; }
    // The main frame's hardware configuration sheet, modal: S_OK when it
    // ran; E_POINTER without a canvas document, kErrBusy while a frame
    // buffer plays (the refusal shown in a message box), E_NOTIMPL when
    // nothing provides the sheet; false (nothing done) without a main frame.
    static constexpr int32_t kErrBusy = static_cast<int32_t>(0x800700AAu);
    virtual bool ConfigureHardware(int32_t* result)
    {
        (void)result;
        return false;
    }
    // Whether a modal dialog of this application is open now.
    virtual bool IsModalDialogOpen() const = 0;

    // Opens the file by its kind as an unattended open, the main frame's
    // automation-open flag 1 and its open-as flag as given around it; false
    // when nothing opened it.
    virtual bool OpenFile(const QString& path, bool openAs) = 0;
    // The application's Open dialog, and an open of the file chosen there.
    virtual void PromptAndOpenFile() = 0;
    // An Open dialog; the path chosen, empty when cancelled (or without windows).
    virtual QString ChooseFile(const FileChoice& choice) = 0;
    // The text colour (stored unchanged) of the message-number display in
    // the canvas's frame, repainted; nothing without a main window, canvas
    // frame or display.
    virtual void SetMessageCounterTextColour(int32_t colour) { (void)colour; }

    // ---- recording and saving the canvas ----
    // Options of RecordMessage: the record dialog, the alternate name.
    static constexpr uint32_t kRecordWithDialog = 0x8;
    static constexpr uint32_t kRecordAlternate = 0x10;
    // The document of the active canvas view records the canvas as its
    // message (under the alternate name, or through the record dialog, as
    // the options say); false without an active canvas view or when it did
    // not record.
    virtual bool RecordMessage(uint32_t options)
    {
        (void)options;
        return false;
    }
    // The canvas document's record path becomes the full path of its
    // current message file; false without a canvas document.
    virtual bool SetRecordPathToMessage() { return false; }
    // The canvas written again as the template data message it was read
    // from; false when it was read from none (or without a document).
    virtual bool RecordTemplateData() { return false; }
    // The active text window's text (0 all of it, 1 from the cursor to the
    // end, 2 the current row) recorded as a text file beside the record
    // path; false when nothing was recorded.
    virtual bool RecordTextSelection(int32_t mode)
    {
        (void)mode;
        return false;
    }
    // The record dialog for the record path, and a record of what is chosen
    // there; its result.
    virtual bool ShowRecordDialog() { return false; }
    // The overall end frame of the canvas's current scene; false without one.
    virtual bool CurrentSceneEndFrame(int32_t* end) const
    {
        (void)end;
        return false;
    }
    // The canvas saved to `path` with the record range `first` to `end`
    // (end one past the last frame; -1 and -1 no range, and the range is
    // unset again after the save); after a save that worked the asset
    // browser, the status text and the views hear of it. False when the
    // save failed (or without a canvas document).
    virtual bool SaveCanvas(const QString& path, int32_t first, int32_t end)
    {
        (void)path;
        (void)first;
        (void)end;
        return false;
    }

    // Closes the first window, at any depth of the main window's child-window
    // area, whose title equals `caption` without regard to case; false when
    // there is none (or no main window).
    virtual bool CloseChildWindow(const QString& caption) = 0;

    // ---- client, mode and start-up (the controlling client's members) ----
    // What the version text starts with: "Server " while the program runs
    // for an automation client, else nothing.
    virtual QString VersionPrefix() const { return {}; }
    // Whether the program runs for an automation client (started as its
    // server): the image objects then capture through the frame buffer's
    // own off-screen context by default.
    virtual bool IsServerMode() const { return false; }
    // How far start-up has come: whether the main frame exists, and whether
    // it has an active canvas view.
    virtual bool MainFrameExists() const { return false; }
    virtual bool HasActiveCanvasView() const { return false; }
    // The process of a client to watch: false when it cannot be watched.
    virtual bool WatchClientProcess(int32_t pid) { (void)pid; return false; }

    // The advanced-mode flag, and whether the user chose to save when
    // advanced mode last ended.
    virtual bool IsAdvancedMode() const { return false; }
    virtual bool AdvancedModeSaveChosen() const { return false; }
    // The full user interface shown, the advanced-mode flag set and the
    // canvas view given the focus.
    virtual void SwitchToAdvancedMode() {}
    // The client's screen picture (read from `path`) shown behind the canvas.
    virtual void ShowBackPicture(const QString& path, const BackPicture& picture)
    {
        (void)path;
        (void)picture;
    }
    // The active canvas view rendered once and repainted.
    virtual void RedrawActiveCanvas() {}

    // ---- basic mode: the canvas the controlling client embeds ----
    // The program runs for an editing system ("-VARORIZIR").
    virtual bool IsEditingSystemMode() const { return false; }
    // The basic-mode flag word: 0 the full user interface, above 0 basic
    // mode (BasicModeFlag holds the bits used here).
    virtual int32_t BasicModeFlags() const { return 0; }
    virtual void SetBasicModeFlags(int32_t flags) { (void)flags; }
    // The active canvas view's pixel aspect `pixelAspect`, and the canvas
    // format `width` x `height` with it (field rate 0) applied.
    virtual void ApplyCanvasFormat(int32_t width, int32_t height, double pixelAspect)
    {
        (void)width;
        (void)height;
        (void)pixelAspect;
    }
    // The active canvas view's window painted at once.
    virtual void UpdateActiveCanvasWindow() {}
    // The default text style of the active canvas view's document rebuilt
    // for a canvas `width` pixels wide.
    virtual void RebuildDefaultTextStyle(int32_t width) { (void)width; }
    // The active canvas view's basic-mode canvas size (the main window is
    // sized around it when the mode switches), its rectangle emptied.
    virtual void SetBasicModeCanvasSize(int32_t width, int32_t height)
    {
        (void)width;
        (void)height;
    }
    // The active canvas view's frame resized, not moved, so that the view's
    // client area is `width` x `height`.
    virtual void SizeCanvasFrameToClient(int32_t width, int32_t height)
    {
        (void)width;
        (void)height;
    }
    // The active canvas view's basic-mode client size.
    virtual void SetBasicModeClientSize(int32_t width, int32_t height)
    {
        (void)width;
        (void)height;
    }
    // The render targets of the active canvas view's current frame buffer
    // resized, where the OpenGL layer renders that way (its capability flag
    // B); false when nothing was resized.
    virtual bool ResizeCanvasFrameBufferTargets(int32_t width, int32_t height)
    {
        (void)width;
        (void)height;
        return false;
    }
    // The client's window to watch (a second one is ignored).
    virtual void WatchClientWindow(uint64_t window) { (void)window; }
    // The main window brought to the front with its canvas view.
    virtual void BringToFront() {}
    // Activates the registered window of that caption; true when it was
    // found and is visible.
    virtual bool ActivateFrameByCaption(const QString& caption)
    {
        (void)caption;
        return false;
    }

    // ---- fonts, keys and reports ----
    virtual void ApplyFontKey(const QString& key) { (void)key; }
    // A colour key by its macro name ("Ctrl 3", "Ctrl+Shift 0") applied to
    // the selection; false when the name names no colour key.
    virtual bool ApplyColorKeyByName(const QString& name)
    {
        (void)name;
        return false;
    }
    // The names of the font box (basic mode: the property bar's), in order.
    virtual QStringList FontBoxNames() const { return {}; }
    // The main frame's font bar and palette automation objects, each with a
    // new reference; null without a main frame or without the object.
    virtual CDispatchObject* FontBarObject() { return nullptr; }
    virtual CDispatchObject* PaletteObject() { return nullptr; }
    // The 0-based position of the first item of the font bar's face colour
    // list that carries `color` (0x00BBGGRR); -1 when none does or without
    // a font bar.
    virtual int32_t FindFaceSwatchColor(uint32_t color) const
    {
        (void)color;
        return -1;
    }
    // The fonts of the system changed: the main window follows.
    virtual void AnnounceFontChange() {}
    // The process-heap and open-handle reports written; false when not.
    virtual bool WriteHeapReport() { return false; }
    virtual bool WriteHandleReport() { return false; }

    // The texts the current scene's objects give for a component kind (2
    // video clips, 3 the objects' own components, 4 the text windows', 5
    // fonts, 6 image sequences, 10 audio clips, 15 data files that exist).
    virtual QStringList SceneComponents(int32_t kind) const
    {
        (void)kind;
        return {};
    }
    // The main frame's setting that a saved message joins the browser;
    // false and nothing without a main window.
    virtual bool FileSaveAddsToBrowser() const { return false; }
    virtual void SetFileSaveAddsToBrowser(bool on) { (void)on; }

    // ---- the Config menu and input languages ----
    struct ConfigMenuItem
    {
        QString text;         // with its "&" marks
        uint32_t command = 0; // 0 for a separator
    };
    // The items of the main window's Config menu; false without a main
    // window, its menu or the Config menu.
    virtual bool ConfigMenuItems(std::vector<ConfigMenuItem>* items) const
    {
        (void)items;
        return false;
    }
    // The main window made topmost, then the Config command run: 0 when its
    // dialog closed with OK, 1 when cancelled, or its error code;
    // E_INVALIDARG for a command the Config menu does not take.
    virtual int32_t RunConfigureCommand(uint32_t command)
    {
        (void)command;
        return static_cast<int32_t>(0x80070057u);
    }
    // The English country name and the ISO 639 language name of a locale
    // id (empty when unknown).
    virtual void InputLocaleNames(int32_t localeId, QString* country, QString* language) const
    {
        (void)localeId;
        country->clear();
        language->clear();
    }
    // The locale activated as the input language; false when no layout came of it.
    virtual bool ActivateInputLocale(int32_t localeId)
    {
        (void)localeId;
        return false;
    }
    // The main window offered the change; true when it processed it.
    virtual bool OfferInputLanguageChange(int32_t charSet, int32_t localeId)
    {
        (void)charSet;
        (void)localeId;
        return false;
    }

    // ---- macros ----
    // The "onRead Macro" text of the scene on air (the current output's
    // current item, else the current scene); empty without one.
    virtual QString EmbeddedMacroOnAir() const { return {}; }
    // Queues `macro` to the main window, which runs it once the running
    // macro has ended and shows a failure in a message box; false when it
    // could not be queued.
    virtual bool DeferMacro(const QString& macro) { (void)macro; return false; }

    // ---- the playlist ----
    // Whether an open playlist has its control window, and the playlist's
    // cached GPIs resolved there (it holds the lock now).
    virtual bool CanResolvePlaylistGpis() const { return false; }
    virtual void ResolvePlaylistGpis() {}
};

inline IRootObjectHost* RootObjectHost()
{
    return Service<IRootObjectHost>();
}

} // namespace orvia::automation
