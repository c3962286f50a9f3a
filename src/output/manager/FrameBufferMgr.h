#pragma once

// CFrameBufferMgr: the owner of every frame buffer of the canvas document.
// Frame buffers live in a map from number to object under one lock that
// guards only the map: each lookup takes it for one map access and releases
// it before a frame buffer is called. Frame buffer 0 is the canvas buffer;
// outputs are numbered from 1, air-type outputs first, previews after them;
// at most 6 frame buffers exist (numbers 0 to 5).
//
// The output table has 8 entries for the outputs the board search finds (in
// search order) and a ninth for the canvas buffer: board kind, whether it is
// used, its role (FrameBufferRoles.h), channel and antialiasing. It is read
// from and saved to "Board Configs\Board%d" (n = output index + 1, Board0 the
// canvas buffer). The board search creates one frame buffer per used output:
// the virtual output on every machine with OpenGL, the board kinds only when
// their device libraries are present (none is built on this platform: the
// search says so in the log and goes on).
//
// Runs on the user-interface thread; the output table, the current number and
// the flags change only there.

#include "output/FrameBufferManager.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/manager/HardwareSettingsRecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

class CS;

namespace orvia {

class CFrameBuffer;
class CPlayItem;
class IOutputCanvasView;
class IOutputDocument;
class RegKey;

class CFrameBufferMgr : public IFrameBufferManager
{
public:
    static constexpr int32_t kMaxFrameBuffers = 6;
    static constexpr int32_t kOutputEntries = 8;
    static constexpr int32_t kCanvasEntry = 8;
    // Output kinds.
    static constexpr int32_t kKindCanvas = 1;
    static constexpr int32_t kKindSdLight = 2;
    static constexpr int32_t kKindSd = 8;
    static constexpr int32_t kKindVirtual = 16;
    static constexpr int32_t kKindEffects = 32;
    static constexpr int32_t kKindHd = 64;
    static constexpr int32_t kKindGpu = 128;
    static constexpr int32_t kKindExternal = 256;

    struct OutputEntry
    {
        bool antialiasingOn = false;
        int32_t antialiasingSetting = 0;
        int32_t boardKind = 0;
        bool selected = false;
        int32_t role = 0;
        int32_t channel = 0;
    };

    // `arguments`: the program's command line (argv[0] first) for the board
    // switches "-SD", "-HD", "-FB" and "-CREATEVO".
    explicit CFrameBufferMgr(QStringList arguments = {});
    ~CFrameBufferMgr() override;
    CFrameBufferMgr(const CFrameBufferMgr&) = delete;
    CFrameBufferMgr& operator=(const CFrameBufferMgr&) = delete;

    // ---- IFrameBufferManager ----
    int32_t GetCurrentNumber() const override { return m_current; }
    int32_t GetCount() const override;
    ISceneOutput* GetFrameBuffer(int32_t number) const override;
    CSceneGraph* GetScene(int32_t number) const override;
    void SearchBoards() override;
    void StartFrameBuffers() override;
    void SetupGpu() override;
    void Init3D() override;
    void StopAll() override;
    void DeleteAll() override;

    // ---- lookups ----
    CFrameBuffer* FindFrameBuffer(int32_t number) const;
    CFrameBuffer* GetCurrentFrameBuffer() const { return FindFrameBuffer(m_current); }
    int32_t GetLastFrameBufferNumber() const { return GetCount() - 1; }
    CFrameBuffer* FindFrameBufferById(int32_t outputIndex) const;
    CFrameBuffer* FindFrameBufferByBoard(int32_t board, uint32_t kindMask) const;
    bool HasOutputKind(uint32_t mask, int32_t number) const;
    // The output index of the next buffer (in number order, after the one
    // with `outputIndex`; from number 1 when it has none) whose board link is
    // open; -1 when none.
    int32_t GetNextLinkedOutput(int32_t outputIndex) const;
    // The current play item of buffer `number` (of the current buffer), and
    // its scene; null when missing.
    CPlayItem* GetFrameBufferItem(int32_t number) const;
    CPlayItem* GetCurrentItem() const { return GetFrameBufferItem(m_current); }
    CSceneGraph* GetCurrentScene() const;
    // Whether the current buffer follows the operator's selection.
    bool IsFollowCurrent() const { return m_followCurrent; }
    void SetFollowCurrent(bool on) { m_followCurrent = on; }
    // Whether any buffer plays now.
    bool AnyPlayoutActive() const;

    // ---- output table ----
    const OutputEntry& GetOutputEntry(int32_t index) const { return m_table[static_cast<size_t>(index)]; }
    int32_t GetFrameBufferRole(int32_t index) const override;
    bool HasCanvasView() const override { return m_canvasView; }
    // Writes each output's touch screen ("Touch Framebuffer %i") from the
    // screens their overlay layers hold now.
    void AssignTouchScreens() override;
    // The document tells when its canvas view exists.
    void SetCanvasViewPresent(bool present) { m_canvasView = present; }
    // The document's canvas view (null: none): the current buffer draws into
    // it (ChangeFrameBufferViews).
    void SetDocumentCanvasView(IOutputCanvasView* view)
    {
        m_documentView = view;
        m_canvasView = view != nullptr;
    }
    IOutputCanvasView* GetDocumentCanvasView() const { return m_documentView; }
    // The canvas document (null: none); its owner attaches it and takes it
    // back out before it goes.
    void SetDocument(IOutputDocument* document) { m_document = document; }
    // The buffers reach the document through their manager.
    IOutputDocument* GetOutputDocument() const override { return m_document; }
    // Puts the current buffer's message into the canvas: with `notify` the
    // document's undo steps go (unless the buffer plays); the buffer draws
    // into the canvas view; a buffer without a message gets an empty one;
    // the document takes the message's canvas standard and path, and with
    // `notify` and `play` its views hear that the scene arrived (and, for a
    // scene without timeline nodes, of its first node); with `play`, unless
    // the buffer plays, the application takes the message's length. False
    // without a document or a canvas view.
    bool ActivateScene(bool notify, bool play) override;
    // The preview output on the channel of the buffer's output-table entry
    // (the canvas entry for a buffer without one), never the buffer itself.
    CFrameBuffer* GetPairedOutput(const CFrameBuffer& buffer) const override;
    // The eye paired with the buffer by the stereo roles (PairStereoOutputs).
    CFrameBuffer* GetStereoPartner(const CFrameBuffer& buffer) const override;
    // With three buffers or more: the paired preview output, when it is
    // another buffer that shows pictures (not the plain offline kind 1),
    // takes the buffer's current frame as a still when both have the same
    // picture size. A failed still sets the buffer's error text "Cannot
    // preview message: Transfer error", another size "Cannot preview
    // message: Resolution mismatch".
    bool CanPreviewMessage(CFrameBuffer& buffer) override;
    void SetTransferring(bool on) override { m_transferring.store(on); }
    bool IsTransferring() const override { return m_transferring.load(); }
    void SetFrameBufferRole(int32_t index, int32_t role, int32_t channel);
    // The role and channel of output entries 0 to 7 as eight pairs.
    void GetOutputRoles(std::array<int32_t, 16>& roles) const;
    // The channel of the buffer's output entry; -1 without one.
    int32_t GetOutputChannel(const CFrameBuffer& buffer) const;
    // The channel when the buffer's role is an air role, else -1.
    int32_t GetAirChannel(const CFrameBuffer& buffer) const;
    // The preview output on the buffer's channel (-1 without an entry).
    CFrameBuffer* GetPreviewFrameBuffer(const CFrameBuffer& buffer) const;
    int32_t CountPreviewOutputs() const;
    int32_t CountAirFrameBuffers() const;
    CFrameBuffer* FindAirFrameBuffer(int32_t channel) const;
    CFrameBuffer* FindPreviewFrameBuffer(int32_t channel) const;
    bool AreBoardsNamedOnCommandLine() const { return m_boardsNamed; }
    // Outputs of the board libraries and virtual outputs this machine has.
    int32_t CountHardwareOutputs() const;
    int32_t CountVirtualOutputs() const;
    int32_t GetOutputCount();
    // Fills the board kinds, the selection and the roles; the constructor
    // calls it.
    void BuildOutputTable();
    void ReadBoardConfigs();
    void SaveBoardConfigs();
    bool GetBoardKindAndIndex(int32_t index, int32_t* kind, int32_t* kindIndex) const;
    // The settings key "Board Configs\Board%d" of output n - 1 (n 0: the
    // canvas buffer), made when `create` is set; none (the -1 of a failed
    // open) when it is missing or n is out of range. The pages that keep
    // their own values beside the table's (the graphics-import pixel
    // aspect) write under it; saving the table keeps them.
    std::optional<QString> OpenBoardConfigKey(int32_t n, bool create) const;
    // Applies an edited role table (eight pairs of role and channel, output
    // 7 down to 0): an output's buffer goes when its new role is UNUSED,
    // asks to be made again (bit 31) or changes its DOWNSTREAM flag; an
    // output with a role and no buffer gets one, or its pair becomes UNUSED
    // on channel -1 when none can be made. Then the buffers are numbered
    // again, the first output is selected and the table saved. True when a
    // buffer was made or deleted.
    bool ApplyRoleTable(std::array<int32_t, 16>& pairs);
    // The capability flags of output `index`: its buffer's (the base word
    // 895: no back-end of this platform adds bits); without a buffer, by its
    // board's mode code (the HD board family 895 with 0x7000, the others
    // 895).
    uint32_t GetOutputCapabilityFlags(int32_t index) const;
    uint32_t GetBoardCapabilities(int32_t index) const;
    bool GetBoardDescription(int32_t index, QString* text) const;
    // The mode code of output `index`'s board: the virtual output 4095, the
    // HD board family 3072, GPU outputs 1936; the other kinds report theirs
    // through their device libraries (none on this platform: false).
    bool GetOutputModeCode(int32_t index, int32_t* code) const;
    // The class of a mode code: 3 for 4095, 1936, 2048, 2304 and 2816; 27 for
    // 3072; 11 for 2384; 0 otherwise (an effects board's own code would be
    // answered by its library).
    static int32_t GetModeClass(int32_t code);
    // Output `index` shows its picture in a window (virtual and GPU outputs).
    bool IsWindowOutput(int32_t index) const;
    // Whether output `index`'s board runs high definition: by its kind, the
    // picture height of its frame buffer above 576 lines (without one, the
    // canvas buffer's); GPU outputs never, external devices always. And
    // whether it can run standard definition. False for an invalid index.
    bool IsHdBoard(int32_t index) const;
    bool SupportsSd(int32_t index) const;
    // The same questions by play-caps kind (1 a plain output window, 2 and 8
    // the SD boards, 16 the virtual output, 32 the effects board, 64 the HD
    // board, 128 GPU outputs, 256 external devices) and board number, as a
    // board of that kind is set up. The height test: the picture height of
    // the buffer of that board and kind (without one, the canvas buffer's)
    // is above 576 lines. The effects and HD boards answer from their own
    // status, which only their device libraries give (none here: not HD).
    bool IsHDBoard(int32_t kind, int32_t board) const;
    bool IsSDBoard(int32_t kind, int32_t board) const;

    // ---- the roles as the hardware sheet edits them (FrameBufferMgrRoles.cpp) ----
    // The role word and channel of output entries 0 to 7; an output that
    // has a frame buffer without a stored role reads AIR on the next free
    // output slot (-1 after two).
    void GetRoles(BoardRoleTable& table) const;
    // Applies an edited table (ApplyRoleTable: buffers go, come and change
    // role), pairs the stereo eyes again and writes back what the outputs
    // took (a role no buffer could take reads UNUSED on slot -1). True when
    // a buffer was made or deleted.
    bool ApplyRoles(BoardRoleTable& table);
    // The settings-page rows output `index`'s board has (bit 1 shape video
    // in, 2 key input, 3 ancillary pass-through, 4 ancillary reset line,
    // 5 and 6 the adjusts, 7 colour phase, 8 background line, 9 video-in
    // layer, 10 automatic genlock, 11 "Advanced >>", 12 to 14 the
    // program-in rows); 0 for an empty entry.
    uint32_t GetControlMask(int32_t index) const;
    // Which standards a board kind offers: the SD standards, the HD ones,
    // the canvas's own (and a GPU output's display modes).
    static bool OffersSDStandards(int32_t kind);
    static bool OffersHDStandards(int32_t kind);
    static bool OffersCanvasStandard(int32_t kind);
    // The genlock sources (bit n: source n) of a board by its product code,
    // for an output without a frame buffer.
    static int32_t GetReferenceMask(int32_t productCode);
    // The product code of output `index`'s board: its mode code where the
    // kind has one, an SD board's model (2816 when its buffer cannot tell),
    // the first effects board model's 2522222773; false for an empty entry.
    bool GetProductCode(int32_t index, uint32_t* code) const;
    // Stereo outputs need two effects boards.
    bool IsStereoAvailable() const;

    // ---- the set of frame buffers ----
    // Creates, opens and registers one frame buffer; null when refused (an
    // unknown kind, a kind whose library is absent, a failed open, or 6
    // frame buffers already).
    CFrameBuffer* AttachFrameBuffer(int32_t kind, int32_t openMode, const int32_t* board, int32_t openArgument,
                                    const int32_t* outputIndex);
    CFrameBuffer* AttachFrameBufferForOutput(int32_t outputIndex);
    int32_t AttachCanvasFrameBuffer(int32_t openMode, const int32_t* board, int32_t openArgument);
    bool DeleteFrameBuffer(CFrameBuffer* buffer);
    // Every output is shut down (ShutdownAllOutputs), then each buffer in
    // number order stops and goes; no buffer is current afterwards. The
    // manager's destructor (and so the document's end) runs it.
    void DestroyAllFrameBuffers();
    bool PairStereoOutputs();
    // Numbers the outputs in channel order (air and other outputs from 1,
    // then the previews); the canvas buffer keeps its number. The current
    // number stays: when the buffer that was current got another number,
    // the views move from it to the buffer that now has the current number.
    void RenumberFrameBuffers();
    // The main window hears first that all outputs are stopping; then every
    // output (1 and up) stops (Stop(true)): its play ends, its
    // messages leave it and it is erased. A back-end's own runs are told to
    // end while it stops; the request ends with the stop, so the output
    // plays again afterwards.
    void StopAllOutputs();
    // Operations on the whole set (FrameBufferMgrSet.cpp). Each reads the
    // count once and looks every number up on its own, so a buffer that
    // goes meanwhile is passed over; no frame buffer is called under the
    // map lock.
    // Every buffer lets go of its canvas view.
    void DetachAllViews();
    // Every output (1 and up) ends its play threads before it is destroyed.
    void ShutdownAllOutputs();
    // Every output's canvas message is deleted (flags 4, 8 and 16) and an
    // empty one takes its place.
    void ClearAllOutputs();
    // Starts outputs 1 to 4 together: refused (false, nothing started)
    // while any of them plays; false at once when one cannot start; else
    // whether any was started.
    bool PlayAllOutputs();
    // Releases a held pause: mode 1 or 2 on the current buffer, 3 every
    // output's kind-2 pause (any released answers true); other modes false.
    bool ReleasePause(int32_t mode);
    // ReleasePause with the main frame's "PAUSE RELEASE" mode (1 without a
    // main frame).
    bool ReleasePauseFromMainFrame();
    // The VGE locks 1 to 5: the main frame's "VGE1_LOCK" to "VGE5_LOCK" as
    // the manager was made (0 without a main frame). RefreshVgeLocks clears
    // each one that no longer matches the present preference.
    static constexpr int32_t kVgeLocks = 5;
    int32_t GetVgeLock(int32_t index) const;
    void RefreshVgeLocks();

    // ---- current frame buffer ----
    // Makes `number` current and moves the views (ChangeFrameBufferViews).
    void SetCurrentFrameBuffer(int32_t number);
    // Buffer `to` draws into the document's canvas view; buffer `from` (its
    // canvas playback ended first) takes the view `to` had, never the canvas
    // view. The main window hears of `to`'s cancelled plays, no longer of
    // `from`'s. Nothing when both are the same.
    void ChangeFrameBufferViews(int32_t from, int32_t to);
    // Makes the first selectable buffer from `number` on current (preview
    // outputs and right eyes are skipped, wrapping to 1); answers 0. With a
    // document and a canvas view, its views then hear (with `notify`) that
    // the scene they showed leaves, and the new buffer's message is put
    // into the canvas (ActivateScene with `notify` and `activate`).
    int32_t SelectFrameBuffer(int32_t number, bool notify, bool activate);
    void SetSelectionHold(bool on) { m_selectionHold = on; }
    bool GetSelectionHold() const { return m_selectionHold; }
    float GetFrameRate() const { return m_frameRate; }
    // The buffers run at the manager's rate.
    float GetOutputFrameRate() const override { return GetFrameRate(); }
    void SetOutputFrameRate(float rate) override { SetFrameRate(rate); }
    // Stores the rate and announces it to the application's time windows
    // through the main window (nothing to announce without one).
    void SetFrameRate(float rate);
    // The standard's frame rate becomes the manager's (announced as
    // SetFrameRate does) and is returned;
    // without a standard the stored rate is returned.
    float SetFrameRateFromStandard(const CS* standard);

    // The video capture dialog, made and placed on first use: with fewer
    // than two frame buffers the operator is told "No sources available for
    // video capture channel" and nothing is shown (false); else it is shown
    // (false without a dialog).
    bool ShowVideoCaptureDialog();

    // ---- board settings at start-up (FrameBufferMgrBoards.cpp) ----
    // Every output (1 and up) is told "Initializing %s Board %d" (HD or SD,
    // its board number + 1) and applies the record of its output index; an
    // output of the HD board family also clears its frame stores while the
    // splash window shows. True only when every output took its record (an
    // output without an index never does). Then "Board Load Complete".
    bool InitializeBoards(const HardwareSettingsBlock& records);
    // The block with its defaults (the main frame's stored records are read
    // by it, not here) goes to the outputs (InitializeBoards); true.
    bool ApplyHardwareSettings();
    void SetSplashShown(bool shown) { m_splashShown = shown; }

    // ---- per-output view windows (FrameBufferMgrViews.cpp) ----
    // The layout name of buffer `number`'s view window: "FBView%d".
    static QString FrameBufferViewName(int32_t number);
    // Every virtual output restores its window's place first; hiding keeps
    // the views' places (SaveFrameBufferViews(true)). Then each output (1
    // and up) whose role is AIR, 3D or 3D_LEFT gets a view of its own when
    // it has none and is placed, when showing; when hiding, and for every
    // other role, its own view is destroyed (the canvas view stays). The
    // choice is kept (starting from the main frame's "DISPLAY ALL FB").
    void ShowOutputViews(bool show);
    bool GetOutputViewsShown() const { return m_outputViewsShown; }
    // Moves the buffer's own view to its stored place "FBView%d" (an empty
    // stored place takes the current buffer's; a place the main window
    // cannot show leaves the view where it is); without a stored place, and
    // only with outputs 1 and 2, the current buffer's place is used.
    void PlaceFrameBufferView(CFrameBuffer* buffer);
    // Stores each output's view place under "FBView%d" (an empty place for
    // the canvas view). Without `keep` each output also saves and closes its
    // output window and closes its preview clone.
    void SaveFrameBufferViews(bool keep);

private:
    // The buffer takes the document's message number, or, with the main
    // frame's keep-numbers preference, the document takes the buffer's.
    void ExchangeMessageNumber(CFrameBuffer& buffer);
    int32_t SearchVirtualOutputs(int32_t start);
    // The GPI manager is made once, for the hardware outputs, when the GPI
    // subsystem offers one (ports/OutputGpiManager.h).
    void StartGpiManager();
    int32_t SearchKind(int32_t kind, int32_t start, int32_t count);
    // "Reverse FB Assignment": the effects-board outputs take their boards in reverse order.
    void ReverseEffectsBoards();
    bool IsSelectable(int32_t number) const;
    CFrameBuffer* MakeFrameBuffer(int32_t kind);
    void LimitRoles();
    void NormaliseChannels();
    void ReadBoardConfig(int32_t index);
    void SaveBoardConfig(RegKey& group, int32_t index);
    // The buffer takes the antialiasing of output entry `index` (the canvas
    // entry for a negative index).
    void ApplyEntryAntialias(CFrameBuffer& buffer, int32_t index) const;
    int32_t Register(CFrameBuffer* buffer);

    mutable std::mutex m_mapLock; // guards m_buffers only
    std::map<int32_t, CFrameBuffer*> m_buffers;
    bool m_gpiBoardsHanded = false; // the GPI services were given this manager's SD outputs
    std::array<OutputEntry, 9> m_table{};
    std::map<CFrameBuffer*, CFrameBuffer*> m_leftEyes; // right eye -> its left eye
    QStringList m_arguments;
    int32_t m_current = 0;
    int32_t m_outputCount = -1;
    float m_frameRate = 29.97f;
    bool m_boardsNamed = false;
    bool m_selectionHold = false;
    bool m_canvasView = false;
    bool m_followCurrent = true;
    bool m_outputViewsShown = false;
    bool m_splashShown = false;
    bool m_captureDialogMade = false;
    IOutputCanvasView* m_documentView = nullptr; // not owned
    IOutputDocument* m_document = nullptr;       // not owned
    std::atomic<bool> m_transferring{false};
    std::array<int32_t, kVgeLocks> m_vgeLocks{};
    // The buffer of a board and kind, else the canvas buffer; its picture
    // height is above 576 lines.
    bool IsHighDefinitionHeight(int32_t kind, int32_t board) const;
};

} // namespace orvia
