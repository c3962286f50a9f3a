#include "document/undo/UndoEditText.h"

#include "document/TimelineDoc.h"
#include "document/ports/CanvasUndoView.h"
#include "document/ports/DocumentView.h"
#include "document/ports/FindReplace.h"
#include "document/undo/UndoList.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"

#include <initializer_list>
#include <map>

namespace {

// How the name continues after the window's name.
enum class EditNamePart
{
    Plain,            // the text alone
    TemplateQuoted,   // the text, then the template's name quoted
    TextQuoted,       // the text, then the event's text quoted
    FindAndReplace,   // the text, then the find and replace texts
};

struct EditNameRule
{
    const char* text;
    EditNamePart part;
};

const std::map<int32_t, EditNameRule>& EditNames()
{
    using P = EditNamePart;
    static const std::map<int32_t, EditNameRule> names{
        {3, {": paste characters", P::Plain}},
        {5, {": change color", P::Plain}},
        {6, {": change font", P::Plain}},
        {7, {": change effect", P::Plain}},
        {8, {": change effect", P::Plain}},
        {10, {": align", P::Plain}},
        {12, {": resize width", P::Plain}},
        {13, {": resize height", P::Plain}},
        {14, {": backspace in template window ", P::TemplateQuoted}},
        {15, {": add template", P::Plain}},
        {16, {": delete object in template window ", P::TemplateQuoted}},
        {17, {": move objects in template window ", P::TemplateQuoted}},
        {18, {": change effects in template window ", P::TemplateQuoted}},
        {19, {": add row", P::Plain}},
        {20, {": delete row", P::Plain}},
        {21, {": add row in template window ", P::TemplateQuoted}},
        {22, {": delete row in template window ", P::TemplateQuoted}},
        {23, {": row justification in template window ", P::TemplateQuoted}},
        {24, {": page-center justification in template window ", P::TemplateQuoted}},
        {28, {": choose Word Wrap in template window ", P::TemplateQuoted}},
        {29, {": choose Auto Erase in template window ", P::TemplateQuoted}},
        {30, {": choose Numeric in template window ", P::TemplateQuoted}},
        {31, {": shift character in template window ", P::TemplateQuoted}},
        {32, {": super shift character in template window ", P::TemplateQuoted}},
        {33, {": shift row", P::Plain}},
        {34, {": shift row in template window ", P::TemplateQuoted}},
        {36, {": replace ", P::FindAndReplace}},
        {37, {": replace all ", P::FindAndReplace}},
        {38, {": replace ", P::FindAndReplace}},
        {41, {": expand row", P::Plain}},
        {42, {": squeeze row", P::Plain}},
        {43, {": squeeze word right", P::Plain}},
        {44, {": squeeze word left", P::Plain}},
        {45, {": row swap", P::Plain}},
        {46, {": row swap in template", P::Plain}},
        {47, {": align templates left", P::Plain}},
        {48, {": align templates right", P::Plain}},
        {49, {": align templates top", P::Plain}},
        {50, {": align templates bottom", P::Plain}},
        {51, {": delete row tab", P::Plain}},
        {52, {": insert row tab", P::Plain}},
        {53, {": move row tab", P::Plain}},
        {54, {": shift character", P::Plain}},
        {55, {": left justify row", P::Plain}},
        {56, {": right justify row", P::Plain}},
        {57, {": center row", P::Plain}},
        {58, {": center page", P::Plain}},
        {59, {": Tab key", P::Plain}},
        {60, {": spell check", P::Plain}},
        {61, {": row split", P::Plain}},
        {62, {": change template background", P::Plain}},
        {63, {": swap row priorities", P::Plain}},
        {64, {": change template", P::Plain}},
        {65, {": convert all characters to upper-case", P::Plain}},
    };
    return names;
}

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The find and replace texts of the main frame's find-and-replace object;
// without it the name ends with a lone quote.
QString FindAndReplaceTexts()
{
    const orvia::IFindReplace* find = orvia::Service<orvia::IFindReplace>();
    if (!find)
        return QStringLiteral("\"");
    return Quoted(find->GetFindText()) + QStringLiteral(" with ") + Quoted(find->GetReplaceText()) +
           QLatin1Char('.');
}

bool EditCodeIn(int32_t code, std::initializer_list<int32_t> codes)
{
    for (const int32_t each : codes) {
        if (code == each)
            return true;
    }
    return false;
}

orvia::ICanvasUndoView* CanvasUndoView()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    return document ? dynamic_cast<orvia::ICanvasUndoView*>(document->GetMfcglView()) : nullptr;
}

} // namespace

CUndoEditText::CUndoEditText(CNode* node) : CUndoEvent(node, kKindEditText) {}

CUndoEditText::~CUndoEditText()
{
    if (m_ownsRecord) {
        if (CWindow2D* window = Window())
            window->LegacyWindow().DLObject().DeleteUndoEvent();
    }
}

CWindow2D* CUndoEditText::Window() const
{
    CNode* node = GetNode();
    return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
}

bool CUndoEditText::Step(bool redo)
{
    CWindow2D* window = Window();
    if (!window)
        return true;
    CPelmar2dCGDLObject& engine = window->LegacyWindow().DLObject();
    if (redo)
        engine.Redo();
    else
        engine.Undo();
    // The engine replaced its elements: the window makes its characters anew.
    window->MarkContentChanged();
    orvia::ICanvasUndoView* view = CanvasUndoView();
    if (!view)
        return true;
    view->ActivateTextWindow(*window);
    const bool objectsChanged = redo ? EditCodeIn(m_editCode, {kEditPaste, kEditAddCharacter, kEditAddTemplate})
                                     : EditCodeIn(m_editCode, {kEditDeleteCharacter, kEditPaste,
                                                               kEditDeleteObjectInTemplate});
    if (objectsChanged && window->HasEmbeddedObjects())
        view->RefreshEmbeddedObjects(*window);
    return true;
}

bool CUndoEditText::Undo()
{
    return Step(false);
}

bool CUndoEditText::Redo()
{
    return Step(true);
}

void CUndoEditText::OnDiscard(CUndoEvent* dropped)
{
    if (GetNode() && dropped && dropped->GetKind() == GetKind() && dropped->GetNode() == GetNode())
        m_ownsRecord = false;
}

QString CUndoEditText::TemplateName() const
{
    const CWindow2D* window = Window();
    const CLegacy2DElement* element =
        window && m_templateIndex >= 0 ? window->GetTemplateElement(m_templateIndex) : nullptr;
    if (!element || !element->RowBased())
        return QStringLiteral(" ");
    return element->RowBased()->Name();
}

void CUndoEditText::UpdateName()
{
    const CNode* node = GetNode();
    QString name = node ? QString::fromStdString(node->GetName()) : QString();
    const bool inTemplate = m_templateIndex >= 0;
    switch (m_editCode) {
    case 1:
        name += inTemplate ? QStringLiteral(": move template window ") + Quoted(TemplateName())
                           : QStringLiteral(": move character");
        break;
    case 2:
        name += inTemplate ? QStringLiteral(": delete template window ") + Quoted(TemplateName())
                           : QStringLiteral(": delete character");
        break;
    case 4:
        name += inTemplate ? QStringLiteral(": resize template window ") + Quoted(TemplateName())
                           : QStringLiteral(": resize characters");
        break;
    case 9:
        name += inTemplate ? QStringLiteral(": add template window ") + Quoted(TemplateName())
                           : QStringLiteral(": add character ") + Quoted(m_text);
        break;
    case 39:
        name += m_text.isEmpty() ? QStringLiteral(": add 2D bitmap") : QStringLiteral(": add 2D bitmap ") + Quoted(m_text);
        break;
    case 40:
        name += QStringLiteral(": add character ") + Quoted(m_text) + QStringLiteral(" in template window ") +
                Quoted(TemplateName());
        break;
    default: {
        const auto rule = EditNames().find(m_editCode);
        if (rule == EditNames().end()) {
            name += QStringLiteral(": modify text");
            break;
        }
        name += QLatin1String(rule->second.text);
        if (rule->second.part == EditNamePart::TemplateQuoted)
            name += Quoted(TemplateName());
        else if (rule->second.part == EditNamePart::TextQuoted)
            name += Quoted(m_text);
        else if (rule->second.part == EditNamePart::FindAndReplace)
            name += FindAndReplaceTexts();
        break;
    }
    }
    SetName(name);
}

CUndoEditText* RecordTextEdit(CUndoList& history, CNode* node, CWindow2D& window, int32_t editCode, const QString& text)
{
    CPelmar2dCGDLObject& engine = window.LegacyWindow().DLObject();
    if (!engine.EntryAddedToUndoList())
        return nullptr;
    const size_t count = engine.UndoList().Count();
    const size_t position = engine.UndoList().Position();
    const int32_t newest = history.UndoableCount() - 1;
    const auto* last = newest >= 0 ? dynamic_cast<const CUndoEditText*>(history.EventAt(newest)) : nullptr;
    if (last && last->GetNode() == node && last->HasEngineMark(count, position))
        return nullptr;
    auto* event = new CUndoEditText(node);
    event->SetEngineMark(count, position);
    if (engine.InTemplate()) {
        const CLegacyRowBased* active = engine.ActiveTemplate();
        const int32_t index = active ? window.FindTemplateIndex(active->Element()) : -1;
        if (index >= 0)
            event->SetTemplateIndex(index);
    }
    event->SetEditCode(editCode);
    event->SetText(text);
    event->UpdateName();
    history.Add(event);
    return event;
}
