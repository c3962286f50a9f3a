#pragma once

// CWindow2D::Data: the text window's state and the steps only the files of
// src/text/window/ take, reached through the window's one pointer (m_state),
// made with the window and kept for its whole life. The steps reach the
// window's public side through `owner`. Only the files of src/text/window/
// include this header.
//
// Fields go in reverse order of declaration when the window is destroyed,
// after its destructor has given back the character nodes, the scroll bars,
// the text blocks, the text manager, the trigger chain and the adopted
// objects: a new field goes where its life fits.
//
// Threads: the fields the playout threads read while the editing thread
// writes them are atomics; the template-text maps, the text-effect map and
// the frame events have a lock each (a leaf lock, taken after the
// primitive's own); everything else belongs to the user-interface thread.

#include "text/window/Window2D.h"

#include "text/engine2d/Pelmar2dCGWnd.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CCrawlStrip;
class CLegacyRow;
class CTransformation;
class CWindow2DQuadSource;
namespace orvia {
class ITextEffect;
class ThreadEvent;
} // namespace orvia

// The GL the window's own files ask for: the current context, or the pixel
// buffer's.
inline constexpr int32_t kGLSelectCurrent = -1;
inline constexpr int32_t kGLSelectPbuffer = 4;
// Outputs at least this wide give new windows the larger rectangle.
inline constexpr int32_t kWindowWideOutputWidth = 801;
// Look-ups of a glyph before its page is bound: another thread may make
// the pages change their layout between a look-up and the bind.
inline constexpr int32_t kWindowGlyphBindAttempts = 3;
// How a movie in the text fits its element.
inline constexpr int32_t kWindowMovieFitMode = 3;

struct CWindow2D::Data
{
    explicit Data(CWindow2D& window);
    ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // ---- steps only the window's own files take, by the file that defines them ----
    // Window2D.cpp
    // kAnimationRateProperty as a string made once (a crawl looks it up on
    // every frame).
    static const QString& AnimationRatePropertyName();
    orvia::RtfEvent* TakeTriggerList();
    void Construct(int32_t kind);
    std::unique_ptr<CPrimitive> MakeRecordObject(int32_t kind) const;
    CPrimitive* AdoptObject(std::unique_ptr<CPrimitive> object);
    void ReleaseAdoptedObjects();
    // Window2DBackground.cpp
    void DrawBackgroundObject(CAnimationState* state, int32_t x0, int32_t y0);
    // Window2DCharNodes.cpp
    void ReleaseCharNode(CMyElementObj* element);
    // Window2DContent.cpp
    void CollectFontFiles(QStringList* files);
    // Enabled, not embedded texture names of every effect record.
    void CollectEffectTextureNames(QStringList* names) const;
    void ForEachEffectTexture(EFFPAR& effects);
    void RefreshEffectData();
    CLegacyRowBased* GetLegacyRows(const QString& name) const;
    bool RegionHasContent(int32_t region) const;
    void PurgeElements();
    void ClearRegionSelection(int32_t region);
    void ClearRegionSelections();
    void DeleteEmbeddedElements(bool alsoObjects);
    void FlushRowUpdates();
    // Stored properties (through the primitive's property mechanism).
    int32_t GetPauseData();
    bool SetPauseData(int32_t data);
    bool SetAnimationRate(double rate);
    bool IsAtPause(int32_t* mode, int32_t* type, int32_t* timeout);
    bool CrossedPauseType5();
    // Window2DCrawlStrip.cpp
    bool DrawCrawlFromStrip(CAnimationState* state, const Rect32& clip, bool renderFlag, CGL* gl);
    // Window2DDrawRows.cpp
    void SetCullFace(bool on, CGL& gl);
    void DrawRowsBackground(CLegacy2DElement* element, CGL& gl);
    // Window2DEditFrame.cpp
    void DrawFrameHandles(CGL& gl);
    void DrawCaptionBar(CGL& gl, uint32_t windowName);
    void DrawFieldOutlines(CGL& gl);
    // Window2DEditGeometry.cpp
    static void ClipToViewport(Rect32& rect);
    bool ShiftedPosition(CAnimationState& state, CGL& gl, double px, double py, double object[3]);
    // Window2DEditing.cpp
    bool ShowsEditDecorations() const;
    bool UsesTextManager(bool fromOtherThread) const;
    std::pair<int32_t, int32_t> VScrollLimits() const;
    void EnsureCaretVisible();
    void RefreshEditFrame();
    int32_t FlipY(int32_t y) const;
    float GetTextBoundsWidth() const;
    float GetTextBoundsHeight() const;
    void CountLinesAndColumns(int32_t modeWord, int32_t* currentLine, int32_t* longestLine, int32_t* lines) const;
    CMyElementObj* GetInsertionElement() const;
    CMyElementObj* GetCaretCharElement() const;
    void ShowCaret();
    uint32_t GetSelectionKey() const;
    CNode* GetAnimatedNode();
    void ClampScroll(int32_t& position, bool horizontal) const;
    void SetScrollPosition(bool horizontal, int32_t position, bool redraw);
    // The steps of one scroll axis: a line, a page, and whether positions
    // snap down to whole pages (a roll with a row height pages by rows).
    struct ScrollSteps
    {
        int32_t line = 1;
        int32_t page = 1;
        bool wholePages = false;
    };
    ScrollSteps GetScrollSteps(bool horizontal) const;
    void ScrollAxis(bool horizontal, const ScrollSteps& steps, int32_t code, int32_t position, bool redraw);
    void CreateScrollBars();
    // Places both bars along the legacy window's display rectangle and gives
    // them their ranges, positions and steps.
    void PlaceScrollBars();
    // Window2DElements.cpp
    bool RefreshElements(int32_t unused, int32_t ignored);
    // Window2DEnable.cpp
    void EnableFor(const CAnimationState* state, int32_t argument);
    // Window2DFrameEvents.cpp
    void RaiseFrameEvent(int32_t event);
    // Window2DGlyphCache.cpp
    // Binds the page of a glyph record as the batch's glyph page; false when
    // the record was read before the pages changed their layout.
    bool BindGlyphPage(const CCacheChar& glyph, CMyDisplayData& data, CGL* gl,
                       std::vector<std::shared_ptr<const void>>* holds);
    bool HasSpecialGlyph(const CMyCharObj* character, bool argument);
    // Window2DLayout.cpp
    void UpdateViewScale();
    // Window2DNodeServices.cpp
    void UpdateCameraTextScale();
    void SetGlyphTextureFilter(uint32_t packedFilter);
    // Window2DPauseKeys.cpp
    void PlaceGroupPauses(CNode& node, CTransformation& t, CTextBlockMap& blocks);
    void PlaceWindowPauses(CNode& node, CTransformation& t, CTextBlockMap& blocks);
    void PlaceCentrePause(CNode& node, CTransformation& t, CTextBlockMap& blocks, int32_t type, int32_t timeout);
    double GetCentrePausePercent(CTextBlockMap& blocks);
    // Window2DPrimitiveSlots.cpp
    bool TakesPendingUpdates() const;
    // Window2DRecord.cpp
    void StoreWindowBlock(CArchive& ar);
    void LoadWindowBlock(CArchive& ar);
    void StoreLegacyFonts(CArchive& ar);
    void LoadLegacyFonts(CArchive& ar);
    void StoreTextFX(CArchive& ar);
    void LoadTextFX(CArchive& ar);
    void SerializeBackgroundImages(CArchive& ar);
    void SerializeBackgrounds(CArchive& ar);
    void SerializeEmbeddedObjects(CArchive& ar);
    void SerializeElementNodes(CArchive& ar, int32_t version);
    void SerializeElementNode(CArchive& ar, CMyElementObj* element, int32_t version);
    void LoadCharNode(CArchive& ar, CMyElementObj* element);
    // The document's save range and a character node outside it.
    struct SavedNodeFrames
    {
        int32_t start = 0;
        int32_t end = 0;
        bool shown = true;
    };
    bool InsideSaveRange(const CNode& node) const;
    std::optional<SavedNodeFrames> MoveNodeIntoSaveRange(CNode& node);
    static void RestoreNodeFrames(CNode& node, const SavedNodeFrames& saved);
    // Window2DRender.cpp
    // The state a window drawn without the scene camera draws by: its own
    // with its ancestors' positions, scales and rotations taken in (the 2D
    // set-up applies no parent matrix); `state` itself without a parent.
    CAnimationState* BuildOwnAnimationState(CAnimationState* state, int32_t frame, int32_t field);
    void DrawContentOfKind(CAnimationState* state, const Rect32* clip, bool renderFlag, CGL* gl);
    void DrawElementArray(const std::vector<CLegacy2DElement*>& fields, bool forward, CGL* gl);
    // Window2DRtf.cpp
    // A movie in the text is fitted (mode 3) and named "Media--" and its
    // object name; a movie read from the window's record gets both again
    // from its file's name.
    void PresentMovie(CPrimitive* movie, const QString& objectName);
    // Adopts a movie made for this window, places it at the caret as a
    // movie element of `width` x `height`, presents it under `objectName`
    // and makes it the last media.
    void PlaceMovie(std::unique_ptr<CPrimitive> movie, int32_t width, int32_t height, const QString& objectName);
    void PresentLoadedMovie(CPrimitive* movie);
    // Window2DServices.cpp
    CLegacyRowBased* FindOwnTemplate(const void* element) const;
    // Window2DState.cpp
    uint32_t GetBoundGlyphTexture() const;
    bool GetCullEnabled() const;
    void SetCullEnabled(bool on);
    int32_t GetTemplateLock() const;
    void SetTemplateLock(int32_t lock);
    bool TakeJustLoaded();
    bool GetTypeOnOption1() const;
    bool GetRandomTypeOn() const;
    const std::array<int32_t, 2>& GetSpare() const;
    // The engine window's display-list object from const operations (the
    // engine offers it only non-const).
    CPelmar2dCGDLObject& DL() const;
    // Window2DTextFX.cpp
    void SetFirstTextFX(const TextFXBlock* first, const TextFXBlock* second);
    void SetSecondTextFX(const TextFXBlock* first, const TextFXBlock* second);
    // The template entries on a row: one block replaced, or the entries removed.
    void SetTextFXForRow(int32_t row, const TextFXBlock& params, bool first);
    void ClearTextFXForRow(int32_t row);
    int32_t CurrentTextFXRow() const;
    void SetOneTextFX(const TextFXBlock* own, const TextFXBlock* other, bool ownIsFirst);
    // ApplyTextFX's two steps: the records into the map, then the nodes of
    // the characters rebuilt and keyed for them (new ones join the scene).
    void StoreTextFX(const TextFXBlock* first, const TextFXBlock* second, int32_t order);
    void RegenerateTextFXNodes();
    // After a template update: the changed templates' character nodes are
    // rebuilt and keyed (RefreshChangedTextFXNodes) while the effects are on.
    void RefreshTextFXAfterUpdate();
    void AddTextFXNodesToScene(CNodeList& nodes);
    std::vector<int32_t> TemplateKeysOnRow(int32_t row) const;
    // Window2DTextFXNodes.cpp
    void BuildTextFXNodes(CMyElementObj* rowBased, CNodeList& list, int32_t mode, orvia::ITextEffect* fx,
                          bool firstRow, bool* isSpecial);
    void BuildElementTextFXNodes(CMyElementObj* rowBased, CNodeList& list);
    void CollectPass(int32_t mode, orvia::ITextEffect* fx, bool blurPass, CNodeList& list);
    CNode* MakeBlurNode(CMyElementObj& element, const CNode* characterNode, std::list<CNode*>& nodes);
    static void MoveNodeFrames(CNode& node, int32_t start, int32_t end);
    void UseMipmappedGlyphs();
    // Window2DTiming.cpp
    bool UpdatePauseState();
    double GetMotionDistance(int32_t extentsMode);

    // An owned object of a class built elsewhere: the code that makes it
    // passes its deleter, so that this header needs only a declaration.
    template <class T>
    using OwnedPtr = std::unique_ptr<T, void (*)(T*)>;
    template <class T>
    static OwnedPtr<T> NoObject() { return OwnedPtr<T>(nullptr, [](T*) {}); }

    // A pair of advanced text-effect parameter blocks (either may be absent).
    struct TextFXEntry
    {
        std::unique_ptr<TextFXBlock> first;
        std::unique_ptr<TextFXBlock> second;
    };

    // ---- the state ----
    CWindow2D& owner; // the window this state is of
    bool applyNodeScale = true;
    std::list<CLegacyRow*> rowReplay;
    std::list<CLegacyRow*>::iterator rowReplayNext;
    int32_t firstFieldPickName = -1;
    int32_t fieldPickNameCount = 0;
    float viewScaleX = 1.0f;
    float viewScaleY = 1.0f;
    float viewScale2X = 1.0f;
    float viewScale2Y = 1.0f;
    std::unique_ptr<orvia::ThreadEvent> templateUpdateEvent;   // auto-reset, not signalled
    std::atomic<std::shared_ptr<const CDioTlsData>> pendingTlsData;
    std::atomic<float> textScale{1.0f};
    OwnedPtr<CAnimationState> ownAnimState = NoObject<CAnimationState>();
    QString name;
    std::atomic<uint16_t> changeCount{0};
    std::atomic<bool> advancedTextFX{false};
    std::atomic<CNode*> animatedNode{nullptr};   // not owned
    std::atomic<bool> hasFXNodes{false};
    int32_t loadedVersion = 11;
    bool showScrollBars = true;
    int32_t crawlDirection = 1;
    int32_t rollDirection = 1;
    std::atomic<bool> objectTexture{false};
    OwnedPtr<CGDIScroll> vScrollBar = NoObject<CGDIScroll>();
    OwnedPtr<CGDIScroll> hScrollBar = NoObject<CGDIScroll>();
    int32_t hScrollShown = -1;
    int32_t vScrollShown = -1;
    std::atomic<bool> enabledInCG{true};
    int32_t templateLock = 0;
    std::array<int32_t, 4> renderViewport{};
    // What SetupTransform found for the DrawContents that follows it.
    struct Placement
    {
        Rect32 target{};
        int32_t x0 = 0;          // scroll offset of the contents, text pixels
        int32_t y0 = 0;
        bool renderFlag = true;  // the output's scene render flag
        bool generatingTextures = false;
    };
    Placement placement;
    Rect32 windowRect{0, 0, 200, 100};
    bool fullScreen = false; // expanded over the whole canvas
    Rect32 textRect{};
    std::array<int32_t, 2> spare{};
    orvia::ITextWindowView* parentView = nullptr;   // not owned
    std::array<int32_t, 4> viewport{};
    std::array<std::vector<Point32>, 13> handleRegions;
    std::atomic<bool> skipEmpty{false};
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowHandleMode = -1;
    CPelmar2dCGWnd engineWindow;
    int32_t kind = kText;
    int32_t selectMode = 0;
    int32_t editState = kEditStateNone;
    Rect32 captionRect{};
    bool rotated = false;
    bool scaleUnchanged = false;
    std::atomic<bool> fixedScrollPos{false};
    LOGFONTA fontData;
    EFFPAR effectData;
    Rect32 canvasRect{};
    int32_t hScrollRange = 0;
    int32_t vScrollRange = 0;
    // GetTextExtents' last whole-text answer while the scene ran, with what it
    // was measured from.
    struct TextExtentsMemo
    {
        bool valid = false;
        int32_t mode = 0;
        bool withLastBox = false;
        uint64_t contentVersion = 0;
        uint64_t layoutCount = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t kind = 0;
        int32_t direction = 0;
        Rect32 result{};
        bool lastBoxSet = false;
        Rect32 lastBox{};
        int32_t hRange = 0;
        int32_t vRange = 0;
    };
    TextExtentsMemo extentsMemo;
    std::array<int32_t, 4> scissor{};
    bool scaleToView = true;
    std::array<double, 3> lastScale = {1.0, 1.0, 1.0};
    std::atomic<uint32_t> boundGlyphTexture{0};
    // The page layout of the bound glyph page (the drawing thread's only).
    uint64_t boundGlyphLayout = 0;
    bool glyphBatchOpen = false;
    // Lists the drawing thread fills and empties within one draw, kept so
    // that their storage serves every frame (no allocation per frame).
    struct DrawScratch
    {
        std::vector<CMyElementObj*> elements;                 // deferred elements of a row
        std::vector<std::pair<int32_t, CTextBlock*>> blocks;  // deferred blocks by drawing key
        std::vector<CMyCharObj*> rowCharacters;               // deferred characters of a template row
        std::vector<std::pair<int16_t, CMyElementObj*>> lines; // a legacy-font window's elements by line
        std::vector<CLegacy2DElement*> templates;             // templates in the window by drawing order
    };
    DrawScratch drawScratch;
    // The strip a playing crawl is copied from (made on its first use).
    std::unique_ptr<CCrawlStrip> crawlStrip;
    std::array<double, 3> textOrigin{};
    OwnedPtr<CTextBlockMap> textBlocks = NoObject<CTextBlockMap>();
    orvia::ILegacyFontTable* legacyFontTable = nullptr;   // not owned
    bool legacyFonts = false;
    std::array<std::string, 16> legacyFontNames;
    std::unique_ptr<uint32_t[]> ownLegacyPalette;   // the window's own copy (no table)
    uint32_t* legacyPalette = nullptr;              // own copy or the table's palette
    std::atomic<int32_t> typeOnPos{-1};
    std::atomic<int32_t> typeOnTotal{-1};
    std::atomic<int32_t> lastTypeOnPos{0};
    std::array<float, 4> projectionRect{};
    std::array<float, 2> subPixelOffset{};
    bool typeOnOption1 = false;
    bool randomTypeOn = false;
    int32_t randomSeed = -1;
    std::atomic<bool> playEnabled{false};
    std::atomic<float> opacity{1.0f};
    bool replaceTexEnv = false;
    bool useSceneCamera = false;
    bool showEffectProgress = false;
    bool cullEnabled = false;
    double refWidth = 1.0;
    double refHeight = 1.0;
    bool fieldSelected = false;
    std::atomic<bool> justLoaded{false};
    bool positionsAtFlatDepth = false;   // position keys moved to the flat depth (ResetEffects)
    std::atomic<int32_t> lastPlayCounter{-1};
    std::map<int32_t, TextFXEntry> textFX;           // guarded by textFXLock
    std::map<int32_t, QString> templateText;         // guarded by templateTextLock
    std::map<int32_t, QString> templatePrevText;     // guarded by templateTextLock
    mutable std::recursive_mutex templateTextLock;        // the two template-text maps
    mutable std::mutex textFXLock;                        // textFX
    std::multimap<int32_t, int32_t> frameEvents;          // frame -> event, guarded by frameEventLock
    mutable std::mutex frameEventLock;                        // frameEvents
    int32_t pauseFrame = 0;
    OwnedPtr<C2DTextMgr> textMgr = NoObject<C2DTextMgr>();
    orvia::RtfEvent* triggerList = nullptr;            // owned chain
    CPrimitive* lastMedia = nullptr;                   // not owned

    // ---- state of this implementation ----
    // Objects a record made for the engine window (backgrounds and embedded
    // primitives): the engine holds them by plain pointer, the window owns them.
    std::vector<std::unique_ptr<CPrimitive>> adoptedObjects;
    // The window's own type-on random generator (compatible with the stored seeds).
    uint32_t typeOnRandomState = 0;
    // Set by the canvas view while its decoration settings let this window show them.
    bool decorationsShown = false;
    // Set when the last layout placed the window (ComputeLayout).
    bool laidOut = false;
    // The quads of the text regions for the text manager's vertex buffers.
    std::unique_ptr<CWindow2DQuadSource> quadSource;
    // The mask settings the character nodes copy (IsMaskInside, GetMaskGroup).
    bool maskInside = false;
    uint8_t maskGroup = 0;
};
