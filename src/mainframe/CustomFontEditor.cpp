// CCustomFontEditor: one custom font editor and what it opens.

#include "mainframe/CustomFontEditor.h"

#include "mainframe/ports/FontEditorServer.h"
#include "platform/log/Logger.h"
#include "platform/odbc/DataSourceDatabase.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

namespace {

// The open state of an editor the operator has open.
constexpr int32_t kFontEditorOpen = 1;

void ShowFontEditorMessage(const QString& text)
{
    orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(text, MB_OK | MB_ICONEXCLAMATION));
}

} // namespace

CCustomFontEditor::CCustomFontEditor(const QString& source, int32_t record, int32_t /*unused*/)
{
    IFontEditorServer* server = Service<IFontEditorServer>();
    m_session = server ? server->CreateEditor() : nullptr;
    if (!m_session) {
        ShowFontEditorMessage(QStringLiteral("Could not instantiate the CFE server.\nRe-install Orvia."));
        return;
    }
    Open(source, record);
}

CCustomFontEditor::~CCustomFontEditor() = default;

void CCustomFontEditor::Open(const QString& source, int32_t record)
{
    QString error;
    if (source.isEmpty()) {
        error = m_session->OpenFont(QString(), 0, 0);
    } else if (record >= 0) {
        // A browser record: the data source's database file goes to the
        // editor as its path.
        QString database;
        if (!GetDataSourceDatabase(source, &database))
            CLogger::Instance().Log(7, "Main", "Font editor: \"%s\" is no ODBC data source",
                                    source.toUtf8().constData());
        error = m_session->OpenRecord(database, record, 0, 0);
    } else {
        error = m_session->OpenFont(source, 0, 0);
    }
    if (!error.isEmpty())
        ShowFontEditorMessage(QStringLiteral("CFE Error: %1").arg(error));
}

bool CCustomFontEditor::IsOpen() const
{
    if (!m_session)
        return false;
    int32_t state = 0;
    return m_session->OpenState(&state).isEmpty() && state == kFontEditorOpen;
}

} // namespace orvia
