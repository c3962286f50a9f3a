#pragma once

// CWindow2D: the scene object (primitive type 11) that shows formatted 2D
// text: a static text window, a crawl (horizontal ticker), a roll (vertical
// credits), a type-on, and the base of clocks and timers (CClockTimer, type
// 16) and of text on a spline (CSplineWindow, type 22). Kinds: 0 Text,
// 1 Crawl, 2 Roll, 3 Clock, 4 Timer counting up, 5 Timer counting down,
// 6 TypeOn, 7 Spline.
//
// The text itself is kept and laid out by one engine window (CPelmar2dCGWnd,
// src/text/engine2d) that points back at this window. The window feeds it
// rich text through its second base IRtfSink, stores and loads it inside its
// own record (docs/formats/text-window.md), and draws the engine's laid-out
// elements in OpenGL.
//
// This header is what callers may use; each section names the file that
// implements it, where every function is described beside its definition.
// The window's state, its threads and locks, and the steps only its own
// files take are in Window2DPrivate.h. The window is used from the
// user-interface thread (editing, loading, rich-text input), from playout
// threads (enable and render) and from automation and plug-in threads
// (updates); the primitive's own lock (CPrimitive::Lock) is taken after the
// scene's and node's locks and before the window's own leaf locks.

#include "platform/dispatch/Variant.h"
#include "scene/ports/CanvasOverlays.h"
#include "scene/ports/RenderRoles.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/rtf/RtfSink.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class C2DTextMgr;
class CAnimationState;
class CArchive;
class CCacheChar;
class CCrawlStripKey;
class CMyCharObj;
class CMyDisplayData;
class CDioTlsData;
class CGDIScroll;
class CGL;
class CLegacy2DElement;
class CLegacyRowBased;
class CMyElementObj;
class CMyElementRow;
class CNode;
class CNodeList;
class CPelmar2dCGWnd;
class CTextBlock;
class CTextBlockMap;
struct tagTemplate0;

namespace orvia {
class IAutomationProxy;
class ILegacyFontTable;
class ISceneOutput;
class ITextWindowView;
} // namespace orvia

class CWindow2D : public CPrimitive,
                  public orvia::IRtfSink,
                  public orvia::ITextWindowSceneRole,
                  public orvia::ITextWindowTemplateRole,
                  public orvia::ITextWindowRenderRole,
                  public orvia::ITextWindowOverlayRole
{
public:
    using Rect32 = orvia::engine2d::Rect32;
    using Point32 = orvia::engine2d::Point32;
    using HRESULT = orvia::HRESULT;

    // Window kinds.
    enum Kind : int32_t {
        kText = 0,
        kCrawl = 1,
        kRoll = 2,
        kClock = 3,
        kTimerUp = 4,
        kTimerDown = 5,
        kTypeOn = 6,
        kSpline = 7,
    };

    // The version of the window block this program writes.
    static constexpr uint32_t kRecordVersion = 20;
    // The scroll extent of crawls and rolls, and the least extent kept.
    static constexpr int32_t kScrollRange = 32767;
    // One advanced text-effect parameter block (stored raw).
    static constexpr size_t kTextFXBlockSize = 288;
    // The template key of a text-effect entry: this mark | template number.
    static constexpr uint32_t kTemplateKeyMark = 0xF0000000u;
    // The text property id of the font face name.
    static constexpr int32_t kFontNameProperty = 26;
    // The pick names of the editing frame (see GetSelectionKey for the window's own).
    static constexpr int32_t kFirstHandlePickName = 300;
    static constexpr int32_t kCaptionPickName = 308;
    static constexpr int32_t kWindowAreaPickName = 309;
    static constexpr int32_t kFirstFieldPickName = 310;
    // The editing frame's hit margin and the scroll bars' thickness, pixels.
    static constexpr int32_t kFrameHitMargin = 8;
    static constexpr int32_t kScrollBarThickness = 15;
    // Named properties of the window.
    static const char* const kTemplateLockProperty;   // "Window2D Template Lock"
    static const char* const kPauseDataProperty;      // "_Pause Data"
    static const char* const kAnimationRateProperty;  // "_Animation Rate"
    static const char* const kFontNamesProperty;      // "_2D Font Names"

    // One advanced text-effect parameter block.
    using TextFXBlock = std::array<uint8_t, kTextFXBlockSize>;

    // Makes the background object of kind 2 or 3 (solid or ramp) that a
    // record carries; installed by the subsystem that owns the class.
    using BackgroundMaker = std::unique_ptr<CPrimitive> (*)();

    // Kind 0, rectangle (0, 0, 200, 100); resets the engine's vertical text offset.
    CWindow2D();
    // A window of the kind, sized for the output (see the construction notes
    // in Window2D.cpp).
    explicit CWindow2D(int32_t kind);
    ~CWindow2D() override;
    CWindow2D(const CWindow2D&) = delete;
    CWindow2D& operator=(const CWindow2D&) = delete;

    // Registers the maker of type 11 with the primitive factory; the
    // application calls it at start-up (safe to call more than once).
    static void RegisterKinds();
    static void SetBackgroundMaker(BackgroundMaker maker);

    // ---- Overrides of the primitive's virtual operations (in slot order) ----
    // Drawing inside the window's scissor box (Window2DRender.cpp): the
    // placement, the contents and the end of the placement below.
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    // ---- the window's draw in steps, for an effect that redraws it (Window2DPlacement.cpp) ----
    bool SetupTransform(Rect32* rect, CAnimationState* state, int32_t frame, int32_t field);
    void DrawContents(CAnimationState* state, const int32_t* frame, int32_t field);
    // Pops the projection SetupTransform pushed and puts the viewport back.
    void EndTransform();
    const Rect32& GetTargetRect() const;
    // How many pixels of `canvas` (across, down) one pixel of a window
    // without a design size of its own covers when the program lays its
    // windows out on `layout`: the scale an output of that canvas draws
    // such a window at, its box widened by the canvas's pixel aspect.
    static std::array<double, 2> LayoutPixelScale(const CS& layout, const CS& canvas);
    void Enable(int32_t argument) override;
    void EnableWithState(CAnimationState* state) override;
    // The window record (Window2DRecord.cpp).
    void Serialize(CArchive& ar) override;
    void ResetEffects() override;
    void Refresh() override;
    // The display name of the kind.
    QString GetTypeName() const override;
    int32_t Update(int32_t region, int32_t source, int32_t operation, void* data) override;

    // The primitive operations the base does not have yet; they become
    // overrides when the base declares them.
    // Font face name as text property 26; other ids and null text or buffer: false.
    virtual bool SetTextProperty(int32_t id, int32_t ignored, const QString* text);
    virtual bool GetTextProperty(int32_t id, int32_t ignored, QString* text) const;
    virtual bool HasDynamicText() const;
    // Raises the events queued for the frame, each once, in the order they
    // were queued (Window2DFrameEvents.cpp); always true.
    virtual bool OnFrameReached(int32_t frame);
    virtual void CollectTextureNames(QStringList* names);
    virtual bool ResetEffectKeys();
    virtual void* GetNameSpaceMap(int32_t scope);
    virtual bool SetValueText(const QString& text, int32_t region);
    virtual QString GetValueTextW(CLegacyRowBased* rowBased) const;

    // ---- The window's own virtual operations (overridden by clocks, timers and spline windows) ----
    // A positive justification is applied once to the rows.
    virtual void SetJustify(int32_t justification);
    virtual bool DrawRows(CLegacy2DElement* rowBased, const CDioTlsData* data, CGL* gl);
    // Hands the image to the engine window as its background image.
    virtual void SetBackgroundImage(CPrimitive* image);
    virtual bool CreateLegacyWindow(orvia::ITextWindowView* parent, const Point32* size, int32_t ignored);
    virtual bool DrawTextBlocks(uint8_t pass, CAnimationState* state, const Rect32* clip, CGL* gl);
    // With the flag and a background image: false; else whether the engine
    // has nothing to display.
    virtual bool IsBlank(bool withTemplates);
    virtual bool RebuildTextBlocks(CGL* gl);
    // Empties the text-block map; true without one.
    virtual bool ReleaseTextBlocks(CGL* gl);
    virtual bool AddRowBlocks(CTextBlock* parent, CMyElementObj* rowBased);
    virtual bool FinishTextBlock(CTextBlockMap* map, CTextBlock* block, std::list<CMyElementObj*>* deferred,
                                 uint8_t compile, CGL* gl);
    virtual bool DrawTextBlock(CTextBlock* block, const Rect32* clip, int32_t flags, CGL* gl);
    virtual bool DrawBlockAndChildren(CTextBlock* block, const Rect32* region, bool compile, CGL* gl);
    virtual bool DrawBlockBackground(CTextBlock* block, bool compile, CGL* gl);
    void DrawWindowBackground(CAnimationState* state, int32_t x0, int32_t y0);
    // The background of a template element (solid, ramp or image) at the
    // element's place and size; false when the template has none.
    bool DrawRowBasedBackground(CLegacy2DElement* element);
    virtual bool DrawChildBlocks(CTextBlock* block, const Rect32* region, bool compile, CGL* gl);
    virtual bool DrawScaledTextBlock(CPrimitive* owner, CTextBlock* block, bool compile, const Rect32* region,
                                     CGL* gl);
    virtual void TransformScaledLayout(CAnimationState* state, int32_t frame, int32_t field);

    // ---- Transform, render state and glyph quads (Window2DTransform.cpp) ----
    void Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                   bool translation) override;
    void SetGLRenderState(int32_t stateNumber, CAnimationState* state) override;
    // The transform of a window whose layout already carries the node's scale.
    void TransformScaledLayout(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale,
                               bool rotation, bool translation);
    static bool LookupCachedChar(CCacheChar* out, const CMyCharObj* element, CMyDisplayData& data, CGL* gl,
                                 bool cacheMissing = false);
    static bool GetCachedCharQuad(CCacheChar* glyph, const CMyCharObj* element, CMyDisplayData& data, float quad[8],
                                  CGL* gl, bool cacheMissing = false);
    static bool BindCachedCharQuad(CCacheChar* glyph, const CMyCharObj* element, CMyDisplayData& data,
                                   float quad[8], CGL* gl, std::shared_ptr<const void>* hold);
    void EndGlyphBatch(CGL* gl);
    // Mask: GL_REPLACE and blending off; else GL_MODULATE and blending on.
    void SetGlyphTexEnv(bool mask, CGL* gl);
    float GetOpacity() const;
    bool IsScaleUnchanged() const; void SetScaleUnchanged(bool unchanged);
    const std::array<double, 3>& GetLastScale() const;
    bool IsGlyphBatchOpen() const;
    void ResetGlyphBatchState();

    // ---- Glyph caching (Window2DGlyphCache.cpp) ----
    bool CacheChar(CMyCharObj* character);
    void DrawCachedGlyphQuad(CMyCharObj* character, CMyDisplayData* data, CGL* gl,
                             std::vector<std::shared_ptr<const void>>* holds = nullptr);

    // ---- Embedded primitives and element services (Window2DEmbedded.cpp) ----
    CPrimitive* GetEmbeddedPrimitive(const CMyElementObj* element) const;
    int32_t FindEmbeddedKey(const CPrimitive* primitive) const;
    CMyElementObj* FindEmbeddingElement(const CPrimitive* primitive) const;
    bool EraseEmbeddedPrimitive(CPrimitive* primitive);
    uint16_t AddEmbeddedPrimitive(std::unique_ptr<CPrimitive> primitive, int32_t kind);
    void DrawEmbeddedImage(CAnimationState* state, CMyElementObj* element, CGL* gl);
    bool UpdateEmbeddedElements(CMyElementObj* element);
    bool UpdateRowBasedElements(CMyElementObj* element);
    bool UpdateTemplateElements(int32_t field);
    void RefreshAllElements(bool hasContext);

    // ---- Element operations of the canvas view and automation (Window2DElements.cpp) ----
    bool IsElementMatte(CMyElementObj* element) const;
    bool CanElementMatte(CMyElementObj* element) const;
    bool ToggleElementMatte(CMyElementObj* element);
    int32_t GetElementType(const CMyElementObj* element) const;
    int32_t GetCurrentElementType();
    bool GetEmbeddedTextureRect(CMyElementObj* element, CMyDisplayData* data, float rc[8], uint32_t* texture);
    orvia::IAutomationProxy* GetCurrentElementDispatch();

    // ---- Character nodes of advanced text effects (Window2DCharNodes.cpp) ----
    CNode* GetCharNode(CMyElementObj* element, bool* isSpecial, bool allCharacters);
    void ReleaseCharNodes(size_t position);
    void CollectTextFXNodes(CLegacyRowBased* rowBased, CNodeList& list);
    void CollectEmbeddedNodesOf(const CPrimitive* object, CNodeList& list);
    void CollectChangedEmbeddedNodes(CNodeList& list);
    void RefreshChangedTextFXNodes(CNodeList& list);
    static void SetCharNodeEnd(CNode& node, int32_t end);

    // ---- Continuous-update events (Window2DFrameEvents.cpp) ----
    void QueueFrameEvent(int32_t frame, int32_t event);
    size_t GetPendingEventCount() const;
    static std::string RemoteUpdateEventCommand(const std::string& sceneFile, const std::string& nodeName,
                                                int32_t event);

    // ---- Advanced text-effect parameters (Window2DTextFX.cpp) ----
    // The pair that applies to an element, and its key.
    struct TextFXParams
    {
        std::optional<TextFXBlock> first;
        std::optional<TextFXBlock> second;
        bool onlyWindowWide = false;   // the map holds only the window's entry
        int32_t key = 0;
    };
    static int32_t TemplateTextFXKey(int32_t templateNumber);
    bool FindTextFX(const CMyElementObj* element, TextFXParams* out) const;
    bool GetTextFXFor(TextFXBlock* first, TextFXBlock* second, const CMyElementObj* element,
                      bool* onlyWindowWide) const;
    CMyElementObj* GetEffectElement() const;
    void ApplyTextFX(const TextFXBlock* first, const TextFXBlock* second, int32_t order);
    // The window's mask settings, which its character nodes copy.
    bool IsMaskInside() const; void SetMaskInside(bool inside);
    uint8_t GetMaskGroup() const; void SetMaskGroup(uint8_t group);

    // ---- Drawing the element list and the text blocks (Window2DDrawBlocks.cpp) ----
    void DrawElementList(CAnimationState* state, const Rect32* clip, CGL* gl);
    static Rect32* GetElementListBounds(Rect32* out, const std::list<CMyElementObj*>& elements);
    bool IsFrontFirst() const;

    // ---- Drawing rows and legacy-font elements (Window2DDrawRows.cpp) ----
    void DrawLegacyElements(CAnimationState* state, const Rect32* clip, CGL* gl);

    // ---- IRtfSink (Window2DRtf.cpp) ----
    // Justification of the paragraph (SetJustify).
    HRESULT OnParagraph(int32_t alignment) override;
    // The current font (-1) or a font of the font catalogue by number.
    HRESULT GetCharFormat(int32_t fontNumber, LOGFONTA* format) override;
    HRESULT GetFontByName(const char* faceName, LOGFONTA* format) override;
    HRESULT SetCharFormat(const LOGFONTA* format) override;
    HRESULT GetColor(int32_t slot, int32_t index, uint32_t* colour) override;
    HRESULT SetColor(int32_t slot, uint32_t colour) override;
    HRESULT AddText(const char16_t* text) override;
    HRESULT QueueEvent(orvia::RtfEvent* event) override;
    // Executes a command at once (the window's command execution).
    HRESULT DoEvent(orvia::RtfEvent* event) override;
    HRESULT InsertObject(const orvia::RtfObjectRecord* object) override;

    // ---- Kinds, engine window and plain state ----
    int32_t GetKind() const;
    bool IsTextEditable() const;
    bool SetKind(int32_t kind);
    static bool IsValidKind(int32_t kind);
    // Crawl, roll and type-on.
    bool IsScrollingKind() const;
    // A clock (kind 3); a timer counting up or down (kinds 4 and 5). A clock
    // is no timer window.
    bool IsClockWindow() const;
    bool IsTimerWindow() const;
    static QString KindName(int32_t kind);
    CPelmar2dCGWnd& LegacyWindow();
    const CPelmar2dCGWnd& LegacyWindow() const;
    const QString& GetName() const; void SetName(const QString& name);
    const Rect32& GetWindowRect() const; void SetWindowRect(const Rect32& rect);
    const Rect32& GetCanvasRect() const; void SetCanvasRect(const Rect32& rect);
    const Rect32& GetCaptionRect() const; void SetCaptionRect(const Rect32& rect);
    int32_t GetHScrollRange() const;
    int32_t GetVScrollRange() const;
    int32_t GetCrawlDirection() const; void SetCrawlDirection(int32_t direction);
    int32_t GetRollDirection() const; void SetRollDirection(int32_t direction);
    const LOGFONTA& GetFontData() const;
    const EFFPAR& GetEffectData() const;
    int32_t GetLoadedVersion() const;
    bool IsEnabledInCG() const;
    float GetTextScale() const; void SetTextScale(float scale);
    bool GetUseSceneCamera() const; void SetUseSceneCamera(bool on) override;
    // The canvas's "Show Effect Progress" for a roll, crawl or type-on window.
    bool GetShowEffectProgress() const; void SetShowEffectProgress(bool on);
    // ---- orvia::ITextWindowRenderRole (Window2DRoles.cpp) ----
    bool GetPickFlag() const override;
    void GetLayoutWords(int32_t& first, int32_t& second) const override;
    void SetLayoutWords(int32_t first, int32_t second) override;
    bool GetApplyNodeScale() const; void SetApplyNodeScale(bool on);
    bool GetShowScrollBars() const;
    bool SetShowScrollBars(bool on);
    bool GetScaleToView() const; void SetScaleToView(bool on);
    bool IsJustLoaded() const;
    bool IsObjectTexture() const; void SetObjectTexture(bool on);
    bool GetAdvancedTextFX() const; void SetAdvancedTextFX(bool on);
    // Type-on options: soft (option 1: the last frames fade the text in) and random order.
    bool GetTypeOnOption1() const; void SetTypeOnOption1(bool on);
    bool GetRandomTypeOn() const; void SetRandomTypeOn(bool on);
    int32_t GetRandomSeed() const; void SetRandomSeed(int32_t seed);
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    void SetSize(int32_t width, int32_t height);
    const Rect32& GetTextRect() const; void SetTextRect(const Rect32& rect);
    const std::array<int32_t, 4>& GetScissor() const; void SetScissor(const std::array<int32_t, 4>& box);
    void SetSpare(const std::array<int32_t, 2>& spare);
    uint16_t GetChangeCount() const;
    orvia::ITextWindowView* GetParentView() const; void SetParentView(orvia::ITextWindowView* view);
    CPrimitive* GetLastMedia() const;
    orvia::RtfEvent* GetTriggerList() const;
    bool HasLegacyFonts() const;
    // The window's legacy fonts and palette become the table's (a legacy
    // message read in); null detaches them.
    void AttachLegacyFonts(orvia::ILegacyFontTable* table);
    const std::array<std::string, 16>& GetLegacyFontNames() const;
    // The legacy palette (257 entries, colours at 1..256), or null.
    const uint32_t* GetLegacyPalette() const;
    int32_t GetTypeOnPos() const;
    int32_t GetTypeOnTotal() const;
    void SetTypeOnProgress(int32_t position, int32_t total);
    // The highest block key drawn by the last text-block pass.
    int32_t GetLastTypeOnPos() const; void SetLastTypeOnPos(int32_t key);

    // ---- advanced text effects (the map of Window2DContent.cpp)
    // Number of entries, and a copy of one entry's blocks (false when absent).
    size_t GetTextFXCount() const;
    bool GetTextFX(int32_t key, TextFXBlock* first, TextFXBlock* second) const;
    // Puts an entry (replacing both blocks of an existing one); null blocks stay absent.
    void SetTextFX(int32_t key, const TextFXBlock* first, const TextFXBlock* second);
    std::vector<int32_t> GetTextFXKeys() const;
    void ClearTextFX();
    void PruneTextFX();

    // ---- Fonts, background, kinds and content (Window2DContent.cpp) ----
    // The font and effects at the caret, both in and out.
    void SyncCaretFont(LOGFONTA* font, EFFPAR* effects);
    static bool FindFontFileForBackup(const std::vector<LOGFONTA>& fonts, QStringList* files);
    QStringList CollectFontNames() const;
    QStringList CollectEmbeddedGraphicNames() const;

    void SetBackground(CPrimitive* background, int32_t type);
    CPrimitive* AdoptBackgroundObject(std::unique_ptr<CPrimitive> object);
    std::unique_ptr<CPrimitive> ReleaseBackgroundObject(CPrimitive* object);
    CPrimitive* GetActiveTemplateBkg() const;
    CPrimitive* GetBackgroundPrimitive() const;
    bool HasBackground() const;
    bool SwapRows(int32_t direction);
    bool UpdateLegacy2D(CLegacyRowBased* rowBased, const tagTemplate0& settings, const QString* text = nullptr);
    CLegacyRowBased* GetLegacyRowsByNumber(int32_t number) const;
    CLegacy2DElement* GetTemplateElement(int32_t region) const;
    // The region 1..count-1 whose template element is the given one; -1 when none.
    int32_t FindTemplateIndex(const CMyElementObj* element) const;
    void MarkContentChanged();
    void MarkAppearanceChanged();
    void DeferRowUpdates();
    void SetLegacyPixelAspect();

    // ---- erases of the text (Window2DErase.cpp) ----
    // The erase generation: a 16-bit counter kept with the engine's content.
    static constexpr int32_t kEraseGenerationMask = 0xFFFF;
    // The entries an erase kept, row by row (the templates in region order,
    // each template's rows in order): the index and position each had.
    struct ErasedRows
    {
        std::vector<std::vector<int32_t>> positions;
        std::vector<std::vector<int32_t>> indices;
        size_t EntryCount() const;
    };
    int32_t GetEraseGeneration() const;
    // One generation on (step 1) or back (step -1), within 16 bits.
    void StepEraseGeneration(int32_t step);
    int32_t EraseText();
    // What the rows keep of the current generation.
    ErasedRows CaptureErasedRows() const;
    int32_t RestoreErasedRows(const ErasedRows& rows);
    int32_t EraseRecordedRows(const ErasedRows& rows);

    // ---- type-on and pauses
    int32_t SeedTypeOnRandom(bool inPbufferContext, uint32_t now);
    // Draws the next number of the window's own type-on generator (0..32767).
    int32_t NextTypeOnRandom();

    // ---- crawl, roll and type-on timing (Window2DTiming.cpp)
    double GetRateForFrames(int32_t frames, float frameRate);
    // The rate that passes the text in the node's length; 0.0 without a node.
    double GetDefaultAnimationRate();
    int32_t GetFramesForRate(double rate, float frameRate);
    int32_t CountTypeOnSteps() const;
    float GetTypeOnBlockFade(orvia::ISceneOutput* frameBuffer, CTextBlock* block, CGL* gl);

    // ---- rate, run-out and pause keys (Window2DPauseKeys.cpp)
    double GetAnimationRate(bool nonZero);
    float* GetRunOutOffset(float out[2], const int32_t extent[4]);
    bool FitLengthToRate();
    bool PlacePauseKeys(bool rebuild);
    int32_t GetPauseFrame() const;

    // ---- text blocks (Window2DBlocks.cpp)
    CTextBlockMap* GetTextBlocks() const;
    CTextBlockMap* EnsureTextBlocks();

    // ---- element groups for the vertex buffers of dynamic text (Window2DBuildBlocks.cpp)
    // Group number (from 0) -> element, in the order the elements were taken.
    using ElementGroups = std::multimap<int32_t, CMyElementObj*>;
    HRESULT GroupElements(ElementGroups* out, bool includeRowBased, bool includeSpaces);
    HRESULT GroupRegionElements(ElementGroups* out, int32_t region, bool includeSpaces);

    // ---- dynamic crawl and roll text (Window2DCrawlLayout.cpp)
    const std::array<float, 4>& GetProjectionRect() const;
    C2DTextMgr* GetTextMgr() const;
    C2DTextMgr* EnsureTextMgr();

    // ---- Editing view support (Window2DEditing.cpp) ----
    void SetEditDecorationsShown(bool shown);
    void HideScrollBars();
    void UpdateScrollBars(double ignoredX, double ignoredY, bool redraw);
    void ScrollVertical(int32_t code, int32_t position, bool redraw);
    void ScrollHorizontal(int32_t code, int32_t position, bool redraw);
    // The scroll limits of the kind and direction (min, max).
    std::pair<int32_t, int32_t> HScrollLimits() const;
    void UpdateScrollBarVisibility();
    CGDIScroll* GetHScrollBar() const;
    CGDIScroll* GetVScrollBar() const;
    int32_t GetHScrollShown() const;
    int32_t GetVScrollShown() const;
    Rect32 GetTextExtents(int32_t templateIndex, Rect32* out, Rect32* lastBox = nullptr);
    Rect32 GetElementScreenRect(Rect32* out, CMyElementObj* element) const;
    int32_t HitTestHandles(int32_t x, int32_t y);
    // Inside the caption, or inside the canvas rectangle grown by 8 pixels.
    bool HitTestFrame(Point32 point) const;
    void HideCaret();
    void SetAnimatedNode(CNode* node);
    // The handle regions (polygons in view pixels) of the editing frame.
    void SetHandleRegion(int32_t index, std::vector<Point32> polygon);
    int32_t GetRowHandleMode() const;
    void SetSelectMode(int32_t mode);
    int32_t GetSelectMode() const;
    // The steps of editing a window in the canvas: selected (an undo or a
    // redo of its text puts it back there), then typed into once a click
    // in its text placed the caret.
    static constexpr int32_t kEditStateNone = 0;
    static constexpr int32_t kEditStateSelected = 1;
    static constexpr int32_t kEditStateTyping = 2;
    int32_t GetEditState() const; void SetEditState(int32_t state);
    bool IsRotated() const; void SetRotated(bool rotated);
    bool GetFixedScrollPos() const; void SetFixedScrollPos(bool fixed);
    void SetProjectionRect(const std::array<float, 4>& rect);
    void SetViewport(const std::array<int32_t, 4>& viewport);

    // ---- The editing frame of a selected window (Window2DEditFrame.cpp) ----
    // The child id of the first legacy window (each next one gets the next id).
    static constexpr int32_t kFirstChildWindowId = 123;
    void SetEditFrame(const QString* nodeName, int32_t ignored, int32_t selectMode);
    void DrawEditFrame();
    // The canvas editor's overlay of the window (over the drawn frame, in
    // canvas pixels): its frame, marked when it is the current window, and
    // its label, the node's name at the frame's top-left corner.
    void DrawEditingFrame(orvia::IOverlayPainter& painter, bool current) override;
    void DrawLabel(orvia::IOverlayPainter& painter) override;
    void DrawFieldMarker(int32_t field, Rect32* out);
    bool DrawFieldOutline(CMyElementObj* element, Rect32* rect);
    bool CanEditFields() const;
    // The 13 hit regions of the sizing frame (user-interface thread only).
    void BuildHandleRegions();
    const std::vector<Point32>& GetHandleRegion(int32_t index) const;
    int32_t GetFirstFieldPickName() const;
    int32_t GetFieldPickNameCount() const;

    // ---- editing geometry: handle drags, picking, outlines, baselines, tab stops (Window2DEditGeometry.cpp) ----
    Rect32* GetWindowRect(Rect32* out) const;
    Rect32* GetTemplateFieldRect(Rect32* out, const int32_t* templateNumber);
    bool ResizeByHandle(int32_t dx, int32_t dy, int32_t frame);
    // Puts the window at `rect` (canvas pixels) at its size, the text laid
    // out again in the window's own pixels from its top-left corner (undo
    // and redo of a move or resize, the alignment commands).
    void PlaceWindow(const Rect32& rect);
    void SetRowHandleMode(int32_t mode);
    bool PickSelection(int32_t pickName, int32_t x, int32_t y);
    bool IsFieldSelected() const;
    // The range of the template-field pick names the frame hands out.
    void SetFieldPickNames(int32_t first, int32_t count);
    int32_t PickRowBaselines(CMyElementObj* element, const Rect32* rect);
    int32_t DrawTabStops(int32_t rowKey, const Rect32* rect);
    Rect32* GetRowBasedTextBounds(Rect32* out, const CLegacyRowBased* rowBased) const;
    bool SetScreenRect(const Rect32* rc);
    bool IsFullScreen() const; void SetFullScreen(bool on);
    bool GetFullCanvasPosition(const Rect32& full, int32_t frame, double* x, double* y);

    // ---- Primitive services and template-field queries (Window2DServices.cpp) ----
    void Disable() override;
    bool GetScreenRect(double* left, double* right, double* bottom, double* top, const int32_t* viewport,
                       const double* modelView, const double* projection) override;
    void SetScalingMode(int32_t mode) override;
    CPrimitive* AddToLayer(int32_t layer) override;
    // Every kind but type-on and spline draws fields.
    bool RendersFields() const override;
    int32_t GetProjectedExtents(float extents[6]) override;
    void RequestRebuild() override;
    CPrimitive* GetTextureOwner() override;
    void RegisterByKey(std::map<QString, CPrimitive*>* map) override;
    std::unique_ptr<CTemplateData> CreateTemplateData(const QString& name) override;
    int32_t GetDataSourceNames(QStringList& names) override;
    void SetVisible(bool visible, int32_t flags) override;
    bool Prepare() override;
    int32_t DeferUpdate(int32_t region, int32_t source, int32_t operation, void* data) override;
    int32_t ApplyPendingUpdate() override;
    bool HasPendingUpdate() override;
    virtual CLegacyRowBased* GetNextTemplate(const CLegacyRowBased* previous, int32_t* number, int32_t ignored,
                                             QString* name) const;
    void* GetNextElement(void* after, int32_t kind) override;
    bool GetElementName(void* element, int32_t kind, QString* name) override;
    QString GetElementTextW(void* element) override;
    int32_t GetRowCount() const;
    bool GetTemplateFieldRectF(int32_t number, float out[4]) const;
    void CollectRowBasedElements(std::vector<CLegacy2DElement*>* out, const Rect32* clip) const;
    bool UsesTextBlocks() const;
    int32_t DrawTemplateBackground(int32_t number, bool pass, CGL* gl);

    // ---- What the window asks of its node and view (Window2DNodeServices.cpp) ----
    float GetTypeOnReveal(const CTextBlock* block, const orvia::ISceneOutput* frameBuffer) const;
    bool IsStoppedAtPause();
    int32_t ConvertPositionKeysForCamera();
    // ProjectPoint flags: window pixels to object (else object to window
    // pixels); with it, the given window depth instead of the window plane's.
    static constexpr int32_t kProjectToObject = 1;
    static constexpr int32_t kProjectGivenDepth = 2;
    bool ProjectPoint(int32_t flags, double* objX, double* objY, double* objZ, double* winX, double* winY,
                      double* winZ);
    int32_t DrawRowMarkers(const CMyElementRow& row, const Rect32& rect, Point32 mouse, CGL* gl);

    // ---- A playing crawl drawn from its strip (Window2DCrawlStrip.cpp) ----
    bool CrawlStripKey(const Rect32& clip, bool renderFlag, CGL* gl, CCrawlStripKey* key) const;
    void SetPendingTlsData(std::shared_ptr<const CDioTlsData> data);

    // ---- Layout switches (Window2DLayout.cpp) ----
    std::array<float, 2> ComputePlayScrollOffset(const CAnimationState* state);
    void SetObjectTextureMode(bool on) override;
    void ToggleScrollBars();
    float* ComputeLayout(float out[2], CAnimationState* state, int32_t frame, bool keepProjection, bool clipPlanes);
    bool IsLaidOut() const;
    const std::array<float, 2>& GetSubPixelOffset() const;
    const std::array<int32_t, 4>& GetViewport() const;
    std::array<float, 4> GetViewScales() const; void SetViewScales(float x, float y);

    // ---- Updates and commands (Window2DEnable.cpp) ----
    static constexpr int32_t kUpdateSourceText = 1;
    static constexpr int32_t kUpdateSourceFile = 2;
    static constexpr int32_t kUpdateReplace = 1;
    static constexpr int32_t kUpdateAppend = 2;
    static std::string EscapeRtfPlainText(const QString& text);
    // Update with a data source's value, escaped as plain text.
    int32_t UpdatePlainText(int32_t region, int32_t operation, const QString& text);
    HRESULT ExecuteCommand(orvia::RtfEvent* command);
    // Records the event at the output's cue frame; E_POINTER without output.
    HRESULT AddEvent(int32_t event);
    const std::multimap<int32_t, int32_t>& GetEvents() const;
    bool IsPlayEnabled() const;
    void MeasureAfterLoad(CGL* gl);
    void SetJustLoaded(bool on);
    static bool WriterUsesOldDepth(const CSceneGraph* scene);
    bool LegacyPositionsInOldDepth() const;
    int32_t GetScrollBarShown(bool horizontal) const; void SetScrollBarShown(bool horizontal, int32_t shown);

    // ---- Template field updates and the record of their texts (Window2DTemplates.cpp) ----
    bool UpdateDynamicTemplates();
    void RecordTemplateText(int32_t index, const QString& text);
    bool RecordTemplateTextOf(CLegacyRowBased* rowBased, int32_t index);
    void RecordAllTemplateTexts();
    // The latest recorded text of the index (empty when none), and the one before it.
    QString GetTemplateText(int32_t index) const;
    QString GetPreviousTemplateText(int32_t index) const;
    void GetTemplateTextOf(QString* out, const CLegacyRowBased* rowBased, int32_t index) const;
    bool SetTemplateText(CLegacyRowBased* rowBased, const QString& text, int32_t region);
    // The same with a zero-terminated wide text (null: empty).
    bool SetTemplateText(CLegacyRowBased* rowBased, const char16_t* text, int32_t region);
    CMyElementObj* InsertTemplate(const tagTemplate0* settings);

    // ---- Rich-text input helpers (Window2DRtf.cpp) ----
    // Loads a picture into a 2D image primitive for embedding (fitted, named
    // after the object) and gives its pixel size; null when it cannot be
    // loaded. With `mergeLayers` a file of several layers or pages is read
    // as its layers merged into one picture, any other file as its first
    // picture. Installed by the subsystem that owns the 2D image.
    using ImageLoader = std::unique_ptr<CPrimitive> (*)(const QString& file, const QString& objectName,
                                                        bool mergeLayers, int32_t* width, int32_t* height);
    static void SetImageLoader(ImageLoader loader);
    bool InsertImage(const QString& file, const QString& objectName, bool mergeLayers = false);
    bool InsertPicture(std::unique_ptr<CPrimitive> image, int32_t width, int32_t height);
    bool InsertMovie(const QString& file, const QString& objectName);
    // Places a movie object already made and set up (`width` x `height`
    // pixels) at the caret, fitted and named "Media--" and `objectName`;
    // the window takes it over only when it places it (false, `movie`
    // kept, while the caret is in a template field).
    bool EmbedMovie(std::unique_ptr<CPrimitive>& movie, int32_t width, int32_t height, const QString& objectName);
    // The same for a flipbook already loaded: fitted, named `imageName`.
    bool EmbedFlipbook(std::unique_ptr<CPrimitive>& flipbook, int32_t width, int32_t height, const QString& imageName);
    // The alpha option ("inva") of the last media, when it is a movie.
    void SetLastMovieAlphaOption(bool on);
    bool GoToTemplateField(int32_t field);
    CMyElementObj* GetTriggerElement(bool current) const;
    static QString FontHotKeyName(int32_t fontNumber);

    // ---- The window as the scene sees it (Window2DRoles.cpp) ----
    int32_t GetWindowKind() const override;
    void RefreshLinks() override;
    bool HasEmbeddedNodes() const override;
    void CollectEmbeddedNodes(int32_t mode, CNodeList& list) override;
    bool UsesAdvancedEffects() const override;
    CNode* GetLinkedNode() const override;
    void DropLink() override;
    void SetWindowsFlag(uint8_t value) override;
    void Stop() override;
    bool PlaysEmbeddedMedia() const override;
    int32_t GetRegionCount() const override;
    void* GetRegionTemplate(int32_t region) const override;
    int32_t GetTemplateId(const void* textTemplate) const override;
    void* FindDisplayElement(const QString& name) const override;
    void* FindTemplateElement(int32_t templateId) const override;
    void* GetActiveTemplateElement() const override;
    void ResetThreadRows() override;
    void ShowScrollBars(bool show) override;
    bool HasEmbeddedObjects() const override;
    void RebuildLayout() override;

protected:
    // The contents of kind 7 (text on a path) inside the scissor box; the base draws none.
    virtual void RenderOnPath(CGL* gl, int32_t frame, int32_t field) { (void)gl; (void)frame; (void)field; }
    HRESULT ApplyCommand(orvia::RtfEvent* command);

private:
    struct Data;
    std::unique_ptr<Data> m_state; // never null
};
