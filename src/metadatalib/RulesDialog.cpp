#include "metadatalib/RulesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvia::metadata {

namespace {

constexpr int kRulesDialogWidth = 720;
constexpr int kRulesDialogHeight = 360;

const char* const kRuleTypeNames[] = {"Push",
                                      "Is the same as string",
                                      "Is the same as template",
                                      "Is not the same as string",
                                      "Is not the same as template",
                                      "Contains string",
                                      "Contains contents of template",
                                      "Doesn't contain string",
                                      "Doesn't contain contents of template",
                                      "Is one of"};

QString RulesDialogText(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

QString CRulesDialog::TypeName(int32_t type)
{
    if (type < kFirstRuleType || type > kLastRuleType)
        return QString();
    return QString::fromLatin1(kRuleTypeNames[type - kFirstRuleType]);
}

CRulesDialog::CRulesDialog(const QString& elementName, const StoredRules& rules,
                           const std::vector<RuleDestination>& destinations, QWidget* parent)
    : QDialog(parent), m_destinations(destinations)
{
    setWindowTitle(QStringLiteral("XMP Rules for %1").arg(elementName));
    setObjectName(QStringLiteral("XmpRulesDialog"));
    resize(kRulesDialogWidth, kRulesDialogHeight);

    m_table = new QTableWidget(0, kColumnCount, this);
    m_table->setObjectName(QStringLiteral("rules"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Rule"), QStringLiteral("Tag"), QStringLiteral("Value or Destination"),
         QStringLiteral("Validation")});
    m_table->horizontalHeader()->setSectionResizeMode(kValueColumn, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    add->setObjectName(QStringLiteral("add"));
    auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
    remove->setObjectName(QStringLiteral("remove"));
    connect(add, &QPushButton::clicked, this, [this] { AddRule({kFirstRuleType, false, {}}); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveCurrentRule(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* edits = new QHBoxLayout;
    edits->addWidget(add);
    edits->addWidget(remove);
    edits->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(edits);
    layout->addWidget(buttons);

    for (const StoredRule& rule : rules)
        AddRule(rule);
}

void CRulesDialog::AddRule(const StoredRule& rule)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* type = new QComboBox;
    for (int32_t t = kFirstRuleType; t <= kLastRuleType; ++t)
        type->addItem(TypeName(t), t);
    type->setCurrentIndex(std::max(0, type->findData(rule.type)));
    m_table->setCellWidget(row, kTypeColumn, type);

    auto* tag = new QLineEdit(rule.arguments.empty() ? QString() : RulesDialogText(rule.arguments[0]));
    tag->setPlaceholderText(QStringLiteral("namespace:tag"));
    m_table->setCellWidget(row, kTagColumn, tag);

    auto* value = new QComboBox;
    value->setEditable(true);
    for (const RuleDestination& destination : m_destinations)
        value->addItem(RulesDialogText(destination.label), RulesDialogText(destination.value));
    const QString argument = rule.arguments.size() > 1 ? RulesDialogText(rule.arguments[1]) : QString();
    const int destination = value->findData(argument);
    if (destination >= 0)
        value->setCurrentIndex(destination);
    else
        value->setEditText(argument);
    m_table->setCellWidget(row, kValueColumn, value);

    auto* validation = new QCheckBox;
    validation->setChecked(rule.validation);
    m_table->setCellWidget(row, kValidationColumn, validation);
    m_table->setCurrentCell(row, kTagColumn);
}

void CRulesDialog::RemoveCurrentRule()
{
    const int row = m_table->currentRow();
    if (row >= 0)
        m_table->removeRow(row);
}

StoredRules CRulesDialog::Rules() const
{
    StoredRules rules;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        auto* type = qobject_cast<QComboBox*>(m_table->cellWidget(row, kTypeColumn));
        auto* tag = qobject_cast<QLineEdit*>(m_table->cellWidget(row, kTagColumn));
        auto* value = qobject_cast<QComboBox*>(m_table->cellWidget(row, kValueColumn));
        auto* validation = qobject_cast<QCheckBox*>(m_table->cellWidget(row, kValidationColumn));
        if (!type || !tag || !value || !validation || tag->text().trimmed().isEmpty())
            continue;
        // A listed destination stands for its value; typed text for itself.
        const int index = value->currentIndex();
        const QString argument = index >= 0 && value->itemText(index) == value->currentText()
                                     ? value->itemData(index).toString()
                                     : value->currentText();
        rules.push_back({type->currentData().toInt(), validation->isChecked(),
                         {tag->text().trimmed().toStdString(), argument.toStdString()}});
    }
    return rules;
}

} // namespace orvia::metadata
