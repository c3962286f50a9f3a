#include "ui/properties/Object3DDialog.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/prompt/PromptService.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "ui/properties/ToolWindowDocking.h"
#include "views/MfcglView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace orvia::ui {

namespace {

constexpr double kObjectDialogMega = 1000000.0;
constexpr double kObjectDialogKilo = 1000.0;
constexpr double kObjectDialogRounding = 10000.0;   // four decimals

QCheckBox* ObjectDialogCheck(QWidget* parent, const char* label, const char* name)
{
    auto* check = new QCheckBox(QString::fromUtf8(label), parent);
    check->setObjectName(QString::fromUtf8(name));
    return check;
}

} // namespace

struct C3DObjectDialog::Controls
{
    QLineEdit* name = nullptr;
    QLabel* triangles = nullptr;
    QLabel* size = nullptr;
    QLineEdit* file = nullptr;
    QPushButton* browse = nullptr;
    QCheckBox* embedGeometry = nullptr;
    QCheckBox* embedTextures = nullptr;
    QCheckBox* showInAltT = nullptr;
    QCheckBox* maintainSurfaces = nullptr;
    QCheckBox* vlUpdate = nullptr;
    QCheckBox* extUpdate = nullptr;
};

QString C3DObjectDialog::SizeOnDiskText(uint64_t bytes)
{
    // The size as the dialog has always taken it: a single-precision value.
    const float taken = static_cast<float>(bytes);
    double size = std::round(static_cast<double>(taken) * kObjectDialogRounding) / kObjectDialogRounding;
    const char* unit = "Bytes";
    if (size > kObjectDialogMega) {
        size /= kObjectDialogMega;
        unit = "MB";
    } else if (size > kObjectDialogKilo) {
        size /= kObjectDialogKilo;
        unit = "KB";
    }
    return QString::asprintf("Size on Disk: %2.2f %s", size, unit);
}

C3DObjectDialog::C3DObjectDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool), m_controls(std::make_unique<Controls>())
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setObjectName(QString::fromLatin1(kTitle));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    BuildControls();
    ConnectControls();
    Refresh();
}

C3DObjectDialog::~C3DObjectDialog()
{
    // The dialog hides as it goes: a control that loses the focus then must
    // not reach the controls already gone.
    for (QWidget* control : findChildren<QWidget*>())
        control->blockSignals(true);
}

void C3DObjectDialog::BuildControls()
{
    Controls& c = *m_controls;
    auto* form = new QFormLayout;
    c.name = new QLineEdit(this);
    c.name->setObjectName(QStringLiteral("Name"));
    form->addRow(QStringLiteral("Name"), c.name);
    c.triangles = new QLabel(this);
    c.triangles->setObjectName(QStringLiteral("Triangles"));
    c.size = new QLabel(this);
    c.size->setObjectName(QStringLiteral("Size on Disk"));
    form->addRow(c.triangles);
    form->addRow(c.size);
    c.file = new QLineEdit(this);
    c.file->setObjectName(QStringLiteral("Filename"));
    c.file->installEventFilter(this);
    c.browse = new QPushButton(QStringLiteral("..."), this);
    c.browse->setAutoDefault(false);
    form->addRow(QStringLiteral("Filename:"), c.file);
    c.embedGeometry = ObjectDialogCheck(this, "Embed on Save", "Embed Geometry");
    c.embedTextures = ObjectDialogCheck(this, "Embed on Save", "Embed Textures");
    form->addRow(QStringLiteral("Geometry"), c.embedGeometry);
    form->addRow(QStringLiteral("Textures"), c.embedTextures);
    c.showInAltT = ObjectDialogCheck(this, "Show in Alt+T", "Show in Alt+T");
    c.maintainSurfaces = ObjectDialogCheck(this, "Maintain Surfaces on Replace", "Maintain Surfaces on Replace");
    c.vlUpdate = ObjectDialogCheck(this, "&VL Update", "VL Update");
    c.extUpdate = ObjectDialogCheck(this, "&Ext. Update", "Ext. Update");
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    for (QWidget* check : {c.showInAltT, c.maintainSurfaces, c.vlUpdate, c.extUpdate})
        column->addWidget(check);
}

void C3DObjectDialog::ConnectControls()
{
    Controls& c = *m_controls;
    connect(c.name, &QLineEdit::textEdited, this, [this] { ApplyName(); });
    connect(c.file, &QLineEdit::editingFinished, this, [this] { ApplyFileName(); });
    connect(c.embedGeometry, &QCheckBox::clicked, this, [this](bool on) {
        if (C3DObjectPrimitive* model = Model()) {
            model->SetGeometryInMessage(on);
            Refresh();
            NotifyDocument(orvia::hint::kSelectNode);
        }
    });
    connect(c.embedTextures, &QCheckBox::clicked, this, [this](bool on) {
        if (C3DObjectPrimitive* model = Model()) {
            model->SetEmbeddedTextures(on);
            Refresh();
            NotifyDocument(orvia::hint::kSelectNode);
        }
    });
    connect(c.showInAltT, &QCheckBox::clicked, this, [this](bool on) {
        if (m_object) {
            m_object->SetShowInAltT(on);
            Refresh();
            NotifyDocument(orvia::hint::kSelectNode);
        }
    });
    connect(c.maintainSurfaces, &QCheckBox::clicked, this, [this](bool on) {
        if (C3DObjectPrimitive* model = Model())
            model->SetKeepMaterials(on);
    });
    connect(c.vlUpdate, &QCheckBox::clicked, this, [this](bool on) { ClickUpdate(false, on); });
    connect(c.extUpdate, &QCheckBox::clicked, this, [this](bool on) { ClickUpdate(true, on); });
}

C3DObjectPrimitive* C3DObjectDialog::Model() const
{
    return dynamic_cast<C3DObjectPrimitive*>(m_object);
}

void C3DObjectDialog::SetObject(CPrimitive* object)
{
    m_object = object;
    Refresh();
}

void C3DObjectDialog::Refresh()
{
    Controls& c = *m_controls;
    m_refreshing = true;
    C3DObjectPrimitive* model = Model();
    CNode* node = m_object ? m_object->GetOwnerNode() : nullptr;
    c.name->setText(node ? node->GetNodeName() : QString());
    const QString file = model ? model->GetModelPath() : QString();
    c.triangles->setText(QString::asprintf("%d Triangles", model ? static_cast<int>(model->GetTriangleCount()) : 0));
    const QFileInfo info(file);
    c.size->setText(SizeOnDiskText(!file.isEmpty() && info.isFile() ? static_cast<uint64_t>(info.size()) : 0));
    c.file->setText(file);
    c.file->setModified(false);
    const bool replaceable = model != nullptr;
    c.file->setEnabled(replaceable);
    c.browse->setEnabled(replaceable);
    c.maintainSurfaces->setEnabled(replaceable);
    c.embedGeometry->setEnabled(replaceable && !file.isEmpty());
    c.embedTextures->setEnabled(replaceable);
    for (QCheckBox* check : {c.showInAltT, c.vlUpdate, c.extUpdate})
        check->setEnabled(replaceable);
    c.embedGeometry->setChecked(model && model->GetGeometryInMessage());
    c.embedTextures->setChecked(model && model->GetEmbeddedTextures());
    c.maintainSurfaces->setChecked(model && model->GetKeepMaterials());
    c.showInAltT->setChecked(m_object && m_object->GetShowInAltT());
    c.vlUpdate->setChecked(m_object && m_object->GetRemoteUpdate() != 0);
    c.extUpdate->setChecked(m_object && m_object->GetExternalUpdate() != 0);
    m_refreshing = false;
}

void C3DObjectDialog::ApplyName()
{
    CNode* node = m_object ? m_object->GetOwnerNode() : nullptr;
    if (!node || m_refreshing)
        return;
    node->SetName(m_controls->name->text());
    NotifyDocument(orvia::hint::kContentReplaced);
}

void C3DObjectDialog::ClickUpdate(bool external, bool on)
{
    Controls& c = *m_controls;
    // External update needs remote update; no remote update, no external.
    if (external && on)
        c.vlUpdate->setChecked(true);
    if (!external && !on)
        c.extUpdate->setChecked(false);
    if (!Model() || m_object->GetTypeId() == orvia::ptype::PictureObject)
        return;
    m_object->SetUpdateWords(c.vlUpdate->isChecked() ? 1 : 0, c.extUpdate->isChecked() ? 1 : 0,
                             m_object->GetWordAfterUpdateFlags());
}

void C3DObjectDialog::NotifyDocument(uint32_t hint)
{
    CNode* node = m_object ? m_object->GetOwnerNode() : nullptr;
    if (CTimelineDoc* document = m_view ? m_view->GetDocument() : nullptr)
        document->UpdateAllViews(m_view, hint, node);
}

void C3DObjectDialog::ApplyFileName()
{
    QLineEdit* edit = m_controls->file;
    C3DObjectPrimitive* model = Model();
    if (!m_mayApplyFile || !edit->isModified() || !model)
        return;
    const QString typed = edit->text();
    CNode* node = model->GetOwnerNode();
    if (!typed.isEmpty() && QFileInfo(typed).isFile() && m_view && node) {
        m_view->Replace3DObject(node, typed);
        edit->setModified(false);
        return;
    }
    edit->setText(model->GetModelPath());
    edit->setModified(false);
    orvia::PromptRequest request;
    request.text = QStringLiteral("%1 not found.").arg(typed);
    request.icon = orvia::PromptIcon::Error;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

bool C3DObjectDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the file edit withdraws the permission before the edit
    // loses the focus, so that the typed path is never applied.
    if (watched == m_controls->file && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        m_mayApplyFile = false;
    return QDialog::eventFilter(watched, event);
}

void C3DObjectDialog::ShowBar(bool interfaceHidden)
{
    if (interfaceHidden)
        return;
    m_mayApplyFile = true;
    show();
    if (!m_placed) {
        DockAboveStatusBar();
        m_placed = true;
    }
}

void C3DObjectDialog::HideBar()
{
    hide();
    if (C3DObjectPrimitive* model = Model()) {
        m_controls->file->setText(model->GetModelPath());
        m_controls->file->setModified(false);
    }
}

void C3DObjectDialog::DockAboveStatusBar()
{
    orvia::ui::DockAboveStatusBar(*this);
}

void C3DObjectDialog::closeEvent(QCloseEvent* event)
{
    m_mayApplyFile = false;
    if (m_onClosed)
        m_onClosed();
    HideBar();
    event->ignore();
}

void C3DObjectDialog::reject()
{
    m_mayApplyFile = false;
    if (m_onClosed)
        m_onClosed();
    HideBar();
}

void C3DObjectDialog::accept()
{
    // Enter in the file edit applies it; the bar stays.
    if (m_controls->file->hasFocus())
        ApplyFileName();
}

} // namespace orvia::ui
