#include "plugins/properties/CustomPropertyContextDialog.h"

#include "macros/editor/VBScriptEditDlg.h"

#include "platform/dispatch/Variant.h"
#include "plugins/properties/CustPropVal.h"
#include "plugins/properties/CustProps.h"
#include "plugins/properties/CustomProperties.h"
#include "plugins/properties/PropertyContainer.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

namespace orvia::plugins {

namespace {

// The views' change code for an edited node.
constexpr uint32_t kHintNodeEdited = 2;
// The value of an open group switch.
const QString kSwitchOpen = QStringLiteral("1");
const QString kSwitchClosed = QStringLiteral("0");

// A value as text, in the English (United States) form whatever the user's
// settings.
QString ValueText(const Variant& value)
{
    switch (value.Type()) {
    case VT_R4:
    case VT_R8:
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(value.Real(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.String();
    }
}

bool IsGroupSwitch(const CCustPropVal& record)
{
    return record.GetType() == CCustPropVal::kChoice && !record.GetOptions().contains(QLatin1Char('.'));
}

// The first printable characters of a script, at most `limit`.
QString ScriptPreview(const QString& script, int limit)
{
    QString shown;
    for (const QChar c : script) {
        if (!c.isPrint() || shown.size() >= limit)
            break;
        shown += c;
    }
    return shown;
}

// The choices of options "Low.Medium. High": split at ".", leading blanks
// removed, empty ones left out.
QStringList Choices(const QString& options)
{
    QStringList choices;
    for (const QString& part : options.split(QLatin1Char('.'))) {
        const QString choice = QString(part).remove(QRegularExpression(QStringLiteral("^ +")));
        if (!choice.isEmpty())
            choices << choice;
    }
    return choices;
}

CCustProps* NamespaceOf(CPrimitive* primitive, const QString& nameSpace)
{
    CPropertyContainer* container = primitive ? primitive->GetPropertyContainer(primitive->GetOwnPropertyIndex()) : nullptr;
    return container ? container->Find(nameSpace) : nullptr;
}

// The names of the procedures that the scripts held by the current scene's
// objects under `property` of the namespace define, in the order found.
QStringList ProcedureNames(const QString& nameSpace, const QString& property)
{
    static const QRegularExpression kProcedure(QStringLiteral(" *(sub|function) +([a-zA-Z_]+[a-zA-Z0-9_]*)"));
    QStringList names;
    ISceneDocument* document = Service<ISceneDocument>();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (!scene)
        return names;
    CNodeList nodes;
    scene->CollectNodes(nodes, CSceneGraph::kAllNodes, false, nullptr);
    for (CNode* node : nodes.Nodes()) {
        const CCustProps* props = NamespaceOf(node ? node->GetPrimitive() : nullptr, nameSpace);
        const CCustPropVal* script = props ? props->Find(property) : nullptr;
        if (!script || script->GetValue().Type() != VT_BSTR)
            continue;
        auto matches = kProcedure.globalMatch(script->GetValue().String());
        while (matches.hasNext())
            names << matches.next().captured(2);
    }
    return names;
}

} // namespace

CCustomPropertyContextDialog::CCustomPropertyContextDialog(CPrimitive* primitive, const CCustomProperties* registry,
                                                           int32_t commandId, QWidget* parent)
    : QDialog(parent), m_primitive(primitive)
{
    m_grid = new QTableWidget(this);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Apply)->setText(QStringLiteral("&Apply"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(buttons);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { Apply(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { OnCellDoubleClicked(row, column); });
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!m_filling && column == kValueColumn)
            StoreText(row, m_grid->item(row, column)->text());
    });

    const QString* name = registry ? registry->GetNamespaceNameForCommand(commandId) : nullptr;
    const CCustProps* own = name ? NamespaceOf(primitive, *name) : nullptr;
    if (!own)
        return;
    m_namespace = *name;
    m_working = std::make_unique<CCustProps>(*own);
    setWindowTitle(m_namespace);
    FillGrid();
}

CCustomPropertyContextDialog::~CCustomPropertyContextDialog() = default;

CCustProps* CCustomPropertyContextDialog::ObjectNamespace() const
{
    return NamespaceOf(m_primitive, m_namespace);
}

void CCustomPropertyContextDialog::FillGrid()
{
    m_filling = true;
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(0);
    if (m_working && m_working->CountVisibleProperties(false) > 0) {
        m_grid->setColumnCount(2);
        m_grid->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
        // Sorted by full name, so a group's members follow its switch.
        std::map<QString, QString> shown;
        for (int32_t i = 0; i < m_working->GetCount(); ++i) {
            QString fullName;
            const CCustPropVal* record = m_working->GetPropertyAt(i, &fullName);
            QString displayName;
            if (record && record->GetType() < CCustPropVal::kFirstHiddenType && !fullName.startsWith(QLatin1Char('_'))
                && m_working->GetDisplayName(fullName, &displayName))
                shown.emplace(fullName, displayName);
        }
        for (const auto& [fullName, displayName] : shown)
            AddRow(fullName, displayName);
    }
    m_filling = false;
}

void CCustomPropertyContextDialog::AddRow(const QString& fullName, const QString& displayName)
{
    const CCustPropVal& record = *m_working->Find(fullName);
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    auto* nameItem = new QTableWidgetItem(displayName);
    nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
    nameItem->setData(Qt::UserRole, fullName);
    m_grid->setItem(row, kNameColumn, nameItem);

    const QString text = ValueText(record.GetValue());
    auto* valueItem = new QTableWidgetItem(text);
    m_grid->setItem(row, kValueColumn, valueItem);
    if (record.GetType() == CCustPropVal::kScript) {
        valueItem->setText(ScriptPreview(text, kScriptPreviewLength));
        valueItem->setFlags(valueItem->flags() & ~Qt::ItemIsEditable);
    } else if (IsGroupSwitch(record)) {
        valueItem->setText(text == kSwitchOpen ? QStringLiteral("[%1]").arg(displayName.trimmed())
                                               : QStringLiteral("[]"));
        valueItem->setFlags(valueItem->flags() & ~Qt::ItemIsEditable);
    } else if (record.GetType() == CCustPropVal::kChoice || record.GetType() == CCustPropVal::kProcedureChoice) {
        auto* list = new QComboBox(m_grid);
        list->setEditable(false);
        list->addItems(record.GetType() == CCustPropVal::kChoice
                           ? Choices(record.GetOptions())
                           : (record.GetOptions().isEmpty() ? QStringList()
                                                            : ProcedureNames(m_namespace, record.GetOptions())));
        list->setCurrentIndex(list->findText(text));
        m_grid->setCellWidget(row, kValueColumn, list);
        connect(list, &QComboBox::textActivated, this, [this, row](const QString& chosen) {
            m_grid->item(row, kValueColumn)->setText(chosen);
        });
    }
}

QString CCustomPropertyContextDialog::FullNameOfRow(int row) const
{
    const QTableWidgetItem* item = m_grid->item(row, kNameColumn);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void CCustomPropertyContextDialog::OnCellDoubleClicked(int row, int column)
{
    CCustPropVal* record = m_working ? m_working->Find(FullNameOfRow(row)) : nullptr;
    if (record && record->GetType() == CCustPropVal::kScript) {
        // A script is edited in the colouring script editor.
        macros::CCVBScriptEditDlg editor(this);
        editor.text = record->GetValue().String();
        if (editor.exec() == QDialog::Accepted)
            StoreText(row, editor.text);
        return;
    }
    if (column != kValueColumn || !record || !IsGroupSwitch(*record))
        return;
    StoreText(row, record->GetValue().String() == kSwitchOpen ? kSwitchClosed : kSwitchOpen);
}

void CCustomPropertyContextDialog::StoreText(int row, const QString& text)
{
    CCustPropVal* record = m_working ? m_working->Find(FullNameOfRow(row)) : nullptr;
    if (!record)
        return;
    record->SetValue(Variant::FromString(text));
    // Filled again after the edit that sent the text has ended.
    QTimer::singleShot(0, this, [this] { FillGrid(); });
}

void CCustomPropertyContextDialog::Apply()
{
    CCustProps* target = ObjectNamespace();
    if (!target || !m_working)
        return;
    // Rows were asked for but none is shown: nothing to write or refresh.
    if (m_grid->columnCount() > 0 && m_grid->rowCount() == 0)
        return;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const CCustPropVal* record = m_working->Find(FullNameOfRow(row));
        if (!record || IsGroupSwitch(*record))
            continue;
        if (record->GetType() == CCustPropVal::kScript)
            target->SetPropertyValue(record->GetName(), record->GetValue());
        else
            target->SetPropertyValue(record->GetName(), Variant::FromString(m_grid->item(row, kValueColumn)->text()));
    }
    if (ISceneDocument* document = Service<ISceneDocument>())
        document->UpdateAllViews(kHintNodeEdited, m_primitive->GetOwnerNode());
}

} // namespace orvia::plugins
