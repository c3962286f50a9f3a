// CMainFrame: the switch to the US layout the system's shortcuts assume,
// the translation of typed characters to what the US layout gives for the
// same key ("FORCE ENGLISH IN UI"), and the active layout following the
// operator's input language. The keymaps are xkbcommon's (CXkbKeymap); the
// switch acts inside the program only.

#include "mainframe/MainFrame.h"

#include "mainframe/XkbKeymap.h"
#include "platform/log/Logger.h"

#include <QLocale>
#include <QRegularExpression>

namespace orvia {

namespace {

const char* const kUsLayout = "us";

// Layouts whose names are not their language's code.
struct LayoutOfLanguage
{
    const char* language;
    const char* layout;
};
constexpr LayoutOfLanguage kLayoutsOfLanguages[] = {
    {"en", "us"}, {"da", "dk"}, {"sv", "se"}, {"ja", "jp"}, {"cs", "cz"}, {"el", "gr"},
    {"ko", "kr"}, {"uk", "ua"}, {"sl", "si"}, {"et", "ee"}, {"he", "il"}, {"fa", "ir"},
};
const char* const kEnglishLayouts[] = {"us", "gb", "ie", "au", "nz", "za"};

// The layout's name without its variant ("de(nodeadkeys)" -> "de").
QString LayoutBase(const QString& layout)
{
    QString base = layout.trimmed().toLower();
    const auto cut = base.indexOf(QRegularExpression(QStringLiteral("[(:]")));
    return cut < 0 ? base : base.left(cut);
}

} // namespace

QString CMainFrame::LayoutOfLocale(const QString& localeName)
{
    const QLocale locale(localeName);
    const QString name = locale.name(); // "de_DE"
    const QString language = name.section(QLatin1Char('_'), 0, 0).toLower();
    const QString country = name.section(QLatin1Char('_'), 1, 1).toLower();
    if (language == QLatin1String("en") && country == QLatin1String("gb"))
        return QStringLiteral("gb");
    for (const LayoutOfLanguage& row : kLayoutsOfLanguages) {
        if (language == QLatin1String(row.language))
            return QString::fromLatin1(row.layout);
    }
    return language.isEmpty() || language == QLatin1String("c") ? QString::fromLatin1(kUsLayout) : language;
}

bool CMainFrame::IsEnglishLayout(const QString& layout)
{
    const QString base = LayoutBase(layout);
    for (const char* english : kEnglishLayouts) {
        if (base == QLatin1String(english))
            return true;
    }
    return base == QLatin1String(kEnglishLayoutName);
}

void CMainFrame::SetActiveKeyboardLayout(const QString& layout)
{
    const QString name = layout.trimmed().isEmpty() ? QString::fromLatin1(kUsLayout) : layout.trimmed();
    if (name == m_activeLayout && (m_activeKeymap || IsEnglishLayout(name)))
        return;
    m_activeLayout = name;
    m_activeKeymap = CXkbKeymap::FromLayout(name.toStdString());
    if (!m_activeKeymap)
        CLogger::Instance().Log(3, "Main", "Keyboard layout %s is not known here", name.toUtf8().constData());
}

bool CMainFrame::SwitchToEnglishLayout(bool on)
{
    m_switchingLayout = true;
    bool done = false;
    if (on) {
        if (m_preferences->Get(PrefInt::ForceEnglishInUi) != 0 && !IsEnglishLayout(m_activeLayout)) {
            if (!m_englishKeymap)
                m_englishKeymap = CXkbKeymap::FromLayout(kUsLayout);
            if (m_englishKeymap) {
                m_layoutBeforeEnglish = m_activeLayout;
                m_englishLayoutOn = true;
                done = true;
            }
        }
    } else if (m_englishLayoutOn && !m_layoutBeforeEnglish.isEmpty()) {
        m_englishLayoutOn = false;
        done = true;
    }
    m_switchingLayout = false;
    return done;
}

bool CMainFrame::TranslateCharToEnglish(uint32_t keycode, bool shift, QString* text)
{
    if (!text || text->isEmpty() || keycode == 0 || m_preferences->Get(PrefInt::ForceEnglishInUi) == 0)
        return false;
    if (IsEnglishLayout(m_activeLayout))
        return false;
    if (!m_englishKeymap)
        m_englishKeymap = CXkbKeymap::FromLayout(kUsLayout);
    if (!m_englishKeymap)
        return false;
    const char32_t english = m_englishKeymap->CharacterOf(keycode, shift);
    // Control characters (Enter, Tab, Backspace) stay as typed.
    if (english < 0x20 || english == 0x7F)
        return false;
    const QString replaced = QString::fromUcs4(&english, 1);
    if (replaced == *text)
        return false;
    *text = replaced;
    return true;
}

char32_t CMainFrame::EnglishAltCharacter(uint32_t keycode, bool shift)
{
    if (keycode == 0 || !SwitchToEnglishLayout(true) || !m_englishKeymap)
        return 0;
    const char32_t english = m_englishKeymap->CharacterOf(keycode, shift);
    return english < 0x20 || english == 0x7F ? 0 : english;
}

bool CMainFrame::CharToVirtualKey(char16_t character, QString* output)
{
    if (!output)
        return false;
    output->clear();
    if (!m_englishKeymap)
        m_englishKeymap = CXkbKeymap::FromLayout(kUsLayout);
    uint32_t keycode = 0;
    bool shift = false;
    if (!m_englishKeymap || !m_englishKeymap->KeyOf(character, &keycode, &shift)) {
        *output = QString(QChar(character));
        return true;
    }
    if (!m_activeKeymap && !IsEnglishLayout(m_activeLayout))
        m_activeKeymap = CXkbKeymap::FromLayout(m_activeLayout.toStdString());
    const CXkbKeymap* active = m_activeKeymap ? m_activeKeymap.get() : m_englishKeymap.get();
    const char32_t typed = active->CharacterOf(keycode, shift);
    if (typed == 0)
        return false;
    *output = QString::fromUcs4(&typed, 1);
    return true;
}

int32_t CMainFrame::OnInputLanguageChanged(const QString& localeName)
{
    if (m_switchingLayout)
        return 0;
    SetActiveKeyboardLayout(LayoutOfLocale(localeName));
    return 0;
}

} // namespace orvia
