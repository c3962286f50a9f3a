#pragma once

// CWindow2D: the scene object (primitive type 11) that shows formatted 2D
// text: a static text window, a crawl (horizontal ticker), a roll (vertical
// credits), a type-on, and the base of clocks and timers (CClockTimer, type
// 16) and of text on a spline (CSplineWindow, type 22).
//
// The text itself is kept and laid out by one engine window (CPelmar2dCGWnd,
// src/text/engine2d), held by value in `m_wnd`, which points back at this
// window. The window feeds it rich text through its second base IRtfSink,
// stores and loads it inside its own record (docs/formats/text-window.md),
// and draws the engine's laid-out elements in OpenGL.
//
// Kinds (`m_nKind`, copied into the engine window's kind):
//   0 Text, 1 Crawl, 2 Roll, 3 Clock, 4 Timer counting up, 5 Timer counting
//   down, 6 TypeOn, 7 Spline.
//
// The class spreads over a few files: Window2D.cpp (construction, kinds,
// factory registration), Window2DContent.cpp (fonts, background, kind names,
// stored properties, content operations), Window2DEditing.cpp (editing view
// support: scroll bars, extents, hit tests, caret elements),
// Window2DRecord.cpp (the window record), Window2DRtf.cpp (the rich-text
// sink), Window2DTiming.cpp (crawl, roll and type-on timing),
// Window2DPauseKeys.cpp (animation rate and pause keys), Window2DBlocks.cpp
// (the text block map), Window2DBuildBlocks.cpp (cutting the text into
// blocks and element groups), Window2DCrawlLayout.cpp (the dynamic text manager),
// Window2DCharNodes.cpp (the scene nodes of elements animated by advanced
// text effects), Window2DNodeServices.cpp (what the window asks of its node and view: the
// type-on reveal, the centre pause, projections and the scene-camera switch,
// row markers), Window2DNeutral.cpp (the frame events of continuous updates
// and the plug-in property namespaces, which answer neutrally until the
// work they come with is built).
//
// Threads and locks: the window is used from the user-interface thread
// (editing, loading, rich-text input), from playout threads (enable and
// render) and from automation and plug-in threads (updates).
//   - `m_csTemplateText` guards the two template-text maps (a leaf lock).
//   - `m_csTextFX` guards `m_mapTextFX` (a leaf lock; playout threads read
//     effect blocks while the effect dialog edits them).
//   - display-thread data handed over by a clock or timer goes through the
//     atomic shared pointer `m_pPendingTlsData`.
//   - the flags and counters that playout threads read while the editing
//     thread writes them are atomics (`m_bEnabled`, `m_bJustLoaded`,
//     `m_bFixedScrollPos`, `m_bObjectTexture`, the type-on positions, ...).
//   - the primitive's own lock (CPrimitive::Lock) is taken after the scene's
//     and node's locks and before the two leaf locks above.
// Everything else (editing state, scroll bars, regions) belongs to the
// user-interface thread.

#include "platform/dispatch/Variant.h"
#include "scene/ports/RenderRoles.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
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
class CCrawlStrip;
class CCrawlStripKey;
class CMyCharObj;
class CMyDisplayData;
class CDioTlsData;
class CGDIScroll;
class CGL;
class CLegacy2DElement;
class CLegacyRow;
class CLegacyRowBased;
class CMyElementObj;
class CMyElementRow;
class CNode;
class CNodeList;
class CTextBlock;
class CTextBlockMap;
class CTransformation;
class CWindow2DQuadSource;

namespace orvia {
class IAutomationProxy;
class ILegacyFontTable;
class ITextEffect;
class ISceneOutput;
class ITextWindowView;
class ThreadEvent;
} // namespace orvia

class CWindow2D : public CPrimitive,
                  public orvia::IRtfSink,
                  public orvia::ITextWindowSceneRole,
                  public orvia::ITextWindowTemplateRole,
                  public orvia::ITextWindowRenderRole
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
    // Outputs at least this wide give new windows the larger rectangle.
    static constexpr int32_t kWideOutputWidth = 801;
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
    // Look-ups of a glyph before its page is bound: another thread may make
    // the pages change their layout between a look-up and the bind.
    static constexpr int32_t kGlyphBindAttempts = 3;
    // How a movie in the text fits its element.
    static constexpr int32_t kMovieFitMode = 3;
    // The editing frame's hit margin and the scroll bars' thickness, pixels.
    static constexpr int32_t kFrameHitMargin = 8;
    static constexpr int32_t kScrollBarThickness = 15;
    // Named properties of the window.
    static const char* const kTemplateLockProperty;   // "Window2D Template Lock"
    static const char* const kPauseDataProperty;      // "_Pause Data"
    static const char* const kAnimationRateProperty;  // "_Animation Rate"
    // kAnimationRateProperty as a string made once (a crawl looks it up on
    // every frame).
    static const QString& AnimationRatePropertyName();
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

    // =====================================================================
    // Overrides of the primitive's virtual operations (in slot order)
    // =====================================================================
    // Drawing inside the window's scissor box (Window2DRender.cpp): the
    // placement, the contents and the end of the placement below.
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    // ---- the window's draw in steps, for an effect that redraws it
    // (Window2DPlacement.cpp) ----
    // Places the window for the state and frame as its draw does: the
    // viewport, the projection (pushed; EndTransform pops it) and the
    // model-view. `rect` (may be null) receives GetTargetRect. False, with
    // nothing pushed, for a window without area or without a GL context.
    bool SetupTransform(Rect32* rect, CAnimationState* state, int32_t frame, int32_t field);
    // Draws the window's background and contents under the placement of the
    // last SetupTransform.
    void DrawContents(CAnimationState* state, const int32_t* frame, int32_t field);
    // Pops the projection SetupTransform pushed and puts the viewport back.
    void EndTransform();
    // Where the last placement put the window in pixels of the drawing
    // target, rows counted from the bottom: `left` and `top` hold the
    // left column and the bottom row, `right` and `bottom` one past the
    // right column and the top row. Empty before the first placement.
    const Rect32& GetTargetRect() const;
    // Per-frame preparation before drawing: the enabled mark of a play run,
    // the refresh of every element and the text blocks (or the text manager's
    // start) of its first frame (Window2DEnable.cpp).
    void Enable(int32_t argument) override;
    // The enable with the node's state for the frame: a state for frame 0
    // that is not a plain display state refreshes the elements as a new
    // play run would.
    void EnableWithState(CAnimationState* state) override;
    // The window record (Window2DRecord.cpp).
    void Serialize(CArchive& ar) override;
    // Playout reset: the base reset, then the legacy editing window in the
    // document's view (made once; old-depth position keys move to the flat
    // depth), or the scroll bars hidden when the program does not keep them.
    void ResetEffects() override;
    // The default animation rate of a moving window, then the base refresh (Window2DLayout.cpp).
    void Refresh() override;
    // The display name of the kind.
    QString GetTypeName() const override;
    // Content updates: source kUpdateSourceText (data: zero-terminated rich
    // text) or kUpdateSourceFile (data: a file path); operation
    // kUpdateReplace or kUpdateAppend; region -1 all, 0 free text, n > 0
    // template field n (Window2DEnable.cpp).
    int32_t Update(int32_t region, int32_t source, int32_t operation, void* data) override;

    // The primitive operations the base does not have yet; they become
    // overrides when the base declares them.
    // Font face name as text property 26; other ids and null text or buffer: false.
    virtual bool SetTextProperty(int32_t id, int32_t ignored, const QString* text);
    virtual bool GetTextProperty(int32_t id, int32_t ignored, QString* text) const;
    // Dynamic, and the text manager holds text.
    virtual bool HasDynamicText() const;
    // Raises the events queued for the frame, each once, in the order they
    // were queued (Window2DFrameEvents.cpp); always true.
    virtual bool OnFrameReached(int32_t frame);
    virtual void CollectTextureNames(QStringList* names);
    virtual bool ResetEffectKeys();
    virtual void* GetNameSpaceMap(int32_t scope);
    virtual bool SetValueText(const QString& text, int32_t region);
    virtual QString GetValueTextW(CLegacyRowBased* rowBased) const;

    // =====================================================================
    // The window's own virtual operations (overridden by clocks, timers and
    // spline windows)
    // =====================================================================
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
    // The window's own background (solid, ramp or image of the engine
    // window), drawn over its client area at the scroll offset (x0, y0), faded
    // by the state; only for a window created in a view (Window2DBackground.cpp).
    void DrawWindowBackground(CAnimationState* state, int32_t x0, int32_t y0);
    // The solid or ramp background object over the client area, lighting off.
    void DrawBackgroundObject(CAnimationState* state, int32_t x0, int32_t y0);
    // The background of a template element (solid, ramp or image) at the
    // element's place and size; false when the template has none.
    bool DrawRowBasedBackground(CLegacy2DElement* element);
    virtual bool DrawChildBlocks(CTextBlock* block, const Rect32* region, bool compile, CGL* gl);
    virtual bool DrawScaledTextBlock(CPrimitive* owner, CTextBlock* block, bool compile, const Rect32* region,
                                     CGL* gl);
    virtual void TransformScaledLayout(CAnimationState* state, int32_t frame, int32_t field);

    // =====================================================================
    // Transform, render state and glyph quads (Window2DTransform.cpp)
    // =====================================================================
    void Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                   bool translation) override;
    // Bits: 1 enter glyph drawing, 4 material and colour from the state, 2 leave glyph drawing.
    void SetGLRenderState(int32_t stateNumber, CAnimationState* state) override;
    // The transform of a window whose layout already carries the node's scale.
    void TransformScaledLayout(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale,
                               bool rotation, bool translation);
    // The cached glyph of a character; the record is copied to `out` when
    // given. With `cacheMissing` a glyph the pages do not hold (they forget
    // every glyph when they are full) is cached first.
    static bool LookupCachedChar(CCacheChar* out, const CMyCharObj* element, CMyDisplayData& data, CGL* gl,
                                 bool cacheMissing = false);
    // The quad of a cached character: x0, y0, x1, y1 (window pixels), s0, t0,
    // s1, t1 (texture coordinates at x0/y0 and x1/y1, inset by half a texel).
    static bool GetCachedCharQuad(CCacheChar* glyph, const CMyCharObj* element, CMyDisplayData& data, float quad[8],
                                  CGL* gl, bool cacheMissing = false);
    // GetCachedCharQuad (caching a missing glyph) with the glyph's page bound;
    // the record is read again when the pages change their layout between
    // the look-up and the bind. `hold` (may be null) keeps the texture for a
    // compiled list or a buffer that binds it later.
    static bool BindCachedCharQuad(CCacheChar* glyph, const CMyCharObj* element, CMyDisplayData& data,
                                   float quad[8], CGL* gl, std::shared_ptr<const void>* hold);
    // Closes an open glyph batch and returns the texture environment to modulate.
    void EndGlyphBatch(CGL* gl);
    // Mask: GL_REPLACE and blending off; else GL_MODULATE and blending on.
    void SetGlyphTexEnv(bool mask, CGL* gl);
    float GetOpacity() const;
    bool IsScaleUnchanged() const;
    void SetScaleUnchanged(bool unchanged);
    const std::array<double, 3>& GetLastScale() const;
    bool IsGlyphBatchOpen() const;
    uint32_t GetBoundGlyphTexture() const;
    void ResetGlyphBatchState();
    bool GetCullEnabled() const;
    void SetCullEnabled(bool on);

    // =====================================================================
    // Glyph caching (Window2DGlyphCache.cpp)
    // =====================================================================
    bool CacheChar(CMyCharObj* character);
    // Emits one quad of a cached character into the open glyph batch; while
    // a block's list is compiled, `holds` takes the holds of the textures
    // the list binds.
    void DrawCachedGlyphQuad(CMyCharObj* character, CMyDisplayData* data, CGL* gl,
                             std::vector<std::shared_ptr<const void>>* holds = nullptr);
    // Binds the page of a glyph record as the batch's glyph page; false when
    // the record was read before the pages changed their layout.
    bool BindGlyphPage(const CCacheChar& glyph, CMyDisplayData& data, CGL* gl,
                       std::vector<std::shared_ptr<const void>>* holds);
    bool HasSpecialGlyph(const CMyCharObj* character, bool argument);

    // =====================================================================
    // Embedded primitives and element services (Window2DEmbedded.cpp)
    // =====================================================================
    CPrimitive* GetEmbeddedPrimitive(const CMyElementObj* element) const;
    // The key of the embedded-object entry that holds the primitive; -1
    // when the window embeds it no more (or never did).
    int32_t FindEmbeddedKey(const CPrimitive* primitive) const;
    // The visible (not deleted) element that shows the embedded primitive;
    // null when none does.
    CMyElementObj* FindEmbeddingElement(const CPrimitive* primitive) const;
    bool EraseEmbeddedPrimitive(CPrimitive* primitive);
    // Takes a primitive for an embedded object of the kind (1, 9, 10) under a
    // new key of the embedded-object map (count 1); 65535 when no key is free.
    uint16_t AddEmbeddedPrimitive(std::unique_ptr<CPrimitive> primitive, int32_t kind);
    void DrawEmbeddedImage(CAnimationState* state, CMyElementObj* element, CGL* gl);
    QString ElementDisplayText(const CMyElementObj* element) const;
    // Refreshes one element: a template's rows, a character's glyph, an
    // embedded primitive's enable, then its blur copy; false for null or deleted.
    bool UpdateEmbeddedElements(CMyElementObj* element);
    // Refreshes the characters of a template element (and its background
    // image's first-image size in animation mode); false without a template.
    bool UpdateRowBasedElements(CMyElementObj* element);
    // Field n > 0: that template's element alone; -1 every element; 0 every
    // element but the templates.
    bool UpdateTemplateElements(int32_t field);
    // The refresh of every element when the window is enabled (and when a
    // clock precaches its characters): glyphs cached, embedded primitives
    // enabled, templates' characters refreshed, with texturing on; a legacy
    // font table just loaded counts as refreshed afterwards. `hasContext`:
    // the caller's GL context is current (else the view's is used).
    void RefreshAllElements(bool hasContext);
    // Every element refreshed (UpdateTemplateElements(-1)), then GL flushed.
    bool RefreshElements(int32_t unused, int32_t ignored);

    // =====================================================================
    // Element operations of the canvas view and automation (Window2DElements.cpp)
    // =====================================================================
    // Matte (mask) state: a character's mask flag, or the mask-object flag
    // of the primitive of a picture, flipbook or movie. Other elements, null
    // and a missing primitive: false (a toggle changes nothing).
    bool IsElementMatte(CMyElementObj* element) const;
    bool CanElementMatte(CMyElementObj* element) const;
    bool ToggleElementMatte(CMyElementObj* element);
    // The primitive type an element stands for: its embedded primitive's
    // (4 image, 19 flipbook, 27 movie), 30 for a template field, the
    // window's own (11, 16 clock or timer, 22 spline) otherwise and for null.
    int32_t GetElementType(const CMyElementObj* element) const;
    int32_t GetCurrentElementType();
    // For the text vertex buffers: the element's rectangle (left, top,
    // right, bottom) in rc[0..3], the width scaled by a picture's pixel
    // aspect; for a picture or movie with a texture GL knows, that texture
    // bound (texturing on) and handed back, and texture coordinates one
    // texel inside the picture's part of it in rc[4..7] (left, top, right,
    // bottom). False only when a pointer is missing.
    bool GetEmbeddedTextureRect(CMyElementObj* element, CMyDisplayData* data, float rc[8], uint32_t* texture);
    // The automation object of what the caret is on (a clock or timer's
    // own, a template field's, an embedded object's, or an empty element
    // proxy), made by the automation subsystem (orvia::IElementProxyMaker);
    // null without it. The caller takes over its reference.
    orvia::IAutomationProxy* GetCurrentElementDispatch();

    // =====================================================================
    // Character nodes of advanced text effects (Window2DCharNodes.cpp)
    // =====================================================================
    // The element's scene node, made on first use: a node (one reference,
    // held by the element) owning a 2D character primitive (type 17, made
    // by the primitive factory). Null for null or deleted elements, spaces,
    // and when no node can be made. `isSpecial` (optional) reports an
    // embedded object, or an upside-down character.
    CNode* GetCharNode(CMyElementObj* element, bool* isSpecial, bool allCharacters);
    // Releases the nodes of the elements from list index `position` to the
    // end (with their template characters and blur copies) and clears the fields.
    void ReleaseCharNodes(size_t position);
    // The element and its blur element give their nodes back.
    void ReleaseCharNode(CMyElementObj* element);
    // With advanced text effects on, the character nodes (made as needed) of
    // one template of the window, or of every element for null, into `list`
    // (emptied first); nothing for a template of another window.
    void CollectTextFXNodes(CLegacyRowBased* rowBased, CNodeList& list);
    // With advanced text effects on, the character node (made as needed)
    // and blur node of the element that embeds `object` into `list`
    // (emptied first); nothing for an object the window does not embed.
    void CollectEmbeddedNodesOf(const CPrimitive* object, CNodeList& list);
    // With advanced text effects on, the nodes of the templates whose text
    // changed, rebuilt and keyed (RefreshChangedTextFXNodes), into `list`
    // (emptied first); nothing while the effects are off.
    void CollectChangedEmbeddedNodes(CNodeList& list);
    // Makes the node of a template's characters for an effect, or takes
    // them back (modes as CollectEmbeddedNodes); special nodes go first; a
    // blur node made now is named after its character's node with ".blur";
    // a null `fx` (no effect maker installed) keys nothing and blurs nothing.
    void BuildTextFXNodes(CMyElementObj* rowBased, CNodeList& list, int32_t mode, orvia::ITextEffect* fx,
                          bool firstRow, bool* isSpecial);
    // Rebuilds one template's effect nodes (advanced effects on).
    void BuildElementTextFXNodes(CMyElementObj* rowBased, CNodeList& list);
    // After template updates: the nodes of templates that changed.
    void RefreshChangedTextFXNodes(CNodeList& list);
    // The end of a character node's active transformation (absolute frame).
    static void SetCharNodeEnd(CNode& node, int32_t end);

    // =====================================================================
    // Continuous-update events (Window2DFrameEvents.cpp)
    // =====================================================================
    void QueueFrameEvent(int32_t frame, int32_t event);
    size_t GetPendingEventCount() const;
    // The remote-control command of an event: "*U\@<scene file>\<node>\E<event>\\"
    // with CR, LF and backslashes in the names made spaces.
    static std::string RemoteUpdateEventCommand(const std::string& sceneFile, const std::string& nodeName,
                                                int32_t event);

    // =====================================================================
    // Advanced text-effect parameters (Window2DTextFX.cpp)
    // =====================================================================
    // The pair that applies to an element, and its key.
    struct TextFXParams
    {
        std::optional<TextFXBlock> first;
        std::optional<TextFXBlock> second;
        bool onlyWindowWide = false;   // the map holds only the window's entry
        int32_t key = 0;
    };
    static int32_t TemplateTextFXKey(int32_t templateNumber);
    // The blocks for an element (null: the caret's row and active template):
    // the template's entry, else the row's, else the window's (-1).
    bool FindTextFX(const CMyElementObj* element, TextFXParams* out) const;
    // Copies the applying blocks into the buffers (a missing block leaves
    // its buffer); false for a null buffer or when nothing applies.
    bool GetTextFXFor(TextFXBlock* first, TextFXBlock* second, const CMyElementObj* element,
                      bool* onlyWindowWide) const;
    // The element whose effects the canvas shows for the caret: the caret's
    // template element, else null (FindTextFX then takes the caret's row
    // and active template).
    CMyElementObj* GetEffectElement() const;
    // The effect dialog's apply: each block goes to the entry its scope
    // names (0 the caret's row, 1 the active template, 2 the whole window);
    // two enabled blocks of different scopes are applied one by one, the
    // first block first for order 0. The characters' nodes are then
    // rebuilt and keyed for the records (and join the window's scene).
    void ApplyTextFX(const TextFXBlock* first, const TextFXBlock* second, int32_t order);
    void SetFirstTextFX(const TextFXBlock* first, const TextFXBlock* second);
    void SetSecondTextFX(const TextFXBlock* first, const TextFXBlock* second);
    // The template entries on a row: one block replaced, or the entries removed.
    void SetTextFXForRow(int32_t row, const TextFXBlock& params, bool first);
    void ClearTextFXForRow(int32_t row);
    // The window's mask settings, which its character nodes copy.
    bool IsMaskInside() const;
    void SetMaskInside(bool inside);
    uint8_t GetMaskGroup() const;
    void SetMaskGroup(uint8_t group);

    // =====================================================================
    // Drawing the element list and the text blocks (Window2DDrawBlocks.cpp)
    // =====================================================================
    void DrawElementList(CAnimationState* state, const Rect32* clip, CGL* gl);
    static Rect32* GetElementListBounds(Rect32* out, const std::list<CMyElementObj*>& elements);
    // The scene render flag: true (front first) without a frame buffer.
    bool IsFrontFirst() const;

    // =====================================================================
    // Drawing rows and legacy-font elements (Window2DDrawRows.cpp)
    // =====================================================================
    void DrawLegacyElements(CAnimationState* state, const Rect32* clip, CGL* gl);

    // =====================================================================
    // IRtfSink (Window2DRtf.cpp)
    // =====================================================================
    // Justification of the paragraph (SetJustify).
    HRESULT OnParagraph(int32_t alignment) override;
    // The current font (-1) or a font of the font catalogue by number.
    HRESULT GetCharFormat(int32_t fontNumber, LOGFONTA* format) override;
    HRESULT GetFontByName(const char* faceName, LOGFONTA* format) override;
    HRESULT SetCharFormat(const LOGFONTA* format) override;
    HRESULT GetColor(int32_t slot, int32_t index, uint32_t* colour) override;
    HRESULT SetColor(int32_t slot, uint32_t colour) override;
    HRESULT AddText(const char16_t* text) override;
    // Binds a timed trigger to the element being typed.
    HRESULT QueueEvent(orvia::RtfEvent* event) override;
    // Executes a command at once (the window's command execution).
    HRESULT DoEvent(orvia::RtfEvent* event) override;
    HRESULT InsertObject(const orvia::RtfObjectRecord* object) override;

    // =====================================================================
    // Kinds, engine window and plain state
    // =====================================================================
    int32_t GetKind() const;
    // Whether the user may edit the window's text: never in windows of kinds
    // 3, 4, 5 and 7; in the others always, unless editing is restricted, when
    // only a node of edit level below 3 may be.
    bool IsTextEditable() const;
    // Sets the kind here and in the engine window; false (nothing changes)
    // for a value outside 0..7.
    bool SetKind(int32_t kind);
    static bool IsValidKind(int32_t kind);
    // Crawl, roll and type-on.
    bool IsScrollingKind() const;
    static QString KindName(int32_t kind);
    CPelmar2dCGWnd& LegacyWindow();
    const CPelmar2dCGWnd& LegacyWindow() const;
    const QString& GetName() const;
    void SetName(const QString& name);
    const Rect32& GetWindowRect() const;
    void SetWindowRect(const Rect32& rect);
    const Rect32& GetCanvasRect() const;
    void SetCanvasRect(const Rect32& rect);
    const Rect32& GetCaptionRect() const;
    void SetCaptionRect(const Rect32& rect);
    int32_t GetHScrollRange() const;
    int32_t GetVScrollRange() const;
    int32_t GetCrawlDirection() const;
    void SetCrawlDirection(int32_t direction);
    int32_t GetRollDirection() const;
    void SetRollDirection(int32_t direction);
    const LOGFONTA& GetFontData() const;
    const EFFPAR& GetEffectData() const;
    int32_t GetLoadedVersion() const;
    int32_t GetTemplateLock() const;
    void SetTemplateLock(int32_t lock);
    bool IsEnabledInCG() const;
    float GetTextScale() const;
    void SetTextScale(float scale);
    bool GetUseSceneCamera() const;
    // Switches between the window's own flat camera and the scene's camera
    // (Window2DNodeServices.cpp): on a change the window is laid out again at
    // its node's start frame and its camera text scale measured; when on, the
    // glyph textures are filtered with mipmaps.
    void SetUseSceneCamera(bool on) override;
    // ---- orvia::ITextWindowRenderRole (Window2DRoles.cpp) ----
    // The pick flag is the window's own scene-camera flag: a window under the
    // scene camera is picked in the render pass, one under its own camera by
    // its rectangle; after a draw that switched it to the scene camera the
    // render pass gives it back this flag.
    bool GetPickFlag() const override;
    // The layout words are the sub-pixel correction pair the layout writes,
    // as their 32-bit patterns: a draw under the scene camera leaves the
    // editing frame where the window's own layout put it.
    void GetLayoutWords(int32_t& first, int32_t& second) const override;
    void SetLayoutWords(int32_t first, int32_t second) override;
    bool GetApplyNodeScale() const;
    void SetApplyNodeScale(bool on);
    bool GetShowScrollBars() const;
    // Stores the wish and shows (on) or hides (off) the bars at once, unless
    // the window is an object texture or has no bars; returns `on`.
    bool SetShowScrollBars(bool on);
    bool GetScaleToView() const;
    void SetScaleToView(bool on);
    bool IsJustLoaded() const;
    // Takes the just-loaded mark (the next enable consumes it).
    bool TakeJustLoaded();
    bool IsObjectTexture() const;
    void SetObjectTexture(bool on);
    bool GetAdvancedTextFX() const;
    void SetAdvancedTextFX(bool on);
    bool GetTypeOnOption1() const;
    void SetTypeOnOption1(bool on);
    bool GetRandomTypeOn() const;
    void SetRandomTypeOn(bool on);
    int32_t GetRandomSeed() const;
    void SetRandomSeed(int32_t seed);
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    void SetSize(int32_t width, int32_t height);
    const Rect32& GetTextRect() const;
    void SetTextRect(const Rect32& rect);
    const std::array<int32_t, 4>& GetScissor() const;
    void SetScissor(const std::array<int32_t, 4>& box);
    const std::array<int32_t, 2>& GetSpare() const;
    void SetSpare(const std::array<int32_t, 2>& spare);
    uint16_t GetChangeCount() const;
    orvia::ITextWindowView* GetParentView() const;
    void SetParentView(orvia::ITextWindowView* view);
    CPrimitive* GetLastMedia() const;
    orvia::RtfEvent* GetTriggerList() const;
    // Takes the chain of triggers not bound to an element (the caller owns it).
    orvia::RtfEvent* TakeTriggerList();
    bool HasLegacyFonts() const;
    const std::array<std::string, 16>& GetLegacyFontNames() const;
    // The legacy palette (257 entries, colours at 1..256), or null.
    const uint32_t* GetLegacyPalette() const;
    int32_t GetTypeOnPos() const;
    int32_t GetTypeOnTotal() const;
    void SetTypeOnProgress(int32_t position, int32_t total);
    // The highest block key drawn by the last text-block pass.
    int32_t GetLastTypeOnPos() const;
    void SetLastTypeOnPos(int32_t key);

    // ---- advanced text effects (the map of Window2DContent.cpp)
    // Number of entries, and a copy of one entry's blocks (false when absent).
    size_t GetTextFXCount() const;
    bool GetTextFX(int32_t key, TextFXBlock* first, TextFXBlock* second) const;
    // Puts an entry (replacing both blocks of an existing one); null blocks stay absent.
    void SetTextFX(int32_t key, const TextFXBlock* first, const TextFXBlock* second);
    std::vector<int32_t> GetTextFXKeys() const;
    // Removes every entry.
    void ClearTextFX();
    // Removes the entries whose row or template no longer exists (-1 stays).
    void PruneTextFX();

    // =====================================================================
    // Fonts, background, kinds and content (Window2DContent.cpp)
    // =====================================================================
    // The font and effects at the caret, both in and out.
    void SyncCaretFont(LOGFONTA* font, EFFPAR* effects);
    // The font files used by the window, for a backup of the message.
    void CollectFontFiles(QStringList* files);
    // For each font in order: its file, added at the head of the list unless
    // it is there; fonts without a file are logged and skipped. True when any
    // file was found.
    static bool FindFontFileForBackup(const std::vector<LOGFONTA>& fonts, QStringList* files);
    // The face names of the fonts the window uses (own, each region's, each
    // font entry in use), each once, in that order.
    QStringList CollectFontNames() const;
    // The file names of the graphics embedded in the text (its image
    // elements), each once, in text order.
    QStringList CollectEmbeddedGraphicNames() const;
    // Enabled, not embedded texture names of every effect record.
    void CollectEffectTextureNames(QStringList* names) const;
    // Passes each enabled, not embedded texture name of the record through the
    // primitive's texture-path update, which may rewrite it.
    void ForEachEffectTexture(EFFPAR& effects);
    // After loading a record of version 20 or later: ForEachEffectTexture on
    // every effect entry in use, every region's effects, `m_effpar` and the
    // engine window's defaults.
    void RefreshEffectData();

    void SetBackground(CPrimitive* background, int32_t type);
    // A background object handed over with its ownership (the window deletes
    // it with itself), and one taken back out (null when the window did not
    // own it). Neither changes what the window shows.
    CPrimitive* AdoptBackgroundObject(std::unique_ptr<CPrimitive> object);
    std::unique_ptr<CPrimitive> ReleaseBackgroundObject(CPrimitive* object);
    CPrimitive* GetActiveTemplateBkg() const;
    CPrimitive* GetBackgroundPrimitive() const;
    bool HasBackground() const;
    bool SwapRows(int32_t direction);
    bool UpdateLegacy2D(CLegacyRowBased* rowBased, const tagTemplate0& settings, const QString* text = nullptr);
    CLegacyRowBased* GetLegacyRows(const QString& name) const;
    CLegacyRowBased* GetLegacyRowsByNumber(int32_t number) const;
    CLegacy2DElement* GetTemplateElement(int32_t region) const;
    // The region 1..count-1 whose template element is the given one; -1 when none.
    int32_t FindTemplateIndex(const CMyElementObj* element) const;
    bool RegionHasContent(int32_t region) const;
    // The window's text changed: its change count moves on, characters
    // marked deleted go, the templates' selections are cleared.
    void MarkContentChanged();
    // The window's look changed (its background), its text did not: the
    // views and outputs draw it again.
    void MarkAppearanceChanged();
    void PurgeElements();
    // The template of the region (every template) loses its selection and
    // its rows' entries: the start of an update that replaces its text.
    void ClearRegionSelection(int32_t region);
    void ClearRegionSelections();
    void DeleteEmbeddedElements(bool alsoObjects);
    void DeferRowUpdates();
    void FlushRowUpdates();
    // Gives the engine the pixel aspect of the primitive's output (1.0 is kept as 0.9).
    void SetLegacyPixelAspect();

    // Stored properties (through the primitive's property mechanism).
    int32_t GetPauseData();
    bool SetPauseData(int32_t data);
    bool SetAnimationRate(double rate);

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
    // Erases the text of every template under a new erase generation: the
    // rows keep the entries for the erase's undo. The free text stays. How
    // many entries went.
    int32_t EraseText();
    // What the rows keep of the current generation.
    ErasedRows CaptureErasedRows() const;
    // The entries of the generation after the current one back as recorded
    // (the erase undone after StepEraseGeneration(-1)); how many came back.
    int32_t RestoreErasedRows(const ErasedRows& rows);
    // The recorded entries out again under the current generation (the
    // erase done again after StepEraseGeneration(1)); how many went.
    int32_t EraseRecordedRows(const ErasedRows& rows);

    // ---- type-on and pauses
    // Seeds the type-on order: a new seed from the time outside the pbuffer
    // context, the stored one inside; returns the seed used (-1: none).
    int32_t SeedTypeOnRandom(bool inPbufferContext, uint32_t now);
    // Draws the next number of the window's own type-on generator (0..32767).
    int32_t NextTypeOnRandom();
    bool IsAtPause(int32_t* mode, int32_t* type, int32_t* timeout);
    bool CrossedPauseType5();

    // ---- crawl, roll and type-on timing (Window2DTiming.cpp)
    // The rate (pixels a frame; type-on steps a second) that passes the text
    // in `frames` frames; 0.0 for other kinds and for no frames.
    double GetRateForFrames(int32_t frames, float frameRate);
    // The rate that passes the text in the node's length; 0.0 without a node.
    double GetDefaultAnimationRate();
    // The frames the text needs at `rate`; the node's length - 1 for other
    // kinds and for a rate that is not positive.
    int32_t GetFramesForRate(double rate, float frameRate);
    // Non-space characters, embedded media and visible row entries.
    int32_t CountTypeOnSteps() const;
    // The fade of a type-on block for this pass, advancing it.
    float GetTypeOnBlockFade(orvia::ISceneOutput* frameBuffer, CTextBlock* block, CGL* gl);
    // Pause handling before the text blocks are drawn.
    bool UpdatePauseState();

    // ---- rate, run-out and pause keys (Window2DPauseKeys.cpp)
    double GetAnimationRate(bool nonZero);
    float* GetRunOutOffset(float out[2], const int32_t extent[4]);
    bool FitLengthToRate();
    bool PlacePauseKeys(bool rebuild);
    int32_t GetPauseFrame() const;

    // ---- text blocks (Window2DBlocks.cpp)
    CTextBlockMap* GetTextBlocks() const;
    // The window's text block map, made (empty) when it has none.
    CTextBlockMap* EnsureTextBlocks();

    // ---- element groups for the vertex buffers of dynamic text (Window2DBuildBlocks.cpp)
    // Group number (from 0) -> element, in the order the elements were taken.
    using ElementGroups = std::multimap<int32_t, CMyElementObj*>;
    // Lines, words or characters of the element list as groups: E_POINTER
    // for a null map, else S_OK.
    HRESULT GroupElements(ElementGroups* out, bool includeRowBased, bool includeSpaces);
    // Region 0: GroupElements (out, false, includeSpaces); -1: E_INVALIDARG;
    // a region without a template: E_POINTER; else the template's rows.
    HRESULT GroupRegionElements(ElementGroups* out, int32_t region, bool includeSpaces);

    // ---- dynamic crawl and roll text (Window2DCrawlLayout.cpp)
    const std::array<float, 4>& GetProjectionRect() const;
    C2DTextMgr* GetTextMgr() const;
    // The window's text manager, made when it has none.
    C2DTextMgr* EnsureTextMgr();

    // =====================================================================
    // Editing view support (Window2DEditing.cpp)
    // =====================================================================
    // Whether the window shows its editing decorations (needs the view's
    // settings: false until the canvas view tells the window).
    bool ShowsEditDecorations() const;
    void SetEditDecorationsShown(bool shown);
    bool UsesTextManager(bool fromOtherThread) const;
    void HideScrollBars();
    void UpdateScrollBars(double ignoredX, double ignoredY, bool redraw);
    // Scroll-bar codes: 0 line up, 1 line down, 2 page up, 3 page down, 4
    // thumb position, 5 thumb track, 6-8 keep, 100 set unclamped.
    void ScrollVertical(int32_t code, int32_t position, bool redraw);
    void ScrollHorizontal(int32_t code, int32_t position, bool redraw);
    // The scroll limits of the kind and direction (min, max).
    std::pair<int32_t, int32_t> HScrollLimits() const;
    std::pair<int32_t, int32_t> VScrollLimits() const;
    void EnsureCaretVisible();
    // Shows each scroll bar not shown yet while the editing decorations are
    // shown and the view lets scroll bars show; otherwise hides each shown one.
    void UpdateScrollBarVisibility();
    // The editing scroll bars (a roll's vertical, a crawl's horizontal one;
    // null before the legacy window is made) and their shown states (-1 not
    // known yet, 0 hidden, 1 shown).
    CGDIScroll* GetHScrollBar() const;
    CGDIScroll* GetVScrollBar() const;
    int32_t GetHScrollShown() const;
    int32_t GetVScrollShown() const;
    // The union of element boxes: index >= 0 one template, -1 all from the
    // window rectangle, -2 all from empty, -3 all with the entry edge pinned.
    // While the scene runs, the whole-text modes are remembered by the
    // display data's content version and layout count (a playing crawl asks
    // for them every frame for its default rate).
    Rect32 GetTextExtents(int32_t templateIndex, Rect32* out, Rect32* lastBox = nullptr);
    Rect32 GetElementScreenRect(Rect32* out, CMyElementObj* element) const;
    void RefreshEditFrame();
    int32_t HitTestHandles(int32_t x, int32_t y);
    // Inside the caption, or inside the canvas rectangle grown by 8 pixels.
    bool HitTestFrame(Point32 point) const;
    int32_t FlipY(int32_t y) const;
    float GetTextBoundsWidth() const;
    float GetTextBoundsHeight() const;
    // Lines and columns of the text (the layout's template mode word: 1).
    void CountLinesAndColumns(int32_t modeWord, int32_t* currentLine, int32_t* longestLine, int32_t* lines) const;
    CMyElementObj* GetInsertionElement() const;
    CMyElementObj* GetCaretCharElement() const;
    void ShowCaret();
    void HideCaret();
    uint32_t GetSelectionKey() const;
    CNode* GetAnimatedNode();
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
    int32_t GetEditState() const;
    void SetEditState(int32_t state);
    bool IsRotated() const;
    void SetRotated(bool rotated);
    bool GetFixedScrollPos() const;
    void SetFixedScrollPos(bool fixed);
    void SetProjectionRect(const std::array<float, 4>& rect);
    void SetViewport(const std::array<int32_t, 4>& viewport);

    // =====================================================================
    // The editing frame of a selected window (Window2DEditFrame.cpp)
    // =====================================================================
    // The child id the next legacy window gets (the first is 123).
    static constexpr int32_t kFirstChildWindowId = 123;
    static int32_t PeekNextChildWindowId();
    // Called by the canvas view for the selected node while it draws: keeps
    // the node's name and the selection mode, then draws the frame (not in
    // the pbuffer context, nor under the scene camera with the scale changed).
    void SetEditFrame(const QString* nodeName, int32_t ignored, int32_t selectMode);
    // The frame, its eight handles, the caption bar, the template-field
    // markers and the engine's caret and selection, with their pick names.
    void DrawEditFrame();
    // The dotted baseline and markers of template field `field` (0-based);
    // `out` gets the line (left, y, right, y) when it is drawn.
    void DrawFieldMarker(int32_t field, Rect32* out);
    // The red outline of a template element inside the canvas rectangle;
    // `rect` gets the element's view rectangle with the sides that lie on or
    // outside the canvas set to 0. Under the scene camera: a black pick area
    // and white inner sides. False when the element is not in view.
    bool DrawFieldOutline(CMyElementObj* element, Rect32* rect);
    // Clocks, timers and spline windows: false; others unless the program's
    // restricted editing mode keeps the node (access level 3 and up) locked.
    bool CanEditFields() const;
    // The 13 hit regions of the sizing frame (user-interface thread only).
    void BuildHandleRegions();
    const std::vector<Point32>& GetHandleRegion(int32_t index) const;
    int32_t GetFirstFieldPickName() const;
    int32_t GetFieldPickNameCount() const;

    // =====================================================================
    // Editing geometry: resizing by a handle, picking, template outlines,
    // baselines and tab stops (Window2DEditGeometry.cpp)
    // =====================================================================
    // The window's rectangle in view pixels: the left and top of its
    // placement with the scissor box's width and height, clipped to the GL
    // viewport. (GetWindowRect() without argument is the stored window
    // rectangle in canvas pixels.) Returns `out`.
    Rect32* GetWindowRect(Rect32* out) const;
    // Clips a rectangle in window pixels against the current GL viewport;
    // without a current GL or viewport it stays as it is.
    static void ClipToViewport(Rect32& rect);
    // The text extents of the template with the number (null: the current
    // template), clipped to the GL viewport; `out` is left alone when there
    // is no such template. Returns `out`.
    Rect32* GetTemplateFieldRect(Rect32* out, const int32_t* templateNumber);
    // Sizes the window by the handle in GetRowHandleMode (0 to 7) by a drag
    // of (dx, dy) view pixels (y up) at the frame, keeping the node's
    // position keys in step: a move keys X and Y at the frame, a resize
    // shifts all their keys. The window keeps at least 10 pixels a side.
    // False, with nothing changed, for a drag the handle does not take, or
    // without a node, its state at the frame, or a GL to project with.
    bool ResizeByHandle(int32_t dx, int32_t dy, int32_t frame);
    // `object` (X, Y, Z) becomes the node's position in `state` moved by
    // (px, py) window pixels: projected into the window, moved and
    // projected back at its depth; false when the projection fails.
    bool ShiftedPosition(CAnimationState& state, CGL& gl, double px, double py, double object[3]);
    void SetRowHandleMode(int32_t mode);
    // What a GL pick name selects: 310 + i row handle i (i below the row
    // count; the field flag stays clear), 309 the window, the field names
    // (GetFirstFieldPickName + j) template field j; anything else nothing.
    // Every earlier selection is dropped first. True when something was selected.
    bool PickSelection(int32_t pickName, int32_t x, int32_t y);
    bool IsFieldSelected() const;
    // The range of the template-field pick names the frame hands out.
    void SetFieldPickNames(int32_t first, int32_t count);
    // The pick names and markers of the baselines of a template's rows that
    // lie inside the canvas, between the sides of `rect` (the outline of
    // DrawFieldOutline: a side of 0 is cut by the window). Returns the rows marked.
    int32_t PickRowBaselines(CMyElementObj* element, const Rect32* rect);
    // The tab stops of the row with the key along `rect` (its top is the
    // row's top): dotted lines and triangles, green, magenta for the
    // selected tab of the caret's row (and, in tab-move mode, the tabs right
    // of it), red for the tab under the mouse. Returns the tabs drawn.
    int32_t DrawTabStops(int32_t rowKey, const Rect32* rect);
    // The bounds of the template's characters that are not spaces, in view
    // pixels (each side taken to the ceiling); starts from (INT_MAX,
    // INT_MAX, INT_MIN, INT_MIN), which stays when there is nothing to bound.
    // Returns `out` (left alone for a null template).
    Rect32* GetRowBasedTextBounds(Rect32* out, const CLegacyRowBased* rowBased) const;
    // Moves and sizes an unscaled window so that its canvas rectangle (view
    // pixels) becomes `rc`; false, with nothing changed, for a window whose
    // node is scaled at its start frame, without a node, a state or a view.
    bool SetScreenRect(const Rect32* rc);
    // The full-screen mark: set while the window is expanded over the whole
    // canvas (the canvas view's "Make Full Screen").
    bool IsFullScreen() const;
    void SetFullScreen(bool on);
    // The node's X and Y position at `frame` that moves the window's frame
    // rectangle onto `full` (window pixels), found as a drag of the frame's
    // handles finds it; false without a node, its state or a GL, or when the
    // projection fails. Nothing changes.
    bool GetFullCanvasPosition(const Rect32& full, int32_t frame, double* x, double* y);

    // =====================================================================
    // Primitive services and template-field queries (Window2DServices.cpp)
    // =====================================================================
    // Hides the scroll bars and releases the text blocks; an editing system
    // also clears the enabled mark.
    void Disable() override;
    // False while drawn under the scene camera; else the window rectangle.
    bool GetScreenRect(double* left, double* right, double* bottom, double* top, const int32_t* viewport,
                       const double* modelView, const double* projection) override;
    // The base stores the mode; mode 1 keeps the node's scale out of the text.
    void SetScalingMode(int32_t mode) override;
    // Layers 1 to 8: depth test off and the layer's bit set; others: nothing.
    CPrimitive* AddToLayer(int32_t layer) override;
    // Every kind but type-on and spline draws fields.
    bool RendersFields() const override;
    // Left, right, bottom, top of the window rectangle in view pixels
    // (GetWindowRect(out)), 0, 0; the negative result marks window pixels
    // that the caller unprojects.
    int32_t GetProjectedExtents(float extents[6]) override;
    // The rebuild of the base, then the window's texture filter (its
    // cached filter word) handed to the glyph cache.
    void RequestRebuild() override;
    // The primitive of the first node of the scene that shows this window's
    // node as an object texture; null without node, scene or such a node.
    CPrimitive* GetTextureOwner() override;
    // Registers (map given) or unregisters (null: the property containers
    // under the names go from the scene's property manager) the names of
    // the embedded objects (their keys) and templates (their property GUIDs)
    // with this window, their background objects' own names, the window's
    // background object's names, then the window's own key.
    void RegisterByKey(std::map<QString, CPrimitive*>* map) override;
    // The first embedded object whose key, or template whose property GUID,
    // equals the name (ignoring case); else the base's record.
    std::unique_ptr<CTemplateData> CreateTemplateData(const QString& name) override;
    // The data sources of the window: each linked embedded image's and each
    // linked template's, at the head of the list, each once; the list's count.
    int32_t GetDataSourceNames(QStringList& names) override;
    // Shown while the scene runs: the regions' display-thread data first; then
    // the base; then the scroll bars follow (updated when shown, hidden when not).
    void SetVisible(bool visible, int32_t flags) override;
    // A window whose node plays another transformation than the scene's set
    // is laid out by its view (its answer); otherwise the base.
    bool Prepare() override;
    // The pending-update trio goes to the text manager while the window draws
    // through it (TakesPendingUpdates): DeferUpdate starts a batch (S_OK),
    // ApplyPendingUpdate places it (S_OK, or S_FALSE with nothing pending),
    // HasPendingUpdate answers whether a batch waits. Otherwise E_FAIL,
    // E_FAIL and false.
    int32_t DeferUpdate(int32_t region, int32_t source, int32_t operation, void* data) override;
    int32_t ApplyPendingUpdate() override;
    bool HasPendingUpdate() override;
    // A text manager, dynamic text, kind Text, Crawl or Roll, and an output
    // that plays fields.
    bool TakesPendingUpdates() const;
    // The template after `previous` (the first for null); an empty name reads
    // "Template %d" with its number.
    virtual CLegacyRowBased* GetNextTemplate(const CLegacyRowBased* previous, int32_t* number, int32_t ignored,
                                             QString* name) const;
    // The element interface over the templates: for the update-target kind
    // (4) the window's elements are its templates in GetNextTemplate's order,
    // each named as GetNextTemplate names it and read as its current text.
    // Other kinds, the window itself and pointers that are not one of its
    // templates keep the base answers.
    void* GetNextElement(void* after, int32_t kind) override;
    bool GetElementName(void* element, int32_t kind, QString* name) override;
    QString GetElementTextW(void* element) override;
    // The template `element` points at, or null when it is none of the window's.
    CLegacyRowBased* FindOwnTemplate(const void* element) const;
    // The rows of the display data.
    int32_t GetRowCount() const;
    // Field n >= 1 as (x0, x1, y0, y1); false when there is no such field.
    bool GetTemplateFieldRectF(int32_t number, float out[4]) const;
    // The visible template elements (meeting the clip when given), sorted by
    // drawing order, equal orders in list order.
    void CollectRowBasedElements(std::vector<CLegacy2DElement*>* out, const Rect32* clip) const;
    bool UsesTextBlocks() const;
    // The background pass of field n (0: the window): E_INVALIDARG for -1,
    // E_POINTER for a field without content, E_FAIL when the pass is not the
    // output's.
    int32_t DrawTemplateBackground(int32_t number, bool pass, CGL* gl);

    // =====================================================================
    // What the window asks of its node and view (Window2DNodeServices.cpp)
    // =====================================================================
    // How far the type-on unit of the block (its sequence key) has faded in
    // at the output's display frame (see CWindowNodeServices::GetTypeOnReveal).
    float GetTypeOnReveal(const CTextBlock* block, const orvia::ISceneOutput* frameBuffer) const;
    // Resets the last play counter; true when the node stops at its centre
    // pause, else whether a pending pause of the node was released.
    bool IsStoppedAtPause();
    // Moves the node's position keys so that each keeps its window position
    // one point two units deeper (through ProjectPoint on the current GL);
    // returns the keys changed (0 without a node or a GL).
    int32_t ConvertPositionKeysForCamera();
    // ProjectPoint flags: window pixels to object (else object to window
    // pixels); with it, the given window depth instead of the window plane's.
    static constexpr int32_t kProjectToObject = 1;
    static constexpr int32_t kProjectGivenDepth = 2;
    // Projects an object point to window pixels (y down) and depth, or back,
    // through the current GL's matrices and viewport; false for a null
    // pointer, without a GL, or when the projection fails.
    bool ProjectPoint(int32_t flags, double* objX, double* objY, double* objZ, double* winX, double* winY,
                      double* winZ);
    // Measures the width of the canvas rectangle at the text depth, flat and
    // under the scene camera, and sets the text scale to their ratio.
    void UpdateCameraTextScale();
    // The glyph pages' filter from a packed texture-filter word: nearest when
    // its minification samples the nearest texel (with or without mipmaps),
    // else linear (the pages have no mipmaps).
    void SetGlyphTextureFilter(uint32_t packedFilter);
    // The editing decorations of a row (rectangle in the engine window's
    // client pixels) with the view's scales and highlight flag; returns the
    // triangle under the mouse (CRowMarkers::Hit).
    int32_t DrawRowMarkers(const CMyElementRow& row, const Rect32& rect, Point32 mouse, CGL* gl);

    // =====================================================================
    // Rendering (Window2DRender.cpp)
    // =====================================================================
    // The content of the kind: element list of clocks and timers; text blocks,
    // legacy elements, or element list and template fields of the others.
    void DrawContentOfKind(CAnimationState* state, const Rect32* clip, bool renderFlag, CGL* gl);
    // The visible template fields, front to back when `forward`.
    void DrawElementArray(const std::vector<CLegacy2DElement*>& fields, bool forward, CGL* gl);

    // =====================================================================
    // A playing crawl drawn from its strip (Window2DCrawlStrip.cpp)
    // =====================================================================
    // Draws the content of a playing crawl on whole output pixels: from a
    // strip drawn once at the output's size (CCrawlStrip) where it can,
    // else directly with its projection moved onto whole pixels. False,
    // with nothing drawn, for a crawl drawn between pixels (the setting
    // off, a camera's or a node's turn or scale, another kind of window).
    bool DrawCrawlFromStrip(CAnimationState* state, const Rect32& clip, bool renderFlag, CGL* gl);
    // Sums up what the element list draws inside `clip` apart from the
    // move; false when the strip cannot stand for it (pictures, template
    // fields, turned characters, a glyph that cannot be cached).
    bool CrawlStripKey(const Rect32& clip, bool renderFlag, CGL* gl, CCrawlStripKey* key) const;
    // Display data for the next render (another thread's update).
    void SetPendingTlsData(std::shared_ptr<const CDioTlsData> data);

    // =====================================================================
    // Layout switches (Window2DLayout.cpp)
    // =====================================================================
    // The offset (x for a crawl, y for a roll, text pixels) that the node's
    // "EffectPct" gives a playing window that moves without the text
    // manager; it is kept as the engine window's scroll position.
    std::array<float, 2> ComputePlayScrollOffset(const CAnimationState* state);
    // Off: scroll bars as wanted, text blocks released, not enabled; on:
    // scroll bars hidden (outside the pbuffer context).
    void SetObjectTextureMode(bool on) override;
    void ToggleScrollBars();
    // Lays the window out for the state: its rectangle, canvas rectangle,
    // scissor box, projection rectangle and sub-pixel offset from the node's
    // position and scale as the view projects them; returns the scroll offset
    // (x for a crawl, y for a roll, text pixels) in `out`. Unless
    // `keepProjection` the projection is pushed and, once laid out, set to the
    // window's orthographic projection (the caller pops it); `clipPlanes`
    // bounds a window under the scene camera by four clip planes.
    float* ComputeLayout(float out[2], CAnimationState* state, int32_t frame, bool keepProjection, bool clipPlanes);
    // Whether the last ComputeLayout laid the window out (false: it stopped
    // for want of a view, a state or a depth, and set no projection).
    bool IsLaidOut() const;
    // The editing-view scale factors from the view's client and canvas sizes.
    void UpdateViewScale();
    const std::array<float, 2>& GetSubPixelOffset() const;
    const std::array<int32_t, 4>& GetViewport() const;
    std::array<float, 4> GetViewScales() const;
    // Output pixels per window unit, as a layout for the view computes them
    // (UpdateViewScale); set directly by a caller that knows them.
    void SetViewScales(float x, float y);

    // =====================================================================
    // Updates and commands (Window2DEnable.cpp)
    // =====================================================================
    static constexpr int32_t kUpdateSourceText = 1;
    static constexpr int32_t kUpdateSourceFile = 2;
    static constexpr int32_t kUpdateReplace = 1;
    static constexpr int32_t kUpdateAppend = 2;
    // Text from a data source as rich text that reads back as the same plain
    // text: backslash and braces escaped, line breaks as paragraphs, other
    // characters as Unicode escapes; no control word can come through.
    static std::string EscapeRtfPlainText(const QString& text);
    // Update with a data source's value, escaped as plain text.
    int32_t UpdatePlainText(int32_t region, int32_t operation, const QString& text);
    // A command of the rich text for the running crawl or roll: E_FAIL for a
    // null record, without a text manager, or a number outside 1 to 10.
    HRESULT ExecuteCommand(orvia::RtfEvent* command);
    // Records the event at the output's cue frame; E_POINTER without output.
    HRESULT AddEvent(int32_t event);
    const std::multimap<int32_t, int32_t>& GetEvents() const;
    // Set by the first enable of a play run, cleared by an enable while not playing.
    bool IsPlayEnabled() const;
    // The measuring of a just-loaded window with advanced text effects in its
    // view (once; the mark stays until a view is there).
    void EnableFor(const CAnimationState* state, int32_t argument);
    void MeasureAfterLoad(CGL* gl);
    void SetJustLoaded(bool on);
    // Whether the position keys of a window whose legacy window is created
    // now lie in the old depth and move to the flat depth: the scene's writer
    // version is 6.0 or later with a build of 1001 to 1030, or a dotted
    // release above 5.11.29 (and the scene draws flat windows in front).
    // False without a scene or with a writer version that does not parse.
    static bool WriterUsesOldDepth(const CSceneGraph* scene);
    // The legacy window's report on its positions: they lie in the old depth
    // until the window's position keys were moved to the flat depth once
    // (ResetEffects), so that no reset moves them twice.
    bool LegacyPositionsInOldDepth() const;
    // The shown state of the horizontal or vertical editing scroll bar
    // (-1 not yet known, 0 hidden, 1 shown).
    int32_t GetScrollBarShown(bool horizontal) const;
    void SetScrollBarShown(bool horizontal, int32_t shown);

    // =====================================================================
    // Template field updates and the record of their texts (Window2DTemplates.cpp)
    // =====================================================================
    // The display-thread half of template updates (every enable): each field
    // takes its pending data; true when one did (a waiting SetValueText is
    // released then).
    bool UpdateDynamicTemplates();
    // The latest and the previous text given to template index `index` (region index + 1).
    void RecordTemplateText(int32_t index, const QString& text);
    // Records the field's current text under its index (-1: looked up); false
    // when the field is not one of the window's.
    bool RecordTemplateTextOf(CLegacyRowBased* rowBased, int32_t index);
    void RecordAllTemplateTexts();
    // The latest recorded text of the index (empty when none), and the one before it.
    QString GetTemplateText(int32_t index) const;
    QString GetPreviousTemplateText(int32_t index) const;
    // The latest recorded text of the field (index -1: looked up), trimmed.
    void GetTemplateTextOf(QString* out, const CLegacyRowBased* rowBased, int32_t index) const;
    // Sets a field's text for callers that hold the text already (data and
    // plug-in paths): a running dynamic window feeds its text manager, else
    // the field takes the text through new display-thread data; `region`
    // below 1 is looked up. False for a null field, or when the field cannot
    // take new data while the scene plays.
    bool SetTemplateText(CLegacyRowBased* rowBased, const QString& text, int32_t region);
    // The same with a zero-terminated wide text (null: empty).
    bool SetTemplateText(CLegacyRowBased* rowBased, const char16_t* text, int32_t region);
    // Places a template at the caret; with advanced text effects its element
    // gets its node at once. Returns the new element (null when none was placed).
    CMyElementObj* InsertTemplate(const tagTemplate0* settings);

    // =====================================================================
    // Rich-text input helpers (Window2DRtf.cpp)
    // =====================================================================
    // Loads a picture into a 2D image primitive for embedding (fitted, named
    // after the object) and gives its pixel size; null when it cannot be
    // loaded. With `mergeLayers` a file of several layers or pages is read
    // as its layers merged into one picture, any other file as its first
    // picture. Installed by the subsystem that owns the 2D image.
    using ImageLoader = std::unique_ptr<CPrimitive> (*)(const QString& file, const QString& objectName,
                                                        bool mergeLayers, int32_t* width, int32_t* height);
    static void SetImageLoader(ImageLoader loader);
    // False when the picture cannot be loaded (nothing is added then).
    // Pictures named in rich text merge their layers.
    bool InsertImage(const QString& file, const QString& objectName, bool mergeLayers = false);
    // Places a picture already made (a 2D image of `width` x `height`
    // pixels) at the caret; the window owns it. False for no picture.
    bool InsertPicture(std::unique_ptr<CPrimitive> image, int32_t width, int32_t height);
    // Places a movie of the file at the caret (made by the media subsystem,
    // orvia::IEmbeddedMovieSource), fitted and named "Media--" and the object
    // name; it becomes the last media. False when no movie could be made.
    bool InsertMovie(const QString& file, const QString& objectName);
    // A movie in the text is fitted (mode 3) and named "Media--" and its
    // object name; a movie read from the window's record gets both again
    // from its file's name.
    void PresentMovie(CPrimitive* movie, const QString& objectName);
    void PresentLoadedMovie(CPrimitive* movie);
    // The alpha option ("inva") of the last media, when it is a movie.
    void SetLastMovieAlphaOption(bool on);
    bool GoToTemplateField(int32_t field);
    CMyElementObj* GetTriggerElement(bool current) const;
    // The hot-key name of a font number: "Alt + %d" or "Alt + Shift + %d".
    static QString FontHotKeyName(int32_t fontNumber);

    // =====================================================================
    // The window as the scene sees it (Window2DRoles.cpp)
    // =====================================================================
    // Scene role: the kind; the companion node of advanced text effects as
    // the window's linked node; the embedded-node flag (the last collection
    // found nodes); the element nodes collected; the byte flag is the
    // fixed-scroll-position mark. SetObjectTextureMode is declared above.
    int32_t GetWindowKind() const override;
    void RefreshLinks() override;
    bool HasEmbeddedNodes() const override;
    void CollectEmbeddedNodes(int32_t mode, CNodeList& list) override;
    bool UsesAdvancedEffects() const override;
    CNode* GetLinkedNode() const override;
    void DropLink() override;
    void SetWindowsFlag(uint8_t value) override;
    void Stop() override;
    // Template role: regions and templates are the element list's; a
    // template handle is its CLegacyRowBased, an element handle its
    // CLegacy2DElement; a template's id is its field number.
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
    // The contents of window kind 7 (text on a path), drawn inside the
    // scissor box at the frame and field of the draw; the base draws none.
    virtual void RenderOnPath(CGL* gl, int32_t frame, int32_t field) { (void)gl; (void)frame; (void)field; }
    // The command table behind ExecuteCommand's checks (Window2DEnable.cpp).
    HRESULT ApplyCommand(orvia::RtfEvent* command);
    // Record parts (Window2DRecord.cpp).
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
    // Reads one character node into the element's node field (one reference).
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
    // Text effects (Window2DTextFX.cpp, Window2DTextFXNodes.cpp).
    int32_t CurrentTextFXRow() const;
    void RaiseFrameEvent(int32_t event);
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
    void CollectPass(int32_t mode, orvia::ITextEffect* fx, bool blurPass, CNodeList& list);
    CNode* MakeBlurNode(CMyElementObj& element, const CNode* characterNode, std::list<CNode*>& nodes);
    static void MoveNodeFrames(CNode& node, int32_t start, int32_t end);
    void UseMipmappedGlyphs();

private:
    // The engine window's display-list object from const operations (the
    // engine offers it only non-const).
    CPelmar2dCGDLObject& DL() const;
    void Construct(int32_t kind);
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
    // A scroll-bar code on one axis (ScrollHorizontal, ScrollVertical).
    void ScrollAxis(bool horizontal, const ScrollSteps& steps, int32_t code, int32_t position, bool redraw);
    // Makes the crawl's or roll's scroll bar in the parent view (CreateLegacyWindow).
    void CreateScrollBars();
    // Places both bars along the legacy window's display rectangle and gives
    // them their ranges, positions and steps.
    void PlaceScrollBars();
    std::unique_ptr<CPrimitive> MakeRecordObject(int32_t kind) const;
    CPrimitive* AdoptObject(std::unique_ptr<CPrimitive> object);
    void ReleaseAdoptedObjects();
    // The distance the text travels: whole window (-1) or all text (-2)
    // extents, shortened to the centre for a pause at the centre.
    double GetMotionDistance(int32_t extentsMode);
    // The pause keys of each pause mode (Window2DPauseKeys.cpp).
    void PlaceGroupPauses(CNode& node, CTransformation& t, CTextBlockMap& blocks);
    void PlaceWindowPauses(CNode& node, CTransformation& t, CTextBlockMap& blocks);
    void PlaceCentrePause(CNode& node, CTransformation& t, CTextBlockMap& blocks, int32_t type, int32_t timeout);
    double GetCentrePausePercent(CTextBlockMap& blocks);

    // Face culling on (front faces counter-clockwise, back faces culled) or
    // off, ending the glyph batch first.
    void SetCullFace(bool on, CGL& gl);
    // The background of a template element drawn between its glyphs.
    void DrawRowsBackground(CLegacy2DElement* element, CGL& gl);
    // The handles and the caption bar of the editing frame (Window2DEditFrame.cpp).
    void DrawFrameHandles(CGL& gl);
    void DrawCaptionBar(CGL& gl, uint32_t windowName);
    // The outlines of the template elements the frame shows.
    void DrawFieldOutlines(CGL& gl);

    struct Data;
    std::unique_ptr<Data> m_state; // never null
};
