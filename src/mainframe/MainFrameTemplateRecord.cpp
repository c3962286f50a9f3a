// CMainFrame as the template data recorder: the canvas read from a template
// data message written back as one, with the text of its fields as they
// stand now.

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "document/message/TemplateDataCommand.h"
#include "mainframe/RemoteFieldWalk.h"
#include "platform/log/Logger.h"
#include "platform/registry/AtomicFile.h"
#include "remote/TemplateDataFile.h"
#include "remote/VLErrors.h"
#include "text/window/Window2D.h"

#include <QFileInfo>

namespace orvia {

namespace {

// The field's value: a text window's text; other fields keep theirs (empty).
QString FieldValue(CPrimitive& field)
{
    QString value;
    if (auto* window = dynamic_cast<CWindow2D*>(&field); window && CRemoteFieldWalk::IsTextWindowField(field))
        CTimelineDoc::CopyTextOf(*window, CTimelineDoc::kCopyAllText, &value);
    return value;
}

bool NeedsWideText(const QStringList& values)
{
    for (const QString& value : values) {
        if (QString::fromLatin1(value.toLatin1()) != value)
            return true;
    }
    return false;
}

// The data part of the file: each value behind a separator, then the closing
// "\\"; UTF-16 (little-endian) for wide text, else single bytes.
std::string DataPart(const QStringList& values, bool wide)
{
    QString data;
    for (const QString& value : values)
        data += QLatin1Char('\\') + value;
    data += QStringLiteral("\\\\");
    if (!wide)
        return data.toLatin1().toStdString();
    std::string bytes;
    for (const QChar c : data) {
        bytes.push_back(static_cast<char>(c.unicode() & 0xFF));
        bytes.push_back(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

QString CMainFrame::GetTemplateName() const
{
    const CTimelineDoc* document = Document();
    if (!document || m_templateDataName.isEmpty() || m_templateDescriptionName.isEmpty())
        return {};
    // The canvas has moved on to another message since.
    if (QFileInfo(document->GetMessageFile()) != QFileInfo(m_templateDataName))
        return {};
    return m_templateDescriptionName;
}

int32_t CMainFrame::SaveTemplateData(const QString& templateName, const QString& file)
{
    CTimelineDoc* document = Document();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (!scene || file.isEmpty())
        return vexlan::kInvalidOperation;
    QStringList values;
    for (CPrimitive* field : CRemoteFieldWalk::Collect(*scene, m_preferences->VlOrder()))
        values.append(FieldValue(*field));
    QString refused;
    if (!BuildTemplateDataCommand(templateName, file, values, &refused)) {
        CLogger::Instance().Log(7, "Main", "Template data message %s refused: %s", file.toUtf8().constData(),
                                refused.toUtf8().constData());
        return vexlan::kBadFormat;
    }
    const bool wide = NeedsWideText(values);
    const std::string target = QFileInfo(file).completeBaseName().toUtf8().toStdString();
    const std::string bytes =
        vexlan::BuildTemplateDataFile(target, templateName.toUtf8().toStdString(), DataPart(values, wide), wide);
    std::string error;
    if (!AtomicFile::Write(file.toStdString(), bytes, &error)) {
        CLogger::Instance().Log(7, "Main", "Cannot write template data message %s: %s", file.toUtf8().constData(),
                                error.c_str());
        return vexlan::kFileExists;
    }
    CLogger::Instance().Log(1, "Automation", "Template data message %s saved (%d fields)", file.toUtf8().constData(),
                            static_cast<int32_t>(values.size()));
    return 0;
}

} // namespace orvia
