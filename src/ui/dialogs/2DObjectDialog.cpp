#include "ui/dialogs/2DObjectDialog.h"

#include "core/preferences/PreferenceTable.h"
#include "core/preferences/Preferences.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/DBLinkInfo.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "ui/dialogs/MyFileDialog.h"
#include "ui/DbLinkRecordValues.h"
#include "ui/ports/DbLinkDialog.h"
#include "ui/properties/ToolWindowDocking.h"
#include "ui/properties/XmpRulesEditor.h"
#include "views/CanvasViewMessages.h"
#include "views/MfcglView.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The document's change code of an edited object, and of a renamed node.
constexpr uint32_t kObjectDialogChanged = 1;
constexpr uint32_t kObjectDialogRenamed = 13;
constexpr int32_t kObjectDialogBitsPerByte = 8;

const char* ObjectDialogFlagText(bool on)
{
    return on ? "true" : "false";
}

} // namespace

namespace orvia::ui {

C2DObjectDialog::C2DObjectDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("2D Object Template"));
    setModal(false);
    setWindowFlag(Qt::Tool);
    BuildControls();
}

void C2DObjectDialog::BuildControls()
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    layout->addWidget(new QLabel(QStringLiteral("N&ame"), this), row, 0);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(kNameLimit);
    layout->addWidget(m_name, row++, 1, 1, 3);
    m_fileMissing = new QLabel(QStringLiteral("FILE WAS NOT FOUND"), this);
    m_fileMissing->hide();
    layout->addWidget(m_fileMissing, row++, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Filename"), this), row, 0);
    m_file = new QLineEdit(this);
    layout->addWidget(m_file, row, 1, 1, 2);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    layout->addWidget(browse, row++, 3);

    m_externalUpdate = new QCheckBox(QStringLiteral("&Ext. Update"), this);
    m_remoteUpdate = new QCheckBox(QStringLiteral("&VL Update"), this);
    m_embed = new QCheckBox(QStringLiteral("Embed on Save"), this);
    m_embed->setChecked(true);
    m_compress = new QCheckBox(QStringLiteral("Compress"), this);
    m_compress->hide();
    m_compress->setEnabled(false);
    m_showInAltT = new QCheckBox(QStringLiteral("Show In Alt+T"), this);
    m_maintainSize = new QCheckBox(QStringLiteral("Maintain Size"), this);
    layout->addWidget(m_externalUpdate, row, 0, 1, 2);
    layout->addWidget(m_remoteUpdate, row++, 2, 1, 2);
    layout->addWidget(m_embed, row, 0, 1, 2);
    layout->addWidget(m_showInAltT, row++, 2, 1, 2);
    layout->addWidget(m_maintainSize, row, 0, 1, 2);
    layout->addWidget(m_compress, row++, 2, 1, 2);

    m_dbLink = new QPushButton(QStringLiteral("&DB Link"), this);
    auto* metadata = new QPushButton(QStringLiteral("&Metadata"), this);
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), this);
    layout->addWidget(m_dbLink, row, 0);
    layout->addWidget(metadata, row, 1);
    layout->addWidget(refresh, row++, 3);

    m_bitmapSize = new QLabel(this);
    m_bitmapDepth = new QLabel(this);
    m_actualSize = new QLabel(this);
    m_scaledSize = new QLabel(this);
    m_pixelAspect = new QLabel(m_pixelAspectText, this);
    layout->addWidget(new QLabel(QStringLiteral("Image Data"), this), row, 0);
    layout->addWidget(m_bitmapSize, row, 1, 1, 2);
    layout->addWidget(m_bitmapDepth, row++, 3);
    layout->addWidget(new QLabel(QStringLiteral("Actual"), this), row, 0);
    layout->addWidget(m_actualSize, row++, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Scaled"), this), row, 0);
    layout->addWidget(m_scaledSize, row++, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Pixel Aspect"), this), row, 0);
    layout->addWidget(m_pixelAspect, row++, 1, 1, 3);

    connect(m_externalUpdate, &QCheckBox::clicked, this, [this] { OnExternalUpdateClicked(); });
    connect(m_remoteUpdate, &QCheckBox::clicked, this, [this] { OnRemoteUpdateClicked(); });
    connect(m_embed, &QCheckBox::clicked, this, [this] { OnEmbedClicked(); });
    connect(m_showInAltT, &QCheckBox::clicked, this, [this] { OnShowInAltTClicked(); });
    connect(m_maintainSize, &QCheckBox::clicked, this, [this] { OnMaintainSizeClicked(); });
    connect(m_name, &QLineEdit::textEdited, this, [this] { OnNameChanged(); });
    connect(m_file, &QLineEdit::editingFinished, this, [this] { OnFileNameCommitted(); });
    connect(m_dbLink, &QPushButton::clicked, this, [this] { OnDbLink(); });
    connect(refresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
    connect(metadata, &QPushButton::clicked, this, [this] { OnMetadata(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        if (!m_object)
            return;
        CMyFileDialog dialog(true, QFileInfo(m_object->GetPath()).suffix(), QString(), 0, QString(),
                             m_view ? static_cast<QWidget*>(m_view.data()) : this);
        dialog.SetFileKind(0, true);
        dialog.ResolveTypedPath(m_object->GetPath());
        if (dialog.DoModal() == 1)
            ApplyFileName(dialog.GetSelectedPath());
    });
    UpdateDbLinkButton();
}

void C2DObjectDialog::UpdateDbLinkButton()
{
    m_dbLink->setEnabled(orvia::Service<orvia::ui::IDbLinkDialog>() != nullptr);
}

void C2DObjectDialog::SetObject(C2DObjectPrimitive* object)
{
    m_object = object;
    LoadFromObject();
}

CNode* C2DObjectDialog::Node() const
{
    return m_object ? m_object->GetOwnerNode() : nullptr;
}

void C2DObjectDialog::LoadFromObject()
{
    UpdateDbLinkButton();
    if (!m_object)
        return;
    m_loading = true;
    m_externalUpdate->setChecked(m_object->GetExternalUpdate() != 0);
    m_remoteUpdate->setChecked(m_object->GetRemoteUpdate() != 0);
    m_file->setText(m_object->GetPath());
    int32_t width = 0;
    int32_t height = 0;
    m_object->GetFirstImageSize(&width, &height);
    m_bitmapSize->setText(QStringLiteral("%1 x %2").arg(width).arg(height));
    double actualWidth = 0;
    double actualHeight = 0;
    m_object->GetObjectSize(&actualWidth, &actualHeight);
    const int32_t shownWidth = static_cast<int32_t>(actualWidth);
    const int32_t shownHeight = static_cast<int32_t>(actualHeight);
    m_actualSize->setText(QStringLiteral("%1 x %2").arg(shownWidth).arg(shownHeight));
    m_bitmapDepth->setText(QStringLiteral("%1%2").arg(kObjectDialogBitsPerByte * m_object->m_nBytesPerPixel).arg(QStringLiteral("-bits")));
    double scaledWidth = shownWidth;
    double scaledHeight = shownHeight;
    if (CAnimationState* state = CurrentState()) {
        scaledWidth *= state->GetAttribute(orvia::attr::XScale, true);
        scaledHeight *= state->GetAttribute(orvia::attr::YScale, true);
    }
    m_scaledText = QString::asprintf("%.3f x %.3f", scaledWidth, scaledHeight);
    m_scaledSize->setText(m_scaledText);
    m_pixelAspectText = QString::asprintf("%-4.3f", m_object->GetPixelAspect());
    m_pixelAspect->setText(m_pixelAspectText);
    const QString path = m_object->GetPath();
    m_fileMissing->setVisible(!path.isEmpty() && !QFileInfo::exists(path));
    m_embed->setChecked(m_object->IsEmbedded());
    m_compress->setEnabled(false);
    if (CNode* node = Node())
        m_name->setText(node->GetNodeName());
    m_showInAltT->setChecked(m_object->GetShowInAltT());
    m_maintainSize->setChecked(m_object->GetKeepSize());
    m_file->setModified(false);
    m_loading = false;
}

void C2DObjectDialog::Announce()
{
    CTimelineDoc* document = m_view ? m_view->GetDocument() : nullptr;
    if (document)
        document->UpdateAllViews(m_view.data(), kObjectDialogChanged, Node());
}

void C2DObjectDialog::RecordFlag(const char* member, bool on)
{
    CNode* node = Node();
    if (!node || !orvia::IsMacroRecording())
        return;
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Element(%1).Element(0).%2 = \"%3\"")
                               .arg(orvia::VBScriptString(node->GetNodeName()), QLatin1String(member),
                                    QLatin1String(ObjectDialogFlagText(on))));
}

void C2DObjectDialog::OnExternalUpdateClicked()
{
    if (!m_object)
        return;
    if (m_externalUpdate->isChecked())
        m_remoteUpdate->setChecked(true);
    const bool remote = m_remoteUpdate->isChecked();
    const bool remoteChanged = (m_object->GetRemoteUpdate() != 0) != remote;
    m_object->SetUpdateWords(remote ? 1 : 0, m_externalUpdate->isChecked() ? 1 : 0,
                             m_object->GetWordAfterUpdateFlags());
    if (remoteChanged)
        RecordFlag("VLUpdateEnable", remote);
    RecordFlag("ExternalUpdateEnable", m_externalUpdate->isChecked());
    Announce();
}

void C2DObjectDialog::OnRemoteUpdateClicked()
{
    if (!m_object)
        return;
    if (!m_remoteUpdate->isChecked())
        m_externalUpdate->setChecked(false);
    const bool remote = m_remoteUpdate->isChecked();
    const bool external = m_externalUpdate->isChecked();
    m_object->SetUpdateWords(remote ? 1 : 0, external ? 1 : 0, m_object->GetWordAfterUpdateFlags());
    RecordFlag("VLUpdateEnable", remote);
    if (!remote && !external)
        RecordFlag("ExternalUpdateEnable", false);
    Announce();
}

void C2DObjectDialog::OnEmbedClicked()
{
    if (!m_object)
        return;
    m_object->SetEmbedded(m_embed->isChecked());
    RecordFlag("EmbedImageData", m_embed->isChecked());
    m_compress->setEnabled(false);
    Announce();
}

void C2DObjectDialog::OnShowInAltTClicked()
{
    if (!m_object)
        return;
    m_object->SetShowInAltT(m_showInAltT->isChecked());
    Announce();
}

void C2DObjectDialog::OnMaintainSizeClicked()
{
    if (m_object)
        m_object->SetKeepSize(m_maintainSize->isChecked());
}

void C2DObjectDialog::OnNameChanged()
{
    if (m_loading)
        return;
    CTimelineDoc* document = m_view ? m_view->GetDocument() : nullptr;
    CNode* node = Node();
    if (!node && document)
        node = document->GetSelectedNode();
    if (!node)
        return;
    node->SetName(m_name->text());
    if (document)
        document->UpdateAllViews(m_view.data(), kObjectDialogRenamed, node);
}

void C2DObjectDialog::OnFileNameCommitted()
{
    if (!m_file->isModified())
        return;
    const QString text = m_file->text().trimmed();
    if (!text.isEmpty() && QFileInfo(text).isFile()) {
        ApplyFileName(text);
        return;
    }
    m_file->setText(m_object ? m_object->GetPath() : QString());
    m_file->setModified(false);
}

bool C2DObjectDialog::ApplyFileName(const QString& path)
{
    if (m_view) {
        orvia::views::AssetDropRequest request;
        if (CNode* node = Node()) {
            request.target = node;
            request.alive = node->GetLivenessToken();
        }
        request.asset.name = path;
        request.asset.source = path;
        m_view->OnAssetDropMessage(&request);
    }
    m_file->setModified(false);
    return true;
}

void C2DObjectDialog::OnDbLink()
{
    auto* links = orvia::Service<orvia::ui::IDbLinkDialog>();
    if (!links || !m_object)
        return;
    const orvia::DBLinkRecord& stored = m_object->GetDBLinkRecord();
    orvia::ui::DbLinkValues values;
    values.dataSource = QString::fromStdString(stored.strDataSource);
    values.table = QString::fromStdString(stored.strTable);
    values.field = QString::fromStdString(stored.strField);
    values.recordNumber = stored.nRecord;
    values.linkFlags = static_cast<uint32_t>(stored.nOption);
    if (!links->Run(this, values))
        return;
    DBLinkInfo info = orvia::ui::DbLinkRecordOf(values);
    m_object->SetDataLink(0, &info);
    CNode* node = Node();
    if (!node || !orvia::IsMacroRecording())
        return;
    const QString block = QStringLiteral("With ActiveCanvas.Scene.Element(%1).Element(0).DBLink\n").arg(
                              orvia::VBScriptString(node->GetNodeName())) +
                          QStringLiteral("\t.Enabled %1\n").arg(values.linkFlags & 0xFFu) +
                          QStringLiteral("\t.DataSource %1\n").arg(orvia::VBScriptString(values.dataSource)) +
                          QStringLiteral("\t.Table %1\n").arg(orvia::VBScriptString(values.table)) +
                          QStringLiteral("\t.Field %1\n").arg(orvia::VBScriptString(values.field)) +
                          QStringLiteral("\t.RecordNumber %1\n").arg(values.recordNumber) +
                          QStringLiteral("End With\n");
    orvia::RecordMacroLine(block);
}

void C2DObjectDialog::OnMetadata()
{
    CNode* node = Node();
    if (!m_object || !node || !m_view || m_object->GetPath().isEmpty())
        return;
    const QString key = node->GetNodeName() + QStringLiteral("-{0,0}");
    if (const std::optional<QString> edited =
            orvia::ui::EditXmpRules(*node, *m_view, m_object->GetPath(), key, m_object->GetXmpRules()))
        m_object->SetXmpRules(*edited);
    Announce();
}

void C2DObjectDialog::OnRefresh()
{
    if (!m_object)
        return;
    m_object->ReloadImage();
    LoadFromObject();
}

QString C2DObjectDialog::ScaledText() const
{
    return m_scaledText;
}

QString C2DObjectDialog::BitmapDepthText() const
{
    return m_bitmapDepth->text();
}

CAnimationState* C2DObjectDialog::CurrentState() const
{
    CNode* node = Node();
    if (!node || !node->GetActiveTransformation())
        return nullptr;
    const CCurrentTime* time = orvia::Service<CCurrentTime>();
    return node->GetAnimationState(time ? time->GetCurrentFrame() : node->GetStartFrame(), 0);
}

QString C2DObjectDialog::PixelAspectText() const
{
    return m_pixelAspectText;
}

void C2DObjectDialog::ShowDialog(bool interfaceHidden)
{
    if (interfaceHidden)
        return;
    LoadFromObject();
    show();
    if (!m_placed) {
        DockAboveStatusBar();
        m_placed = true;
    }
}

void C2DObjectDialog::DockAboveStatusBar()
{
    orvia::ui::DockAboveStatusBar(*this);
}

void C2DObjectDialog::HideDialog()
{
    hide();
}

void C2DObjectDialog::accept()
{
    if (m_file->hasFocus())
        OnFileNameCommitted();
}

void C2DObjectDialog::reject()
{
    hide();
    if (auto* frame = orvia::Service<orvia::CMainFrame>())
        frame->Preferences().Set(orvia::PrefInt::Show2DObjectDialog, 0);
}

} // namespace orvia::ui
