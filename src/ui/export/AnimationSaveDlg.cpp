#include "ui/export/AnimationSaveDlg.h"

#include "document/export/FileSaveRegistry.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace orvia::ui {

namespace {

// What outlives one dialog: the file type chosen (its filter's index) and
// the folder of the last export (user-interface thread only).
int32_t g_saveAnimationSelection = 0;
QString g_saveAnimationFolder;

// A default extension is at most three characters.
constexpr qsizetype kSaveAnimationExtensionLength = 3;
// A message number's file name is eight digits.
constexpr qsizetype kSaveAnimationNumberDigits = 8;

// Capability masks of the kinds (the other kinds are stills).
constexpr uint32_t kSaveAnimationQuickTimeMask = 0x37E;
constexpr uint32_t kSaveAnimationMovieMask = 0x37F;
constexpr uint32_t kSaveAnimationBitmapMask = 0x378;
constexpr uint32_t kSaveAnimationTiffMask = 0x3FA;
constexpr uint32_t kSaveAnimationStillMask = 0x37A;
constexpr int32_t kSaveAnimationBitmapKind = 4;

bool AllDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

QString SaveAnimationExtension(const ExportFileType& row)
{
    return row.extension.left(kSaveAnimationExtensionLength);
}

} // namespace

uint32_t CAnimationSaveDlg::CapabilityMask(int32_t kind)
{
    switch (kind) {
    case CExportFileTypes::kMessageKind:
    case CExportFileTypes::kEffectsKind:
        return 0;
    case CExportFileTypes::kQuickTimeKind:
        return kSaveAnimationQuickTimeMask;
    case CExportFileTypes::kAviKind:
    case CExportFileTypes::kPluginKind:
        return kSaveAnimationMovieMask;
    case kSaveAnimationBitmapKind:
        return kSaveAnimationBitmapMask;
    case CExportFileTypes::kTiffKind:
        return kSaveAnimationTiffMask;
    default:
        return kSaveAnimationStillMask;
    }
}

bool CAnimationSaveDlg::IsAnimationKind(int32_t kind)
{
    return kind == CExportFileTypes::kMessageKind || kind == CExportFileTypes::kEffectsKind ||
           kind == CExportFileTypes::kQuickTimeKind || kind == CExportFileTypes::kAviKind ||
           kind == CExportFileTypes::kPluginKind;
}

QStringList CAnimationSaveDlg::FilterList(const std::vector<ExportFileType>& rows)
{
    QStringList filters;
    for (const ExportFileType& row : rows)
        filters.append(QStringLiteral("%1 (*.%2)").arg(row.description, row.extension));
    return filters;
}

CAnimationSaveDlg::CAnimationSaveDlg(const SaveAsSetup& setup, QWidget* parent)
    : QFileDialog(parent, QStringLiteral("Save Animation")), m_setup(setup), m_rows(ExportFileTypesOrDefault().Rows())
{
    setObjectName(QStringLiteral("SaveAnimation"));
    // Our own dialog: the options sit under its rows on every desktop.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    m_filters = FilterList(m_rows);
    setNameFilters(m_filters);
    // "All Files" (the last row) or beyond: the message type.
    if (g_saveAnimationSelection < 0 || g_saveAnimationSelection >= static_cast<int32_t>(m_rows.size()) - 1) {
        g_saveAnimationSelection = 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].kind == CExportFileTypes::kMessageKind) {
                g_saveAnimationSelection = static_cast<int32_t>(i);
                break;
            }
        }
    }
    if (!m_filters.isEmpty())
        selectNameFilter(m_filters.at(g_saveAnimationSelection));
    if (!setup.automated) {
        const QString folder = g_saveAnimationFolder.isEmpty() ? setup.folder : g_saveAnimationFolder;
        if (!folder.isEmpty())
            setDirectory(folder);
    }
    const uint32_t stored = CFileSaveRegistry::ReadFileSaveSettings();
    m_matte = (stored & AnimationSaveParams::kMatte) != 0;
    m_saveAlpha = (stored & AnimationSaveParams::kSaveAlpha) != 0;
    m_invertAlpha = (stored & AnimationSaveParams::kInvertAlpha) != 0;
    m_fieldRender = (stored & AnimationSaveParams::kFieldRender) != 0;
    m_invertFields = (stored & AnimationSaveParams::kInvertFields) != 0;
    m_clipToSafeTitle = (stored & AnimationSaveParams::kClipToSafeTitle) != 0;
    m_shapeVideo = (stored & AnimationSaveParams::kShapeVideo) != 0;
    m_followActivation = CFileSaveRegistry::ReadFollowActivation() != 0;
    m_frameCount = std::max(setup.animationEndFrame, 0);
    m_width = setup.width;
    m_height = setup.height;
    BuildOptions();

    // A message's title becomes the file name: a number as its eight-digit
    // file ("00000042.orv"), a name as it is; a title with a dot is none.
    const QString title = setup.title;
    const QString extension = SaveAnimationExtension(CurrentRow());
    if (!title.isEmpty() && !title.contains(QLatin1Char('.'))) {
        const bool number = !setup.alphanumeric && AllDigits(title);
        const QString name = number ? title.rightJustified(kSaveAnimationNumberDigits, QLatin1Char('0')) : title;
        selectFile(name + QLatin1Char('.') + extension);
    }
    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        connect(types, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index < 0)
                return;
            g_saveAnimationSelection = index;
            ApplyFilterType();
        });
    }
    ShowRange(0, 0);
    ApplyFilterType();
}

QCheckBox* CAnimationSaveDlg::AddOption(const char* name, const QString& text, bool* member)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QLatin1String(name));
    connect(box, &QCheckBox::clicked, this, [box, member] { *member = box->isChecked(); });
    return box;
}

void CAnimationSaveDlg::BuildOptions()
{
    auto* numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto numeric = [this, numbers](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setValidator(numbers);
        return edit;
    };
    m_startEdit = numeric("startFrame");
    m_endEdit = numeric("endFrame");
    m_widthEdit = numeric("imageWidth");
    m_heightEdit = numeric("imageHeight");
    m_widthEdit->setText(QString::number(m_width));
    m_heightEdit->setText(QString::number(m_height));
    m_matteBox = AddOption("createMatte", QStringLiteral("C&reate Matte File"), &m_matte);
    m_saveAlphaBox = AddOption("saveAlpha", QStringLiteral("Save &Alpha"), &m_saveAlpha);
    m_invertAlphaBox = AddOption("invertAlpha", QStringLiteral("Invert Al&pha"), &m_invertAlpha);
    m_shapeVideoBox = AddOption("shapeVideo", QStringLiteral("Shape &Video"), &m_shapeVideo);
    m_safeTitleBox = AddOption("clipToSafeTitle", QStringLiteral("&Clip to Safe Title"), &m_clipToSafeTitle);
    m_fieldRenderBox = AddOption("fieldRender", QStringLiteral("&Field Render"), &m_fieldRender);
    m_invertFieldsBox = AddOption("invertFields", QStringLiteral("Invert Fields"), &m_invertFields);
    m_followBox = AddOption("followActivation", QStringLiteral("Follow Activation"), &m_followActivation);
    m_rleBox = AddOption("useRle", QStringLiteral("Use RLE"), &m_useRle);
    connect(m_saveAlphaBox, &QCheckBox::clicked, this, [this] { OnSaveAlphaClicked(); });
    connect(m_fieldRenderBox, &QCheckBox::clicked, this, [this] { OnFieldRenderClicked(); });

    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid)
        return;
    auto* options = new QGridLayout();
    const std::pair<const QString, QLineEdit*> edits[] = {
        {QStringLiteral("Start Fra&me"), m_startEdit},
        {QStringLiteral("&End Frame"), m_endEdit},
        {QStringLiteral("Image &Width"), m_widthEdit},
        {QStringLiteral("Image &Height"), m_heightEdit},
    };
    int row = 0;
    for (const auto& [text, edit] : edits) {
        auto* label = new QLabel(text, this);
        label->setBuddy(edit);
        options->addWidget(label, row, 0);
        options->addWidget(edit, row, 1);
        ++row;
    }
    QCheckBox* const boxes[] = {m_matteBox,      m_saveAlphaBox,    m_invertAlphaBox, m_shapeVideoBox, m_safeTitleBox,
                                m_fieldRenderBox, m_invertFieldsBox, m_followBox,      m_rleBox};
    constexpr int kBoxesAColumn = 5;
    int at = 0;
    for (QCheckBox* box : boxes) {
        options->addWidget(box, at % kBoxesAColumn, 2 + at / kBoxesAColumn);
        ++at;
    }
    grid->addLayout(options, grid->rowCount(), 0, 1, grid->columnCount());
}

const ExportFileType& CAnimationSaveDlg::CurrentRow() const
{
    static const ExportFileType kNoRow;
    const qsizetype index = m_filters.indexOf(selectedNameFilter());
    if (index >= 0 && static_cast<size_t>(index) < m_rows.size())
        return m_rows[static_cast<size_t>(index)];
    return m_rows.empty() ? kNoRow : m_rows.front();
}

QString CAnimationSaveDlg::TypedFileName() const
{
    const auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return box ? box->text() : QString();
}

// The default extension follows the type, and so does the typed name's.
void CAnimationSaveDlg::ApplyFilterType()
{
    const QString extension = SaveAnimationExtension(CurrentRow());
    setDefaultSuffix(extension == QLatin1String("*") ? QString() : extension);
    if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        const QString typed = TypedFileName();
        QString name = typed;
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
        if (!name.isEmpty() && typed != name + QLatin1Char('.') + extension)
            box->setText(name + QLatin1Char('.') + extension);
    }
    EnableControlsForType();
}

void CAnimationSaveDlg::ShowRange(int32_t start, int32_t end)
{
    m_start = start;
    m_end = end;
    // setText leaves the edits unmodified: the range stays the type's.
    m_startEdit->setText(QString::number(start));
    m_endEdit->setText(QString::number(end));
}

void CAnimationSaveDlg::EnableControlsForType()
{
    const int32_t kind = CurrentRow().kind;
    const uint32_t mask = CapabilityMask(kind);
    auto follow = [mask](QCheckBox* box, uint32_t bit, bool member) {
        box->setEnabled((mask & bit) != 0);
        box->setChecked((mask & bit) != 0 && member);
    };
    follow(m_matteBox, kCanMatte, m_matte);
    follow(m_saveAlphaBox, kCanSaveAlpha, m_saveAlpha);
    follow(m_invertAlphaBox, m_saveAlpha ? kCanInvertAlpha : 0, m_invertAlpha);
    follow(m_fieldRenderBox, kCanFieldRender, m_fieldRender);
    follow(m_invertFieldsBox, m_fieldRender ? kCanInvertFieldsAndSafeTitle : 0, m_invertFields);
    follow(m_safeTitleBox, kCanInvertFieldsAndSafeTitle, m_clipToSafeTitle);
    follow(m_shapeVideoBox, kCanShapeVideo, m_shapeVideo);
    follow(m_rleBox, kCanRunLength, m_useRle);
    follow(m_followBox, kCanFollowActivation, m_followActivation);
    m_widthEdit->setEnabled((mask & kCanSize) != 0);
    m_heightEdit->setEnabled((mask & kCanSize) != 0);
    m_transformRange = false;
    m_frameCount = std::max(m_setup.animationEndFrame, 0);
    if (m_startEdit->isModified() || m_endEdit->isModified())
        return;
    if (IsAnimationKind(kind)) {
        if (kind == CExportFileTypes::kMessageKind && m_setup.transformCount > 1) {
            // A message of several transforms: the active one's frames.
            m_transformRange = true;
            m_transformFirst = 0;
            m_transformLast = std::max(m_setup.activeTransformEndFrame, 0);
            m_frameCount = m_transformLast - m_transformFirst + 1;
            ShowRange(m_transformFirst, m_transformLast);
        } else {
            ShowRange(0, m_frameCount);
        }
        return;
    }
    ShowRange(m_setup.currentFrame, m_setup.currentFrame);
    if (!m_fieldRenderSetByUser) {
        m_fieldRender = false;
        m_fieldRenderBox->setChecked(false);
        m_invertFieldsBox->setEnabled(false);
        m_invertFieldsBox->setChecked(false);
    }
}

void CAnimationSaveDlg::OnSaveAlphaClicked()
{
    const bool on = m_saveAlphaBox->isChecked();
    m_invertAlphaBox->setEnabled(on && (CapabilityMask(CurrentRow().kind) & kCanInvertAlpha) != 0);
    m_invertAlphaBox->setChecked(on && m_invertAlpha);
}

void CAnimationSaveDlg::OnFieldRenderClicked()
{
    m_fieldRenderSetByUser = true;
    const bool on = m_fieldRenderBox->isChecked();
    m_invertFieldsBox->setEnabled(on && (CapabilityMask(CurrentRow().kind) & kCanInvertFieldsAndSafeTitle) != 0);
    m_invertFieldsBox->setChecked(on && m_invertFields);
}

bool CAnimationSaveDlg::Refuse(const QString& text)
{
    m_refusal = text;
    orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(text, MB_OK));
    return false;
}

bool CAnimationSaveDlg::ValidateAndStore()
{
    m_refusal.clear();
    bool number = false;
    if (m_transformRange) {
        m_start = m_transformFirst;
    } else if (m_startEdit->text().isEmpty()) {
        m_start = 0;
    } else {
        const uint32_t start = m_startEdit->text().toUInt(&number);
        if (!number || start > static_cast<uint32_t>(m_frameCount))
            return Refuse(QStringLiteral("Start Frame must be between 0 and %1").arg(m_frameCount));
        m_start = static_cast<int32_t>(start);
    }
    if (m_transformRange) {
        m_end = m_transformLast;
    } else if (m_endEdit->text().isEmpty()) {
        m_end = m_frameCount;
    } else {
        const uint32_t end = m_endEdit->text().toUInt(&number);
        if (!number || end > static_cast<uint32_t>(INT32_MAX))
            return Refuse(QStringLiteral("End Frame must be greater than 0"));
        m_end = static_cast<int32_t>(end);
    }
    if (m_end < m_start)
        return Refuse(QStringLiteral("End Frame must not be before Start Frame"));
    const int32_t width = m_widthEdit->text().toInt(&number);
    if (!number || width < kLeastWidth)
        return Refuse(QStringLiteral("Image Width must be greater than or equal to 100"));
    const int32_t height = m_heightEdit->text().toInt(&number);
    if (!number || height < kLeastHeight)
        return Refuse(QStringLiteral("Image Height must be greater than 1"));
    m_width = width;
    m_height = height;
    m_matte = m_matteBox->isChecked();
    m_saveAlpha = m_saveAlphaBox->isChecked();
    m_invertAlpha = m_invertAlphaBox->isChecked();
    m_fieldRender = m_fieldRenderBox->isChecked();
    m_invertFields = m_invertFieldsBox->isChecked();
    m_clipToSafeTitle = m_safeTitleBox->isChecked();
    m_shapeVideo = m_shapeVideoBox->isChecked();
    m_followActivation = m_followBox->isChecked();
    m_useRle = m_rleBox->isChecked();
    // Use RLE is not kept: it starts off each time.
    CFileSaveRegistry::WriteFileSaveSettings(m_matte, m_saveAlpha, m_invertAlpha, m_fieldRender, m_invertFields,
                                             m_shapeVideo, m_clipToSafeTitle, m_followActivation);
    return true;
}

void CAnimationSaveDlg::accept()
{
    if (!ValidateAndStore())
        return;
    g_saveAnimationFolder = directory().absolutePath() + QLatin1Char('/');
    QFileDialog::accept();
}

SaveAsChoice CAnimationSaveDlg::Choice() const
{
    SaveAsChoice choice;
    const QStringList files = selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return choice;
    choice.path = files.front();
    choice.overwriteAsked = true;
    choice.firstFrame = m_start;
    choice.lastFrame = m_end;
    const QFileInfo chosen(choice.path);
    ExportFileType row = CurrentRow();
    if (row.kind == CExportFileTypes::kAllFilesKind) {
        // The typed extension names the type.
        if (chosen.suffix().isEmpty() || !ExportFileTypesOrDefault().FindFileTypeByExtension(chosen.suffix(), &row)
            || row.kind == CExportFileTypes::kAllFilesKind)
            return choice;
    }
    choice.accepted = true;
    choice.row = row;
    if ((row.kind == CExportFileTypes::kMessageKind || row.kind == CExportFileTypes::kEffectsKind) &&
        !m_startEdit->isModified() && !m_endEdit->isModified()) {
        // The whole message unless the operator chose its frames.
        choice.firstFrame = -1;
        choice.lastFrame = -1;
    }
    if (row.kind == CExportFileTypes::kMessageKind) {
        choice.format = SaveAsChoice::kMessage;
        return choice;
    }
    if (row.kind == CExportFileTypes::kEffectsKind) {
        choice.format = SaveAsChoice::kEffects;
        return choice;
    }
    choice.format = SaveAsChoice::kExport;
    choice.hasRequest = true;
    AnimationSaveParams& request = choice.request;
    request.path = chosen.suffix().isEmpty() ? choice.path : chosen.dir().filePath(chosen.completeBaseName());
    request.extension = row.extension;
    request.startFrame = m_start;
    request.endFrame = m_end;
    request.canvasWidth = m_width;
    request.canvasHeight = m_height;
    const std::pair<bool, uint32_t> options[] = {
        {m_matte, AnimationSaveParams::kMatte},
        {m_saveAlpha, AnimationSaveParams::kSaveAlpha},
        {m_invertAlpha, AnimationSaveParams::kInvertAlpha},
        {m_fieldRender, AnimationSaveParams::kFieldRender},
        {m_invertFields, AnimationSaveParams::kInvertFields},
        {m_clipToSafeTitle, AnimationSaveParams::kClipToSafeTitle},
        {m_shapeVideo, AnimationSaveParams::kShapeVideo},
        {(row.flags & CExportFileTypes::kNoAlpha) == 0, AnimationSaveParams::kFormatHasAlpha},
    };
    for (const auto& [on, bit] : options) {
        if (on)
            request.options |= bit;
    }
    request.control = AnimationSaveParams::kInteractive | AnimationSaveParams::kRetry;
    if (orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Force_FBOCapture"), 0) > 0)
        request.control |= AnimationSaveParams::kForceFbo;
    if (m_followActivation)
        request.control |= AnimationSaveParams::kFollowActivation;
    if (m_useRle)
        request.compression = AnimationSaveParams::kRunLength;
    return choice;
}

} // namespace orvia::ui
