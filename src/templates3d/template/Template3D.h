#pragma once

// C3DTemplate: the scene object of primitive type 24 ("3D Template"): a
// block of rich text that is laid out into one child node per glyph, each
// node owning a 3D character (CCharacterPrimitive). The template keeps the
// text model (CRichTextPara), the layout settings (justification, word wrap,
// size-to-fit, row limit), the default character format in two format
// characters (the default character, code -1, and the caret character, code
// -2), its text frame and animation mode (C3DTemplateEditor), the advanced
// text effects in and out, an optional movie, and the cache of its dominant
// hard edge. Its own node is the parent of the glyph nodes, which the scene
// draws as its children.
//
// Files: Template3D.cpp (construction, the deferred initialisation, enable,
// the edge update, the plain text, the small overrides and properties),
// TemplateRecord.cpp (the stored record, docs/formats/template-3d.md),
// TemplateRtfSink.cpp (what the RTF reader hands over: formats, colours,
// text, commands, embedded pictures), TemplateGlyphNodes.cpp (one character
// node per glyph: made, carried over to a new text, released).
//
// Life: a template made by the factory is initialised; loading clears
// m_bInitialised and leaves its glyph nodes to the stored scene, until
// ResetEffects (after the load) or Select runs the deferred initialisation.
// Every layout pass (UpdateLayout) counts one layout generation.
//
// Threads: the template is edited and laid out on the user-interface
// thread and drawn on the thread whose context draws its scene. m_csPara
// guards the replacement of the paragraph and the plain texts, which
// playout and the network conditions read.

#include "core/strings/WideNameList.h"
#include "core/types/FontRecords.h"
#include "scene/node/NodeList.h"
#include "scene/node/NodeMap.h"
#include "scene/ports/AutoSpacingRoles.h"
#include "scene/ports/MediaFrameRole.h"
#include "scene/ports/ObjectTextureRoles.h"
#include "scene/ports/RenderRoles.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/ports/TemplateFieldRoles.h"
#include "scene/ports/XmpRuleRoles.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/template/TemplateEditor.h"
#include "templates3d/textfx/TextFXParams.h"
#include "templates3d/textmgr/TextCommand.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/rtf/RtfSink.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class C3DTextMgr;
class CEdgeParamStore;
namespace orvia {
struct TemplateTextSnapshot;
}
class TemplateUiRelay;
class ThreeDTemplateVBO;
class ThreeDRenderUnit;
struct TemplateDrawRecord;
class CCharacterPrimitive;
namespace orvia {
struct CharFormat2A;
}
class C3DTemplateSubset;
class CFontData;
class CRichTextChar;
class CRichTextLine;
class CRichTextPara;

namespace orvia {
class CFrameBufferObject;
class ICharacterMovie;
class ITemplateTextCommands;
class ITemplateCanvasView;
class ITextEffect;
struct TemplateCharRequest;
}

class C3DTemplate : public CPrimitive,
                    public orvia::IMediaFrameRole,
                    public orvia::IRtfSink,
                    public orvia::ITemplateLayoutRole,
                    public orvia::ITemplateRenderRole,
                    public orvia::ITemplateObjectTextureRole,
                    public orvia::IXmpTargetRole,
                    public orvia::IMultiRegionTextRole,
                    public orvia::ITemplateValueRole
{
public:
    using HRESULT = orvia::HRESULT;
    // Option bits of m_nFlags.
    static constexpr uint32_t kNumeric = 0x1;
    static constexpr uint32_t kAllCaps = 0x2;
    static constexpr uint32_t kAutoErase = 0x4;
    static constexpr uint32_t kEdgeRendering = 0x8;
    static constexpr uint32_t kQualityShader = 0x10;
    static constexpr uint32_t kHomogenous = 0x20;
    static constexpr uint32_t kFontSizeNewMethod = 0x40;
    static constexpr uint32_t kVertexBufferMode = 0x80;
    static constexpr uint32_t kFourSampleQuality = 0x100;
    static constexpr uint32_t kEightSampleQuality = 0x200;
    // Quality sample codes: the level bits as the scene and the programs
    // name them.
    static constexpr int32_t kQualityFourSamples = static_cast<int32_t>(kFourSampleQuality);
    static constexpr int32_t kQualityEightSamples = static_cast<int32_t>(kEightSampleQuality);
    static constexpr uint32_t kEdgeModeFlag = 0x400;       // also: a tiling mode has been set
    static constexpr uint32_t kDefaultDepthFlag = 0x800;
    static constexpr uint32_t kOldRecordFlag = 0x1000;
    static constexpr uint32_t kMaxRowsInForce = 0x2000;
    static constexpr uint32_t kFitMinimumInForce = 0x4000;
    static constexpr uint32_t kFitLinksPresent = 0x8000;
    static constexpr uint32_t kSoftwareClipped = 0x20000;
    static constexpr uint32_t kInitialFlags = 0x11CC0;
    // The justification word: low half horizontal (1 left, 2 centre, 3
    // right), high half vertical (5 top, 6 middle, 7 bottom, 8 first line).
    static constexpr int32_t kDefaultJustification = 0x80001;
    static constexpr int32_t kTypeId = 24;
    static constexpr int32_t kRenderPassMask = 51;
    static constexpr int32_t kInitialQuality = 3;
    // The depth offset's world step per unit: coarse with kDefaultDepthFlag.
    static constexpr double kCoarseDepthStep = 0.1;
    static constexpr double kFineDepthStep = static_cast<double>(6.666667e-5f);
    // Edge update reasons.
    static constexpr uint32_t kEdgeAdded = 0x200;
    static constexpr uint32_t kEdgeRemoved = 0x400;

    // The edge cache: the dominant hard-edge border effect's parameters.
    struct EdgeCache
    {
        float size = 0.0f;
        float threshold = 1.0f;
        bool fixObtuse = false;
        bool hardEdge = false;
        bool operator==(const EdgeCache&) const = default;
    };

    C3DTemplate();
    // The canvas view's insert: a template of `animationMode` (0 Static, 1
    // Crawl, 2 Roll, 3 Type On; others give a static one) whose format
    // characters are ready at once.
    explicit C3DTemplate(int32_t animationMode);
    ~C3DTemplate() override;

    // Registers type 24 with the primitive factory.
    static void RegisterType();

    // ---- life cycle ----
    // The deferred initialisation (once after a load; Select runs it too).
    void ResetEffects() override;
    // The data-link record (a ::DBLinkInfo): the three link texts, the
    // record number and the option word; false while the link is off.
    bool GetDataLink(void* record) override;
    bool SetDataLink(int32_t index, const void* record) override;
    // The same record (a ::DBLinkInfo) whether the link is on or off: the
    // template bar shows and keeps the texts of a link switched off.
    void GetDataLinkRecord(void* record) const;
    bool Select() override;
    // On an output (the frame buffer on air or playing, the scene running,
    // or a pbuffer drawing) the first enable latches the output and loads
    // the text manager; a later one reloads a manager left without units
    // (not in Crawl or Roll) and takes the node's transformation as the
    // rate's. Off the output the latch is cleared.
    void Enable(int32_t argument) override;
    void Disable() override;
    // The template stays held for output (its frame buffer on air or
    // playing, or its scene running); when not, the latch is cleared.
    bool DisableForOutput();
    bool IsInitialised() const { return m_bInitialised; }
    bool IsOutputEnabled() const { return m_bOutputEnabled; }

    // ---- layout ----
    // The layout after a change of the fit or wrap settings: fit scales,
    // wrap and clipping again, then the glyphs' buffers (RefreshGlyphBuffers).
    void UpdateLayout();
    // One pass over the glyph characters: the edge cache applied to each
    // glyph, the glyphs' buffers made, the box and the plain text refreshed.
    void RefreshGlyphBuffers();
    // How many layout passes the template has run.
    uint32_t GetLayoutGeneration() const { return m_layoutGeneration; }

    // ---- the hard edge ----
    // The edge update of an effect added (0x200) or removed (0x400).
    void UpdateEdges(orvia::IObjectEffect* effect, uint32_t reason);
    bool OnEffectAdded(orvia::IObjectEffect* effect) override;
    bool OnEffectRemoved(orvia::IObjectEffect* effect) override;
    const EdgeCache& GetEdgeCache() const { return m_edgeCache; }
    EdgeCache MakeEdgeCache(const orvia::IObjectEffect* effect) const;
    bool ApplyEdgeCacheToGlyph(CCharacterPrimitive* glyph);
    void RemoveEdgeEffects();

    // ---- the text model ----
    CRichTextPara* GetPara() const { return m_pPara.get(); }
    void LockPara() { m_csPara.lock(); }
    void UnlockPara() { m_csPara.unlock(); }
    // Inside m_csPara: the paragraph is replaced.
    void ReplacePara(std::unique_ptr<CRichTextPara> para);
    // The paragraph's vertical typing (bit 22 of its option word); false without one.
    bool GetParaOption22() const;
    void UpdatePlainText(const QString& text);
    void RefreshPlainText();
    QString GetText() const;
    // The plain text as stored, blanks at its ends kept.
    QString GetUntrimmedText() const;
    QString GetPreviousText() const;
    // The row paragraph the template update window keeps for the template
    // while its row is edited: what the row shows when paged back to. The
    // template owns it; setting one deletes the previous one (null: none).
    void SetPendingPara(std::unique_ptr<CRichTextPara> para);
    CRichTextPara* GetPendingPara() const { return m_pPendingPara.get(); }
    // The default character format of the template's text (the format's
    // default without a paragraph).
    orvia::CharFormat2A GetTextCharFormat() const;
    // The text as laid out: with word wrap each soft break as a line break
    // (13); empty when another template asks.
    void GetTemplateText(QString* text, const C3DTemplate* asking) const;
    // A wrapped template lays its text out in several line regions.
    bool HasMultiRegionText() const override { return m_bWordWrap; }

    // ---- text edits from outside the editor (TemplateTextEdit.cpp) ----
    // The whole text replaced (in the current character format) and laid
    // out again at once, the glyph nodes of unchanged characters kept.
    void ReplaceText(const QString& text);
    // Set by the spell check when it went through the text to its end;
    // any change of the text clears it.
    bool IsSpellChecked() const;
    void SetSpellChecked(bool checked);
    // Characters [first, end) replaced by the text, in the format of the
    // first replaced character (the current format for an empty range), the
    // other characters keeping theirs; the new text is selected. Laid out
    // again at once.
    void ReplaceTextRange(int32_t first, int32_t end, const QString& text);
    // The selected characters [first, end) of the text.
    void GetSelectionRange(int32_t* first, int32_t* end) const;
    // Selects [first, end); an end of -1 (or beyond the text) is the end of
    // the text, a first beyond the end is the end.
    void SetSelectionRange(int32_t first, int32_t end);
    // The font goes to the selected characters, laid out again; nothing
    // without a selection.
    void ApplySelectionFont(const orvia::LogFontA& font);
    // The font becomes the default font: the stored default, the format of
    // new text and of every character; the text is laid out again.
    void ApplyDefaultFont(const orvia::LogFontA& font);

    // ---- the format exchange with the editing tools (TemplateFormatExchange.cpp) ----
    // The selection's font and surfaces: the font of its first character (the
    // current format without a selection) and, over the template's effect
    // record, the colours and file textures of the face and the two other
    // surfaces of its first glyph (the caret character without one). False
    // without a text or without either output.
    // With `edges`, the template's edge and border effects as well: one
    // edge each, its Steps (0 to 2) as the edge's softness, its image as the
    // edge's text, and the keys of its attributes in every transformation
    // (node frames, each key marked as set with its interpolation).
    bool GetSelectionFormat(orvia::LogFontA* font, EFFPAR* record, CEdgeParamStore* edges = nullptr) const;
    // The format goes to the characters [first, end) (an end below 0: the
    // end of the text), laid out again; nothing for an empty range.
    void ApplyCharFormat(int32_t first, int32_t end, const orvia::CharFormat2A& format);
    // The record's face and two other surfaces (colour, file texture or
    // none) go to the selected characters, or to the whole text and the
    // caret character when the selection reaches the end. With `edges`, the
    // template's edge effects give way to the ones they describe
    // (ApplyEdgeEffects); without, they stay as they are.
    void ApplyEffectRecord(const EFFPAR& record, const CEdgeParamStore* edges = nullptr);
    // The template's edge and border effects from an edge list
    // (TemplateEdgeExchange.cpp): the old ones go, and each edge becomes an
    // effect (Steps from the softness, the image from the text when it has
    // one) whose attribute keys are the edge's marked keys, with their
    // interpolation and ease length, in the transformations they name.
    void ApplyEdgeEffects(const CEdgeParamStore& edges);
    // The template's edge and border effects as an edge list (the reverse).
    void ExportEdgeEffects(CEdgeParamStore& edges) const;

    // ---- text search (TemplateFind.cpp) ----
    // Search flags: whole words only, and case as given.
    static constexpr uint32_t kFindWholeWord = 0x2;
    static constexpr uint32_t kFindMatchCase = 0x4;
    // The range searched (end -1 or beyond: the end of the text), the text
    // sought, and the range of the match found ([matchStart, matchEnd)).
    struct FindRecord
    {
        int32_t start = 0;
        int32_t end = -1;
        QString text;
        int32_t matchStart = -1;
        int32_t matchEnd = -1;
    };
    // The character index of the first match of record.text in the range,
    // -1 without one (the match range then -1, -1). The soft line breaks of
    // the wrap are passed over; an embedded object stands for the
    // character 2. With kFindWholeWord the match begins and ends at word
    // boundaries (a start inside a word moves to the next boundary).
    // A word boundary: no character there or before it, a break or an
    // object (the paragraph end after an object excepted), a character that
    // is not a letter or digit, or one after such.
    int32_t FindText(uint32_t flags, FindRecord& record) const;

    // ---- typing into the template under edit (TemplateTyping.cpp) ----
    // What the canvas view's keys type.
    static constexpr char16_t kKeyBackspace = 0x08;
    static constexpr char16_t kKeyEnter = 0x0D;
    static constexpr char16_t kKeyDelete = 0x7F;
    // One entry of the text being typed: the characters [from, to) give
    // way to `text`, and the caret goes after it.
    struct TextEntry
    {
        int32_t from = 0;
        int32_t to = 0;
        QString text;
    };
    // A key typed into the template: a character replaces the selection
    // (a numeric template refuses other than its characters), Backspace and
    // Delete take the selection, without one the character before or after
    // the caret, Enter starts a new paragraph. True when the text changed.
    // With AutoErase, the first key after the template was selected for
    // typing replaces the whole text by what it types (nothing for Backspace
    // and Delete); the offsets go back to their defaults.
    bool TypeKey(char16_t key);
    // Selected (the template becomes the text typed into): the automatic
    // erase is armed. Deselected: it is dropped.
    void SetSelected(bool value) override;
    // The automatic erase is armed (AutoErase on or not).
    bool IsAutoErasePending() const;
    // The entry goes into the text (in capitals with AllCaps), which is
    // laid out again, and the edit joins the canvas document's history.
    // E_ABORT while the scene plays, E_FAIL without a text, E_INVALIDARG
    // for a range outside the text; S_OK otherwise.
    HRESULT CommitTextEntry(const TextEntry& entry);
    // The one line an entry changes, when it stays inside that line (no
    // line break taken or typed) of a laid-out text without word wrap: the
    // relayout after it lays out that line alone and moves the lines after
    // it as one block, leaving their nodes as they are when the line kept
    // its height. -1 when the whole text has to be laid out again.
    int32_t GetEditedLine(const TextEntry& entry) const;
    // Whether a numeric template takes the character (every character when
    // the template is not numeric): space, "$", "+", ",", "-", ".", the
    // digits and the first character of the locale's currency symbol.
    bool IsAllowedCharacter(char16_t character) const;
    // The text and selection as they are now (no glyph node linked), and
    // a kept one put back and laid out (the undo and redo of typed edits).
    orvia::TemplateTextSnapshot TakeTextSnapshot() const;
    void RestoreTextSnapshot(const orvia::TemplateTextSnapshot& snapshot);

    // ---- the update path of automation and template data (TemplateUpdate.cpp) ----
    // Sources of an update: a zero-terminated RTF text, the UTF-8 path of a
    // file whose content is RTF text, a CRichTextPara to take.
    static constexpr int32_t kUpdateRtfText = 1;
    static constexpr int32_t kUpdateRtfFile = 2;
    static constexpr int32_t kUpdateParagraph = 6;
    // The new text laid out (on air it follows the text shown through the
    // text manager): the parse's result; E_POINTER for null data,
    // E_INVALIDARG for another source or a file refused. A file is read
    // only when it is a regular file of at most kMaxRtfInputBytes whose real
    // path lies in the message, template, picture or movie folder.
    int32_t Update(int32_t region, int32_t source, int32_t operation, void* data) override;

    // ---- the scene's XMP rules (TemplateTextEdit.cpp) ----
    // The GUID that found the template names its text: its first line is
    // read and compared, a pushed value replaces the whole text.
    orvia::IXmpTargetRole::Kind GetXmpTargetKind(const QString& guid) const override;
    QString GetXmpText(const QString& guid) const override;
    void SetXmpText(const QString& guid, const QString& value) override;
    QString GetXmpElementName(const QString& guid) const override;

    // ---- how the text's glyphs are extruded (TemplateExtrusion.cpp) ----
    // The settings of 3D text a font carries: the extrusion depth, the
    // bevel's depth, kind (corner style) and faces (corner location), and
    // the segments per curve. The template's format character holds them;
    // every glyph the template makes takes them.
    struct Extrusion
    {
        double depth = 0.0;
        double bevelDepth = 0.0;
        int32_t smoothness = 0;
        int32_t bevelType = 0;
        int32_t bevelMode = 0;
    };
    // Which settings an ApplyExtrusion changes.
    static constexpr uint32_t kExtrudeDepth = 1;
    static constexpr uint32_t kExtrudeBevelDepth = 2;
    static constexpr uint32_t kExtrudeSmoothness = 4;
    static constexpr uint32_t kExtrudeBevelType = 8;
    static constexpr uint32_t kExtrudeBevelMode = 16;
    Extrusion GetExtrusion() const;
    // The settings `mask` names go to the glyphs of the characters [first,
    // end) (an end of -1: the end of the text), which are built again; with
    // the whole text also to the format character. A value the glyphs
    // cannot take (a negative depth, a bevel kind outside 0 to 5, faces
    // outside 0 to 2, no curve segments) is left out.
    void ApplyExtrusion(const Extrusion& extrusion, uint32_t mask, int32_t first, int32_t end);
    // A new glyph takes the format character's settings.
    void TakeExtrusion(CCharacterPrimitive& glyph) const;

    // ---- format characters ----
    // The look shared by the glyphs (TemplateCharacterStyle.cpp): with
    // `toGlyph` the default character's look goes to the glyph (nothing
    // before a look was learnt), else the glyph's to the default character
    // (the first time it becomes the template's look). Only what differs is
    // set; a changed bevel rebuilds the target once.
    void SyncCharacterStyle(CCharacterPrimitive* glyph, bool toGlyph);
    // The effect record becomes the template's; with `apply` the caret
    // character takes its face and side colours and its textures (a movie
    // file as a movie layer), in the canvas view's context when none is
    // current.
    void ApplyEffectParamsToCaretChar(const EFFPAR& effects, bool apply);
    CCharacterPrimitive* GetDefaultCharacter() const { return m_pDefaultChar.get(); }
    CCharacterPrimitive* GetCaretCharacter() const { return m_pCaretChar.get(); }

    // ---- flags and simple settings ----
    void SetFlag(uint32_t mask, bool on);
    bool TestFlag(uint32_t mask) const { return (m_nFlags & mask) != 0; }
    uint32_t GetTemplateFlags() const { return m_nFlags; }
    void SetNumeric(bool on) { SetFlag(kNumeric, on); }
    void SetAutoErase(bool on) { SetFlag(kAutoErase, on); }
    bool IsVertexBufferMode() const { return TestFlag(kVertexBufferMode); }
    // Stencil edges are on and the template's box has no depth.
    bool StencilEdgesAllowed() const { return TestFlag(kEdgeRendering) && BoxIsFlat(); }
    // The template's box has no depth (the hard edge draws only then).
    bool HasFlatBox() const { return BoxIsFlat(); }
    // The hard edges of its edge effects at a stage of its glyph drawing:
    // 0 just before the glyphs, 1 just after (in list order; in reverse
    // while its scene plays).
    void RenderEdgeStage(int32_t stage);
    // The frame's clip planes for what draws on the template's behalf (its
    // hard edges), set under the current model-view matrix: on air always,
    // else while it clips its characters at the frame; whether they are on.
    bool EnableEdgeClipPlanes() { return (UseTextManager() || ClipsCharactersAtFrame()) && EnableFrameClipPlanes(); }
    void DisableEdgeClipPlanes() { DisableFrameClipPlanes(); }
    bool IsHomogeneous() const { return TestFlag(kHomogenous); }
    int32_t GetJustification() const { return m_nJustification; }
    static int32_t GetDefaultJustification() { return kDefaultJustification; }
    uint8_t GetVerticalJustificationByte() const { return static_cast<uint8_t>((m_nJustification >> 16) & 0xFF); }
    int32_t GetTilingMode() const { return m_nTilingMode; }
    int32_t GetDigitSubstitution() const { return m_nDigitSubstitution; }
    void SetDigitSubstitution(int32_t value) { m_nDigitSubstitution = value; }
    bool GetWordWrap() const { return m_bWordWrap; }
    bool GetRenderOption() const { return m_bRenderOption; }
    int32_t GetQuality() const { return m_nQuality; }
    bool IsAnimateElements() const { return m_bAnimateElements; }
    // As a template data message carries it: its first line, named after its
    // node; its nodes are walked for auto-follow while it animates its elements.
    bool GetTemplateValue(orvia::ITemplateValueRole::Value& out) override;
    bool AllowsTemplateDescent() const override { return m_bAnimateElements; }
    void SetAnimateElements(bool on) { m_bAnimateElements = on; }
    bool GetUseTemplateRect() const { return !m_bDontUseTemplateRect; }
    void SetUseTemplateRect(bool use) { m_bDontUseTemplateRect = !use; }
    double GetDefaultDepth() const { return TestFlag(kDefaultDepthFlag) ? -2.0 : 0.0; }
    const std::array<double, 3>& GetCenter() const { return m_vCenter; }
    void SetCenter(double x, double y, double z) { m_vCenter = {x, y, z}; }
    // Each given component of the offset; the effect record's change block
    // takes it as (-Y, X, Z).
    void SetOffset(const double* x, const double* y, const double* z);
    const std::array<double, 3>& GetOffset() const { return m_vOffset; }
    const std::array<double, 3>& GetChangeBlockOffset() const { return m_changeOffset; }
    C3DTemplateEditor& Editor() { return m_editor; }
    const C3DTemplateEditor& Editor() const { return m_editor; }
    orvia::ICharacterMovie* GetMovie() const { return m_pMovie.get(); }
    // The template's own movie takes the scene's media frame.
    bool TakeMediaFrame(int32_t frame) override;
    const orvia::LogFontA& GetDefaultFont() const { return m_lfDefault; }
    // The face names of the fonts the rich text uses (the default font,
    // then every format's), each once, in that order.
    QStringList CollectFontNames() const;
    void SetDefaultFont(const orvia::LogFontA& font) { m_lfDefault = font; }
    const EFFPAR& GetEffectRecord() const { return m_effpar; }

    // ---- justification, direction, animation mode (TemplateJustification.cpp) ----
    // A horizontal value (1 to 3) keeps the vertical one (8 when it has
    // none), a vertical value (5 to 8) the horizontal one (1 when none); a
    // whole word counts only with both halves in range, else it is ignored.
    // A changed word goes to the frame and sets the paragraph's alignment.
    void SetJustification(int32_t word, bool noRefresh);
    // Right to left: the paragraph's direction, and left and right
    // justification exchange; the text is laid out again.
    void SetRTLMode(bool on);
    bool GetRTLMode() const;
    // 0 Static, 1 Crawl, 2 Roll, 3 Type On; 4 and above are ignored. A mode
    // other than Static makes the template draw through its text manager
    // from then on.
    void SetAnimationMode(int32_t mode);
    int32_t GetAnimationMode() const { return m_editor.GetMode(); }
    bool DrawsThroughTextManager() const { return m_bDrawsThroughTextManager; }

    // ---- size to fit ----
    bool IsSizeToFit() const { return m_bSizeToFitWidth || m_bSizeToFitHeight; }
    void SetSizeToFitWidth(bool on);
    void SetSizeToFitHeight(bool on);
    bool GetSizeToFitWidth() const { return m_bSizeToFitWidth; }
    bool GetSizeToFitHeight() const { return m_bSizeToFitHeight; }
    // The layout's fit scales and the override scales (in force below 1.0).
    void SetFitScales(double width, double height);
    void SetOverrideScale(double width, double height);
    // The property readings: the override while in force, else the uniform
    // scale with both fit modes on, else the width (height) scale.
    double GetSizeToFitScaleW() const;
    double GetSizeToFitScaleH() const;
    CWideNameList* GetFitLinks() const { return m_pFitLinks.get(); }
    // The templates whose size to fit scales with this one's (by node name):
    // a copy of `links`; null or an empty list leaves the template unlinked.
    void SetFitLinks(const CWideNameList* links);

    // ---- selection ----
    CNodeMap& SelectedNodes() { return m_selectedNodes; }
    // Under the map's read guard: no node selected.
    bool IsSelectionEmpty() const;
    // The selection set (TemplateSelection.cpp): character nodes of the
    // template by node id. Adding and removing take no lock (user-interface
    // thread); a node that is not a child of the template's node is refused,
    // and nothing changes while the selection is kept.
    bool AddSelectedNode(CNode* node);
    bool RemoveSelectedNode(CNode* node);
    bool IsNodeSelected(const CNode* node) const;
    bool ClearSelection();
    // The first selected node for null, else the one after `node`; null at
    // the end or for a node that is not selected.
    CNode* GetNextSelectedNode(const CNode* node) const;
    void SetKeepSelection(bool keep);
    bool IsKeepingSelection() const;
    // A canvas drag moves the template only while it is armed: a press on
    // it arms it when its arming is on (the default), the release disarms
    // it. With arming off the template stays where it is under the mouse.
    void SetDragArming(bool on) { m_bDragArming = on; }
    bool IsDragArming() const { return m_bDragArming; }
    void SetDragArmed(bool armed) { m_bDragArmed = armed; }
    bool IsDragArmed() const { return m_bDragArmed; }
    // Selects the characters [from, to): the glyph nodes of every character
    // but breaks and controls join the set, the caret goes after the last
    // (before the first for an empty range at 0) and the paragraph's
    // selection becomes (from, to). 0 to -1 (or one past the end) selects
    // the whole text, which the paragraph keeps as (0, count + 1).
    void SetSelection(int32_t from, int32_t to);
    // SetSelection unless the selection is kept: the entry of automation
    // and of the property operations.
    void SelectRange(int32_t from, int32_t to);
    // After the canvas view put picked glyph nodes in the set: the range of
    // characters they touch is selected whole (its breaks left out), the
    // paragraph's selection becomes that range and the caret goes after
    // its last character. Nothing without a node or with an empty set.
    void SyncSelectionFromNodes();
    // The paragraph's selection is the caret past the whole text (its end
    // is count + 1).
    bool SelectionReachesEnd() const;
    // The caret at a glyph node (its position at the template's frame) or
    // past it (by the character's advance); false without a character or
    // its state.
    bool PlaceCaretBeforeNode(CNode* node);
    bool PlaceCaretAfterNode(CNode* node);
    // The caret before or after character `index` (a right-to-left
    // character the other way round); past a paragraph end it starts the
    // next line. Without the character it goes to the text's start.
    void PlaceCaretBeforeChar(int32_t index);
    void PlaceCaretAfterChar(int32_t index);
    int32_t GetCaretIndex() const { return m_nCaretIndex; }
    // 0 before the caret's node, 1 after it.
    int32_t GetCaretSide() const { return m_nCaretSide; }
    CNodeList& AddedNodes() { return *m_pAddedNodes; }
    CNodeList& RemovedNodes() { return *m_pRemovedNodes; }
    // A glyph node joins: while the elements animate on their own it is
    // noted, once, for the next node commit to announce.
    void OnChildNodeAdded(CNode* child) override;
    // A glyph node goes: it leaves the selection and both node lists.
    void OnChildNodeRemoved(CNode* child) override;

    // ---- drawing: the node path ----
    // Render flags: 0x1 fill, 0x2 outline, 0x4 clip planes in force.
    static constexpr uint32_t kRenderFill = 0x1;
    static constexpr uint32_t kRenderOutline = 0x2;
    static constexpr uint32_t kRenderClipped = 0x4;
    // The template draws its glyph nodes one by one, each through its own
    // character's draw (the scene orders a template's children with it).
    // Every frame first runs the type-on pause test on the editor's own
    // record and, in Type On, the reveal of its characters (all of them
    // while the scene is idle and renders no fields).
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override;
    // While the template draws its own glyph nodes (RenderChildren); a
    // glyph the scene draws on its own is drawn outside this.
    bool IsDrawingItsGlyphs() const { return m_drawingGlyphs.load() > 0; }
    // Every child's RenderChild in child-map order under the node's read
    // lock, stopping at the first failure: E_POINTER without a node, else 0.
    int32_t RenderChildren(int32_t frame, int32_t field, uint32_t flags);
    // One glyph node: skipped (0) when its character is invisible or cannot
    // draw; S_OK when it drew, E_FAIL otherwise, E_INVALIDARG for null.
    int32_t RenderChild(CNode* child, int32_t frame, int32_t field, uint32_t flags);

    // ---- the batched vertex buffer (TemplateVBOUpdate.cpp, TemplateVBODraw.cpp) ----
    // With vertex-buffer mode on (kVertexBufferMode, set for a new
    // template) the template draws its characters from one buffer of its
    // own: on air the text manager's units, each moved by its position; in
    // the editing views, while its glyphs are not objects of their own, its
    // glyph nodes. Drawing it from the buffer: the stencil passes with
    // stencil edges (not in quality mode or while picking), else one draw
    // with the template's passes (m_nQuality).
    ThreeDTemplateVBO* GetVBO() const { return m_pVBO.get(); }
    // On: vertex-buffer mode, every character alike (one record while the
    // alpha factor stays), unless the glyphs animate on their own (nothing
    // changes then); off: the characters differ again. The buffer is built
    // again at the next draw either way.
    void SetHomogenous(bool on);
    // Fills the buffer (the template's when null) from the units on air or
    // from the glyph nodes otherwise; `refresh` makes the records only.
    void UpdateVBOs(bool refresh, ThreeDTemplateVBO* buffer = nullptr);
    // Before a draw: a buffer of the other path, of another text or of
    // other units is built again in full; in Type On, or while texture
    // settings are keyed, a matching one is refreshed; else nothing.
    void UpdateVBOIfNeeded();
    // Whether the template's node has keys on any texture attribute at
    // the current frame (channels of the three surfaces and ids 26 to 45).
    bool HasAnimatedTextureAttributes() const;
    void GenerateVBOFromRenderUnits(bool refresh, ThreeDTemplateVBO& buffer);
    // A held update's buffer filled ahead from the units as they will stand
    // (the manager's list with the update in it, under its lock), on the
    // thread the update arrives on: the arrays are left for the drawing
    // thread to upload. Nothing without vertex-buffer mode.
    void PrepareVBOAhead(ThreeDTemplateVBO& buffer);
    // The buffer hand-over: the template draws from `buffer` from now on
    // (its previous buffer goes); false, and nothing changes, for null.
    bool AdoptVBO(std::unique_ptr<ThreeDTemplateVBO> buffer);
    void GenerateVBO(bool refresh, ThreeDTemplateVBO& buffer);
    // Draws the buffer's records with the passes (0x1 triangles, 0x2
    // outline lines) under the current model-view matrix (the template's).
    // Nothing without vertex-buffer mode or a buffer; logged and nothing
    // at zero opacity (unless a mask object) or without records.
    void VBORender(CAnimationState* state, int32_t frame, int32_t field, uint32_t passes);
    // The deferred draw on air: false when the template does not draw
    // through its text manager this frame; else the units' backgrounds and
    // the buffer under the template's transformation and clip planes.
    bool DrawBuffered(CAnimationState* state, int32_t frame, int32_t field);
    // The buffer's GL objects and records go (drawing thread).
    void ReleaseGLResources();
    // What the buffer would be built from now (text, units, characters).
    uint64_t VBOSourceStamp(bool fromUnits) const;

    // ---- the scene's render pass (TemplateRenderRole.cpp) ----
    // The template draws its glyphs itself on either path (its nodes one by
    // one, or the manager's units), so the scene orders it as one piece.
    bool OrdersChildrenSeparately() const override { return false; }
    bool DrawsAsOnePiece() const override { return true; }
    // In quality mode, counted on the shared programs, it is drawn by the
    // scene's filter pass: its colour, then its alpha map, then the filter.
    bool DrawsThroughFilterPass() const override;
    // A template is drawn once it is initialised.
    bool PassesCheck() const override { return m_bInitialised; }
    bool CanKeyPlaybackEvents() const override { return true; }
    void SetAlphaPass(bool on) override { m_bAlphaPass = on; }
    bool IsAlphaPass() const { return m_bAlphaPass; }
    // The model-view matrix of its last draw.
    bool GetFilterModelview(double matrix[16]) const override;
    // Its glyphs again, as the last draw drew them (the units through the
    // manager on air).
    void DrawCharactersForAlphaMap() override;
    // Keeps the frame, field and model-view matrix of a draw for the pass.
    void NoteDrawForFilter(int32_t frame, int32_t field);

    // ---- the 3D text manager (TemplateTextManager.cpp) ----
    C3DTextMgr* GetTextManager() const { return m_pTextMgr.get(); }
    // The template draws through its text manager this frame: it draws
    // through it at all (a mode other than Static), and its scene plays on
    // an output or in fields.
    bool UseTextManager() const;
    // The frame test: a Crawl or Roll without JustifyClip, or JustifyClip
    // with a laid-out frame (option 3).
    bool FrameClips() const;
    // The characters of the text's glyphs in text order.
    std::vector<CCharacterPrimitive*> GetTextCharacters() const;
    // Character `index`'s rectangle (left, right, top, bottom) at the
    // template's frame; false without such a character.
    bool GetCharExtents(int32_t index, double extents[4]) const;
    // The space after the text's last character in world units; false
    // without a character or with its space unset.
    bool GetLastCharacterSpace(double* worldGap) const;
    // The positional commands of the text as the manager keeps them; with
    // `take` the template lets go of its own.
    std::unique_ptr<CTextCommand> CopyCommandChain(bool take);
    // A command the manager fires: done as the text's immediate command; an
    // event cue, which writes the template's own state, is done on the
    // user-interface thread (at once when called there).
    int32_t FireTextCommand(const CTextCommand& command);
    // The loop start marker goes with the text's last character into the
    // command chain the next update takes (planted on the user-interface
    // thread).
    void PlantLoopMarker();
    // The references a retired unit held to its characters' nodes are let
    // go of on the user-interface thread.
    void ReleaseUnitNodes(std::vector<CNode*> nodes);
    // While a unit draws: the template's transformation moves the characters
    // by the unit's position instead of a scroll offset.
    void SetDrawingUnitOffset(double x, double y);
    void ClearDrawingUnitOffset();
    // A new text of an enabled template that draws through its manager
    // follows the text on air as a new unit.
    void UpdateTextManager();
    // Before a frame, with the template drawn through its manager: the
    // manager is locked until after the frame and starts its units; after
    // it, the manager fires, moves and retires them and is unlocked.
    void PreRenderEffects(CNode* node, int32_t frame, int32_t field) override;
    void PostRenderEffects(CNode* node, int32_t frame, int32_t field) override;
    // After the scene's nodes: only the effects that draw in that pass run,
    // once per glyph node (the glyph as target) when the effect applies per
    // child, else once with the template as target.
    void ApplyNodeEffects(CNode* node) override;

    // ---- the node's transformation ----
    // The primitive's transformation and, with `scale` while a fit mode is
    // on, the fit scales (width in X, height in Y; exchanged for vertical
    // text), so that the glyph nodes below show at the size the fit chose;
    // with `translation`, the scroll offset of a crawl or roll; then the
    // depth offset (0.1 per unit with kDefaultDepthFlag, else 6.666667e-5),
    // and with the store-matrix switch the model-view matrix is kept.
    void Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                   bool translation) override;
    // The crawl or roll offset of a frame and field: the frames since the
    // node's start (0 before it, at most its length + 1; half a frame more
    // for field 1 but at the last frame) times the rate. A crawl moves left
    // and a roll up, the other way with the reverse option; Static and Type
    // On do not move. False, with (0, 0), when nothing moves.
    bool GetScrollOffset(int32_t frame, int32_t field, double* x, double* y) const;
    // ---- quality mode ----
    // On: refused (the animate-elements answer returned) while the glyphs
    // animate on their own; else quality mode and the level of `sampleCode`
    // (256: 4 samples, 512: 8; another code gives 8 to a template turning
    // it on and keeps the level of one that has it). The template counts
    // once as a user of the process's quality programs; when they do not
    // link quality goes off again (logged). Off: the template stops being
    // a user. True but when refused.
    bool SetQualityMode(bool on, int32_t sampleCode);
    // The programs' side of the switch: `first` counts the template as a
    // user (building the programs for the first), a level for a user
    // rebuilds the quality program for it, and no level takes the template
    // off the count.
    bool UpdateQualityShaders(bool first, int32_t sampleCode);
    // What a user whose programs do not build keeps: quality switched off
    // (an operator's switch), or its setting, uncounted (a loaded template,
    // whose record must not change because no context could build them).
    enum class QualityFailure { kTurnOff, kKeep };
    bool UpdateQualityShaders(bool first, int32_t sampleCode, QualityFailure failure);
    bool IsQualityMode() const { return TestFlag(kQualityShader); }
    // 0 off, 1 four samples, 2 eight.
    int32_t GetQualityLevel() const;
    // The template counts as a user of the quality programs.
    bool IsQualityCounted() const { return m_bQualityCounted; }

    // ---- the animation modes' rates ----
    // The distance a crawl (X) or roll (Y) travels over its run: from the
    // text's far edge to the frame's near edge (in the frame's units over
    // the fit scale), the other way reversed, and 0.01; never below 0.
    double GetTravelDistance() const;
    // The rate that plays the text over the node's transformation (its
    // length - 1 frames) at the editor's frame rate; 0 without a node.
    double GetCurrentRate() const;
    // Computes the editor's rate again (not with honourFreeze while option
    // 1 freezes it); in Type On with resetTypeOn the type-on record is
    // filled again from the text first.
    void UpdateRate(bool resetTypeOn, bool honourFreeze);
    // ---- the "Animation" page's speed and timing (TemplateAnimationSpeed.cpp) ----
    // What a crawl's or roll's speed in percent is a share of: the frame's
    // width, or its height for a roll (0 for a frame with no size).
    double GetClipBoundExtent() const;
    // A crawl's or roll's rate (units per frame) for a speed of `percent`
    // (0 to 100) of the clip bound per frame, and the speed of a rate (0 for
    // a frame with no size).
    double RateForSpeedPercent(double percent) const;
    double SpeedPercentForRate(double rate) const;
    // The rate that plays the text in `frames` frames at `frameRate`
    // (characters per second in Type On, else units per frame); 0 for no frames.
    double GetRateForDuration(int32_t frames, float frameRate) const;
    // The frames the text takes at `rate` and `frameRate`, at least 1.
    int32_t GetDurationForRate(double rate, float frameRate) const;
    // The operator's rate (kept within 0 to 100) at the frame rate: the
    // editor plays with it from now on.
    void SetAnimationSpeed(double rate, float frameRate);
    // Type On's soft reveal: each character fades in (option 7).
    bool GetSoftTypeOn() const { return m_editor.GetOption(C3DTemplateEditor::kFadeIn) != 0; }
    void SetSoftTypeOn(bool on) { m_editor.SetOption(C3DTemplateEditor::kFadeIn, on ? 1 : 0); }
    // Counts the reveal steps of the text in display order (lines, their
    // runs, right to left in a right-to-left paragraph, their glyphs) and,
    // with fill and a state, fills it: each glyph's character with its step,
    // the step reached at each paragraph end (one per end, at most one less
    // than the lines; a wrapped line's end is none), every step
    // visible. Option 8 passes over break characters (not marks), option 6
    // counts a step only for a cluster's first glyph or a space's mark.
    int32_t FillTypeOnState(bool fill, TypeOnState* state) const;

    // Translates the GL model-view matrix by the scroll offset; with the
    // store-matrix switch the editor keeps it as its last scroll offset
    // ((0, 0) for a template that does not move). While the edit overlay is
    // drawn the offset keeps the caret inside the frame (KeepCaretInView).
    void ApplyScrollOffset(int32_t frame, int32_t field);
    // ---- the caret kept in view while the overlay is drawn (TemplateCaretView.cpp) ----
    // Set while the selection outline is drawn over a template whose glyphs
    // are not objects of their own (the edit overlay's base draw): its
    // transform then keeps the caret in the frame, in any mode.
    void SetOutlineDrawing(bool on) { m_nDisplayIndex = on && !m_bAnimateElements ? 1 : 0; }
    bool IsOutlineDrawing() const { return m_nDisplayIndex != 0; }
    // The editor's outline of the template: the base's box in the
    // template's transform, drawn with the outline switch on (so a crawl or
    // roll under edit keeps its caret in the frame); the base leaves its
    // matrix and attributes pushed for a template, and this pops them.
    bool DrawOutline(const HandleRequest* request, CGL* target) override;
    // GL names of the edit overlay's pieces, under the template's object
    // name (node id + 200000): the text frame's corners and edges, the tab.
    static constexpr uint32_t kFramePieceBottomLeft = 400;
    static constexpr uint32_t kFramePieceBottom = 401;
    static constexpr uint32_t kFramePieceBottomRight = 402;
    static constexpr uint32_t kFramePieceRight = 403;
    static constexpr uint32_t kFramePieceTopRight = 404;
    static constexpr uint32_t kFramePieceTop = 405;
    static constexpr uint32_t kFramePieceTopLeft = 406;
    static constexpr uint32_t kFramePieceLeft = 407;
    static constexpr uint32_t kFrameTabName = 500;
    // The overlay's parts, in the template's own space: the I-beam caret
    // (inverting what lies under it), a red box around each run of the
    // selection at depth -2, the blue text frame (Crawl and Roll without
    // JustifyClip, else once the frame is laid out), the grey frame tab
    // (opaque only on the template under edit).
    void DrawCaret(CGL& gl) const;
    void DrawSelectionBoxes(CGL& gl) const;
    void DrawTextFrame(CGL& gl) const;
    void DrawFrameTab(CGL& gl);
    bool ShowsTextFrame() const;
    // 1.0 for the template the canvas view edits, else 0.0.
    double GetFrameTabAlpha() const;
    // For a crawl or roll whose frame is laid out with JustifyClip: moves
    // the scroll offset so that the caret point (the pivot at the offset)
    // stays inside the frame (taken at the fit scales), with a margin of the
    // caret line's height at the right (vertical text) or top edge.
    void KeepCaretInView(double* offsetX, double* offsetY) const;

    // ---- small overrides ----
    int32_t GetSurfaceCount() const override { return 3; }

    // ---- surface properties (TemplateSurfaceProperties.cpp) ----
    // A setter goes, with the caret past the whole text or without glyph
    // nodes, to the caret character and every glyph, else to the selected
    // glyphs; then to the default character, whose answer is returned. The
    // integer id 47 is the tiling mode (SetTilingMode); the double ids 16
    // to 20, 45 and 46 are the template's own (surface 0: all three). The
    // buffer is refreshed after string and boolean sets and the doubles
    // that change what it draws. Getters answer from the caret character
    // (the caret past the text, once it has a look) or the default
    // character; integer 25 sums the glyphs' mesh counts, double 5 is the
    // node's transparency at the current frame, and string 44 is always
    // the default character's.
    bool SetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double value) override;
    bool GetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double* value) override;
    bool SetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t value) override;
    bool GetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t* value) override;
    bool SetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool value) override;
    bool GetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool* value) override;
    bool SetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, const QString& value) override;
    bool SetSurfaceString(int32_t property, int32_t surface, int32_t layer, const std::string& value) override;
    bool GetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, QString* value) override;
    bool SetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, const void* data, uint32_t size) override;
    bool GetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, void* data, uint32_t* size) override;
    bool RendersFields() const override { return true; }
    bool SetupTextureState(bool enable) override;
    bool ShowsChildrenInTimeline() const override { return m_bAnimateElements; }

    // ---- the rich text sink (TemplateRtfSink.cpp) ----
    // The reader's alignment is not taken: the template keeps its own
    // justification (E_NOTIMPL).
    HRESULT OnParagraph(int32_t alignment) override;
    HRESULT GetCharFormat(int32_t fontNumber, LOGFONTA* format) override;
    HRESULT GetFontByName(const char* faceName, LOGFONTA* format) override;
    HRESULT SetCharFormat(const LOGFONTA* format) override;
    HRESULT GetColor(int32_t slot, int32_t index, uint32_t* colour) override;
    HRESULT SetColor(int32_t slot, uint32_t colour) override;
    HRESULT AddText(const char16_t* text) override;
    HRESULT QueueEvent(orvia::RtfEvent* event) override;
    HRESULT DoEvent(orvia::RtfEvent* event) override;
    HRESULT InsertObject(const orvia::RtfObjectRecord* object) override;
    HRESULT BeginRtf() override;
    HRESULT EndRtf() override;
    // The 3D text manager's side of the immediate commands (not owned; null
    // while none: those commands then do nothing).
    void SetTextCommands(orvia::ITemplateTextCommands* commands);
    // Whether a document is being read (between BeginRtf and EndRtf).
    bool IsReadingRtf() const;
    // The colour runs by first character index (colour kinds 0 to 3, -1 none).
    std::map<int32_t, std::array<int32_t, 4>> GetColourRuns() const;
    // The chain of positional commands: the first, then the newest.
    const orvia::RtfEvent* GetCommandChain() const;
    // Event numbers of immediate event commands by cue frame.
    const std::map<int32_t, int32_t>& GetEvents() const;
    // The character offsets of the x and y commands by character index.
    const std::map<int32_t, std::pair<int32_t, int32_t>>& GetCharOffsets() const;
    // The files of the embedded pictures by placeholder character index.
    std::map<int32_t, QString> GetEmbeddedFiles() const;
    // The width over height of the embedded picture at a placeholder
    // character index; 0 where none is.
    double GetEmbeddedAspect(int32_t index) const;
    // The picture file goes into the text at the caret as one placeholder
    // character, as wide as its width over height makes it (1.0 when the
    // file gives no size); the caret moves past it. False when the file is
    // not an image or the text cannot change (a running scene).
    bool InsertImage(const QString& path);
    // The movie file goes into the text at the caret the same way, as wide
    // as its frames' `aspect` (width over height) makes it; its character
    // plays it. False when the text cannot change.
    bool InsertMovie(const QString& path, double aspect);

    // ---- glyph nodes (TemplateGlyphNodes.cpp) ----
    // The new text takes over the nodes and positions of the current text's
    // unchanged characters (same code, same glyphs, with the format switch
    // on the same format too); the nodes of the others go to the list of
    // released nodes. Lines -1, -1: the whole text.
    void CarryOverCharacterNodes(CRichTextPara* text, int32_t firstLine, int32_t lastLine);
    // A character node for every glyph of the lines that has none: E_FAIL
    // for a null text, else S_OK.
    HRESULT BuildCharacterNodes(CRichTextPara* text, int32_t firstLine, int32_t lastLine);
    // Links a made character's node under the template's node and sets the
    // character up (the canvas view calls it for the nodes it makes).
    bool AttachCharacter(CCharacterPrimitive* character);
    // Makes the node of one glyph's character (character `index` of the
    // text): through the canvas view when there is one, else in the
    // template's scene; null when none was made (the reason logged).
    CNode* MakeCharacterNode(const orvia::TemplateCharRequest& request, orvia::ITemplateCanvasView* view,
                             int32_t index);
    // The glyph nodes of every line of a text go to the list of released nodes.
    void ReleaseLineNodes(CRichTextPara* text);
    // The node lists are processed: released nodes leave the selection and
    // go to the scene's release queue, which takes them out of the scene
    // on the user-interface thread; the list of new nodes is emptied.
    void CommitNodeChanges();
    // Lays out a new text (a copy of the current one when null), which takes
    // over the nodes of every unchanged character of the current text; the
    // other glyphs get new nodes; the new text becomes the template's and
    // the nodes no one took over wait for the next commit.
    // With `placeGlyphs` the lines are then placed (LayoutLines) unwrapped.
    void RelayoutText(std::unique_ptr<CRichTextPara> text = nullptr, bool placeGlyphs = true);
    // The text with a soft line break inserted at each position (a wrap's
    // breaks), laid out again once; selection bounds move with the text.
    void InsertWrapBreaks(const std::vector<int32_t>& positions);
    // Whether the character is a space that a wrap broke its line after: it
    // has no node, so that it shows and measures nothing at the line's end.
    static bool IsWrapSpace(const CRichTextPara& text, int32_t index);
    // Whether a changed character format counts as a changed character.
    void SetCompareFormats(bool on);

    // ---- node positions and font measures (TemplatePlacement.cpp) ----
    // The template a node's primitive is, else the one its parent's primitive
    // is (a glyph node's template), else null.
    static C3DTemplate* FromNode(const CNode* node);
    // The template's own node gets position keys at its start frame; a glyph
    // node takes the value in every transformation. A null coordinate stays.
    bool SetNodePosition(CNode* node, const double* x, const double* y, const double* z);
    // The node's position at the template's frame (else at its own start)
    // moved by the offsets that are not 0; false when the node has no state.
    bool MoveNodeBy(CNode* node, double dx, double dy, double dz);
    // Centre keys at the template node's start frame, or at the node's own
    // start when that frame lies outside the node's transformation.
    bool SetNodeCenter(CNode* node, double x, double y, double z);
    // The frame at which the template's node starts (its current frame without one).
    int32_t GetTemplateFrame() const;
    // A font's height, ascent and descent (and its leadings) in scene units:
    // the text metrics at the font's own height times the world per pixel.
    bool GetFontMetrics(const CFontData* font, double* height, double* ascent, double* descent) const;
    bool GetFontLeading(const CFontData* font, double* internalLeading, double* externalLeading) const;
    double GetWorldPerPixel() const { return m_dWorldPerPixel; }
    void SetWorldPerPixel(double worldPerPixel) { m_dWorldPerPixel = worldPerPixel; }
    // A font's height over its text-metric height (the factor from the
    // metrics to the font's own size); 0 when the metrics give no height.
    static double GetFontMetricScale(const CFontData& font);

    // ---- view scale (TemplateViewScale.cpp) ----
    // Measures once how many world units a pixel of the output is worth on
    // the template's plane, from the scene's camera and the output's raster
    // (the world height the raster covers over its height): 1 when it
    // measured, 0 when measured before (a stored template keeps its value)
    // or without a camera or an output.
    int32_t MeasureViewScale();
    // With `pixelsToWorld` the world length of ten pixels along X (Y when
    // `vertical`) on the template's plane, else the pixels of one world
    // unit; 0 without a camera or an output.
    double GetScreenScale(bool vertical, bool pixelsToWorld) const;
    // The scene size of a font's em: its em in pixels (the metrics' cell
    // less the internal leading) at the font's height, as the line metrics
    // take it, times the world per pixel (0 while that is unmeasured).
    double GetGlyphScale(const CFontData* font) const;
    // A new glyph character takes its font's size in the scene; false (it
    // keeps one world unit per em) while the template has no world per pixel.
    bool ApplyGlyphScale(CCharacterPrimitive& character) const;
    // The text frame on the output in pixels, rows counted from the top:
    // left and right, the lower and the upper edge's row, the frame taken
    // at the fit scales. With `nodeTransform` the template's own
    // transformation at `frame` and `field` (-1: the current ones) moves the
    // frame first (it needs a current GL context to be read; without one the
    // frame stays where it is); relative to where the template's origin
    // shows when asked; with `frameBufferViewport` the whole output raster
    // is the viewport, not the current view angle's. False without a camera
    // or an output.
    // Whether a point of the view angle (x from its left, y from its bottom,
    // in pixels) falls in the text frame as it shows at the current frame
    // (the template's transformation and fit scales taken); false without a
    // camera or an output.
    bool HitsTextArea(int32_t x, int32_t y);
    bool GetTextBoxScreenRect(double* left, double* right, double* lowerY, double* upperY, bool nodeTransform,
                              bool relativeToOrigin, int32_t frame = -1, int32_t field = -1,
                              bool frameBufferViewport = false);
    // Its size rounded up, with three pixels of room on every side, at a
    // frame and field (-1: the current ones).
    bool GetTextBoxScreenSize(int32_t* width, int32_t* height, int32_t frame = -1, int32_t field = -1);
    // The extents of the laid-out lines on the output, as GetTextBoxScreenRect
    // gives the frame (the template's transformation at the current frame
    // applied, no fit scales): false without a camera or an output.
    bool GetTextExtentsScreenRect(double* left, double* right, double* lowerY, double* upperY, bool relativeToOrigin,
                                  bool frameBufferViewport);
    // The template's box from the extents of its lines' glyph nodes (up to
    // the wrap line while a fit pass restarts there); X and Y 0 and false
    // before initialisation or without text; a box nothing measured has X
    // and Y 0 and Z at the template depth.
    bool UpdateBoundingBox();
    // The depth UpdateBoundingBox gives the box (the template depth at both
    // ends) when there is text to measure; the box stays as it is otherwise.
    void SetBoundingBoxDepth();
    // The box of a template whose glyph nodes came with a stored scene (its
    // lines do not name them): each glyph's own box at its node's X and Y at
    // the template's frame; false, and the box left, when no glyph measures.
    bool MeasureStoredGlyphs();
    int32_t GetWrapLine() const { return m_nWrapLine; }
    // Horizontal justification of lines first to last (-1: the last line);
    // `lastLineGlyphs`, when given, stands for the last line. Deferred runs
    // move the layout and then commit each line's along-axis positions to
    // its nodes; others move glyphs and nodes at once. An offset given to
    // line 0 moves the frame's origin with it. Returns the offset of the
    // last line moved (0 when none was).
    double RejustifyX(int32_t firstLine, int32_t lastLine, bool deferred,
                      C3DTemplateSubset* lastLineGlyphs = nullptr);
    // Vertical justification of the whole block (top, middle, bottom, first
    // line); lines first to last are committed when the block stays. The
    // frame's origin takes the offset across the lines. Returns the offset.
    double RejustifyY(int32_t firstLine, int32_t lastLine, bool deferred);
    // Layout settings the glyph subsets read.
    static constexpr uint32_t kNoBreakExtents = 0x10000;
    static constexpr int32_t kFirstLineJustification = 8;
    bool IsVerticalText() const { return GetParaOption22(); }
    int32_t GetVerticalJustification() const { return (m_nJustification >> 16) & 0xFFFF; }
    bool HasNoBreakExtents() const { return TestFlag(kNoBreakExtents); }

    // ---- line layout and word wrap (TemplateLineLayout.cpp) ----
    // Where a line that crossed the frame's edge has to break: the last
    // break opportunity before the crossing glyph (-1: none), the last white
    // space of the line, the character that crossed, and the first
    // character of an opposite-direction run that holds the break (-1: none).
    struct WrapBreak
    {
        int32_t breakAt = -1;
        int32_t lastSpace = -1;
        int32_t overflowAt = -1;
        int32_t runStart = -1;
    };
    // Places the glyphs of lines first to last (-1: to the end) in scene
    // units: a pen along each line and down from line to line; then every
    // line is justified and the block too. With `wrap`, stops at the first
    // glyph whose far edge passes the frame's width divided by the width
    // scale, fills the record and returns true; false when every line fits.
    bool LayoutLines(int32_t firstLine, int32_t lastLine, WrapBreak* wrap);
    // Every break a wrap needs from `firstLine` on, in one sweep: where a
    // glyph crosses the frame's edge the line breaks (after the last space,
    // else before the last break opportunity, else before the crossing
    // character) and the rest of it is measured as a line of its own.
    // Positions are where the soft breaks go, ascending.
    std::vector<int32_t> FindWrapBreaks(int32_t firstLine);
    // The tallest run's font measures of a line in scene units (leadings 0
    // with kFontSizeNewMethod); false when no run was measured.
    bool GetLineMetricsByRuns(int32_t line, double* height, double* ascent, double* descent, double* internalLeading,
                              double* externalLeading) const;
    // The width scale the wrap measures lines with (1 without SizeToFitWidth).
    double GetWrapWidthScale() const;
    // How far a line may reach: the frame's width over the width scale (its
    // negative height for vertical text).
    double GetWrapLength() const;

    // ---- wrap, shrink to fit, relayout (TemplateWrap.cpp) ----
    static constexpr double kFitScaleLimit = 0.001;
    // Recomputes the fit scales from the text's box and the frame.
    void RecalculateSizeToFitScale(bool refreshFrame);
    // The wrap driver: soft breaks of earlier passes out, then a break
    // wherever a line crosses the frame, restarting from the first line
    // while the fit scale shrinks. Always S_OK.
    HRESULT WrapLines(bool unwrapOnly);
    // Removes the soft line breaks of earlier wrap passes from line
    // m_nWrapFromLine on (paragraph ends and embedded objects stay); returns
    // how many went before the selection's start and end. Without
    // `keepParagraph` the text is laid out afresh into a new paragraph with
    // its glyph nodes; with it the paragraph is edited in place.
    std::pair<int32_t, int32_t> RemoveSoftBreaks(bool keepParagraph = false);
    // The whole template laid out again (wrapped when word wrap is on).
    int32_t Rewrap(bool skipWrap);
    // When the relayout after new text measures the template's box: at its
    // end, or later by the caller (which gives the box its depth at once, as
    // the measure would).
    enum class BoxMeasure { kAtEnd, kByCaller };
    // After the rich text sink delivered new text.
    void RelayoutAfterText(BoxMeasure measure = BoxMeasure::kAtEnd);
    // The scene's view of the layout: a text that changed since it was last
    // laid out (its paragraph holds characters but no layout) is pending;
    // Relayout lays it out, wraps and fits it again and commits the nodes.
    bool IsLayoutPending() const override;
    void Relayout() override;

    // ---- the template as an object-texture source (TemplateObjectTexture.cpp) ----
    // Its own target, made in advance when its scene joins an output that
    // shows it on another object's surface: named "ObjectTexture:" and the
    // node's name, empty until it is first drawn into (at its clip's size).
    bool HasObjectTexture() const override { return m_objectTexture != nullptr; }
    void CreateObjectTexture() override;
    // The scene's object-texture pass: the template drawn into that target
    // through its output, at its clip's size, kept while it is unchanged.
    uint32_t RenderObjectTexture() override;
    void SetWordWrap(bool on);
    void SetMaxRows(int32_t rows);
    int32_t GetMaxRows() const { return m_nMaxRows; }
    void SetSizeToFitMinimum(double minimum, bool relayout);
    double GetSizeToFitMinimum() const { return m_dSizeToFitMinimum; }
    void SetJustifyClip(bool on);
    // With JustifyClip and first-line justification the frame's top (the
    // right edge of vertical text) is the first line's height, times the
    // height fit scale while SizeToFitHeight is on, so that the first line
    // starts at the frame's top; nothing otherwise, or while no line was
    // measured. With `keepHeight` the opposite edge moves with it.
    void AlignFrameTopWithFirstLine(bool keepHeight);
    bool GetJustifyClip() const { return m_editor.GetOption(C3DTemplateEditor::kJustifyClip) != 0; }
    // Whether characters drawn on their own are tested against the frame
    // now: a laid-out frame that follows the justification, or a crawl or
    // roll without one; and the scene plays or renders fields, or option 2
    // clips while idle too.
    bool ClipsCharactersAtFrame() const;
    double GetFitScaleW() const { return m_dFitScaleW; }
    double GetFitScaleH() const { return m_dFitScaleH; }
    double GetFitScaleUniform() const { return m_dFitScaleUniform; }

    // ---- software clipping (TemplateClipping.cpp) ----
    // Hides the glyphs outside the frame (a line goes whole when one of its
    // characters is clipped vertically) and the lines beyond the row limit;
    // only in the Static mode with JustifyClip, a fit below its minimum or a
    // row limit. When the frame follows the justification (laid out, with
    // JustifyClip), the glyphs are measured where the clipping reference
    // justification puts them (left, and top or first line), so that a line
    // wider than the frame keeps its start whatever its own justification;
    // the text then goes back to its own justification, what stays
    // visible justified. Returns how many characters were clipped.
    int32_t ApplySoftwareClipping();
    // Shows every clipped glyph again; with `rejustify` the text is
    // justified again. Returns how many were restored.
    int32_t ResetSoftwareClipping(bool rejustify);
    // Whether a glyph's node lies outside the frame at the fit scale; sets
    // `vertical` when it is outside across the lines.
    bool IsOutsideFrame(const CCharacterPrimitive& character, bool* vertical) const;

    // ---- text of an old record (TemplateLegacyText.cpp) ----
    // The text of a record older than version 7, rebuilt from where its
    // glyph nodes stand: a space for a gap, a break for each drop of a line.
    QString BuildLegacyText() const;

    // ---- spacing (TemplateSpacing.cpp) ----
    // How SeedGlyphMetrics seeds new characters: the template's defaults, the
    // previous character's values, or a space width measured per font.
    static constexpr uint32_t kSeedDefaults = 1;
    static constexpr uint32_t kSeedFromPrevious = 2;
    static constexpr uint32_t kSeedSpacePerFont = 4;
    // The advance of a space in the font of character `index` (-1: the
    // default character's), or in `font` when given; the edge allowance adds
    // the edge on both sides. False, with nothing written, without a text
    // object, a font or a face to measure.
    bool GetSpaceWidth(int32_t index, CFontData* font, double* worldWidth, double* pixelWidth, bool edgeAllowance);
    // Measures the default space width again; returns it in pixels.
    double RefreshSpaceWidth();
    // Gives every character whose space pair is unset one: the gap its
    // neighbours leave (from neighbours, spaces only) or its font's space.
    int32_t AssignSpaceAdvances(bool fromNeighbours);
    // Writes a space pair into the characters of the runs of [from, to]:
    // `width` pixels when asked, else each font's own space.
    bool ApplySpaceWidth(int32_t from, int32_t to, double width, bool useGivenWidth);
    // Spacing values and starting offsets for the characters [first, last)
    // of a new text (last -1: to its end), by the kSeed flags.
    void SeedGlyphMetrics(CRichTextPara* newText, const CRichTextPara* oldText, uint32_t flags, int32_t first, int32_t last);

    // ---- the settings scripts change (TemplateScriptSettings.cpp) ----
    // Option bit of the outlines' antialiasing (the bit a record older than
    // version 7 also raised when it was read).
    static constexpr uint32_t kOutlineAntialias = kOldRecordFlag;
    int32_t GetTemplateId() const { return m_nTemplateId; }
    void SetTemplateId(int32_t id) { m_nTemplateId = id; }
    // The frame's size in output pixels (the axes exchanged for vertical
    // text); 0 by 0 while JustifyClip is off or nothing measures the view.
    void GetBoxSize(double* width, double* height) const;
    // A size above 0 sets that dimension of the frame in pixels, kept within
    // the frame's edge limits and placed around the origin as the
    // justification wants; 0 or less keeps it. Callers wrap again (Rewrap).
    void SetBoxSize(double width, double height);
    // The frame taken from the text's extents again, the text laid out again.
    void ResetClipBounds();
    // A drag of frame handle `handle` (400 to 407): the handle's edges of
    // the frame `from` (left, right, top, bottom, as GetFrameBox gives it)
    // move by (dx, dy) of the template's own units (up positive); the edges
    // stay 0.01 to 100 apart and a centred axis stays mirrored about the
    // frame's origin. False, nothing changed, for another handle.
    bool DragFrameHandle(int32_t handle, const std::array<double, 4>& from, double dx, double dy);
    // The frame's edges (left, right, top, bottom); SetFrameBox puts a box
    // back as it was (the history's undo), the text wrapped in it again.
    const std::array<double, 4>& GetFrameBox() const;
    void SetFrameBox(const std::array<double, 4>& box);
    // On: option 0x2 and the text in capitals (the selection kept); off only
    // clears the bit.
    void SetAllCaps(bool on);
    // 0 off, 1 four samples, 2 eight.
    int32_t GetSupersample() const { return GetQualityLevel(); }
    // Stencil edges are on and the text's extents have no depth.
    bool GetCorrectForOverlap() const;
    void SetCorrectForOverlap(bool on) { SetFlag(kEdgeRendering, on); }
    // ---- texture tiling (TemplateTiling.cpp) ----
    // How a texture on the characters runs across them: the whole texture on
    // each (off), each character or its edge strip, each word, each line,
    // the whole block, the whole block at the texture's own pixel size; the
    // selection as one group, by character, by word, by line part; each word
    // of a range. Values above kTilingRangeByWord act as kTilingBlock.
    static constexpr int32_t kTilingOff = 0;
    static constexpr int32_t kTilingByChar = 1;
    static constexpr int32_t kTilingByWord = 2;
    static constexpr int32_t kTilingByLine = 3;
    static constexpr int32_t kTilingBlock = 4;
    static constexpr int32_t kTilingUnscaled = 5;
    static constexpr int32_t kTilingSelection = 6;
    static constexpr int32_t kTilingSelectionByChar = 7;
    static constexpr int32_t kTilingSelectionByWord = 8;
    static constexpr int32_t kTilingSelectionByLine = 9;
    static constexpr int32_t kTilingRangeByWord = 10;
    // Marks a tiling mode as set and applies it (the selection modes to the
    // selection, once), the buffer built again; modes 0 to 5 are kept and
    // applied again after every relayout.
    void SetTilingMode(int32_t mode);
    // Applies a mode without keeping it.
    void ApplyTilingMode(int32_t mode);
    // After a relayout of the characters [first, end): by character and by
    // word act on the range only.
    void ApplyTilingModeToRange(int32_t mode, int32_t first, int32_t end);
    // The world size of the face texture of the default character at its
    // own pixel size on the template's plane; false without a texture, its
    // size or a view scale.
    bool GetUnscaledTextureSpan(double* width, double* height) const;
    // The lines of the text; 0 without a paragraph.
    int32_t GetRowCount() const;
    bool IsVerticalTyping() const { return GetParaOption22(); }
    // The paragraph types vertically (or not), laid out again; nothing when
    // it already does or without a paragraph.
    void SetVerticalTyping(bool on);
    // The paragraph's keyboard layout (low 16 bits: its language).
    void SetDefaultKeyboardLayout(uint32_t layout);
    // 0 without a paragraph.
    uint32_t GetDefaultKeyboardLayout() const;
    // The input language the operator chose for the template (its
    // paragraph's layout) and the layout that was active before the choice.
    void SetInputLanguage(uint32_t layout, uint32_t previous);
    uint32_t GetPreviousKeyboardLayout() const { return m_previousKeyboardLayout; }

    // ---- advanced text effects (TemplateTextEffects.cpp) ----
    // The effects in and out (either may be null; only a defined record
    // counts) become key frames of the glyph nodes: the template animates
    // its elements from then on, its lines are laid out again, and the
    // effect (the installed text effect maker's) keys every glyph node that
    // is not blank, in child order (shuffled when the effect in is random),
    // row by row, each node spanning the template node's frames and resting
    // at its glyph's place; without a maker nothing is keyed. The template
    // keeps copies of the records. While
    // the scene plays nothing changes and kTextEffectsRefusedWhilePlaying
    // is answered.
    static constexpr int32_t kTextEffectsApplied = 0;
    static constexpr int32_t kTextEffectsRefusedWhilePlaying = 1;
    int32_t ApplyTextEffects(const TextFXParams* in, const TextFXParams* out);
    // Keeps copies of the effect in and, when given, the effect out (each
    // record made at its reset defaults first when missing); nothing for a
    // null or undefined effect in without an effect out.
    void SetTextEffects(const TextFXParams* in, const TextFXParams* out);
    // Both copies given: each record the template holds is copied whole,
    // `present` set to 1; true when it holds either. False, nothing
    // written, for a null copy.
    bool GetTextEffects(TextFXParams* in, TextFXParams* out, int32_t* present) const;
    bool HasTextEffects() const { return m_pTextFXIn || m_pTextFXOut; }
    void ClearTextEffects();
    // Counts the visible characters (not breaks or spaces, with a glyph)
    // per line of the glyph nodes in child order, from the values passed
    // in: the current line's count, the longest line's and the lines (each
    // line met adds one).
    void CountTextEffectCharacters(int32_t* current, int32_t* longest, int32_t* lines) const;

    // ---- nudging and character offsets (TemplateNudging.cpp) ----
    // Directions of a nudge: left, right, up, down, two that move nothing,
    // nearer and farther; 10 to 15 are 1 to 6 ten times as far.
    static constexpr int32_t kNudgeLeft = 1;
    static constexpr int32_t kNudgeRight = 2;
    static constexpr int32_t kNudgeUp = 3;
    static constexpr int32_t kNudgeDown = 4;
    static constexpr int32_t kNudgeNearer = 7;
    static constexpr int32_t kNudgeFarther = 8;
    static constexpr int32_t kNudgeFarLeft = 10;
    static constexpr int32_t kNudgeFarLast = 15;
    // Moves the line of the selection's start (with `withFollowingLines`,
    // across the lines, every line after it too) by 0.2 output pixels (2
    // for the far directions); the line keeps the shift in its offset,
    // which later layouts add. False when nothing moved (no text, a
    // direction that moves nothing).
    bool NudgeLine(int32_t direction, bool withFollowingLines);
    // The nudge keys: `code` is a direction (10 to 15 ten times as far) and
    // `step` output pixels. With a selection its characters move (their
    // glyph offsets keep the shift); without one 3 and 4 move the caret's
    // line and 1, 2, 7 and 8 the caret's character. The tiling is applied
    // again and the buffer rebuilt; false when nothing moved.
    bool NudgeByKey(int32_t code, double step);
    // NudgeByKey with a step of 0.2 pixels.
    bool NudgeByKeyDefault(int32_t code);
    // Moves the selected characters [start, end) of the paragraph by `step`
    // world units in `direction` (1 to 4, 7, 8), their glyph offsets along,
    // re-tiles the selection and leaves the caret after it.
    bool NudgeSelection(int32_t direction, double step);
    // Records an offset in output pixels (Y downwards) for a character; a
    // component of 0 keeps the one recorded before.
    void SetCharOffset(int32_t index, int32_t x, int32_t y);
    // After text was inserted or removed at `from`, the recorded indexes at
    // or above it move by `delta` (one landing on a kept index is dropped).
    void ShiftCharOffsets(int32_t from, int32_t delta);
    // After a character was inserted before each of `positions` (ascending,
    // in the text before them), each recorded index moves up by the number
    // of positions at or below it.
    void ShiftCharOffsetsPastBreaks(const std::vector<int32_t>& positions);

    // ---- record (TemplateRecord.cpp) ----
    static constexpr uint32_t kRecordVersion = 16;
    static constexpr uint32_t kRecordVersionWithLinks = 17;
    void Serialize(CArchive& ar) override;

private:
    // One character for the buffer: its state and its unit (null from nodes).
    struct BatchedCharacter
    {
        CCharacterPrimitive* character;
        CAnimationState* state;
        ThreeDRenderUnit* unit;
    };
    bool FillVBO(bool refresh, ThreeDTemplateVBO& buffer, const std::vector<BatchedCharacter>& characters,
                 bool upload = true);
    void CollectUnitCharacters(int32_t frame);
    void ReportVBOFailure();
    bool SelectingNow() const;
    bool EnableFrameClipPlanes();
    void DisableFrameClipPlanes();
    void DrawBufferPasses(CAnimationState* state, int32_t frame, int32_t field);
    void DrawNodesFromBuffer(CAnimationState* state, int32_t frame, int32_t field);
    // The glyph nodes one by one; with stencil edges (not in quality mode or
    // while picking) the fill, the outline, then both without colour writes.
    void DrawChildPasses(int32_t frame, int32_t field);
    bool BindRecordTextures(const TemplateDrawRecord& record, const float* base);
    void ResetRecordTextures();

    // The template's own transformation at a frame and field as a
    // column-major matrix, read from the current GL context (identity
    // without one).
    std::array<double, 16> NodeMatrixAt(int32_t frame, int32_t field);
    // The character nodes of `nodes` handed to the canvas view to release;
    // the nodes it did not take.
    std::vector<CNode*> HandCharactersToView(orvia::ITemplateCanvasView& view, const std::vector<CNode*>& nodes);
    struct TextState;
    // Lays a new text out (the current one again when null) and finishes
    // as Relayout does: nodes left without a glyph go, the text is wrapped
    // and fitted, the nodes committed and the glyphs' buffers made.
    void RelayoutNow(std::unique_ptr<CRichTextPara> text);
    // RelayoutNow for a text whose formats changed: the glyph nodes of
    // characters in a changed format are made again.
    void RelayoutInNewFormats(std::unique_ptr<CRichTextPara> text);
    // Once the view scale is measured: the glyph characters made here
    // before it take their fonts' sizes.
    void SizeUnsizedGlyphs();
    // The laid-out text and the frame take the word at once (the lines and
    // the block justified, the frame re-anchored), without the paragraph's
    // own alignment or a new layout.
    void MoveToJustification(int32_t word);
    // The paragraph takes the alignment; a laid-out text is laid out again.
    void SetParaAlignment(uint16_t alignment);
    // Every glyph of the text forgets its node and the node's character its glyph.
    static void UnlinkGlyphNodes(CRichTextPara& text);
    // The glyph nodes of one character go to the list of released nodes.
    void ReleaseCharNodes(CRichTextPara& text, const CRichTextChar& c);
    // The parts of BeginRtf and EndRtf.
    void ReplaceParagraph();
    void ResetColourRuns();
    void ApplyColourRuns();
    void ApplyEmbeddedObjects();
    // Moves every recorded character by its offset (in the text's plane).
    void ApplyCharOffsets();
    HRESULT InsertPlaceholder(int32_t kind, const QString& path, double aspect);
    bool InsertEmbeddedAtCaret(int32_t kind, const QString& path, double aspect);
    // Walks the glyph characters (the characters of the template's child nodes).
    template <class Visit>
    void ForEachGlyph(Visit visit) const;
    bool BoxIsFlat() const;
    void StoreRecord(CArchive& ar);
    void LoadRecord(CArchive& ar);
    void CopyCharacterStyle(CCharacterPrimitive& source, CCharacterPrimitive& target, bool copyColours);
    // The ramp of a surface (1 to 3) when the target does not show it yet.
    static void CopyRampWhenDifferent(const CCharacterPrimitive& source, CCharacterPrimitive& target,
                                      int32_t surfaceNumber);
    // The content of an update's file, when the file may be read (logged
    // when not).
    bool ReadUpdateFile(const QString& path, QByteArray* text) const;
    // The default font, then every format the paragraph holds.
    std::vector<orvia::LogFontA> GetUsedFonts() const;
    // "_2D Font Names" (the font files, a tab after each) and "_3D Font
    // Caches" (the glyph cache's names of the fonts it holds, a comma after
    // each), set before the record is stored.
    void RefreshFontProperties();
    // Enable's output test: the scene runs or is on an output, or its frame
    // buffer plays.
    bool IsHeldForOutput() const;
    // Enable on an output already latched: a manager left without units
    // loads again (not in Crawl or Roll); a throw is logged and swallowed.
    void ReloadTextManagerForOutput();

    int32_t m_nCaretSide = 0;
    int32_t m_nCaretIndex = 0;
    std::unique_ptr<CNodeList> m_pAddedNodes;
    std::unique_ptr<CNodeList> m_pRemovedNodes;
    int32_t m_nViewportHeight = 0;
    double m_dViewWorldHeight = 0.0;
    double m_dWorldPerPixel = 0.0;
    std::array<double, 3> m_vOffset{0.0, 0.0, 0.0};
    std::array<double, 3> m_vDefaultOffset{0.0, 0.0, 0.0};
    // The offset as the effect record's change block carries it: -Y, X, Z.
    std::array<double, 3> m_changeOffset{0.0, 0.0, 0.0};
    int32_t m_bHasDefaultOffset = 0;
    int32_t m_nQuality = kInitialQuality;
    int32_t m_bSizeToFitWidth = 0;
    int32_t m_bSizeToFitHeight = 0;
    double m_dFitScaleW = 1.0;
    double m_dFitScaleH = 1.0;
    double m_dFitScaleUniform = 1.0;
    double m_dSizeToFitMinimum = 0.0;
    int32_t m_nWrapLine = -1;
    double m_dOverrideScaleW = 1.0;
    double m_dOverrideScaleH = 1.0;
    bool m_bOverrideScale = false;
    bool m_bDragArming = true;
    bool m_bDragArmed = false;
    std::unique_ptr<CWideNameList> m_pFitLinks;
    int32_t m_nMaxRows = 0;
    bool m_bOutputEnabled = false;
    // The advanced text effects in and out (null until an effect is applied
    // or a stored template carries them).
    std::unique_ptr<TextFXParams> m_pTextFXIn;
    std::unique_ptr<TextFXParams> m_pTextFXOut;
    QString m_strText;
    QString m_strPrevText;
    bool m_bRenderOption = false;
    std::unique_ptr<orvia::ICharacterMovie> m_pMovie;
    uint32_t m_movieFrameOffset = 0;
    std::string m_strLinkA, m_strLinkB, m_strLinkC;
    int32_t m_nLinkFlags = 0;
    int32_t m_nLinkKind = 0;
    int32_t m_nStoredA = 0;
    orvia::LogFontA m_lfDefault{};
    EFFPAR m_effpar;
    uint32_t m_nFlags = kInitialFlags;
    bool m_bQualityCounted = false;
    std::atomic<int32_t> m_drawingGlyphs{0}; // draws of the glyph nodes under way
    std::unique_ptr<C3DTextMgr> m_pTextMgr;
    std::unique_ptr<ThreeDTemplateVBO> m_pVBO;
    std::vector<BatchedCharacter> m_batched;   // reused by every build
    uint64_t m_vboFailedStamp = 0;   // the source a buffer could not be allocated for
    std::unique_ptr<TemplateUiRelay> m_uiRelay;   // the manager's commands that write the template's state
    std::atomic<int32_t> m_textMgrHeld{0};   // frames the manager is locked for
    std::array<double, 2> m_unitOffset{0.0, 0.0};
    bool m_bUnitOffset = false;
    bool m_bAlphaPass = false;
    std::array<double, 16> m_filterModelview{};
    bool m_bFilterModelview = false;
    int32_t m_lastDrawnFrame = 0;
    int32_t m_lastDrawnField = 0;
    bool m_bDontUseTemplateRect = false;
    std::unique_ptr<CRichTextPara> m_pPara;
    std::unique_ptr<CRichTextPara> m_pPendingPara; // the update window's edited row
    C3DTemplateEditor m_editor;
    int32_t m_nJustification = kDefaultJustification;
    bool m_bAnimateElements = true;
    std::unique_ptr<CCharacterPrimitive> m_pDefaultChar;
    std::unique_ptr<CCharacterPrimitive> m_pCaretChar;
    bool m_bHasDefaultChar = false;
    bool m_bHasCaretChar = false;
    mutable std::recursive_mutex m_csPara;   // guards m_pPara's replacement, m_strText and m_strPrevText
    int32_t m_nDigitSubstitution = 1;
    bool m_bWordWrap = false;
    bool m_bSpellChecked = false; // inside m_csPara
    uint32_t m_previousKeyboardLayout = 0;
    std::array<double, 3> m_vCenter{0.0, 0.0, C3DTemplateEditor::kDefaultDepth};
    CNodeMap m_selectedNodes;
    bool m_bLegacyLoad = false;
    bool m_bInitialised = true;
    int32_t m_bAnchorsValid = 1;
    int32_t m_nTilingMode = 0;
    int32_t m_nTemplateId = 0;
    EdgeCache m_edgeCache;
    uint32_t m_layoutGeneration = 0;
    std::unique_ptr<TextState> m_text;
    orvia::ITemplateTextCommands* m_textCommands = nullptr;   // not owned
    bool m_bDrawsThroughTextManager = false;
    // The wrap state: a pass in which size to fit may restart, an outer
    // restart happened, the last line measured while a fit restarts (-1:
    // all), the line the wrap works from.
    bool m_bRewrapping = false;
    bool m_bRewrapOuter = false;
    int32_t m_nWrapFromLine = 0;
    // Deletes the target where the frame-buffer objects are known; the
    // target itself gives its GL objects back to the context that made them.
    struct ObjectTextureRelease
    {
        void operator()(orvia::CFrameBufferObject* target) const;
    };
    std::unique_ptr<orvia::CFrameBufferObject, ObjectTextureRelease> m_objectTexture;
    int32_t m_nDisplayIndex = 0;   // 1 while the selection outline is drawn (SetOutlineDrawing)
    double CaretViewMargin(int32_t character, bool firstLine) const;
    const CFontData* CaretDrawFont() const;
    bool SelectionLineBaseline(int32_t line, double* baseline) const;
    void DrawFittedGuides(CGL& gl, float z) const;
    bool IsChildOfTemplate(const CNode* node) const;
    // The glyph nodes an effect keys: characters that are not blank, in child order.
    std::vector<CNode*> CollectTextEffectNodes() const;
    // The effect writes the keys of those nodes (shuffled first with randomOrder).
    void KeyTextEffectNodes(orvia::ITextEffect& effect, bool randomOrder);
    bool PlaceCaretAtNode(CNode* node, bool after);
    // The property setters reach every glyph (not only the selected ones).
    bool SetsWholeText() const;
    template <class Set>
    bool ForwardSurfaceSetter(Set set);
    // ForwardSurfaceSetter for callers outside its file.
    bool ForEachSurfaceTarget(const std::function<bool(CPrimitive&)>& set);
    CCharacterPrimitive* FormatCharacterForReading() const;
    void PlaceCaretAtTextStart();
    // A paragraph end, a soft break or white space: never in the selection set.
    static bool IsSelectionBreak(const CRichTextChar& c);
    bool HasSelectedGlyph(const CRichTextChar& c) const;
    // The caret's line (with the lines after it across the lines) moves
    // `distance` world units in `direction`; the line's offset keeps it.
    bool MoveCaretLine(int32_t direction, double distance, bool withFollowingLines);
    // The caret goes to its character's side again after the character moved.
    void PlaceCaretAgain();
};
