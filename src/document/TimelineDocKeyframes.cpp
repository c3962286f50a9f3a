// The canvas document's keyframe files (".kyf": the timing and keys of the
// timeline set's nodes, docs/formats/keyframe-file.md) and default-effect
// files (the "CutEffects" settings as registry text behind a two-word
// header).

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/ports/DocumentChoices.h"
#include "document/ports/MessageFrame.h"
#include "output/manager/CutEffectSettings.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/OutputStartupServices.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/registry/AtomicFile.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kKeyframeVersion = 2;
constexpr uint16_t kEffectsVersion = 1;
constexpr uint16_t kEffectsMagic = 0x4658;
const QString kCutEffectsKey = QStringLiteral("CutEffects");

// One node's record, read completely before anything is applied.
struct KeyframeRecord
{
    int32_t start = 0;
    int32_t end = 0;
    std::unique_ptr<CTransformation> transformation;
};

std::vector<CNode*> TimelineSet(CTimelineDoc& doc, CSceneGraph* scene)
{
    std::vector<CNode*> nodes;
    for (CNode* node = doc.GetNextTimelineNode(nullptr, scene); node; node = doc.GetNextTimelineNode(node, scene))
        nodes.push_back(node);
    return nodes;
}

// A new file of our own for registry text in the temporary folder: made
// by mkstemp (a name nobody can know beforehand, mode 0600), so that no file
// or link planted in a shared folder is written or read in its place.
// Empty when none could be made.
std::string TemporaryRegPath()
{
    const std::string pattern = orvia::ServiceOrDefault<orvia::PathService>().TempFolder() + "/orvia-DefaultFx-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        CLogger::Instance().Log(7, "Main", "Cannot make a temporary file in %s", pattern.c_str());
        return {};
    }
    ::close(fd);
    return name.data();
}

// The keyframe-file dialog's request.
orvia::FileChoiceRequest KeyframeFileRequest(bool save, const QString& folder)
{
    orvia::FileChoiceRequest request;
    request.save = save;
    request.title = save ? QStringLiteral("Select a Keyframe File to save") : QStringLiteral("Select a Keyframe File to load");
    request.filter = QStringLiteral("Keyframe file (*.kyf)");
    request.defaultExtension = QStringLiteral("kyf");
    request.folder = folder;
    return request;
}

} // namespace

// The keyframe-file body.
void CTimelineDoc::SerializeTimeline(CArchive& ar)
{
    CSceneGraph* scene = m_state->m_targetScene ? m_state->m_targetScene : GetCurrentScene();
    m_state->m_targetScene = nullptr;
    if (!scene)
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                QStringLiteral("there is no scene for the keyframe file"));
    const std::vector<CNode*> nodes = TimelineSet(*this, scene);
    if (ar.IsStoring()) {
        ar << kKeyframeVersion << static_cast<uint32_t>(nodes.size());
        for (CNode* node : nodes) {
            CTransformation* transformation = node->GetTransformation();
            if (!transformation)
                throw CArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                        QStringLiteral("node %1 has no transformation").arg(node->GetId()));
            ar << node->GetStartFrame() << node->GetEndFrame();
            transformation->Serialize(ar);
        }
        return;
    }
    uint32_t version = 0;
    uint32_t count = 0;
    ar >> version >> count;
    if (version > kKeyframeVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("keyframe file version %1 is newer than this program reads").arg(version));
    // The whole file is read before a node changes: a damaged file changes nothing.
    std::vector<KeyframeRecord> records;
    for (std::size_t i = 0; i < nodes.size() && i < count; ++i) {
        CTransformation* active = nodes[i]->GetTransformation();
        KeyframeRecord record;
        record.transformation = active ? std::make_unique<CTransformation>(*active) : std::make_unique<CTransformation>();
        if (version >= 2) {
            ar >> record.start >> record.end;
            record.transformation->Serialize(ar);
        } else {
            record.transformation->Serialize(ar);
            ar >> record.start >> record.end;
        }
        records.push_back(std::move(record));
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        CNode* node = nodes[i];
        delete node->ReplaceActiveTransformation(records[i].transformation.release(), false);
        node->SetStartFrame(records[i].start, true);
        node->InvalidateStateCaches();
        UpdateAllViews(nullptr, orvia::hint::kKeysChanged, node);
    }
    // The new timing shows from its first frame.
    if (CCurrentTime* time = orvia::Service<CCurrentTime>())
        time->SetAnimationLength(nullptr, 0, false, nullptr);
}

// The "CutEffects" settings as a default-effect file; loading imports
// only keys under "CutEffects" and refuses a file that names any other,
// and every output then takes the imported default effects.
bool CTimelineDoc::SaveDefaultEffects(const QString& path)
{
    const std::string temporary = TemporaryRegPath();
    if (temporary.empty())
        return false;
    try {
        std::string error;
        if (!orvia::ServiceOrDefault<CRegistryStore>().ExportKey(kCutEffectsKey, temporary, &error)) {
            CLogger::Instance().Log(7, "Main", "Cannot export the default effects: %s", error.c_str());
            ::unlink(temporary.c_str());
            return false;
        }
        QFile exported(QString::fromStdString(temporary));
        if (!exported.open(QIODevice::ReadOnly)) {
            ::unlink(temporary.c_str());
            return false;
        }
        const QByteArray text = exported.readAll();
        exported.close();
        ::unlink(temporary.c_str());
        CMemFile memory;
        CArchive ar(&memory, CArchive::store);
        ar << kEffectsVersion << kEffectsMagic;
        ar.Write(text.constData(), static_cast<std::size_t>(text.size()));
        ar.Close();
        // Over the old file in one step: a failed write keeps the old one.
        const auto data = memory.GetData();
        error.clear();
        if (!orvia::AtomicFile::Write(path.toStdString(),
                                      std::string(reinterpret_cast<const char*>(data.data()), data.size()), &error)) {
            CLogger::Instance().Log(7, "Main", "Cannot save the default effects to %s: %s", path.toUtf8().constData(),
                                    error.c_str());
            return false;
        }
        return true;
    } catch (const CException& e) {
        CLogger::Instance().Log(7, "Main", "Cannot save the default effects to %s: %s", path.toUtf8().constData(),
                                e.GetErrorMessage().toUtf8().constData());
        return false;
    }
}

// Imports the registry text in-process through the settings store, and only
// when it sets nothing but the cut effects' own values of the "CutEffects"
// key, each typed and within its range (CutEffectSettings.h): an effect
// file cannot change any other setting, nor give an effect a value it
// cannot use.
bool CTimelineDoc::LoadDefaultEffects(const QString& path)
{
    QByteArray text;
    try {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        uint16_t version = 0;
        uint16_t magic = 0;
        ar >> version >> magic;
        if (magic != kEffectsMagic)
            return false;
        char buffer[4096];
        for (std::size_t got; (got = ar.Read(buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<qsizetype>(got));
    } catch (const CException& e) {
        CLogger::Instance().Log(7, "Main", "Cannot read the default effects from %s: %s", path.toUtf8().constData(),
                                e.GetErrorMessage().toUtf8().constData());
        return false;
    }
    std::string error;
    const auto document = orvia::RegFile::Parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), &error);
    if (!document) {
        CLogger::Instance().Log(7, "Main", "Default effects of %s refused: %s", path.toUtf8().constData(), error.c_str());
        return false;
    }
    if (document->outsideKeys > 0) {
        CLogger::Instance().Log(7, "Main", "Default effects of %s refused: keys outside the product key",
                                path.toUtf8().constData());
        return false;
    }
    // Only the cut effects' own values of the "CutEffects" key itself, each
    // of its type and in its range; anything else refuses the whole file.
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    orvia::RegKey group = store.GetKey(kCutEffectsKey).value_or(orvia::RegKey(kCutEffectsKey));
    for (const orvia::RegOperation& operation : document->operations) {
        const QString where = operation.key.join(QLatin1Char('\\'));
        const bool ownKey = operation.key.size() == 1 && operation.key.front().compare(kCutEffectsKey, Qt::CaseInsensitive) == 0;
        QString reason;
        if (!ownKey) {
            reason = QStringLiteral("key \"%1\" is not CutEffects").arg(where);
        } else if (operation.kind == orvia::RegOperation::Kind::SetValue) {
            if (orvia::IsCutEffectSetting(operation.name, operation.value, &reason)) {
                group.SetValue(operation.name, operation.value);
                continue;
            }
        } else if (operation.kind == orvia::RegOperation::Kind::CreateKey) {
            continue;
        } else {
            reason = QStringLiteral("it deletes from CutEffects");
        }
        CLogger::Instance().Log(7, "Main", "Default effects of %s refused: %s", path.toUtf8().constData(),
                                reason.toUtf8().constData());
        return false;
    }
    if (!store.ReplaceKey(kCutEffectsKey, group)) {
        CLogger::Instance().Log(7, "Main", "Default effects of %s not imported", path.toUtf8().constData());
        return false;
    }
    // Every frame buffer from 1 on takes the imported defaults at once.
    if (auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(m_state->m_frameBuffers.get()))
        orvia::COutputStartupServices(*manager).LoadDefaultCutEffects(true, manager->GetCount() - 1);
    return true;
}

// Writes / reads the timeline set's keys (".kyf"). A keyframe file is read
// completely before any node changes; versions above 2 are refused.
bool CTimelineDoc::SaveTimelineFile(const QString& path)
{
    m_state->m_timelineOnly = true;
    bool saved = false;
    try {
        WriteMessageFile(path);
        saved = true;
    } catch (const CException& e) {
        CLogger::Instance().Log(7, "Main", "Cannot save timeline to %s: %s", path.toUtf8().constData(),
                                e.GetErrorMessage().toUtf8().constData());
    }
    m_state->m_timelineOnly = false;
    if (saved)
        Frame().ShowStatusText(QStringLiteral("File saved to %1").arg(path));
    else
        ShowMessage(QStringLiteral("Cannot save timeline to %1").arg(path));
    return saved;
}

bool CTimelineDoc::OpenTimelineFile(const QString& path)
{
    if (path.section(QLatin1Char('.'), -1).compare(QStringLiteral("kyf"), Qt::CaseInsensitive) != 0)
        return false;
    m_state->m_timelineOnly = true;
    bool read = false;
    try {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = this;
        ar.m_strFileName = path;
        SerializeMessage(ar);
        read = true;
    } catch (const CException& e) {
        CLogger::Instance().Log(7, "Main", "Cannot load timeline to %s: %s", path.toUtf8().constData(),
                                e.GetErrorMessage().toUtf8().constData());
    }
    m_state->m_timelineOnly = false;
    if (read) {
        SetModified(true);
        Frame().ShowStatusText(QStringLiteral("Timeline loaded from %1").arg(path));
    } else {
        ShowMessage(QStringLiteral("Cannot load timeline to %1").arg(path));
    }
    return read;
}

// Save / Load Keyframe File: the file chosen in the dialog service's
// file dialog, which opens in the folder used last (at first the
// effects folder); false when cancelled or when it failed. A load reads
// only a file whose extension is "kyf" (any case).
bool CTimelineDoc::SaveKeyframeFile()
{
    return ChooseAndRunKeyframeFile(true);
}

bool CTimelineDoc::LoadKeyframeFile()
{
    return ChooseAndRunKeyframeFile(false);
}

bool CTimelineDoc::ChooseAndRunKeyframeFile(bool save)
{
    if (m_state->m_keyframeFolder.isEmpty())
        m_state->m_keyframeFolder = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().EffectsFolder());
    orvia::IDocumentDialogs* dialogs = orvia::Service<orvia::IDocumentDialogs>();
    const QString path = dialogs ? dialogs->ChooseFile(KeyframeFileRequest(save, m_state->m_keyframeFolder)) : QString();
    if (path.isEmpty())
        return false;
    if (!save && QFileInfo(path).suffix().toLower() != QLatin1String("kyf"))
        return false;
    const bool done = save ? SaveTimelineFile(path) : OpenTimelineFile(path);
    if (done)
        m_state->m_keyframeFolder = QFileInfo(path).absolutePath();
    return done;
}
