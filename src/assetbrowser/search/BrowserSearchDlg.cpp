#include "assetbrowser/search/BrowserSearchDlg.h"

#include "assetdb/SearchCriteria.h"
#include "platform/prompt/PromptService.h"

#include <QButtonGroup>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvia::assetbrowser {

namespace {

constexpr int kSearchCan = 0;
constexpr int kSearchMust = 1;
constexpr int kSearchMustNot = 2;
constexpr int kSearchChoiceCount = 3;
constexpr int kSearchEditColumn = 1;
constexpr int kSearchFirstChoiceColumn = 2;
constexpr int kSearchCommentLines = 3;
// Two-digit years above this are of the 1900s, the others of the 2000s.
constexpr int kSearchCenturyPivot = 50;
constexpr int kSearchTwoDigitYears = 100;
constexpr int kSearchNineteenHundred = 1900;
constexpr int kSearchTwoThousand = 2000;

const char* const kSearchChoiceHeads[kSearchChoiceCount] = {"Can", "Must", "Must Not"};

// The number the text starts with after blanks (0 without digits).
int SearchLeadingNumber(const QString& text)
{
    int at = 0;
    while (at < text.size() && text[at] == QLatin1Char(' '))
        ++at;
    int value = 0;
    while (at < text.size() && text[at].isDigit() && value < 100000) {
        value = value * 10 + text[at].digitValue();
        ++at;
    }
    return value;
}

void SearchInvalidDate()
{
    PromptRequest request;
    request.text = QStringLiteral("Invalid Date");
    request.icon = PromptIcon::Warning;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

QString SearchDialogTitle(CBrowserSearchDlg::Kind kind)
{
    switch (kind) {
    case CBrowserSearchDlg::Kind::QueltaStills:
    case CBrowserSearchDlg::Kind::QueltaClips: return QStringLiteral("Quelta Search");
    default: return QStringLiteral("Search");
    }
}

const FieldDescriptor* SearchFieldTable(CBrowserSearchDlg::Kind kind)
{
    switch (kind) {
    case CBrowserSearchDlg::Kind::FontStyles: return FontSearchFields();
    case CBrowserSearchDlg::Kind::QueltaStills:
    case CBrowserSearchDlg::Kind::QueltaClips: return QueltaSearchFields();
    default: return MessageSearchFields();
    }
}

} // namespace

CBrowserSearchDlg* CBrowserSearchDlg::Open(Kind kind, QWidget* parent, assetdb::CBrowserSearchCriteria* criteria,
                                           SearchRun run, Closed closed)
{
    auto* dialog = new CBrowserSearchDlg(kind, parent, criteria, std::move(run), std::move(closed));
    dialog->show();
    return dialog;
}

CBrowserSearchDlg::CBrowserSearchDlg(Kind kind, QWidget* parent, assetdb::CBrowserSearchCriteria* criteria,
                                     SearchRun run, Closed closed)
    : QDialog(parent), m_kind(kind), m_criteria(criteria), m_run(std::move(run)), m_closed(std::move(closed))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(SearchDialogTitle(kind));
    BuildRows(SearchFieldTable(kind));
    ShowCriteria();
}

CBrowserSearchDlg::~CBrowserSearchDlg()
{
    if (m_closed)
        m_closed();
}

void CBrowserSearchDlg::BuildRows(const FieldDescriptor* table)
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    auto* contain = new QLabel(QStringLiteral("Contain"), this);
    grid->addWidget(contain, 0, kSearchFirstChoiceColumn, 1, kSearchChoiceCount, Qt::AlignHCenter);
    for (int c = 0; c < kSearchChoiceCount; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(kSearchChoiceHeads[c]), this), 1, kSearchFirstChoiceColumn + c);
    const int count = std::min<int>(SearchFieldCount(table), kMaxSearchRows);
    const bool accelerators = m_kind != Kind::QueltaStills && m_kind != Kind::QueltaClips;
    int gridRow = 2;
    for (int r = 0; r < count; ++r, ++gridRow) {
        SearchRow row;
        row.field = table[r];
        auto* label = new QLabel(QString::fromLatin1(row.field.label), this);
        grid->addWidget(label, gridRow, 0);
        QWidget* edit = nullptr;
        if (row.field.type == assetdb::CriteriaFieldType::Words) {
            row.lines = new QPlainTextEdit(this);
            row.lines->setFixedHeight(row.lines->fontMetrics().lineSpacing() * kSearchCommentLines + 2 * 6);
            edit = row.lines;
        } else {
            row.line = new QLineEdit(this);
            edit = row.line;
        }
        label->setBuddy(edit);
        grid->addWidget(edit, gridRow, kSearchEditColumn);
        row.group = new QButtonGroup(this);
        for (int c = 0; c < kSearchChoiceCount; ++c) {
            row.choices[static_cast<size_t>(c)] = new QRadioButton(this);
            row.group->addButton(row.choices[static_cast<size_t>(c)], c);
            grid->addWidget(row.choices[static_cast<size_t>(c)], gridRow, kSearchFirstChoiceColumn + c);
        }
        m_rows.push_back(row);
        if (row.field.type == assetdb::CriteriaFieldType::Date)
            grid->addWidget(BuildDateChoices(accelerators), ++gridRow, kSearchEditColumn, 1, 1 + kSearchChoiceCount);
    }
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* newSearch = new QPushButton(QStringLiteral("&New Search"), this);
    auto* refine = new QPushButton(QStringLiteral("Re&fine Search"), this);
    auto* reset = new QPushButton(QStringLiteral("&Reset Search"), this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    newSearch->setObjectName(QStringLiteral("NewSearch"));
    refine->setObjectName(QStringLiteral("RefineSearch"));
    reset->setObjectName(QStringLiteral("ResetSearch"));
    close->setDefault(true);
    for (QPushButton* button : {newSearch, refine, reset, close})
        buttons->addWidget(button);
    connect(newSearch, &QPushButton::clicked, this, [this] { OnNewSearch(); });
    connect(refine, &QPushButton::clicked, this, [this] { OnRefineSearch(); });
    connect(reset, &QPushButton::clicked, this, [this] { OnResetSearch(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

QWidget* CBrowserSearchDlg::BuildDateChoices(bool accelerators)
{
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    m_before = new QRadioButton(accelerators ? QStringLiteral("&Before") : QStringLiteral("Before"), box);
    m_after = new QRadioButton(accelerators ? QStringLiteral("&After") : QStringLiteral("After"), box);
    m_between = new QRadioButton(accelerators ? QStringLiteral("Bet&ween") : QStringLiteral("Between"), box);
    m_and = new QLabel(QStringLiteral("And"), box);
    m_secondDate = new QLineEdit(box);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_before, m_after, m_between, m_and, m_secondDate})
        layout->addWidget(widget);
    auto* group = new QButtonGroup(box);
    group->addButton(m_before);
    group->addButton(m_after);
    group->addButton(m_between);
    connect(m_before, &QRadioButton::clicked, this, [this] { ShowSecondDate(false); });
    connect(m_after, &QRadioButton::clicked, this, [this] { ShowSecondDate(false); });
    connect(m_between, &QRadioButton::clicked, this, [this] { ShowSecondDate(true); });
    return box;
}

void CBrowserSearchDlg::ShowSecondDate(bool shown)
{
    if (m_and)
        m_and->setVisible(shown);
    if (m_secondDate)
        m_secondDate->setVisible(shown);
}

void CBrowserSearchDlg::ShowCriteria()
{
    for (int r = 0; r < RowCount(); ++r)
        SetRowChoice(r, kSearchCan);
    if (m_before)
        SetDateMode(DateChoice::Before);
    if (!m_criteria)
        return;
    for (const assetdb::CriteriaItem& item : m_criteria->items) {
        if (item.rowIndex < 0 || item.rowIndex >= RowCount())
            continue;
        SetRowChoice(item.rowIndex, item.mustNot ? kSearchMustNot : item.must ? kSearchMust : kSearchCan);
        if (item.fieldType == assetdb::CriteriaFieldType::Date && m_before) {
            QString first, second;
            const auto mode = assetdb::CBrowserSearchCriteria::ParseDateCriterion(item, &first, &second);
            using Mode = assetdb::CBrowserSearchCriteria::DateMode;
            SetDateMode(mode == Mode::Between ? DateChoice::Between
                        : mode == Mode::After ? DateChoice::After
                                              : DateChoice::Before);
            SetRowText(item.rowIndex, first);
            m_secondDate->setText(second);
        } else {
            SetRowText(item.rowIndex, item.value);
        }
    }
}

QString CBrowserSearchDlg::RowText(int row) const
{
    if (row < 0 || row >= RowCount())
        return QString();
    const SearchRow& r = m_rows[static_cast<size_t>(row)];
    return r.line ? r.line->text() : r.lines->toPlainText();
}

void CBrowserSearchDlg::SetRowText(int row, const QString& text)
{
    if (row < 0 || row >= RowCount())
        return;
    SearchRow& r = m_rows[static_cast<size_t>(row)];
    if (r.line)
        r.line->setText(text);
    else
        r.lines->setPlainText(text);
}

int CBrowserSearchDlg::RowChoice(int row) const
{
    if (row < 0 || row >= RowCount())
        return kSearchCan;
    return std::max(m_rows[static_cast<size_t>(row)].group->checkedId(), kSearchCan);
}

void CBrowserSearchDlg::SetRowChoice(int row, int choice)
{
    if (row < 0 || row >= RowCount() || choice < kSearchCan || choice > kSearchMustNot)
        return;
    m_rows[static_cast<size_t>(row)].choices[static_cast<size_t>(choice)]->setChecked(true);
}

CBrowserSearchDlg::DateChoice CBrowserSearchDlg::DateMode() const
{
    if (m_between && m_between->isChecked())
        return DateChoice::Between;
    if (m_after && m_after->isChecked())
        return DateChoice::After;
    return DateChoice::Before;
}

void CBrowserSearchDlg::SetDateMode(DateChoice mode)
{
    if (!m_before)
        return;
    (mode == DateChoice::Between ? m_between : mode == DateChoice::After ? m_after : m_before)->setChecked(true);
    ShowSecondDate(mode == DateChoice::Between);
}

QString CBrowserSearchDlg::SecondDate() const
{
    return m_secondDate ? m_secondDate->text() : QString();
}

void CBrowserSearchDlg::SetSecondDate(const QString& text)
{
    if (m_secondDate)
        m_secondDate->setText(text);
}

bool CBrowserSearchDlg::ValidateDate(QString* text)
{
    const QString date = text->trimmed();
    const qsizetype first = date.indexOf(QLatin1Char('/'));
    const qsizetype last = date.lastIndexOf(QLatin1Char('/'));
    bool valid = first >= 1 && last >= first + 2;
    for (qsizetype i = 0; valid && i < date.size(); ++i) {
        const QChar c = date[i];
        if (i != first && i != last && !c.isDigit() && c != QLatin1Char(' '))
            valid = false;
    }
    if (valid) {
        const int month = SearchLeadingNumber(date.left(first));
        const int day = SearchLeadingNumber(date.mid(first + 1, last - first - 1));
        int year = SearchLeadingNumber(date.mid(last + 1));
        if (year < kSearchTwoDigitYears)
            year += year > kSearchCenturyPivot ? kSearchNineteenHundred : kSearchTwoThousand;
        valid = QDate::isValid(year, month, day);
        if (valid)
            *text = QStringLiteral("%1/%2/%3").arg(month).arg(day).arg(year);
    }
    if (!valid)
        SearchInvalidDate();
    return valid;
}

bool CBrowserSearchDlg::MakeItem(int row, std::vector<assetdb::CriteriaItem>* items)
{
    const SearchRow& r = m_rows[static_cast<size_t>(row)];
    assetdb::CriteriaItem item;
    item.column = QString::fromLatin1(r.field.column);
    item.rowIndex = row;
    item.fieldType = r.field.type;
    const int choice = RowChoice(row);
    item.can = choice == kSearchCan;
    item.must = choice == kSearchMust;
    item.mustNot = choice == kSearchMustNot;
    if (r.field.type != assetdb::CriteriaFieldType::Date || !m_before) {
        item.value = RowText(row);
        items->push_back(item);
        return true;
    }
    const bool between = DateMode() == DateChoice::Between;
    QString firstDate = RowText(row);
    QString secondDate = between ? SecondDate() : QString();
    if (!firstDate.isEmpty() || !secondDate.isEmpty()) {
        if (!ValidateDate(&firstDate))
            return false;
        SetRowText(row, firstDate);
        if (between) {
            if (!ValidateDate(&secondDate))
                return false;
            SetSecondDate(secondDate);
            item.value = QStringLiteral("Between") + firstDate + QLatin1Char('~') + secondDate;
        } else {
            item.value = (DateMode() == DateChoice::After ? QStringLiteral("After") : QStringLiteral("Before")) +
                         firstDate;
        }
    }
    items->push_back(item);
    return true;
}

void CBrowserSearchDlg::OnRefineSearch()
{
    if (!m_criteria)
        return;
    std::vector<assetdb::CriteriaItem> items;
    for (int row = 0; row < RowCount(); ++row) {
        if (!MakeItem(row, &items)) {
            m_criteria->items.clear();
            return;
        }
    }
    m_criteria->items.insert(m_criteria->items.end(), items.begin(), items.end());
    if (m_run)
        m_run();
}

void CBrowserSearchDlg::OnNewSearch()
{
    if (m_criteria)
        m_criteria->items.clear();
    OnRefineSearch();
}

void CBrowserSearchDlg::OnResetSearch()
{
    if (m_criteria)
        m_criteria->items.clear();
    for (int row = 0; row < RowCount(); ++row) {
        SetRowChoice(row, kSearchCan);
        SetRowText(row, QString());
    }
}

} // namespace orvia::assetbrowser
