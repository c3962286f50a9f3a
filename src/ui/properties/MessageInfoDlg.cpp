#include "ui/properties/MessageInfoDlg.h"

#include "document/TimelineDoc.h"
#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "scene/graph/SceneGraph.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <array>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

namespace orvia::ui {

namespace {

constexpr size_t kMessageInfoTimeLength = 80;
constexpr uint64_t kMessageInfoKilobyte = 1024;

} // namespace

QString CMessageInfoDlg::SizeText(uint64_t bytes)
{
    return QString::asprintf("%llu KB (%llu bytes)", static_cast<unsigned long long>(bytes / kMessageInfoKilobyte),
                             static_cast<unsigned long long>(bytes));
}

QString CMessageInfoDlg::TimeText(int64_t seconds)
{
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&when, &local))
        return {};
    std::array<char, kMessageInfoTimeLength> text{};
    const size_t length = std::strftime(text.data(), text.size(), "%c", &local);
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(length));
}

CMessageInfoDlg::FileTimes CMessageInfoDlg::ReadFileTimes(const std::string& path)
{
    FileTimes times;
    struct statx status{};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return times;
    // A file system without birth times gives the last status change.
    times.created = (status.stx_mask & STATX_BTIME) ? status.stx_btime.tv_sec : status.stx_ctime.tv_sec;
    times.modified = status.stx_mtime.tv_sec;
    times.accessed = status.stx_atime.tv_sec;
    times.size = status.stx_size;
    return times;
}

MessageInfoFields CMessageInfoDlg::FillFromDocument(CTimelineDoc* document)
{
    MessageInfoFields fields;
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (!scene) {
        const QString load = QString::fromLatin1(kLoadFirst);
        for (QString* field : {&fields.location, &fields.size, &fields.created, &fields.modified, &fields.accessed,
                               &fields.lastSavedIn, &fields.resolution, &fields.pixelAspect, &fields.frameRate})
            *field = load;
        return fields;
    }
    const QString file = document->GetMessageFile();
    if (file.isEmpty()) {
        const QString save = QString::fromLatin1(kSaveFirst);
        for (QString* field : {&fields.location, &fields.size, &fields.created, &fields.modified, &fields.accessed})
            *field = save;
    } else {
        fields.location = file;
        const FileTimes times = ReadFileTimes(file.toStdString());
        fields.size = SizeText(times.size);
        fields.created = TimeText(times.created);
        fields.modified = TimeText(times.modified);
        fields.accessed = TimeText(times.accessed);
    }
    if (auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(scene->GetFrameBuffer())) {
        CS format;
        buffer->GetResolution(&format);
        fields.resolution = QString::asprintf("%d x %d", format.width, format.height);
        fields.pixelAspect = QString::asprintf("%.3f", format.GetPixelAspect());
        fields.frameRate = QString::asprintf("%.2f fps", static_cast<double>(format.frameRate));
    }
    QString version;
    if (scene->GetVersionAndBuild(&version))
        fields.lastSavedIn = version;
    return fields;
}

CMessageInfoDlg::CMessageInfoDlg(const MessageInfoFields& fields, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setObjectName(QString::fromLatin1(kTitle));
    m_rows = {
        {QStringLiteral("Location:"), fields.location},
        {QStringLiteral("Size:"), fields.size},
        {QStringLiteral("Created:"), fields.created},
        {QStringLiteral("Modified:"), fields.modified},
        {QStringLiteral("Accessed:"), fields.accessed},
        {QStringLiteral("Last Saved In:"), fields.lastSavedIn},
        {QStringLiteral("Native Resolution:"), fields.resolution},
        {QStringLiteral("Pixel Aspect:"), fields.pixelAspect},
        {QStringLiteral("Frame Rate:"), fields.frameRate},
    };
    constexpr size_t kGeneralRows = 5;
    auto* general = new QGroupBox(QStringLiteral("General"), this);
    auto* own = new QGroupBox(QStringLiteral("Orvia"), this);
    auto* generalForm = new QFormLayout(general);
    auto* ownForm = new QFormLayout(own);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        QFormLayout* form = i < kGeneralRows ? generalForm : ownForm;
        QWidget* value = nullptr;
        if (i == 0) {
            auto* location = new QLineEdit(m_rows[i].second, this);
            location->setReadOnly(true);
            value = location;
        } else {
            value = new QLabel(m_rows[i].second, this);
        }
        value->setObjectName(m_rows[i].first);
        form->addRow(m_rows[i].first, value);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* column = new QVBoxLayout(this);
    column->addWidget(general);
    column->addWidget(own);
    column->addWidget(buttons);
}

} // namespace orvia::ui
