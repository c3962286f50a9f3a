#include "ui/spelling/TemplateSpellCheckDlg.h"

#include "ui/spelling/SpellingLibrary.h"
#include "ui/spelling/UserDictionaryFile.h"

#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextPara.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace orvia::ui {

namespace {

constexpr int kSpellNoSuggestionData = -1;
constexpr uint32_t kSpellLanguageMask = 0xFFFF;

bool IsTemplateWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('\'') || c == QChar(0x2019) || c.isMark();
}

bool IsTemplateApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

// The template's text as the dialog shows it, one unit for one: paragraph
// ends become new lines and soft breaks line separators.
QString TemplateShownText(QString text)
{
    for (QChar& c : text) {
        if (c.unicode() == CRichTextChar::kParagraphEnd)
            c = QLatin1Char('\n');
        else if (c.unicode() == CRichTextChar::kSoftLineBreak)
            c = QChar(QChar::LineSeparator);
    }
    return text;
}

} // namespace

CTemplateSpellCheckDlg::CTemplateSpellCheckDlg(CSpellingLibrary& library, QWidget* parent)
    : QDialog(parent)
    , m_library(library)
{
    setWindowTitle(QStringLiteral("Spelling"));
    setModal(false);
    m_text = new QTextEdit;
    m_text->setReadOnly(true);
    m_text->setAcceptRichText(false);
    m_suggestions = new QListWidget;
    m_language = new QComboBox;
    for (const SpellingLanguage& language : m_library.Languages()) {
        if (m_language->findText(language.name, Qt::MatchExactly) < 0)
            m_language->addItem(language.name, language.id);
    }
    auto makeButton = [this](const char* text, void (CTemplateSpellCheckDlg::*slot)()) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    m_ignoreOnce = makeButton("&Ignore Once", &CTemplateSpellCheckDlg::OnIgnoreOnce);
    m_ignoreAll = makeButton("I&gnore All", &CTemplateSpellCheckDlg::OnIgnoreAll);
    m_add = makeButton("&Add To Dictionary", &CTemplateSpellCheckDlg::OnAddToDictionary);
    m_change = makeButton("&Change", &CTemplateSpellCheckDlg::OnChange);
    m_changeAll = makeButton("Change A&ll", &CTemplateSpellCheckDlg::OnChangeAll);
    m_close = new QPushButton(QStringLiteral("Close"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &CTemplateSpellCheckDlg::reject);
    connect(m_language, &QComboBox::activated, this, [this] { OnLanguageChanged(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Not in Dictionary:")), 0, 0);
    layout->addWidget(m_text, 1, 0, 3, 1);
    layout->addWidget(m_ignoreOnce, 1, 1);
    layout->addWidget(m_ignoreAll, 2, 1);
    layout->addWidget(m_add, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Suggestions:")), 4, 0);
    layout->addWidget(m_suggestions, 5, 0, 2, 1);
    layout->addWidget(m_change, 5, 1);
    layout->addWidget(m_changeAll, 6, 1);
    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(new QLabel(QStringLiteral("Dictionary language:")));
    languageRow->addWidget(m_language, 1);
    layout->addLayout(languageRow, 7, 0);
    layout->addWidget(m_close, 7, 1);
    SetState(kPaused);
}

// ---- starting ----------------------------------------------------------------

void CTemplateSpellCheckDlg::SpellCheck(CMfcglView& view)
{
    m_view = &view;
    Start();
    if (m_template && !m_template->IsSpellChecked()) {
        show();
        raise();
        activateWindow();
    }
}

bool CTemplateSpellCheckDlg::TemplateStillActive() const
{
    return m_template && m_view && m_view->GetActiveTemplate() == m_template;
}

void CTemplateSpellCheckDlg::Start()
{
    m_template = m_view ? m_view->GetActiveTemplate() : nullptr;
    if (!m_template) {
        SetState(kPaused);
        SetState(kReset);
        return;
    }
    if (m_template->IsSpellChecked()) {
        Finish();
        return;
    }
    LoadText();
    SetState(kChecking);
    const uint32_t layout = m_template->GetPara() ? m_template->GetPara()->GetKeyboardLayout() : 0;
    SelectLanguage(static_cast<uint16_t>(layout & kSpellLanguageMask));
    Restart(true);
}

// The template's text and the language of each of its characters.
void CTemplateSpellCheckDlg::LoadText()
{
    m_checkedText.clear();
    m_charLanguages.clear();
    m_template->LockPara();
    if (const CRichTextPara* para = m_template->GetPara()) {
        m_checkedText = para->GetText();
        auto fallback = static_cast<uint16_t>(para->GetKeyboardLayout() & kSpellLanguageMask);
        if (!m_library.HasLanguage(fallback))
            fallback = m_library.DefaultLanguage();
        m_charLanguages.reserve(static_cast<size_t>(para->GetCharCount()));
        for (int32_t i = 0; i < para->GetCharCount(); ++i) {
            const auto language = static_cast<uint16_t>(para->GetChar(i)->GetKeyboardLayout() & kSpellLanguageMask);
            m_charLanguages.push_back(language != 0 ? language : fallback);
        }
    }
    m_template->UnlockPara();
    m_charLanguages.resize(static_cast<size_t>(m_checkedText.size()), m_library.DefaultLanguage());
    m_text->setPlainText(TemplateShownText(m_checkedText));
}

// ---- checking ----------------------------------------------------------------

// The misspelt words of [start, end), each in the language of its first
// character; a word in a language without a dictionary is not checked,
// nor is one with a digit in it.
void CTemplateSpellCheckDlg::CheckRange(int32_t start, int32_t end)
{
    m_errors.clear();
    end = std::min<int32_t>(end, static_cast<int32_t>(m_checkedText.size()));
    int32_t i = std::max(start, 0);
    while (i < end) {
        if (!IsTemplateWordChar(m_checkedText[i])) {
            ++i;
            continue;
        }
        int32_t wordEnd = i;
        bool digit = false;
        while (wordEnd < end && IsTemplateWordChar(m_checkedText[wordEnd])) {
            digit = digit || m_checkedText[wordEnd].isDigit();
            ++wordEnd;
        }
        int32_t first = i;
        int32_t last = wordEnd;
        while (first < last && IsTemplateApostrophe(m_checkedText[first]))
            ++first;
        while (last > first && IsTemplateApostrophe(m_checkedText[last - 1]))
            --last;
        i = wordEnd;
        if (digit || first == last || last - first > kLongestUserWord)
            continue;
        SpellError error{first, last, m_checkedText.mid(first, last - first),
                         m_charLanguages[static_cast<size_t>(first)]};
        if (m_library.HasLanguage(error.language) && !m_library.IsCorrect(error.language, error.word))
            m_errors.push_back(std::move(error));
    }
}

void CTemplateSpellCheckDlg::Restart(bool forgetWords)
{
    if (forgetWords) {
        m_rangeStart = 0;
        m_remembered.clear();
    }
    m_rangeEnd = static_cast<int32_t>(m_checkedText.size());
    CheckRange(m_rangeStart, m_rangeEnd);
    m_current = 1;
    ShowNextError();
}

const CTemplateSpellCheckDlg::SpellError* CTemplateSpellCheckDlg::Current() const
{
    if (m_current < 1 || m_current > static_cast<int32_t>(m_errors.size()))
        return nullptr;
    return &m_errors[static_cast<size_t>(m_current - 1)];
}

void CTemplateSpellCheckDlg::ShowNextError()
{
    while (const SpellError* error = Current()) {
        const RememberedWord* remembered = Remembered(error->word);
        if (!remembered) {
            Highlight(error);
            SelectLanguage(error->language);
            FillSuggestions(*error);
            return;
        }
        if (remembered->replaces) {
            const QString replacement = remembered->replacement;
            ChangeWord(&replacement);
            return;
        }
        ++m_current;
    }
    Finish();
}

void CTemplateSpellCheckDlg::Highlight(const SpellError* error)
{
    QTextCursor all(m_text->document());
    all.select(QTextCursor::Document);
    QTextCharFormat black;
    black.setForeground(Qt::black);
    all.mergeCharFormat(black);
    if (error) {
        QTextCursor word(m_text->document());
        word.setPosition(error->start);
        word.setPosition(error->end, QTextCursor::KeepAnchor);
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        word.mergeCharFormat(red);
    }
    QTextCursor caret(m_text->document());
    m_text->setTextCursor(caret);
}

void CTemplateSpellCheckDlg::FillSuggestions(const SpellError& error)
{
    m_suggestions->clear();
    const QStringList suggestions = m_library.Suggestions(error.language, error.word);
    for (int i = 0; i < suggestions.size(); ++i) {
        auto* item = new QListWidgetItem(suggestions[i], m_suggestions);
        item->setData(Qt::UserRole, i);
    }
    if (!suggestions.isEmpty()) {
        SetState(kHasSuggestions);
        m_suggestions->setCurrentRow(0);
        return;
    }
    SetState(kNoSuggestions);
    auto* none = new QListWidgetItem(QStringLiteral("No Spelling Suggestions"), m_suggestions);
    none->setData(Qt::UserRole, kSpellNoSuggestionData);
}

void CTemplateSpellCheckDlg::SelectLanguage(uint16_t language)
{
    const int entry = m_language->findData(language);
    if (entry >= 0)
        m_language->setCurrentIndex(entry);
    SetState(m_library.CustomDictionaryFor(language).isEmpty() ? kCannotAdd : kCanAdd);
}

void CTemplateSpellCheckDlg::Finish()
{
    if (m_template)
        m_template->SetSpellChecked(true);
    Highlight(nullptr);
    SetState(kFinished);
    CloseCheck();
}

// ---- states ------------------------------------------------------------------

void CTemplateSpellCheckDlg::SetState(State state)
{
    const bool checking = state == kChecking;
    switch (state) {
    case kChecking:
    case kPaused:
    case kFinished:
        m_running = checking;
        m_ignoreOnce->setEnabled(true);
        m_ignoreOnce->setText(checking ? QStringLiteral("&Ignore Once") : QStringLiteral("Resume"));
        m_change->setEnabled(checking);
        m_changeAll->setEnabled(checking);
        m_ignoreAll->setEnabled(checking);
        if (!checking)
            m_add->setEnabled(false);
        m_close->setText(state == kFinished ? QStringLiteral("Close") : QStringLiteral("Cancel"));
        m_suggestions->clear();
        if (state == kFinished)
            m_suggestions->addItem(QStringLiteral("Spell Check Finished!"));
        m_suggestions->setEnabled(checking);
        m_language->setEnabled(checking);
        m_text->setEnabled(checking);
        if (checking && m_template) {
            const CNode* node = m_template->GetOwnerNode();
            const QString name = node ? QString::fromStdString(node->GetName()) : m_template->GetObjectName();
            setWindowTitle(QStringLiteral("Spelling - ") + name);
        }
        break;
    case kReset:
        ClearText();
        setWindowTitle(QStringLiteral("Spelling"));
        break;
    case kCanAdd:
    case kCannotAdd: m_add->setEnabled(m_running && state == kCanAdd); break;
    case kHasSuggestions:
    case kNoSuggestions:
        m_change->setEnabled(m_running && state == kHasSuggestions);
        m_changeAll->setEnabled(m_running && state == kHasSuggestions);
        break;
    }
}

void CTemplateSpellCheckDlg::ClearText()
{
    m_text->clear();
    m_checkedText.clear();
    m_charLanguages.clear();
    m_errors.clear();
}

// ---- the operator's answers ------------------------------------------------------

void CTemplateSpellCheckDlg::OnIgnoreOnce()
{
    if (!m_running) {
        Start();
        return;
    }
    ++m_current;
    ShowNextError();
}

const CTemplateSpellCheckDlg::RememberedWord* CTemplateSpellCheckDlg::Remembered(const QString& word) const
{
    for (const RememberedWord& remembered : m_remembered) {
        if (remembered.word == word)
            return &remembered;
    }
    return nullptr;
}

void CTemplateSpellCheckDlg::RememberWord(const QString& word, const QString* replacement)
{
    if (Remembered(word))
        return;
    m_remembered.push_back({word, replacement != nullptr, replacement ? *replacement : QString()});
}

void CTemplateSpellCheckDlg::OnIgnoreAll()
{
    const SpellError* error = Current();
    if (!m_running || !error)
        return;
    RememberWord(error->word, nullptr);
    ++m_current;
    ShowNextError();
}

void CTemplateSpellCheckDlg::OnChange()
{
    if (m_running)
        ChangeWord(nullptr);
}

void CTemplateSpellCheckDlg::OnChangeAll()
{
    const SpellError* error = Current();
    const QListWidgetItem* item = m_suggestions->currentItem();
    if (!m_running || !error || !item || item->data(Qt::UserRole).toInt() == kSpellNoSuggestionData)
        return;
    const QString replacement = item->text();
    RememberWord(error->word, &replacement);
    ChangeWord(&replacement);
}

void CTemplateSpellCheckDlg::OnAddToDictionary()
{
    const SpellError* error = Current();
    if (!m_running || !error)
        return;
    m_rangeStart = error->end;
    m_library.AddWord(error->language, error->word);
    Restart(false);
}

void CTemplateSpellCheckDlg::OnLanguageChanged()
{
    const SpellError* error = Current();
    if (!m_running || !error || m_language->count() == 0)
        return;
    const auto language = static_cast<uint16_t>(m_language->currentData().toUInt());
    for (int32_t i = error->start; i < error->end; ++i)
        m_charLanguages[static_cast<size_t>(i)] = language;
    SetState(m_library.CustomDictionaryFor(language).isEmpty() ? kCannotAdd : kCanAdd);
    Restart(false);
}

// The error's word gives way to the replacement (or the current
// suggestion); the check goes on after the new text.
void CTemplateSpellCheckDlg::ChangeWord(const QString* replacement)
{
    const SpellError* error = Current();
    if (!error)
        return;
    QString text;
    if (replacement) {
        text = *replacement;
    } else if (const QListWidgetItem* item = m_suggestions->currentItem()) {
        if (item->data(Qt::UserRole).toInt() != kSpellNoSuggestionData)
            text = item->text();
    }
    if (text.isEmpty()) {
        ++m_current;
        ShowNextError();
        return;
    }
    if (!TemplateStillActive()) {
        OnTextChanged();
        return;
    }
    C3DTemplate::TextEntry entry;
    entry.from = error->start;
    entry.to = error->end;
    entry.text = text;
    const int32_t next = error->start + static_cast<int32_t>(text.size());
    if (m_template->CommitTextEntry(entry) != 0) {
        // The template took no change (it plays): the word is passed over.
        ++m_current;
        ShowNextError();
        return;
    }
    m_rangeStart = next;
    OnTextChanged();
}

void CTemplateSpellCheckDlg::OnTextChanged()
{
    if (!TemplateStillActive()) {
        m_template = nullptr;
        SetState(kPaused);
        SetState(kReset);
        return;
    }
    LoadText();
    SetState(kChecking);
    Restart(false);
}

// ---- closing and pausing -------------------------------------------------------

void CTemplateSpellCheckDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow() || !m_running)
        return;
    // Another window of the program took the activation: the check pauses.
    const QWidget* active = QApplication::activeWindow();
    if (active && active != this && !isAncestorOf(active))
        SetState(kPaused);
}

void CTemplateSpellCheckDlg::CloseCheck()
{
    ClearText();
    // A template no longer under edit may be gone: only the one under edit is asked.
    const bool complete = TemplateStillActive() && m_template->IsSpellChecked();
    hide();
    if (complete)
        orvia::ServiceOrDefault<PromptService>().Prompt(
            PromptRequest::FromType(QStringLiteral("The Spelling Check is Complete"), MB_OK));
}

void CTemplateSpellCheckDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
    CloseCheck();
}

void CTemplateSpellCheckDlg::reject()
{
    CloseCheck();
}

} // namespace orvia::ui
