// The canvas view's template fields as other windows fill them: the field
// list of the current scene, a value by position or by field number, the
// template bar's UWM_SET_FIELD_TEXT, a 3D template's text by node name
// (UWM_SET_TEMPLATE_TEXT, and the remote 'T' update through the same
// step), an object's update record (UWM_UPDATE_OBJECT), the template
// update window's texts and field listing, the font browser's style font,
// the squeeze and expand messages, and the templates enabled again after a
// change.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"
#include "views/StyleFontReplacement.h"

#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/clocks/ClockTimer.h"
#include "objects2d/data/UpdateEntry.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "remote/VLErrors.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/ScenePlayEntry.h"
#include "scene/ports/TemplateFieldRoles.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/TemplateData.h"
#include "scene/safety/LivenessToken.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/CanvasViewMessages.h"
#include "views/ports/PropertyBar.h"

#include <cstring>
#include <optional>

namespace {

// The template update's line break inside a text, and what it becomes.
constexpr char16_t kFieldLineBreakCode = 4;
constexpr char16_t kFieldCarriageReturn = 13;
// Scene event the templates' refresh sends (a scene on air or elsewhere
// reads its fields again).
constexpr int32_t kFieldSceneEventRefresh = 12;
// Options of the object-texture pass after an enable: every snapshot, the
// stale ones, the views told.
constexpr uint32_t kFieldObjectTextures =
    CSceneGraph::kObjectTexturesAll | CSceneGraph::kObjectTexturesStale | CSceneGraph::kObjectTexturesAnnounce;
// The render categories an enable on the output refreshes.
constexpr int32_t kFieldEnableMask = 12;
// Edit codes of the squeeze and expand steps (their names in the history).
constexpr int32_t kFieldEditExpandRow = 41;
constexpr int32_t kFieldEditSqueezeRow = 42;
constexpr int32_t kFieldEditSqueezeWordRight = 43;
constexpr int32_t kFieldEditSqueezeWordLeft = 44;
// A text edit event for the template bar's values.
constexpr int32_t kFieldEditTemplateBar = 0;
// Scope bit of a field collection that takes the scene of the output's
// current canvas item (what the template update window edits).
constexpr uint32_t kFieldScopeOutputScene = 0x2;

CWindow2D* FieldWindowOf(const CTemplateData& entry)
{
    return entry.GetField() ? dynamic_cast<CWindow2D*>(entry.GetPrimitive()) : nullptr;
}

// The text a field shows as the template update lists it (line breaks as
// carriage returns); null for a field whose value is no text of its own
// (a sub-field, an object that is no 3D template).
std::optional<QString> FieldTextOf(const CTemplateData& entry)
{
    if (CLegacyRowBased* field = entry.GetField())
        return field->GetUnicodeText(true, kFieldCarriageReturn);
    if (entry.GetSubField() != 0)
        return std::nullopt;
    const auto* textTemplate = dynamic_cast<const C3DTemplate*>(entry.GetPrimitive());
    if (!textTemplate)
        return std::nullopt;
    return textTemplate->GetUntrimmedText();
}

// The view's context is current for the scope; given back at its end when
// the scope made it current.
class FieldMessagesContext
{
public:
    explicit FieldMessagesContext(CMfcglView& view) : m_view(view), m_wasCurrent(view.IsContextCurrent())
    {
        if (!m_wasCurrent)
            m_view.MakeCurrent();
    }
    ~FieldMessagesContext()
    {
        if (!m_wasCurrent && m_view.IsContextCurrent())
            m_view.ReleaseContext(true);
    }
    FieldMessagesContext(const FieldMessagesContext&) = delete;
    FieldMessagesContext& operator=(const FieldMessagesContext&) = delete;

private:
    CMfcglView& m_view;
    bool m_wasCurrent;
};

// The template bar's values as the recorded "With ... End With" block.
void RecordTemplateBarBlock(const tagTemplate0& record)
{
    if (!orvia::IsMacroRecording())
        return;
    orvia::RecordMacroLine(QStringLiteral("With ActiveCanvas.Scene.SelectedTemplate(-1).OrviaProperties"));
    orvia::RecordMacroLine(QStringLiteral("\t.Justification %1").arg(record.justification));
    orvia::RecordMacroLine(QStringLiteral("\t.TemplateID %1").arg(record.number));
    orvia::RecordMacroLine(QStringLiteral("\t.SizeToFit %1").arg(record.sizeToFit));
    orvia::RecordMacroLine(QStringLiteral("\t.AllCaps %1").arg(record.allCaps));
    orvia::RecordMacroLine(
        QStringLiteral("\t.AutoErase %1").arg((record.options & tagTemplate0::kOptionAutoErase) != 0 ? 1 : 0));
    orvia::RecordMacroLine(QStringLiteral("\t.Priority %1").arg(record.priority));
    orvia::RecordMacroLine(QStringLiteral("\t.EndUpdate"));
    orvia::RecordMacroLine(QStringLiteral("End With"));
}

} // namespace

// The fields of the current scene (with scope bit 2: of the output's
// current canvas item); `scope` takes CSceneGraph's template list flags.
// An object that reports fields of its own gives one entry per field
// (its sub-field handle set). `singleSource` (may be null): all fields
// belong to one object.
CMfcglView::TemplateFieldList CMfcglView::GetTemplateFieldList(uint32_t scope, bool* singleSource) const
{
    TemplateFieldList fields;
    if (singleSource)
        *singleSource = false;
    CSceneGraph* scene = (scope & kFieldScopeOutputScene) != 0 && m_state->document
                             ? m_state->document->GetMacroSceneEntry()
                             : GetCurrentScene();
    if (!scene)
        return fields;
    CSceneGraph::TemplateList templates;
    scene->CollectTemplates(templates, nullptr, scope);
    const CPrimitive* source = templates.empty() ? nullptr : templates.front().owner;
    bool oneSource = source != nullptr;
    for (const CSceneGraph::TemplateEntry& entry : templates) {
        CNode* node = entry.owner ? entry.owner->GetOwnerNode() : nullptr;
        oneSource = oneSource && entry.owner == source;
        if (entry.textTemplate) {
            auto* field = static_cast<CLegacyRowBased*>(entry.textTemplate);
            fields.push_back(std::make_unique<CTemplateData>(node, entry.owner, field, field->Number()));
            continue;
        }
        // An object that reports template fields of its own stands for each
        // of them; one without any (or without the role) is one field.
        const int32_t id = node ? node->GetId() : -1;
        bool anySubField = false;
        if (auto* subFields = dynamic_cast<orvia::ITemplateSubFieldsRole*>(entry.owner)) {
            constexpr int32_t kind = orvia::ITemplateSubFieldsRole::kRemoteFields;
            QString name;
            for (int32_t handle = subFields->NextTemplateSubField(kind, 0, &name); handle != 0;
                 handle = subFields->NextTemplateSubField(kind, handle, &name)) {
                auto record = std::make_unique<CTemplateData>(node, entry.owner, nullptr, id);
                record->SetSubField(handle);
                record->SetName(name);
                fields.push_back(std::move(record));
                anySubField = true;
            }
        }
        if (!anySubField)
            fields.push_back(std::make_unique<CTemplateData>(node, entry.owner, nullptr, id));
    }
    if (singleSource)
        *singleSource = oneSource;
    return fields;
}

// The field at position `key` (by index; entries without window or
// object are not counted), or the field whose number is `key`, takes
// the text (a text window's field with its update flag set when the key
// is a number or the list has one source; a 3D template its whole
// text). Without a list the current scene's is built. True when a field
// took it; the view is repainted then.
bool CMfcglView::SetTemplateFieldValue(int32_t key, const QString& value, bool byIndex, TemplateFieldList* list,
                                       bool dataObject)
{
    (void)dataObject; // 3D templates and text windows have no data-object mode
    TemplateFieldList built;
    bool singleSource = false;
    if (!list) {
        built = GetTemplateFieldList(0, &singleSource);
        list = &built;
    }
    int32_t position = 0;
    for (const std::unique_ptr<CTemplateData>& entry : *list) {
        CWindow2D* window = FieldWindowOf(*entry);
        CPrimitive* object = window ? nullptr : entry->GetPrimitive();
        if (!window && !object)
            continue;
        const bool matches = byIndex ? position == key : entry->GetIndex() == key;
        ++position;
        if (!matches)
            continue;
        // A sub-field takes its value through its object's data message.
        if (entry->GetSubField() != 0)
            return false;
        bool taken = false;
        {
            FieldMessagesContext context(*this);
            if (window) {
                if (!byIndex || singleSource)
                    window->SetUpdateFlag(true);
                taken = window->SetTemplateText(entry->GetField(), value, 0);
            } else {
                taken = SetTemplateObjectText(*object, value) == 0;
            }
        }
        m_state->InvalidateWhole();
        return taken;
    }
    return false;
}

// A 3D template object takes a text as its first field (rich text keeps
// its formats) and the node's label joins its scene's name queue: the
// one step for the view's message and the remote 'T' update. 0, or
// 0x41D4 when the object is no 3D template.
int32_t CMfcglView::SetTemplateObjectText(CPrimitive& object, const QString& text)
{
    auto* target = dynamic_cast<C3DTemplate*>(&object);
    if (!target)
        return orvia::vexlan::kBadFieldNumber;
    // Rich text keeps its formats and commands; plain text the template's.
    if (text.startsWith(QStringLiteral("{\\rtf"))) {
        QByteArray rtf = text.toUtf8();
        if (target->Update(0, C3DTemplate::kUpdateRtfText, 1, rtf.data()) != orvia::S_OK)
            return orvia::vexlan::kBadFieldNumber;
    } else {
        target->ReplaceText(text);
    }
    CNode* node = target->GetOwnerNode();
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    if (scene)
        scene->QueueName(QString::fromStdString(node->GetDescription(true)));
    return 0;
}

intptr_t CMfcglViewCommands::OnSetFieldText(CMfcglView& view, int32_t fieldId, const QString* text)
{
    if (text) {
        view.SetTemplateFieldValue(fieldId, *text, false, nullptr, false);
        return 0;
    }
    // The end of an edit in the template bar: the bar's values go to the
    // selected window's field, the block of the template's properties is
    // recorded, and the window's text edit is filed (none without one).
    CWindow2D* window = view.m_state->SelectedTextWindowOf();
    tagTemplate0 record;
    orvia::views::IPropertyBar* bar = orvia::Service<orvia::views::IPropertyBar>();
    const bool windowRecord = window && !IsTextEditLocked(view) && window->LegacyWindow().DLObject().InTemplate() &&
                              window->LegacyWindow().GetLegacyData(&record);
    if (bar && bar->GetFieldDefinition(view, &record) && windowRecord) {
        window->UpdateLegacy2D(window->LegacyWindow().GetLegacyPtr(), record);
        window->LegacyWindow().CheckAutoFollow(window->LegacyWindow().GetLegacyPtr());
    }
    RecordTemplateBarBlock(record);
    if (window)
        view.RecordTextUndo(window, kFieldEditTemplateBar);
    view.m_state->InvalidateWhole();
    return 0;
}

intptr_t CMfcglViewCommands::OnSetTemplateText(CMfcglView& view, const QString& nodeName, const QString& text)
{
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = scene ? scene->FindNodeW(nodeName, nullptr) : nullptr;
    CPrimitive* object = node ? node->GetPrimitive() : nullptr;
    if (!object || !dynamic_cast<C3DTemplate*>(object)) {
        CLogger::Instance().Log(3, "Main", "No 3D template \"%s\" takes the text", nodeName.toUtf8().constData());
        return orvia::vexlan::kBadFieldNumber;
    }
    FieldMessagesContext context(view);
    view.SetTemplateObjectText(*object, text);
    view.m_state->InvalidateWhole();
    return 0;
}

orvia::HRESULT CMfcglViewCommands::OnUpdateObject(CMfcglView& view, const orvia::views::ObjectUpdateRequest* request)
{
    const std::shared_ptr<orvia::LivenessToken> alive = request ? request->alive.lock() : nullptr;
    if (!alive || !alive->IsAlive() || !request->node)
        return orvia::E_INVALIDARG;
    CNode* node = request->node;
    CSceneGraph* scene = node->GetScene();
    CPrimitive* object = node->GetPrimitive();
    if (!scene || !object)
        return orvia::E_INVALIDARG;
    FieldMessagesContext context(view);
    // The record's data (closed by a NUL) is read in place: a copy the
    // update may write into.
    std::string data = request->data;
    const orvia::HRESULT result = object->Update(request->region, request->source, request->operation, data.data());
    if (orvia::Succeeded(result) && scene == view.GetCurrentScene() && !scene->IsRunning()) {
        view.EnableTemplate(scene);
        if (auto* window = dynamic_cast<CWindow2D*>(object))
            window->FitLengthToRate();
    } else if (orvia::IScenePlayEntry* entry = scene->GetPlayEntry()) {
        entry->SendSceneEvent(kFieldSceneEventRefresh);
    }
    view.m_state->InvalidateWhole();
    return result;
}

// The template update's texts fill the scope's fields in order (code 4
// breaks the line; a field that holds its text already is left alone),
// with the windows' auto-follow set up and checked around it; the
// fields' scene has its templates enabled again when a field took one.
// Scope bit 2 takes the scene of the output's current canvas item. The
// number of texts no field took (gone, a sub-field, or refused).
int32_t CMfcglView::ApplyTemplateTexts(const QStringList& texts, uint32_t scope)
{
    TemplateFieldList fields = GetTemplateFieldList(scope);
    // The fields a text's position addresses, as SetTemplateFieldValue
    // counts them.
    std::vector<const CTemplateData*> addressed;
    for (const std::unique_ptr<CTemplateData>& entry : fields) {
        if (FieldWindowOf(*entry) || entry->GetPrimitive())
            addressed.push_back(entry.get());
    }
    FieldMessagesContext context(*this);
    for (const std::unique_ptr<CTemplateData>& entry : fields) {
        if (CWindow2D* window = FieldWindowOf(*entry))
            window->LegacyWindow().SetUpAutoFollow(entry->GetField());
    }
    bool taken = false;
    int32_t refused = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString text = texts[i];
        text.replace(QChar(kFieldLineBreakCode), QChar(kFieldCarriageReturn));
        const CTemplateData* entry = static_cast<size_t>(i) < addressed.size() ? addressed[static_cast<size_t>(i)]
                                                                                : nullptr;
        // A field that holds the text already is left as it is.
        if (entry && FieldTextOf(*entry).value_or(QString()) == text)
            continue;
        if (entry && SetTemplateFieldValue(static_cast<int32_t>(i), text, true, &fields, true))
            taken = true;
        else
            ++refused;
    }
    const CWindow2D* followed = nullptr;
    for (const std::unique_ptr<CTemplateData>& entry : fields) {
        CWindow2D* window = FieldWindowOf(*entry);
        if (!window)
            continue;
        if (window != followed)
            window->LegacyWindow().CheckAutoFollow(entry->GetField());
        followed = window;
    }
    if (taken) {
        const CNode* node = fields.empty() ? nullptr : fields.front()->GetNode();
        EnableTemplate(node ? node->GetScene() : nullptr);
    }
    // The template bars show what the fields now hold.
    if (orvia::views::IPropertyBar* bar = orvia::Service<orvia::views::IPropertyBar>())
        bar->RefreshTemplateBar(*this);
    return refused;
}

void ReplaceStyleFontInCanvas(CMfcglView& view, const EFFPAR& effects, const orvia::LogFontA& font)
{
    CMfcglViewCommands::ReplaceStyleFont(view, effects, font);
}

void CMfcglViewCommands::ReplaceStyleFont(CMfcglView& view, const EFFPAR& effects, const LOGFONTA& font)
{
    // The style now is the font: the view no longer holds a font that differs.
    view.m_state->fontDiffers = 0;
    ApplyStyleFontToScene(view, &effects, &font);
}

void CMfcglViewCommands::ApplyStyleFontToScene(CMfcglView& view, const EFFPAR* effects, const LOGFONTA* font)
{
    CSceneGraph* scene = view.GetCurrentScene();
    if (!view.m_state->document || !scene || !effects || !font)
        return;
    bool anyWindow = false;
    {
        FieldMessagesContext context(view);
        for (CPrimitive* primitive = scene->GetNextTextWindow(nullptr, true); primitive;
             primitive = scene->GetNextTextWindow(primitive, true)) {
            auto* window = dynamic_cast<CWindow2D*>(primitive);
            if (!window)
                continue;
            anyWindow = true;
            if (auto* clock = dynamic_cast<CClockTimer*>(window)) {
                // Only a clock that shows the replaced text changes.
                if (std::memcmp(clock->GetEffectData().guid, effects->guid, sizeof(effects->guid)) != 0)
                    continue;
                if (clock->IsRunning())
                    clock->Stop(0.0);
                clock->LegacyWindow().SetEffectData(*effects);
                clock->LegacyWindow().DLObject().SetEff(*effects);
                clock->UpdateText(false);
                continue;
            }
            window->LegacyWindow().SetEffectData(*effects);
            window->LegacyWindow().DLObject().ReplaceFontByGUID(*effects, *font);
            view.m_state->RefreshEmbeddedNodes(window, nullptr);
        }
    }
    if (!anyWindow)
        return;
    if (auto* active = dynamic_cast<CWindow2D*>(view.GetActiveTextWindow(false)))
        view.ActivateTextWindow(active, true);
    view.m_state->InvalidateWhole();
}

// The scene's templates enabled (null: the current scene's): the field
// count, every text window's template elements and embedded nodes, the
// scene on its output, its object textures, then scene event 12 (to the
// plug-ins and clients when the scene has no play entry).
void CMfcglView::EnableTemplate(CSceneGraph* scene)
{
    if (!scene)
        scene = GetCurrentScene();
    if (!scene)
        return;
    orvia::IScenePlayEntry* entry = scene->GetPlayEntry();
    const bool alreadyEnabled = entry && entry->IsTemplateEnabled();
    CSceneGraph::TemplateList templates;
    m_state->textEntry.templateFieldCount = 0;
    scene->CollectTemplates(templates, &m_state->textEntry.templateFieldCount, 0);
    FieldMessagesContext context(*this);
    for (CPrimitive* primitive = scene->GetNextTextWindow(nullptr, true); primitive;
         primitive = scene->GetNextTextWindow(primitive, true)) {
        auto* window = dynamic_cast<CWindow2D*>(primitive);
        if (!window)
            continue;
        window->UpdateTemplateElements(-1);
        if (window->HasEmbeddedObjects()) {
            CNodeList changed;
            window->CollectChangedEmbeddedNodes(changed);
            m_state->PlaceNodesOfWindow(*window, changed, true);
        }
    }
    if (orvia::ISceneOutput* output = scene->GetFrameBuffer()) {
        output->EnableScene(*scene, kFieldEnableMask);
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(output);
        CGL* gl = GL(ContextTypeCurrent);
        if (buffer && gl)
            buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).ReadMatrices(*gl);
    }
    scene->GenerateObjectTextures(kFieldObjectTextures, nullptr, -1);
    if (m_state->suppressTemplateNotice && alreadyEnabled)
        return;
    if (entry) {
        entry->SendSceneEvent(kFieldSceneEventRefresh);
        entry->SetTemplateEnabled(true);
    } else if (orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>()) {
        events->FireEvent(kFieldSceneEventRefresh);
    }
}

// Enables the current scene's templates again as a refresh: with the
// view's suppress flag set, an entry whose templates were enabled
// already (since its play state last changed) hears no scene event 12
// again (automation's ActiveCanvas.Update).
void CMfcglView::RefreshCurrentTemplate()
{
    const bool was = m_state->suppressTemplateNotice;
    m_state->suppressTemplateNotice = true;
    EnableTemplate(nullptr);
    m_state->suppressTemplateNotice = was;
}

// The template listing for the update window and the template bar: for
// each field its text, name, number ("%d") and a 2D field's property
// GUID in braces (a 3D field: its node's description), optionally one
// new data target each (one reference taken for the caller). The lists
// stay parallel; filled lists are emptied first. An object that reports
// fields of its own is listed once for each, by the field's name. The
// view's field count becomes the number listed.
void CMfcglView::ListTemplateFields(QStringList& texts, QStringList& names, QStringList& numbers,
                                    QStringList& descriptions, uint32_t scope, std::vector<UpdateEntry*>* records)
{
    if (!texts.isEmpty() || !names.isEmpty()) {
        texts.clear();
        names.clear();
        numbers.clear();
        descriptions.clear();
    }
    const TemplateFieldList fields = GetTemplateFieldList(scope);
    for (const std::unique_ptr<CTemplateData>& entry : fields) {
        CNode* node = entry->GetNode();
        if (CLegacyRowBased* field = entry->GetField()) {
            if (records) {
                auto* record = new UpdateEntry(node, static_cast<uint32_t>(field->Number()));
                record->SetName(field->Name());
                record->AddRef();
                records->push_back(record);
            }
            names.push_back(field->Name());
            descriptions.push_back(QString::fromStdString(field->PropertyGUID(true)));
            numbers.push_back(QString::asprintf("%d", field->Number()));
            texts.push_back(field->GetUnicodeText(true, kFieldCarriageReturn));
            continue;
        }
        if (!node)
            continue;
        // A sub-field is listed by its own name; a whole object by its node's.
        const QString name = entry->GetSubField() != 0 ? entry->GetName() : node->GetNodeName();
        if (records) {
            auto* record = new UpdateEntry(node);
            record->SetName(name);
            record->AddRef();
            records->push_back(record);
        }
        names.push_back(name);
        descriptions.push_back(QString::fromStdString(node->GetDescription(false)));
        numbers.push_back(QString::asprintf("%d", entry->GetIndex()));
        // The text as stored, blanks at its ends kept, so that an apply
        // without edits writes back what was listed.
        texts.push_back(FieldTextOf(*entry).value_or(QString()));
    }
    m_state->textEntry.templateFieldCount = static_cast<int32_t>(texts.size());
}

intptr_t CMfcglViewCommands::OnSqueezeMessage(CMfcglView& view, uint32_t message)
{
    if (view.m_state->textEntry.composing || !view.m_state->document)
        return 0;
    CWindow2D* window = view.m_state->SelectedTextWindowOf();
    if (!window)
        return 0;
    CPelmar2dCGWnd& engine = window->LegacyWindow();
    bool changed = false;
    int32_t code = kFieldEditSqueezeRow;
    if (message == orvia::msg::UWM_SQUEEZE_WORD_LEFT) {
        changed = engine.SqueezeWordLeft();
        code = kFieldEditSqueezeWordLeft;
    } else if (message == orvia::msg::UWM_SQUEEZE_WORD_RIGHT) {
        changed = engine.SqueezeWordRight();
        code = kFieldEditSqueezeWordRight;
    } else if (message == orvia::msg::UWM_EXPAND_ROW) {
        changed = engine.ExpandRow();
        code = kFieldEditExpandRow;
    } else {
        changed = engine.SqueezeRow();
    }
    if (changed)
        view.m_state->RecordWindowEdit(window, code);
    view.m_state->InvalidateWhole();
    return 0;
}

CWindow2D* CMfcglView::Data::SelectedTextWindowOf() const
{
    CNode* selected = document ? document->GetSelectedNode() : nullptr;
    CPrimitive* object = selected ? selected->GetPrimitive() : nullptr;
    if (!object || object->GetRenderPassMask() != orvia::ptype::kMaskTextWindow)
        return nullptr;
    return dynamic_cast<CWindow2D*>(object);
}

std::optional<intptr_t> CMfcglViewCommands::ServeFieldMessage(CMfcglView& view, uint32_t message, uintptr_t wParam,
                                                      orvia::MessagePayload* payload)
{
    switch (message) {
    case orvia::msg::UWM_SET_FIELD_TEXT:
        return CMfcglViewCommands::OnSetFieldText(view, static_cast<int32_t>(wParam),
                                                  orvia::PayloadValue<QString>(payload));
    case orvia::msg::UWM_SET_TEMPLATE_TEXT: {
        const auto* request = orvia::PayloadValue<orvia::views::TemplateTextRequest>(payload);
        return request ? CMfcglViewCommands::OnSetTemplateText(view, request->node,
                                                               request->text) : orvia::vexlan::kBadFieldNumber;
    }
    case orvia::msg::UWM_UPDATE_OBJECT:
        return CMfcglViewCommands::OnUpdateObject(view,
                                                  orvia::PayloadValue<orvia::views::ObjectUpdateRequest>(payload));
    case orvia::msg::UWM_SQUEEZE_WORD_LEFT:
    case orvia::msg::UWM_SQUEEZE_WORD_RIGHT:
    case orvia::msg::UWM_EXPAND_ROW:
    case orvia::msg::UWM_SQUEEZE_ROW:
        return CMfcglViewCommands::OnSqueezeMessage(view, message);
    default:
        return std::nullopt;
    }
}

// The number of fields the last listing or enable found.
int32_t CMfcglView::GetTemplateFieldCount() const
{
    return m_state->textEntry.templateFieldCount;
}
