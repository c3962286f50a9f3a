#include "automation/textproxies/TextWindowNodeMembers.h"

#include "automation/OnAirRedraw.h"
#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "automation/elements/BackgroundProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/elements/RowElementProxy.h"
#include "automation/ports/ActiveCanvasView.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "automation/textproxies/Template3DTextProxy.h"
#include "core/strings/StringConversions.h"
#include "core/types/FontRecords.h"
#include "document/commands/CommandIds.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateEditor.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/ports/TextWindowView.h"
#include "text/window/Window2D.h"

#include <cstring>
#include <string>

namespace orvia::automation {

namespace {

// A 3D template's Type On mode reads as this style.
constexpr int32_t kTextNodeTypeOnStyle = 6;
constexpr int32_t kTextNodeNoStyle = -1;
constexpr int16_t kTextNodeNoDirection = -1;
constexpr double kTextNodeNoRate = -1.0;
// The record's apply mode while a node's font is applied: text windows.
constexpr int32_t kTextNodeApplyFont = 1;
constexpr int32_t kTextNodeApplyNone = 0;

CWindow2D* TextNodeWindow(CNode* node)
{
    return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
}

C3DTemplate* TextNodeTemplate(CNode* node)
{
    return node ? dynamic_cast<C3DTemplate*>(node->GetPrimitive()) : nullptr;
}

QString TextNodeFaceOf(const LogFontA& font)
{
    return AnsiToWide(std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof(font.lfFaceName))));
}

bool TextNodeScrolls(const C3DTemplate& textTemplate)
{
    const int32_t mode = textTemplate.GetAnimationMode();
    return mode == C3DTemplateEditor::kCrawl || mode == C3DTemplateEditor::kRoll;
}

} // namespace

int32_t TextNodeStyle(CNode* node)
{
    if (CWindow2D* window = TextNodeWindow(node))
        return window->GetKind();
    if (C3DTemplate* textTemplate = TextNodeTemplate(node)) {
        const int32_t mode = textTemplate->GetAnimationMode();
        if (mode == C3DTemplateEditor::kTypeOn)
            return kTextNodeTypeOnStyle;
        return mode >= C3DTemplateEditor::kStatic && mode <= C3DTemplateEditor::kRoll ? mode : kTextNodeNoStyle;
    }
    return kTextNodeNoStyle;
}

void SetTextNodeStyle(CNode* node, int32_t style)
{
    C3DTemplate* textTemplate = TextNodeTemplate(node);
    if (!textTemplate)
        return;
    if (style == kTextNodeTypeOnStyle)
        textTemplate->SetAnimationMode(C3DTemplateEditor::kTypeOn);
    else if (style >= C3DTemplateEditor::kStatic && style <= C3DTemplateEditor::kRoll)
        textTemplate->SetAnimationMode(style);
}

int16_t TextNodeScrollDirection(CNode* node)
{
    if (CWindow2D* window = TextNodeWindow(node)) {
        if (window->GetKind() == CWindow2D::kRoll)
            return window->GetRollDirection() == 1 ? 1 : 0;
        if (window->GetKind() == CWindow2D::kCrawl)
            return window->GetCrawlDirection() == 1 ? 1 : 0;
        return kTextNodeNoDirection;
    }
    if (C3DTemplate* textTemplate = TextNodeTemplate(node); textTemplate && TextNodeScrolls(*textTemplate))
        return textTemplate->Editor().GetOption(C3DTemplateEditor::kReverseScroll) == 0 ? 1 : 0;
    return kTextNodeNoDirection;
}

void SetTextNodeScrollDirection(CNode* node, int16_t direction)
{
    if (direction != 0 && direction != 1)
        return;
    if (CWindow2D* window = TextNodeWindow(node)) {
        if (window->GetKind() == CWindow2D::kRoll)
            window->SetRollDirection(direction != 0 ? 1 : 0);
        else if (window->GetKind() == CWindow2D::kCrawl)
            window->SetCrawlDirection(direction != 0 ? 1 : 0);
        return;
    }
    // A template scrolls the reverse way with its reverse option on.
    if (C3DTemplate* textTemplate = TextNodeTemplate(node); textTemplate && TextNodeScrolls(*textTemplate))
        textTemplate->Editor().SetOption(C3DTemplateEditor::kReverseScroll, direction == 0 ? 1 : 0);
}

double TextNodeRate(CNode* node)
{
    CWindow2D* window = TextNodeWindow(node);
    return window ? window->GetAnimationRate(false) : kTextNodeNoRate;
}

void SetTextNodeRate(CNode* node, double rate)
{
    if (CWindow2D* window = TextNodeWindow(node))
        window->SetInternalProperty(QString::fromLatin1(CWindow2D::kAnimationRateProperty), Variant::FromR8(rate), 0);
}

bool TextNodeUseSceneCamera(CNode* node)
{
    CWindow2D* window = TextNodeWindow(node);
    return !window || window->GetUseSceneCamera();
}

void SetTextNodeUseSceneCamera(CNode* node, bool on)
{
    if (CWindow2D* window = TextNodeWindow(node))
        window->SetUseSceneCamera(on);
}

QString TextNodeFontName(CNode* node)
{
    QString name;
    if (CWindow2D* window = TextNodeWindow(node))
        window->GetTextProperty(CWindow2D::kFontNameProperty, 0, &name);
    else if (C3DTemplate* textTemplate = TextNodeTemplate(node))
        name = TextNodeFaceOf(textTemplate->GetDefaultFont());
    return name;
}

void SetTextNodeFontName(CNode* node, const QString& name)
{
    // The window keeps at most the face field's 31 bytes and its terminator.
    if (CWindow2D* window = TextNodeWindow(node))
        window->SetTextProperty(CWindow2D::kFontNameProperty, 0, &name);
}

CDispatchObject* TextNodeFont(CNode* node)
{
    if (!node)
        return nullptr;
    if (CWindow2D* window = TextNodeWindow(node))
        return new CFontProxy(CFontRecords::Copy(window->GetFontData(), window->GetEffectData()));
    if (C3DTemplate* textTemplate = TextNodeTemplate(node)) {
        auto* text = new C3DTemplateTextProxy(textTemplate);
        CDispatchObject* font = text->GetFont();
        text->Release();
        return font;
    }
    IElementCanvas* canvas = Service<IElementCanvas>();
    LogFontA style{};
    EFFPAR effects;
    if (!canvas || !canvas->SelectNode(*node) || !canvas->CurrentTextStyle(&style, &effects))
        return nullptr;
    return new CFontProxy(CFontRecords::Copy(style, effects));
}

void SetTextNodeFont(CNode* node, CDispatchObject* font)
{
    IElementCanvas* canvas = Service<IElementCanvas>();
    std::shared_ptr<CFontRecords> records = CFontProxy::RecordsOf(font);
    if (!node || !canvas || !canvas->HasActiveView() || !records)
        return;
    LogFontA style{};
    EFFPAR effects;
    if (!records->TryReach([&](LogFontA& f, EFFPAR& e, auto*) {
            style = f;
            effects = e;
        }))
        return;
    if (!canvas->SelectNode(*node))
        return;
    effects.applyMode = kTextNodeApplyFont;
    canvas->ApplyFontToSelection(style, effects);
    effects.applyMode = kTextNodeApplyNone;
}

CDispatchObject* TextNodeSelectedRow(CNode* node)
{
    CWindow2D* window = TextNodeWindow(node);
    if (!window)
        return nullptr;
    const uint16_t key = window->LegacyWindow().DLObject().CurrentRow();
    const CMyDisplayData& data = window->LegacyWindow().DisplayData();
    if (!data.GetRow(key))
        return nullptr;
    int32_t number = -1;
    for (int32_t i = 0; const CMyElementRow* row = data.RowAt(i); ++i) {
        if (row->Key() == key) {
            number = i;
            break;
        }
    }
    return new CRowElementProxy(window, key, number, node);
}

void InsertRowInActiveCanvas()
{
    CActiveCanvasProxyList* canvases = ActiveCanvasProxies();
    if (IActiveCanvasView* view = canvases ? canvases->View() : nullptr)
        view->SendCommand(cmd::ID_INSERT_ROW);
}

int32_t TextWindowRowCount(CWindow2D* window, CNode* node)
{
    if (!window)
        window = TextNodeWindow(node);
    return window ? window->LegacyWindow().DLObject().GetNumberOfRows() : 0;
}

CDispatchObject* TextWindowBackground(CWindow2D* window, CNode* node, IAutomationProxy* nodeProxy)
{
    CElementProxy* owner = CreateElementProxy(-1, window, window ? node : nullptr, nodeProxy);
    auto* background = new CBackgroundProxy(owner);
    if (owner)
        owner->Release(); // the background holds its own reference
    return background;
}

void SetTextWindowJustify(CWindow2D* window, int32_t justify)
{
    if (!window)
        return;
    window->SetJustify(justify);
    if (ITextWindowView* view = window->GetParentView())
        view->Invalidate();
    RedrawPrimitiveOnAir(window);
}

} // namespace orvia::automation
