#include "automation/textproxies/TemplateTextProxy.h"

#include "automation/AutomationMember.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"

#include <QStringList>

namespace orvia::automation {

namespace {

constexpr uint16_t kNotAFont = 0xF105;
constexpr QChar kRowSeparator(13);

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

bool CTemplateTextProxy::DropsLeadingBlanks(int32_t justification)
{
    return justification == 1 || justification == 3 || justification == 4 || justification == 7;
}

QString CTemplateTextProxy::TrimRows(const QString& rows, int32_t justification)
{
    QStringList lines = rows.split(kRowSeparator);
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && IsBlank(line[end - 1]))
            --end;
        qsizetype start = 0;
        if (DropsLeadingBlanks(justification)) {
            while (start < end && IsBlank(line[start]))
                ++start;
        }
        line = line.mid(start, end - start);
    }
    return lines.join(kRowSeparator).trimmed();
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
        const QString rows = field->GetUnicodeText(true, kRowSeparator.unicode());
        text = trim ? TrimRows(rows, field->Justification()) : rows;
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
        Window()->SetTemplateText(field, text, 0);
        CNode* node = m_target.Node();
        CSceneGraph* scene = node->GetScene();
        ISceneDocument* document = scene ? scene->GetDocument() : nullptr;
        if (update && document && UiThread::IsUiThread())
            document->UpdateAllViews(0, nullptr);
        if (current)
            canvas->ReleaseContext();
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
            for (QChar c : Field()->GetUnicodeText(true, kRowSeparator.unicode()))
                wide = wide || c.unicode() > 255;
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
                text = Field()->GetUnicodeText(true, kRowSeparator.unicode());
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
            // The field's own default pair, while the window holds the field.
            auto records = CFontRecords::Refer(&field->DefaultFontRecord(), &field->DefaultEffectsRecord(),
                                               node->GetLivenessToken(), [window, expected, number] {
                                                   return window->GetLegacyRowsByNumber(number) == expected;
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
