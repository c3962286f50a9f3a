// CMainFrame as the template data recorder: the canvas read from a template
// data message written back as one, with the values of its fields as they
// stand now (text windows' texts, 3D templates' texts, picture and movie
// files), in the order a read fills them.

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "document/message/TemplateDataCommand.h"
#include "mainframe/RemoteFieldWalk.h"
#include "platform/log/Logger.h"
#include "platform/registry/AtomicFile.h"
#include "remote/TemplateDataFile.h"
#include "remote/VLErrors.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/TemplateDataList.h"
#include "scene/node/Node.h"
#include "scene/ports/TemplateFieldRoles.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

#include <QFileInfo>

#include <unordered_map>
#include <utility>
#include <vector>

namespace orvia {

namespace {

using TemplateRecordValues = std::unordered_map<const CPrimitive*, QString>;

// The values of the scene's objects that take remote updates (a 3D
// template's text, a picture's or a movie's file), by the object each is
// of; a movie's also stands for its picture. A file that is not there is
// stored as no value.
TemplateRecordValues TemplateRecordCollectedValues(CSceneGraph& scene)
{
    TemplateRecordValues byObject;
    // The collection marks what it collects; a save leaves the objects'
    // marks as the last field collection left them.
    std::vector<std::pair<CPrimitive*, bool>> marks;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (CPrimitive* primitive = node->GetPrimitive())
            marks.emplace_back(primitive, primitive->IsTemplateCollected());
    }
    CTemplateDataList list;
    QStringList values;
    QStringList names;
    QStringList kinds;
    std::vector<CPrimitive*> sources;
    const bool found = list.CollectUpdateValues(scene, values, names, kinds, CTemplateDataList::kFlat, &sources);
    for (const auto& [primitive, mark] : marks)
        primitive->SetTemplateCollected(mark);
    if (!found)
        return byObject;
    for (size_t i = 0; i < sources.size() && i < static_cast<size_t>(values.size()); ++i) {
        const CPrimitive* source = sources[i];
        QString value = values[static_cast<qsizetype>(i)];
        if (source->GetTypeId() != ptype::Template3D && value == QLatin1String(" "))
            value.clear();
        byObject.emplace(source, value);
        if (const auto* role = dynamic_cast<const ITemplateValueRole*>(source); role && role->GetTemplateTarget())
            byObject.emplace(role->GetTemplateTarget(), value);
    }
    return byObject;
}

// The field's value: a text window's text (all its fields); any other
// field the value collected for it, else none.
QString FieldValue(CPrimitive& field, const TemplateRecordValues& collected)
{
    QString value;
    if (auto* window = dynamic_cast<CWindow2D*>(&field); window && CRemoteFieldWalk::IsTextWindowField(field)) {
        CTimelineDoc::CopyTextOf(*window, CTimelineDoc::kCopyAllText, &value);
        return value;
    }
    if (const auto found = collected.find(&field); found != collected.end())
        value = found->second;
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
    // The fields in the order a read fills them; the text windows' values
    // are their texts, every other field's what the template data list
    // collects of it.
    const TemplateRecordValues collected = TemplateRecordCollectedValues(*scene);
    QStringList values;
    for (CPrimitive* field : CRemoteFieldWalk::Collect(*scene, m_preferences->VlOrder()))
        values.append(FieldValue(*field, collected));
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
