#include "effects/cuts/CutHingeParams.h"

#include "platform/archive/Archive.h"
#include "platform/registry/RegKey.h"

namespace orvia {

namespace {
const QString kSeparators = QStringLiteral(";,-");

// The text before the first separator (without its trailing blanks), and the rest after it with its
// leading blanks gone (empty without a separator).
void SplitAtSeparator(const QString& text, QString* head, QString* tail)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (kSeparators.contains(text[i])) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        *head = text;
        tail->clear();
        return;
    }
    // The blanks before the separator are no part of the edge's word.
    *head = text.left(at);
    while (!head->isEmpty() && head->back().isSpace())
        head->chop(1);
    QString rest = text.mid(at + 1);
    qsizetype blanks = 0;
    while (blanks < rest.size() && rest[blanks].isSpace())
        ++blanks;
    *tail = rest.mid(blanks);
}

} // namespace

CCutHingeParams::CCutHingeParams()
    : CCutDirectedParams(QStringLiteral("Hinge"),
                         {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Right"), QStringLiteral("Bottom")},
                         kDefaultDirection)
{
}

QString CCutHingeParams::Describe(int32_t direction, int32_t orientation) const
{
    QString text = CCutDirectedParams::Describe(direction);
    if (orientation == kInward)
        text += QStringLiteral(", Inward");
    else if (orientation == kOutward)
        text += QStringLiteral(", Outward");
    return text;
}

bool CCutHingeParams::ParseDescription(const QString& text)
{
    QString head;
    QString tail;
    SplitAtSeparator(text, &head, &tail);
    bool matched = false;
    for (int32_t direction = 0; direction < GetDirectionCount(); ++direction) {
        QString word;
        QString unused;
        SplitAtSeparator(Describe(direction, m_nOrientation), &word, &unused);
        if (head.compare(word, Qt::CaseInsensitive) == 0) {
            m_nDirection = direction;
            matched = true;
            break;
        }
    }
    for (const int32_t orientation : {kInward, kOutward}) {
        QString unused;
        QString word;
        SplitAtSeparator(Describe(m_nDirection, orientation), &unused, &word);
        if (!word.isEmpty() && tail.compare(word, Qt::CaseInsensitive) == 0) {
            m_nOrientation = orientation;
            matched = true;
            break;
        }
    }
    return matched;
}

void CCutHingeParams::CopyFrom(const CCutEffectParams& source)
{
    CCutDirectedParams::CopyFrom(source);
    if (source.GetKind() == GetKind())
        m_nOrientation = static_cast<const CCutHingeParams&>(source).m_nOrientation;
}

void CCutHingeParams::SerializeOwn(CArchive& ar)
{
    // The orientation after the directed kinds' record.
    CCutDirectedParams::SerializeOwn(ar);
    if (ar.IsStoring())
        ar << m_nOrientation;
    else
        ar >> m_nOrientation;
}

void CCutHingeParams::LoadSettings(const RegKey& key, const QString& suffix)
{
    CCutDirectedParams::LoadSettings(key, suffix);
    ReadDword(key, QStringLiteral("ORIENTATION %1"), suffix, &m_nOrientation);
}

void CCutHingeParams::StoreSettings(RegKey& key, const QString& suffix) const
{
    CCutDirectedParams::StoreSettings(key, suffix);
    WriteDword(key, QStringLiteral("ORIENTATION %1"), suffix, m_nOrientation);
}

} // namespace orvia
