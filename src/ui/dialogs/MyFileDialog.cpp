#include "ui/dialogs/MyFileDialog.h"

#include "ui/dialogs/3DOpenGL.h"

#include "ui/controls/FillButton.h"
#include "ui/dialogs/FileDialogMemory.h"

#include "core/preferences/Preferences.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "render/Dib.h"
#include "render/TexInfo.h"
#include "render/TextureManager.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kFileDialogTitle = "Select a Graphic File";
constexpr const char* kFileDialogBackgroundTitle = "Select a Graphic File for the Background";
constexpr const char* kFileDialogTextureTitle = "Select a Texture Source";
constexpr int kFileDialogPaneSide = 128;
// The texture pool's flags for a description read only for its size.
constexpr uint32_t kFileDialogInfoFlags = 0x4200;
constexpr int32_t kFileDialogTrueColour = 24;
constexpr int32_t kFileDialogAlphaColour = 32;

const char* const kGraphicFilePairs
    = "Graphic Files (*.bmp;*.cal;*.pel;.????;*.dcx;*.dpx,*.exr,*.gif;*.jpg;*.pcd;*.pct;*.pcx;*.png;*.psd;*.rgb; "
      "*.sgi;*.tga;*.tif;*.vpb;*.xbm;*.xwd)|"
      "*.bmp;*.cal;*.pel;.????;*.dcx;*.dpx;*.exr;*.gif;*.jpg;*.pcd;*.pct;*.pcx;*.png;*.psd;*.rgb;*.sgi;*.tga;*.tif;"
      "*.vpb;*.xbm;*.xwd;|"
      "BMP (*.bmp)|*.bmp|CALS (*.cal)|*.cal|PEL (*.pel .####)|*.pel; .????|DCX (*.dcx)|*.dcx|DPX (*.dpx)|*.dpx|"
      "EXR (*.exr)|*.exr|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|PhotoCD (*.pcd)|*.pcd|PCT (*.pct)|*.pct|"
      "PCX (*.pcx)|*.pcx|PNG (*.png)|*.png|PSD (*.psd)|*.psd|SGI (*.sgi *.rgb)|*.sgi; *.rgb|Targa (*.tga)|*.tga|"
      "Tiff (*.tif)|*.tif|VPB (*.vpb)|*.vpb|XBM (*.xbm)|*.xbm|XWD (*.xwd)|*.xwd|All Files (*.*)|*.*|";
const char* const kBasicGraphicFilePairs = "Graphic files (*.bmp;*.tga;*.tif)|*.bmp;*.tga;*.tif|"
                                           "Bitmap files (*.bmp)|*.bmp|Targa files (*.tga)|*.tga|"
                                           "Tiff files (*.tif)|*.tif|";
const char* const kMovieFilePairs
    = "Movie files (*.avi;*.mov)|*.avi;*.mov|AVI files (*.avi)|*.avi|Quicktime files (*.mov)|*.mov|";
const char* const k3DObjectFilePairs = "All 3D files (*.3ds; *.prj; *.obj; *.3do; *.dae)|*.3ds;*.prj;*.obj;*.3do;*.dae|"
                                       "3D Studio files (*.3ds; *.prj)|*.3ds;*.prj|"
                                       "Pelmar 3DO files (*.3do)|*.3do|Wavefront files (*.obj)|*.obj|";

bool FileDialogNameHasExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && dot + 1 < name.size() && !name.at(dot + 1).isSpace();
}

} // namespace

CMyFileDialog::CMyFileDialog(bool open, const QString& defaultExtension, const QString& fileName, uint32_t flags,
                             const QString& filter, QWidget* parent)
    : QFileDialog(parent), m_open(open)
{
    m_memory = orvia::Service<orvia::ui::CFileDialogMemory>();
    if (!m_memory) {
        m_ownMemory = std::make_unique<orvia::ui::CFileDialogMemory>();
        m_memory = m_ownMemory.get();
    }
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    const bool mustExist = !open || (flags & kFlagFileMustExist) != 0;
    setFileMode(open && mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowTitle(QLatin1String(kFileDialogTitle));
    if (!defaultExtension.isEmpty())
        setDefaultSuffix(defaultExtension);
    if (!filter.isEmpty())
        setNameFilters(NameFiltersOf(filter));
    m_previewOn = m_memory->LastPreview();

    // Load option 0 starts where the last picture came from; otherwise, or
    // before any, in the images folder.
    const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>();
    QString start;
    if (preferences && preferences->PathLoadOption() == 0 && !m_memory->LastPictureFolder().isEmpty()) {
        start = m_memory->LastPictureFolder();
    } else if (preferences) {
        m_memory->SetLastPictureFolder(preferences->GetAssetPath(orvia::AssetKind::Images));
        start = m_memory->LastPictureFolder();
    }
    if (!start.isEmpty())
        setDirectory(start);
    if (!fileName.isEmpty())
        ResolveTypedPath(fileName);

    BuildSidePanel();
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { OnSelectionChanged(path); });
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) { OnFolderChanged(folder); });
}

CMyFileDialog::~CMyFileDialog() = default;

QStringList CMyFileDialog::NameFiltersOf(const QString& pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts.at(i);
        if (description.isEmpty())
            break;
        QStringList patterns;
        for (const QString& pattern : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty())
                patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
        }
        // Qt takes the patterns from the parentheses at the end.
        const qsizetype open = description.lastIndexOf(u'(');
        const QString label = (open > 0 ? description.left(open) : description).trimmed();
        filters << label + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

void CMyFileDialog::SetFileKind(int32_t kind, bool allow3DPreview)
{
    m_allow3DPreview = allow3DPreview;
    m_kind = kind;
    m_is3D = kind == kKind3DObject;
    switch (kind) {
    case kKindBasicGraphic:
        setNameFilters(NameFiltersOf(QLatin1String(kBasicGraphicFilePairs)));
        break;
    case kKindMovie:
        setNameFilters(NameFiltersOf(QLatin1String(kMovieFilePairs)));
        setWindowTitle(QStringLiteral("Select a Movie"));
        break;
    case kKind3DObject:
        setNameFilters(NameFiltersOf(QLatin1String(k3DObjectFilePairs)));
        setWindowTitle(QStringLiteral("Select a 3D Object"));
        break;
    case kKindOpen:
        setWindowTitle(QStringLiteral("Open"));
        break;
    default:
        m_kind = kKindGraphic;
        setNameFilters(NameFiltersOf(QLatin1String(kGraphicFilePairs)));
        break;
    }
    if (m_preview)
        m_preview->SetNonStillPreview(kind >= kKindMovie && kind <= kKindOpen);
}

void CMyFileDialog::SetBackgroundMode()
{
    m_backgroundMode = true;
    setWindowTitle(QLatin1String(kFileDialogBackgroundTitle));
}

void CMyFileDialog::SetTextureSourceTitle()
{
    setWindowTitle(QLatin1String(kFileDialogTextureTitle));
}

bool CMyFileDialog::ResolveTypedPath(const QString& path)
{
    if (path.isEmpty() || isVisible())
        return false;
    // A stored Windows path ("C:\pics\a.tga") names its file on this machine.
    const bool stored = path.contains(u'\\') || (path.size() > 1 && path.at(1) == u':');
    const QString local = stored ? QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().Resolve(path)) : path;
    const qsizetype split = local.lastIndexOf(u'/');
    if (split < 0) {
        m_fileName = local;
    } else {
        m_folder = QDir::cleanPath(QDir(directory()).absoluteFilePath(split == 0 ? QStringLiteral("/") : local.left(split)));
        m_fileName = local.mid(split + 1);
        setDirectory(m_folder);
    }
    if (!m_fileName.isEmpty())
        selectFile(m_fileName);
    return true;
}

void CMyFileDialog::SetFilter(const QString& filter, int32_t index)
{
    if (filter.isEmpty() || isVisible())
        return;
    const QStringList filters = NameFiltersOf(filter);
    setNameFilters(filters);
    if (index >= 1 && index <= filters.size())
        selectNameFilter(filters.at(index - 1));
}

void CMyFileDialog::BuildSidePanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("previewPanel"));
    m_sidePanel = panel;
    auto* column = new QVBoxLayout(panel);
    m_preview = new CFillButton;
    m_preview->setObjectName(QStringLiteral("previewPane"));
    m_preview->setFixedSize(kFileDialogPaneSide, kFileDialogPaneSide);
    m_preview->SetNonStillPreview(m_kind >= kKindMovie);
    column->addWidget(m_preview);
    m_no3DLabel = new QLabel(QStringLiteral("3D Preview not available\nduring playout"));
    m_no3DLabel->setObjectName(QStringLiteral("no3DPreview"));
    m_no3DLabel->setAlignment(Qt::AlignCenter);
    m_no3DLabel->hide();
    column->addWidget(m_no3DLabel);
    m_previewCheck = new QCheckBox(QStringLiteral("Preview"));
    m_previewCheck->setObjectName(QStringLiteral("previewCheck"));
    column->addWidget(m_previewCheck);
    m_mergeCheck = new QCheckBox(QStringLiteral("Merge Layers"));
    m_mergeCheck->setObjectName(QStringLiteral("mergeLayers"));
    column->addWidget(m_mergeCheck);
    m_stripsCheck = new QCheckBox(QStringLiteral("Import as\nTriangle Strips"));
    m_stripsCheck->setObjectName(QStringLiteral("triangleStrips"));
    m_stripsCheck->hide();
    column->addWidget(m_stripsCheck);

    auto* sizes = new QGridLayout;
    m_widthLabel = new QLabel(QStringLiteral("Width"));
    m_heightLabel = new QLabel(QStringLiteral("Height"));
    m_depthLabel = new QLabel(QStringLiteral("Depth"));
    m_depthLabel->setObjectName(QStringLiteral("depthLabel"));
    m_widthBox = new QLineEdit;
    m_widthBox->setObjectName(QStringLiteral("widthBox"));
    m_widthBox->setReadOnly(true);
    m_heightBox = new QLineEdit;
    m_heightBox->setObjectName(QStringLiteral("heightBox"));
    m_heightBox->setReadOnly(true);
    m_depthBox = new QLabel;
    m_depthBox->setObjectName(QStringLiteral("depthBox"));
    sizes->addWidget(m_widthLabel, 0, 0);
    sizes->addWidget(m_widthBox, 0, 1);
    sizes->addWidget(m_heightLabel, 1, 0);
    sizes->addWidget(m_heightBox, 1, 1);
    sizes->addWidget(m_depthLabel, 2, 0);
    sizes->addWidget(m_depthBox, 2, 1);
    column->addLayout(sizes);

    m_placement = new QGroupBox(QStringLiteral("Apply to Background"));
    m_placement->setObjectName(QStringLiteral("applyToBackground"));
    auto* placement = new QVBoxLayout(m_placement);
    m_sizeToFit = new QRadioButton(QStringLiteral("Size to Fit"));
    m_sizeToFit->setObjectName(QStringLiteral("sizeToFit"));
    m_centreButton = new QRadioButton(QStringLiteral("Center"));
    m_centreButton->setObjectName(QStringLiteral("centre"));
    placement->addWidget(m_sizeToFit);
    placement->addWidget(m_centreButton);
    column->addWidget(m_placement);
    column->addStretch(1);

    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
    else if (layout())
        layout()->addWidget(panel);

    connect(m_previewCheck, &QCheckBox::toggled, this, [this](bool on) { OnPreviewClicked(on); });
    connect(m_mergeCheck, &QCheckBox::toggled, this, [this](bool on) { m_mergeLayers = on ? 1 : 0; });
    connect(m_stripsCheck, &QCheckBox::toggled, this, [this](bool on) { m_triangleStrips = on; });
    connect(m_centreButton, &QRadioButton::clicked, this, [this] { m_centre = true; });
    connect(m_sizeToFit, &QRadioButton::clicked, this, [this] { m_centre = false; });
}

void CMyFileDialog::InitDialog()
{
    m_initialised = true;
    m_viewModeApplied = false;
    m_placement->setEnabled(m_backgroundMode);
    m_placement->setVisible(m_backgroundMode);
    // A background starts with the placement chosen last.
    m_centre = m_backgroundMode && m_memory->PlacementCentre();
    m_sizeToFit->setChecked(!m_centre);
    m_centreButton->setChecked(m_centre);
    m_preview->setVisible(!m_is3D);
    if (!m_is3D) {
        m_preview->SetFillSource(CFillButton::kModeTexture);
        m_preview->SetFrame(false);
    }
    m_no3DLabel->setVisible(m_is3D && !m_allow3DPreview);
    ShowDimensions(!m_is3D, !m_is3D && m_kind != kKindOpen);
    m_stripsCheck->setVisible(m_is3D);
    m_mergeCheck->setVisible(!m_is3D && !m_backgroundMode);
    {
        const QSignalBlocker quiet(m_mergeCheck);
        m_mergeCheck->setChecked(m_mergeLayers != 0);
    }
    m_mergeCheck->setEnabled(false);
    if (m_kind == kKindMovie)
        m_previewOn = true;
    {
        const QSignalBlocker quiet(m_previewCheck);
        m_previewCheck->setChecked(m_previewOn);
    }
    m_previewCheck->setEnabled(m_kind != kKindMovie);
    // The preview goes first to the file the caller gave.
    if (!m_fileName.isEmpty())
        OnSelectionChanged(GetSelectedPath());
}

void CMyFileDialog::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        InitDialog();
    QFileDialog::showEvent(event);
}

void CMyFileDialog::ShowDimensions(bool dimensions, bool depth)
{
    m_widthLabel->setVisible(dimensions);
    m_widthBox->setVisible(dimensions);
    m_heightLabel->setVisible(dimensions);
    m_heightBox->setVisible(dimensions);
    m_depthLabel->setVisible(depth);
    m_depthBox->setVisible(depth);
}

void CMyFileDialog::WriteDimensions()
{
    m_widthBox->setText(QString::number(m_width));
    m_heightBox->setText(QString::number(m_height));
    m_depthBox->setText(QString::number(m_depth));
}

void CMyFileDialog::ApplyViewMode()
{
    if (m_viewModeApplied)
        return;
    m_viewModeApplied = true;
    setViewMode(m_memory->DetailView() ? QFileDialog::Detail : QFileDialog::List);
}

QString CMyFileDialog::FolderPart() const
{
    return m_folder.isEmpty() ? directory().absolutePath() : m_folder;
}

void CMyFileDialog::ReadFileNameBox()
{
    const auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!box || box->text().trimmed().isEmpty())
        return;
    // Quoted names are the list's own selection text: one file is picked
    // here, the last one named.
    QString name = box->text().trimmed();
    if (name.contains(u'"')) {
        const QStringList quoted = name.split(u'"', Qt::SkipEmptyParts);
        name.clear();
        for (const QString& part : quoted) {
            if (!part.trimmed().isEmpty())
                name = part.trimmed();
        }
        if (name.isEmpty())
            return;
    }
    const qsizetype split = name.lastIndexOf(u'/');
    if (split >= 0) {
        m_folder = QDir::cleanPath(QDir(directory()).absoluteFilePath(split == 0 ? QStringLiteral("/") : name.left(split)));
        m_fileName = name.mid(split + 1);
    } else {
        m_fileName = name;
    }
}

void CMyFileDialog::UpdateFolderAndName()
{
    const QString folder = directory().absolutePath();
    if (!m_fileName.isEmpty() && !FileDialogNameHasExtension(m_fileName)) {
        const QDir listed(m_folder.isEmpty() ? folder : m_folder);
        if (!QFileInfo(listed.filePath(m_fileName)).isFile()) {
            // A name typed without its extension: the selected item of that
            // name, else the first file of the name with any extension.
            QString resolved;
            for (const QString& selected : selectedFiles()) {
                const QFileInfo info(selected);
                if (info.isFile() && info.completeBaseName() == m_fileName) {
                    resolved = info.fileName();
                    break;
                }
            }
            if (resolved.isEmpty()) {
                const QStringList matches = listed.entryList({m_fileName + QStringLiteral(".*")}, QDir::Files, QDir::Name);
                if (!matches.isEmpty())
                    resolved = matches.first();
            }
            if (!resolved.isEmpty())
                m_fileName = resolved;
        }
    }
    if (m_folder.isEmpty())
        m_folder = folder;
}

void CMyFileDialog::OnFolderChanged(const QString& folder)
{
    m_folder = QDir::cleanPath(folder);
}

QString CMyFileDialog::GetSelectedPath() const
{
    if (!isVisible() && !m_fullPath.isEmpty())
        return m_fullPath;
    if (m_fileName.isEmpty())
        return selectedFiles().isEmpty() ? QString() : selectedFiles().first();
    if (m_fileName.startsWith(u'/'))
        return m_fileName;
    QString folder = FolderPart();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + m_fileName;
}

void CMyFileDialog::ReadDimensions(const QString& path, int32_t* width, int32_t* height, int32_t* depth)
{
    *width = 0;
    *height = 0;
    *depth = 0;
    int32_t fileWidth = 0;
    int32_t fileHeight = 0;
    int32_t fileDepth = 0;
    if (CDib::DibSize(path, &fileWidth, &fileHeight, &fileDepth)) {
        *width = fileWidth;
        *height = fileHeight;
        *depth = std::max(fileDepth, kFileDialogTrueColour);
        return;
    }
    TexInfo info;
    if (orvia::ServiceOrDefault<CTextureManager>().GetTexInfoDefault(&info, path, kFileDialogInfoFlags) && info.HasSize()) {
        *width = info.nWidth;
        *height = info.nHeight;
        *depth = kFileDialogAlphaColour;
    }
}

void CMyFileDialog::PreviewInPane(const QString& path)
{
    m_preview->show();
    m_preview->SetTexture(path, 0, true);
    m_preview->GetImageInfo(&m_width, &m_height, &m_depth);
}

void CMyFileDialog::OnSelectionChanged(const QString& path)
{
    ApplyViewMode();
    const QFileInfo info(path);
    if (info.isFile()) {
        m_folder = info.absolutePath();
        m_fileName = info.fileName();
    }
    ReadFileNameBox();
    UpdateFolderAndName();
    const QString selected = info.isFile() ? info.absoluteFilePath() : GetSelectedPath();
    if (selected.isEmpty() || !QFileInfo(selected).isFile())
        return;
    m_previewed = selected;
    m_width = 0;
    m_height = 0;
    m_depth = 0;
    bool dimensions = !m_is3D && (m_kind == kKindGraphic || m_kind == kKindMovie);
    bool depth = dimensions;
    if (dimensions && selected.size() > 3) {
        const bool psd = selected.right(3).compare(QLatin1String("psd"), Qt::CaseInsensitive) == 0;
        m_mergeCheck->setEnabled(psd);
        if (psd && m_firstPsdPending) {
            m_firstPsdPending = false;
            m_mergeCheck->setChecked(false);
            m_mergeLayers = 0;
        }
    }
    if (!m_previewOn) {
        if (!m_is3D && m_kind != kKindOpen)
            ReadDimensions(selected, &m_width, &m_height, &m_depth);
    } else if (m_is3D) {
        ShowPreview3D(selected);
    } else {
        PreviewInPane(selected);
        depth = m_kind != kKindOpen;
    }
    ShowDimensions(dimensions, depth);
    m_acceptable = !(m_kind == kKindMovie && m_height > kMaxMovieHeight);
    WriteDimensions();
}

void CMyFileDialog::OnPreviewClicked(bool on)
{
    m_previewOn = on;
    if (!m_is3D) {
        if (on) {
            const QString path = GetSelectedPath();
            if (QFileInfo(path).isFile()) {
                PreviewInPane(path);
                WriteDimensions();
            }
            if (m_kind != kKindMovie)
                ShowDimensions(m_widthBox->isVisible(), m_kind != kKindOpen);
        } else {
            m_preview->SetTexture(QString(), 0, false);
        }
    } else if (on) {
        ShowPreview3D(GetSelectedPath());
    } else {
        DestroyPreview3D();
    }
    m_memory->SetLastPreview(on);
}

bool CMyFileDialog::ShowPreview3D(const QString& path)
{
    DestroyPreview3D();
    if (!m_allow3DPreview || !m_sidePanel)
        return false;
    m_previewCheck->setEnabled(false);
    m_preview3D = new C3DOpenGL(path, m_sidePanel);
    if (auto* column = qobject_cast<QVBoxLayout*>(m_sidePanel->layout()))
        column->insertWidget(column->indexOf(m_preview), m_preview3D);
    m_preview3D->show();
    m_previewCheck->setEnabled(true);
    return m_preview3D != nullptr;
}

void CMyFileDialog::DestroyPreview3D()
{
    delete m_preview3D;
    m_preview3D = nullptr;
}

void CMyFileDialog::reject()
{
    DestroyPreview3D();
    QFileDialog::reject();
}

void CMyFileDialog::accept()
{
    if (!m_open) {
        QFileDialog::accept();
        return;
    }
    ReadFileNameBox();
    UpdateFolderAndName();
    const QString path = GetSelectedPath();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        // A folder opens, a missing file is the list's own complaint.
        QFileDialog::accept();
        return;
    }
    if (path != m_previewed)
        OnSelectionChanged(path);
    if (!m_acceptable) {
        orvia::PromptRequest request = orvia::PromptRequest::FromType(
            QStringLiteral("This Movie Exceeds Maximum Height Restrictions and cannot be used!\n\n"
                           "Height cannot exceed %1 scanlines")
                .arg(kMaxMovieHeight),
            orvia::MB_OK | orvia::MB_ICONERROR);
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        return;
    }
    m_memory->SetDetailView(viewMode() == QFileDialog::Detail);
    m_fullPath = info.absoluteFilePath();
    DestroyPreview3D();
    QDialog::accept();
}

QString CMyFileDialog::ChooseFile(QWidget* parent, int32_t kind, const QString& current, const QString& filter,
                                  const QString& title)
{
    CMyFileDialog dialog(true, QString(), QString(), 0, QString(), parent);
    dialog.SetFileKind(kind, true);
    if (!filter.isEmpty())
        dialog.SetFilter(filter, 1);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (!current.isEmpty())
        dialog.ResolveTypedPath(current);
    return dialog.DoModal() == orvia::IDOK ? dialog.GetSelectedPath() : QString();
}

int CMyFileDialog::DoModal()
{
    m_memory->SetDialogOpen(true);
    int result = orvia::IDCANCEL;
    for (;;) {
        m_initialised = false;
        m_fullPath.clear();
        const int shown = exec();
        if (shown != QDialog::Accepted)
            break;
        if (!m_open || m_fullPath.isEmpty()) {
            // A save dialog, or a name the list took as it stands.
            const QStringList chosen = selectedFiles();
            m_fullPath = chosen.isEmpty() ? QString() : chosen.first();
        }
        if (m_fullPath.isEmpty())
            break;
        if (!m_acceptable)
            continue;
        if (m_kind == kKindGraphic)
            m_memory->SetLastPictureFolder(QFileInfo(m_fullPath).absolutePath());
        // The next background starts with this placement.
        if (m_backgroundMode)
            m_memory->SetPlacementCentre(m_centre);
        result = orvia::IDOK;
        break;
    }
    m_memory->SetDialogOpen(false);
    return result;
}
