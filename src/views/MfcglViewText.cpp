// Typing into the canvas's text windows: the edited window, the order in
// which Tab steps through the scene's template fields and text windows, the
// template bar following the field under the caret, each engine edit as a
// text edit event of the document's history, the rows sorted again after an
// edit, and the position text of the caret for the status bar.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoEditText.h"
#include "document/undo/UndoList.h"
#include "mainframe/TypedFieldValue.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/AnimatedElementGroup.h"
#include "text/window/Window2D.h"
#include "views/ports/PropertyBar.h"
#include "views/ports/TextEntryFrame.h"
#include "views/ports/Templates3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kEscape = 27;
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kTab = 9;
constexpr uint32_t kLineFeed = 10;
constexpr uint32_t kReturn = 13;
constexpr uint32_t kDelete = 127;

// The template bar's justification pair of a field's justification code:
// the horizontal value and the page-centre flag (codes 8 and up: none).
struct BarJustification
{
    int32_t horizontal;
    bool pageCentre;
};
constexpr std::array<BarJustification, 8> kBarJustifications = {{
    {0, false}, {1, false}, {2, false}, {1, true}, {4, false}, {0, true}, {2, true}, {4, true},
}};

// The edit codes of the events a typed character makes, one per engine
// record: a new row is the row and then the text moving onto it.
int32_t EditCodeOf(uint32_t character, int32_t record)
{
    switch (character) {
    case kReturn:
    case kLineFeed:
        return record == 0 ? 19 : 61; // "add row", "row split"
    case kBackspace:
    case kDelete:
        return CUndoEditText::kEditDeleteCharacter;
    case kTab:
        return 59; // "Tab key"
    default:
        return CUndoEditText::kEditAddCharacter;
    }
}

// Faces for the scripts whose keyboards have no ANSI code page, by primary
// language.
struct ScriptFace
{
    uint16_t language;
    const char* face;
};
constexpr ScriptFace kScriptFaces[] = {
    {0x39, "Mangal"},  {0x3E, "Kartika"}, {0x45, "Vrinda"}, {0x46, "Raavi"},
    {0x47, "Shruti"},  {0x49, "Latha"},   {0x4A, "Gautami"}, {0x5A, "Estrangelo Edessa"},
    {0x65, "MV Boli"},
};

} // namespace

CNode* CMfcglView::Data::TextWindowNode(const CWindow2D& window) const
{
    const CSceneGraph* scene = owner.GetCurrentScene();
    for (CNode* node = scene ? scene->GetNextNode(nullptr) : nullptr; node; node = scene->GetNextNode(node)) {
        if (node->GetPrimitive() == &window)
            return node;
    }
    return nullptr;
}

void CMfcglView::Data::RecordEngineEdits(CWindow2D& window, uint64_t pushedBefore, int32_t firstCode, int32_t laterCode,
                                   const QString& text)
{
    CPelmar2dCGDLObject& dl = window.LegacyWindow().DLObject();
    const int32_t records = static_cast<int32_t>(dl.UndoList().PushCount() - pushedBefore);
    if (records <= 0 || !document)
        return;
    CNode* node = TextWindowNode(window);
    if (!node)
        node = document->GetSelectedNode();
    const int32_t templateIndex =
        dl.InTemplate() && dl.ActiveTemplate() ? window.FindTemplateIndex(dl.ActiveTemplate()->Element()) : -1;
    // One event for each engine record: Undo steps each back alone.
    for (int32_t record = 0; record < records; ++record) {
        auto* event = new CUndoEditText(node);
        const auto later = static_cast<size_t>(records - 1 - record);
        event->SetEngineMark(dl.UndoList().Count() - std::min(later, dl.UndoList().Count()),
                             dl.UndoList().Position() - std::min(later, dl.UndoList().Position()));
        if (templateIndex >= 0)
            event->SetTemplateIndex(templateIndex);
        event->SetEditCode(record == 0 ? firstCode : laterCode);
        event->SetText(text);
        event->UpdateName();
        document->GetUndoList().Add(event);
    }
    // The message changed: a later close or read asks to save it.
    document->SetModified(true);
}

bool CMfcglView::Data::RecordWindowEdit(CWindow2D* window, int32_t editCode, const QString& text)
{
    const bool recorded = owner.RecordTextUndo(window, editCode, text);
    if (window)
        window->MarkContentChanged();
    owner.ShowPositionText(owner.rect(), window);
    return recorded;
}

// ---- typing ----

namespace {

// While a window's elements animate, the character just typed gets its node
// at once: it joins the window's scene as an undoable addition, below the
// window's animated group. The window stays the selected one, so that the
// next key still reaches it.
void GiveTypedCharacterANode(CTimelineDoc& document, CWindow2D& window)
{
    CMyElementObj* element = window.LegacyWindow().DLObject().CurrentElement();
    if (!element || element->Node())
        return;
    CNode* node = window.GetCharNode(element, nullptr, false);
    CNode* owner = window.GetOwnerNode();
    CSceneGraph* scene = owner ? owner->GetScene() : nullptr;
    if (!node || !scene)
        return;
    CNodeList nodes;
    nodes.Nodes().push_back(node);
    if (!scene->ContainsNode(node))
        document.RecordNodeAdded(node);
    scene->ApplyNodeList(nodes, false, false);
    orvia::text::JoinAnimatedGroup(window, *scene, nodes);
}

} // namespace

void CMfcglView::Data::TypeIntoTextWindow(CWindow2D* window, uint32_t character, uint32_t repeat, uint32_t flags)
{
    // Clocks, timers and spline windows take no typing.
    if (!window || !window->IsTextEditable() || !document)
        return;
    CPelmar2dCGWnd& engine = window->LegacyWindow();
    const orvia::views::ITextEntryFrame* frame = orvia::Service<orvia::views::ITextEntryFrame>();
    engine.SetInsOvr(!frame || frame->IsInsertMode());
    if (character != kEscape) {
        // A selection the mouse is still dragging out ends with the key.
        if (engine.SelectionMode() == 1 && !owner.IsMultiView())
            engine.SetSelectionMode(0);
        CPelmar2dCGDLObject& dl = engine.DLObject();
        const uint64_t before = dl.UndoList().PushCount();
        owner.EnsureContextCurrent();
        const bool typed = engine.OnChar2DCG(character, repeat, flags);
        if (typed && window->UsesAdvancedEffects() && !dl.InTemplate() && QChar(char16_t(character)).isPrint())
            GiveTypedCharacterANode(*document, *window);
        owner.ReleaseContext(false);
        if (typed) {
            window->MarkContentChanged();
            document->SetModified(true);
        }
        const QString text = character >= 0x20 && character != kDelete ? QString(QChar(char16_t(character)))
                                                                        : QString();
        RecordEngineEdits(*window, before, EditCodeOf(character, 0), EditCodeOf(character, 1), text);
    }
    owner.ShowPositionText(owner.rect(), window);
    // Crawls, rolls and type-ons take the length their text needs.
    window->FitLengthToRate();
    owner.update();
}

// ---- the edited window ----

// Makes the window the edited one: the template bar follows its field
// (or hides outside template mode), and, unless `keepSelection`, its
// node becomes the selected one with the edited mark on the window.
void CMfcglView::ActivateTextWindow(CWindow2D* window, bool keepSelection)
{
    if (!window || !m_state->document)
        return;
    orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
    CNode* node = m_state->TextWindowNode(*window);
    CPelmar2dCGDLObject& dl = window->LegacyWindow().DLObject();
    const bool templateMode = window->GetRegionCount() > 1;
    if (!templateMode) {
        if (bars) {
            bars->HideBar(*this, orvia::views::EditingBar::TemplateBar);
            bars->HideBar(*this, orvia::views::EditingBar::Template3DBar);
        }
        dl.InTemplate(false);
    } else if (RefreshTemplateBar(window) && bars) {
        bars->HideBar(*this, orvia::views::EditingBar::Template3DBar);
    }
    if (!keepSelection && node && m_state->document->GetSelectedNode() != node) {
        m_state->textEntry.textWindowActive = true;
        m_state->document->SetSelectedNode(node);
        m_state->document->SetCurrentNode(node);
    }
    if (bars && node)
        bars->SetTemplateBarTarget(*this, *node);
    m_state->InvalidateWhole();
}

CLegacyRowBased* CMfcglView::Data::SelectNextTemplateField(CLegacyRowBased* field, bool backwards)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!document || !scene)
        return nullptr;
    CSceneGraph::TemplateList fields;
    int32_t count = 0;
    scene->CollectTemplates(fields, &count, CSceneGraph::kSkipTemplatesWithoutId);
    backwards = backwards || (keyModifiers & kMouseShift);
    int32_t& position = textEntry.templateField;
    if (field) {
        position = static_cast<int32_t>(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].textTemplate == field) {
                position = static_cast<int32_t>(i);
                break;
            }
        }
    } else if (backwards) {
        if (--position < 0)
            position = textEntry.templateFieldCount - 1;
    } else if (++position >= textEntry.templateFieldCount) {
        position = 0;
    }
    // Fields added or taken away since the last step start the order again.
    if (count != textEntry.templateFieldCount) {
        position = 0;
        textEntry.templateFieldCount = count;
    }
    if (position < 0 || static_cast<int32_t>(fields.size()) <= position)
        position = 0;
    if (field || fields.empty())
        return nullptr;
    const CSceneGraph::TemplateEntry& entry = fields[static_cast<size_t>(position)];
    auto* window = dynamic_cast<CWindow2D*>(entry.owner);
    if (!window) {
        // A 3D template becomes the template under edit.
        for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
            if (node->GetPrimitive() != entry.owner)
                continue;
            if (orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>())
                owner.SetTemplateOverride(templates->TemplateOfNode(*node));
            document->SetSelectedNode(node);
        }
        InvalidateWhole();
        return nullptr;
    }
    owner.ActivateTextWindow(window, false);
    auto* rowBased = static_cast<CLegacyRowBased*>(entry.textTemplate);
    if (rowBased) {
        CPelmar2dCGWnd& engine = window->LegacyWindow();
        engine.DLObject().SetNextLegacyFld(rowBased);
        owner.RefreshTemplateBar(window);
        rowBased->HomeCursor();
        if (window->GetKind() == CWindow2D::kRoll)
            engine.AdjustRollScrollPosition();
        else if (window->GetKind() == CWindow2D::kCrawl)
            engine.AdjustCrawlScrollPosition();
    }
    InvalidateWhole();
    return rowBased;
}

bool CMfcglView::Data::SetCurrentTemplateField(const void* field)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!field)
        textEntry.templateField = 0;
    if (!scene)
        return false;
    CSceneGraph::TemplateList fields;
    textEntry.templateFieldCount = 0;
    scene->CollectTemplates(fields, &textEntry.templateFieldCount, 0);
    for (size_t i = 0; i < fields.size(); ++i) {
        const bool isTemplate = !fields[i].textTemplate && fields[i].owner == field;
        if (isTemplate || (field && fields[i].textTemplate == field)) {
            textEntry.templateField = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

void CMfcglView::Data::SelectNextTextWindow(bool backwards)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!document || !scene)
        return;
    struct WindowEntry
    {
        CWindow2D* window;
        int32_t firstField;
    };
    std::vector<WindowEntry> windows;
    const CNode* selected = document->GetSelectedNode(scene);
    int32_t fieldCount = 0;
    int32_t& index = textEntry.textWindowIndex;
    for (CNode* node = owner.GetSceneNode(nullptr); node; node = owner.GetSceneNode(node)) {
        auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
        if (!window)
            continue;
        if (node == selected)
            index = static_cast<int32_t>(windows.size());
        windows.push_back({window, fieldCount});
        fieldCount += window->GetRegionCount() - 1;
    }
    const int32_t count = static_cast<int32_t>(windows.size());
    if (backwards) {
        if (--index < 0)
            index = count - 1;
    } else if (++index >= count) {
        index = 0;
    }
    if (count != textEntry.textWindowCount) {
        index = 0;
        textEntry.textWindowCount = count;
    }
    if (index < 0 || index >= count)
        index = 0;
    if (windows.empty())
        return;
    const WindowEntry& entry = windows[static_cast<size_t>(index)];
    textEntry.templateField = entry.firstField;
    textEntry.templateFieldCount = fieldCount;
    owner.ActivateTextWindow(entry.window, false);
}

// The template bar shows the field under the window's caret; false
// when the caret is in no field.
bool CMfcglView::RefreshTemplateBar(CWindow2D* window)
{
    tagTemplate0 record;
    if (!window || !window->LegacyWindow().GetLegacyData(&record))
        return false;
    orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
    if (bars) {
        BarJustification pair{0, false};
        if (record.justification >= 0 && record.justification < static_cast<int32_t>(kBarJustifications.size()))
            pair = kBarJustifications[static_cast<size_t>(record.justification)];
        bars->LoadTemplateRecord(*this, record, pair.horizontal, pair.pageCentre);
    }
    // Without a place in the order yet, the caret's field gives it.
    if (m_state->textEntry.templateFieldCount == 0 && m_state->textEntry.templateField == 0) {
        CLegacyRowBased* active = window->LegacyWindow().GetLegacyPtr();
        if (!active)
            return false;
        m_state->SetCurrentTemplateField(active);
    }
    if (!bars)
        return true;
    if (bars->AreTemplatePropertiesShown())
        bars->ShowBar(*this, orvia::views::EditingBar::TemplateBar);
    else
        bars->HideBar(*this, orvia::views::EditingBar::TemplateBar);
    return true;
}

bool CMfcglView::Data::OnSortTextRows(CWindow2D* window)
{
    const bool named = window != nullptr;
    if (!window)
        window = dynamic_cast<CWindow2D*>(owner.GetActiveTextWindow(false));
    if (!window)
        return false;
    CPelmar2dCGDLObject& dl = window->LegacyWindow().DLObject();
    if (named && owner.m_pContext) {
        // A squeeze dialog's step: the window's rows are laid out again.
        const bool wasCurrent = owner.IsContextCurrent();
        owner.EnsureContextCurrent();
        dl.Relayout();
        window->MarkContentChanged();
        if (!wasCurrent)
            owner.ReleaseContext(true);
        return true;
    }
    if (!owner.HasKeyboardFocus() || owner.IsFrameBufferPlaying())
        return false;
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    if (data.ElementList().CheckSort(data))
        window->MarkContentChanged();
    dl.BuildRowIndexes();
    return true;
}

// UWM_REFRESH_TEXT_EDITING: the template bar reads again (with `sync` the field
// order follows the caret's field).
intptr_t CMfcglView::OnRefreshTemplateBar(bool sync)
{
    auto* window = dynamic_cast<CWindow2D*>(GetActiveTextWindow(false));
    if (!window)
        return 0;
    const bool refreshed = RefreshTemplateBar(window);
    if (refreshed && sync)
        m_state->SelectNextTemplateField(window->LegacyWindow().GetLegacyPtr(), false);
    return refreshed ? 1 : 0;
}

void CMfcglView::Data::OnTemplateProperties()
{
    orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
    if (!bars)
        return;
    if (bars->IsBarShown(owner, orvia::views::EditingBar::TemplateBar)) {
        bars->HideBar(owner, orvia::views::EditingBar::TemplateBar);
        return;
    }
    auto* window = dynamic_cast<CWindow2D*>(owner.GetActiveTextWindow(false));
    if (!window)
        return;
    CPelmar2dCGWnd& engine = window->LegacyWindow();
    if (!engine.DLObject().InTemplate()) {
        if (!engine.GetLegacyPtr())
            engine.NextLegacyFld();
        engine.DLObject().InTemplate(true);
        owner.RefreshTemplateBar(window);
    }
    bars->ShowBar(owner, orvia::views::EditingBar::TemplateBar);
}

// ---- position text ----

namespace {

// What the position text says of a character element.
QString CharacterText(const CMyCharObj& character)
{
    const char32_t code = character.Code();
    if (code == U' ')
        return QStringLiteral("SP");
    if (code == U'\t')
        return QStringLiteral("TAB");
    // A character of two UTF-16 units by its number.
    if (code > 0xFFFF)
        return QStringLiteral("U+%1").arg(static_cast<uint32_t>(code));
    const QChar shown(static_cast<char16_t>(code));
    if (code >= 256)
        return shown;
    for (char16_t key = 32; key <= 125; ++key) {
        if (key != code && orvia::MapLegacyChar(key) == code)
            return QStringLiteral("ALT ") + QChar(key);
    }
    return shown;
}

} // namespace

// The position text of the edited window (or, without one, of the 3D
// cursor) for the status bar's pane 0.
void CMfcglView::ShowPositionText(const QRect& client, CWindow2D* window)
{
    if (IsFrameBufferPlaying())
        return;
    QString text;
    if (!window) {
        CSceneGraph* scene = GetCurrentScene();
        const CNode* selected = m_state->document && scene ? m_state->document->GetSelectedNode(scene) : nullptr;
        const QString name = selected ? QString::fromStdString(selected->GetName()) : QString();
        text = QStringLiteral("X: %1  Y: %2 Obj: %3")
                   .arg(m_state->mouse.cursor.scene[0], -7, 'f', 3)
                   .arg(m_state->mouse.cursor.scene[1], -7, 'f', 3)
                   .arg(name);
    } else {
        const CS canvas = GetCanvasCS();
        const int32_t right = std::max(client.right() + 1, 1);
        const int32_t bottom = std::max(client.bottom() + 1, 1);
        CPelmar2dCGWnd& engine = window->LegacyWindow();
        CPelmar2dCGDLObject& dl = engine.DLObject();
        int32_t x = 0;
        int32_t y = 0;
        if (!window->IsTextEditable()) {
            x = canvas.width * m_state->lastMouse.x / right;
            y = canvas.height * m_state->lastMouse.y / bottom;
        } else {
            // The caret's view point in canvas pixels.
            orvia::engine2d::Point32 caret = dl._GetCaret();
            engine.MyClientToScreen(caret);
            x = static_cast<int32_t>(static_cast<int64_t>(caret.x) * canvas.width / right);
            y = static_cast<int32_t>(static_cast<int64_t>(caret.y) * canvas.height / bottom);
        }
        text = QStringLiteral("X:%1  Y:%2 ").arg(x).arg(y);
        const int32_t row = dl.CurrentRow();
        const CMyElementObj* element = dl.InsertionElement();
        if (!element) {
            text += QStringLiteral(" Row:%1 ").arg(row);
        } else if (element->Kind() == orvia::engine2d::kElementCharacter) {
            text += QStringLiteral("  Row: %1  Char: ").arg(row) +
                    CharacterText(static_cast<const CMyCharObj&>(*element));
        } else if (orvia::engine2d::IsEmbeddedKind(element->Kind())) {
            text += QStringLiteral("  Row:%1 ").arg(row) + element->NameW(&engine.DisplayData());
        } else if (element->Kind() == orvia::engine2d::kElementRowBased) {
            text += QStringLiteral("  %1  Row:%2").arg(element->NameW(&engine.DisplayData())).arg(row);
            if (dl.InTemplate())
                text += QStringLiteral("  Char:");
        }
    }
    ShowPositionText(text);
    PostStatusText(text);
}

// The text-entry font for a keyboard layout's language: the face name
// of the scripts without an ANSI code page, else none.
void CMfcglView::SetInputLanguageFont(uint16_t languageId)
{
    // The languages with an ANSI code page take the default character set
    // and no face of their own; the others the face of their script.
    orvia::engine2d::SetFaceName(m_state->textEntry.entryFont, QString());
    m_state->textEntry.entryFont.lfCharSet = 1;
    const uint16_t primary = languageId & 0x3FF;
    for (const ScriptFace& script : kScriptFaces) {
        if (script.language == primary)
            orvia::engine2d::SetFaceName(m_state->textEntry.entryFont, QString::fromLatin1(script.face));
    }
    m_state->textEntry.entryFontPending = true;
}
