#include "automation/textproxies/TemplateTextProxy.h"

#include "automation/AutomationMember.h"
#include "automation/OnAirRedraw.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "core/strings/StringConversions.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/ports/TextWindowView.h"
#include "text/window/Window2D.h"


namespace orvia::automation {

namespace {

constexpr uint16_t kNotAFont = 0xF105;
constexpr char kTemplateTextRowBreak = 13;
constexpr QChar kTemplateTextRowSeparator(13);
constexpr char kTemplateTextBlank = ' ';
constexpr uint32_t kTemplateTextByteMask = 0xFF;
// The object textures a changed text may show in: every snapshot, the stale
// ones, and the views hear of them.
constexpr uint32_t kTemplateTextObjectTextures = CSceneGraph::kObjectTexturesAll | CSceneGraph::kObjectTexturesStale
                                                 | CSceneGraph::kObjectTexturesAnnounce;

bool TemplateTextIsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool CTemplateTextProxy::DropsLeadingBlanks(int32_t justification)
{
    return justification == 1 || justification == 3 || justification == 4 || justification == 7;
}

QString CTemplateTextProxy::ReadRows(const CLegacyRowBased& field, bool trim)
{
    const bool dropLeading = trim && DropsLeadingBlanks(field.Justification());
    std::string text;
    bool firstRow = true;
    int32_t pending = 0;
    bool lineEmpty = true;
    for (int32_t r = 0; r < field.RowCount(); ++r) {
        const CLegacyRow* row = field.GetRow(r, false);
        if (!row)
            continue;
        // A row the layout wrapped continues its line: its blanks carry over.
        if (!firstRow && !row->IsContinuation()) {
            text.push_back(kTemplateTextRowBreak);
            pending = 0;
            lineEmpty = true;
        }
        firstRow = false;
        for (const CLegacyRowEntry& entry : row->Entries()) {
            const CMyCharObj* character = entry.GetCharacter();
            if (!character)
                continue;
            if (trim && character->IsSpace()) {
                if (!(lineEmpty && dropLeading))
                    ++pending;
                continue;
            }
            text.append(static_cast<size_t>(pending), kTemplateTextBlank);
            pending = 0;
            if (character->IsImage())
                continue; // an embedded object is no text
            text.push_back(static_cast<char>(static_cast<uint32_t>(character->Code()) & kTemplateTextByteMask));
            lineEmpty = false;
        }
    }
    if (trim) {
        size_t start = 0;
        size_t end = text.size();
        while (start < end && TemplateTextIsWhite(text[start]))
            ++start;
        while (end > start && TemplateTextIsWhite(text[end - 1]))
            --end;
        text = text.substr(start, end - start);
    }
    return AnsiToWide(text);
}

const CDispatchMap& CTemplateTextProxy::Map()
{
    static const CDispatchMap map(&CTextProxy::Map());
    return map;
}

CTemplateTextProxy::CTemplateTextProxy(CWindow2D* window, CLegacyRowBased* field)
    : m_target(window, nullptr), m_field(field), m_fieldNumber(field ? field->Number() : -1)
{
}

CWindow2D* CTemplateTextProxy::Window() const
{
    return dynamic_cast<CWindow2D*>(m_target.Primitive());
}

CLegacyRowBased* CTemplateTextProxy::Field() const
{
    CWindow2D* window = Window();
    if (!window || !m_field || window->GetLegacyRowsByNumber(m_fieldNumber) != m_field)
        CElementTarget::ThrowGone();
    return m_field;
}

bool CTemplateTextProxy::GetLiveText(QString* text) const
{
    CNode* node = m_target.Node();
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    if (!scene || !scene->IsRunning())
        return false;
    CWindow2D* window = Window();
    window->Lock();
    window->GetTemplateTextOf(text, Field(), -1);
    window->Unlock();
    return true;
}

QString CTemplateTextProxy::FetchText(bool trim)
{
    QString text;
    m_target.Reach([&] {
        CLegacyRowBased* field = Field();
        if (GetLiveText(&text))
            return; // the window trimmed it already
        text = ReadRows(*field, trim);
    });
    return text;
}

// A program without a canvas view (headless, for an automation client) still
// takes the text: the window lays it out without a render context, and the
// drawing thread that puts it on air builds its glyphs. With a view its
// context is made current for the change, as the editor does.
void CTemplateTextProxy::Store(const QString& text, bool update)
{
    IElementCanvas* canvas = Service<IElementCanvas>();
    const bool viewOpen = canvas && canvas->HasActiveView();
    m_target.Reach([&] {
        CLegacyRowBased* field = Field();
        const bool current = viewOpen && canvas->MakeCurrent();
        CWindow2D* window = Window();
        window->SetTemplateText(field, text, -1);
        // The template's text-effect nodes follow its new characters.
        if (field->Element() && window->GetParentView())
            window->GetParentView()->RefreshTextFXNodes(*window, field);
        CSceneGraph* scene = window->GetSceneGraph();
        if (update && scene)
            scene->GenerateObjectTextures(kTemplateTextObjectTextures, nullptr, 0);
        if (current)
            canvas->ReleaseContext();
        ISceneDocument* document = scene ? scene->GetDocument() : nullptr;
        if (update && document && UiThread::IsUiThread())
            document->UpdateAllViews(0, nullptr);
        if (update)
            RedrawSceneOnAir(scene);
    });
}

void CTemplateTextProxy::StoreText(const QString& text, bool update)
{
    Store(text, update);
}

void CTemplateTextProxy::StoreUnicodeText(const Variant& value, bool update)
{
    QString text;
    if (Failed(value.ChangeTypeToString(&text)))
        return;
    Store(text, update);
}

#define ORVIA_TEMPLATE_TEXT_MEMBER(name) "CTemplateTextProxy::" name, EntryLine("CTemplateTextProxy::" name, this)

bool CTemplateTextProxy::IsUnicode()
{
    return RunMember(this, ORVIA_TEMPLATE_TEXT_MEMBER("IsUnicode"), [this] {
        bool wide = false;
        m_target.Reach([&] {
            const CLegacyRowBased* field = Field();
            for (int32_t r = 0; r < field->RowCount() && !wide; ++r) {
                const CLegacyRow* row = field->GetRow(r, false);
                for (size_t e = 0; row && e < row->Entries().size() && !wide; ++e) {
                    const CMyCharObj* character = row->Entries()[e].GetCharacter();
                    wide = character && !character->IsImage() && character->Code() > kTemplateTextByteMask;
                }
            }
        });
        return wide;
    });
}

Variant CTemplateTextProxy::GetUnicodeText()
{
    return RunMember(this, ORVIA_TEMPLATE_TEXT_MEMBER("GetUnicodeText"), [this] {
        Variant result;
        m_target.Reach([&] {
            QString text;
            if (!GetLiveText(&text))
                text = Field()->GetUnicodeText(true, kTemplateTextRowSeparator.unicode());
            result = Variant::FromString(text);
        });
        return result;
    });
}

CDispatchObject* CTemplateTextProxy::GetFont()
{
    return RunMember(this, ORVIA_TEMPLATE_TEXT_MEMBER("GetFont"), [this]() -> CDispatchObject* {
        CDispatchObject* font = nullptr;
        m_target.Reach([&] {
            CLegacyRowBased* field = Field();
            CNode* node = m_target.Node();
            CWindow2D* window = Window();
            CLegacyRowBased* expected = m_field;
            const int32_t number = m_fieldNumber;
            // The field's font record, while the window holds the field; a
            // change through it is applied to the field's characters, so
            // that the text is drawn (and goes to air) in it.
            auto records = CFontRecords::Refer(
                &field->FontRecord(), &field->Effects(), node->GetLivenessToken(),
                [window, expected, number] { return window->GetLegacyRowsByNumber(number) == expected; },
                [expected] {
                    const LOGFONTA font = expected->Font();
                    const EFFPAR effects = expected->Effects();
                    expected->SetColorFontProperties(font, effects);
                });
            font = new CFontProxy(std::move(records));
        });
        return font;
    });
}

void CTemplateTextProxy::SetFont(CDispatchObject* object)
{
    RunMember(this, ORVIA_TEMPLATE_TEXT_MEMBER("SetFont"), [&] {
        std::shared_ptr<CFontRecords> records = CFontProxy::RecordsOf(object);
        if (!records)
            ThrowMacroError(kNotAFont, QStringLiteral("The object is not a font"));
        LogFontA font;
        EFFPAR effects;
        records->Reach([&](LogFontA& f, EFFPAR& e, auto*) {
            font = f;
            effects = e;
        });
        m_target.Reach([&] { Field()->ChangeDefaultFont(font, effects); });
    });
}

CDispatchObject* CTemplateTextProxy::GetCharsFont(int32_t index)
{
    return RunMember(this, ORVIA_TEMPLATE_TEXT_MEMBER("GetCharsFont"), [&]() -> CDispatchObject* {
        CDispatchObject* copy = nullptr;
        m_target.Reach([&] {
            CLegacyRowBased* field = Field();
            CMyCharObj* character = nullptr;
            LogFontA font;
            EFFPAR effects;
            if (index < 0 || !field->GetCharacter(index, &character, &font, &effects, nullptr))
                return;
            if (font.lfFaceName[0] == '\0') {
                // A character without a face of its own shows the field's default font.
                font = field->DefaultFont();
                effects = field->DefaultEffectsRecord();
            }
            copy = new CFontProxy(CFontRecords::Copy(font, effects));
        });
        return copy;
    });
}

#undef ORVIA_TEMPLATE_TEXT_MEMBER

} // namespace orvia::automation
