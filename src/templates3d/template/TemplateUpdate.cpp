// C3DTemplate: the update path of automation and template data: new rich
// text, read from a text, from a file or merged from a paragraph, laid out
// and, on air, handed to the text manager to follow the text shown.

#include "templates3d/template/Template3D.h"

#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "templates3d/ports/TemplateMediaFolders.h"
#include "text/richtext/RichTextPara.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The folders whose files an update may read: the message and template
// data, the pictures and the movies.
const char* const kUpdateFolderCategories[] = {"MESSAGES", "TEMPLATES", "IMAGES", "MOVIES"};

bool UpdateFileIsInFolder(const QString& canonicalFile, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && canonicalFile.startsWith(root + QLatin1Char('/'));
}

} // namespace

bool C3DTemplate::ReadUpdateFile(const QString& path, QByteArray* text) const
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !info.isFile() || info.size() > static_cast<qint64>(orvia::kMaxRtfInputBytes)) {
        CLogger::Instance().Log(7, "TextOps", "3D template update: %s is not a readable text file",
                                path.toUtf8().constData());
        return false;
    }
    const orvia::ITemplateMediaFolders* folders = orvia::Service<orvia::ITemplateMediaFolders>();
    bool allowed = false;
    for (const char* category : kUpdateFolderCategories)
        allowed = allowed || (folders && UpdateFileIsInFolder(canonical, folders->GetMediaFolder(QString::fromLatin1(category))));
    if (!allowed) {
        CLogger::Instance().Log(7, "TextOps", "3D template update: %s lies outside the data and media folders",
                                path.toUtf8().constData());
        return false;
    }
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly)) {
        CLogger::Instance().Log(7, "TextOps", "3D template update: %s cannot be opened", path.toUtf8().constData());
        return false;
    }
    *text = file.read(static_cast<qint64>(orvia::kMaxRtfInputBytes));
    return true;
}

int32_t C3DTemplate::Update(int32_t region, int32_t source, int32_t operation, void* data)
{
    CPrimitive::Update(region, source, operation, data);
    if (!data)
        return orvia::E_POINTER;
    switch (source) {
    case kUpdateRtfText: {
        const HRESULT parsed = ParseRtf(static_cast<const char*>(data));
        RefreshPlainText();
        return parsed;
    }
    case kUpdateRtfFile: {
        QByteArray text;
        if (!ReadUpdateFile(QString::fromUtf8(static_cast<const char*>(data)), &text))
            return orvia::E_INVALIDARG;
        const HRESULT parsed = ParseRtf(text.constData(), static_cast<size_t>(text.size()));
        RefreshPlainText();
        return parsed;
    }
    case kUpdateParagraph:
        RelayoutNow(std::make_unique<CRichTextPara>(*static_cast<const CRichTextPara*>(data)));
        UpdateTextManager();
        return orvia::S_OK;
    default:
        return orvia::E_INVALIDARG;
    }
}
