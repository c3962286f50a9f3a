#include "assetbrowser/catalogues/BrowserCatalogues.h"

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "devices/stillstore/StillStoreBrowse.h"

#include <QCursor>
#include <QGuiApplication>

namespace orvia::assetbrowser {

namespace {

constexpr int32_t kCatalogueHintLoaded = kHintQueltaLoaded;
constexpr int32_t kCatalogueKindStills = kAssetQueltaStills;
constexpr int32_t kCatalogueKindClips = kAssetQueltaClips;
constexpr int32_t kCatalogueKindStore = kAssetQuantel;
constexpr const char* kCataloguesObjectName = "BrowserCatalogues";

// The wait cursor while a store answers (only where there is a screen).
class CatalogueWaitCursor
{
public:
    CatalogueWaitCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            m_shown = false;
    }
    ~CatalogueWaitCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    CatalogueWaitCursor(const CatalogueWaitCursor&) = delete;
    CatalogueWaitCursor& operator=(const CatalogueWaitCursor&) = delete;

private:
    bool m_shown = true;
};

} // namespace


CBrowserCatalogues::CBrowserCatalogues(QObject* owner) : QObject(owner)
{
    setObjectName(QString::fromLatin1(kCataloguesObjectName));
    m_criteria.raw = true;
}

CBrowserCatalogues::~CBrowserCatalogues() = default;

CBrowserCatalogues* CBrowserCatalogues::Of(QObject* owner)
{
    if (!owner)
        return nullptr;
    for (QObject* child : owner->children()) {
        if (child->objectName() == QLatin1String(kCataloguesObjectName)) {
            if (auto* found = dynamic_cast<CBrowserCatalogues*>(child))
                return found;
        }
    }
    return new CBrowserCatalogues(owner);
}

void CBrowserCatalogues::Listen(QObject* receiver, HintListener hints, TitleListener titles)
{
    m_listeners.push_back(Listener{receiver, std::move(hints), std::move(titles)});
    if (receiver) {
        QObject::connect(receiver, &QObject::destroyed, this, [this, receiver] {
            std::erase_if(m_listeners, [receiver](const Listener& l) { return l.receiver == receiver; });
        });
    }
}

void CBrowserCatalogues::Updated(int32_t hint, intptr_t argument)
{
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& listener : listeners) {
        if (listener.hints)
            listener.hints(hint, argument);
    }
}

void CBrowserCatalogues::TitleChanged(const QString& title)
{
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& listener : listeners) {
        if (listener.titles)
            listener.titles(title);
    }
}

bool CBrowserCatalogues::IsLoaded(int32_t kind) const
{
    switch (kind) {
    case kCatalogueKindStills:
        return !m_stillsStale;
    case kCatalogueKindClips:
        return !m_clipsStale;
    case kCatalogueKindStore:
        return !m_storeStale;
    default:
        return false;
    }
}

QString CBrowserCatalogues::StoreTitle() const
{
    return QStringLiteral("Still Store ") + QString::fromStdString(m_quantel.serverName);
}

void CBrowserCatalogues::Announce(CQueltaList& list)
{
    Updated(kCatalogueHintLoaded, reinterpret_cast<intptr_t>(&list));
}

bool CBrowserCatalogues::LoadQuelta(bool stills)
{
    return m_quelta.LoadList(&QueltaList(stills), m_criteria, stills);
}

void CBrowserCatalogues::RefreshQueltaIfStale(bool stills)
{
    bool& stale = stills ? m_stillsStale : m_clipsStale;
    if (!stale)
        return;
    const CatalogueWaitCursor wait;
    if (!LoadQuelta(stills))
        return;
    stale = false;
    Announce(QueltaList(stills));
}

void CBrowserCatalogues::SearchQuelta(bool stills)
{
    const CatalogueWaitCursor wait;
    if (LoadQuelta(stills))
        (stills ? m_stillsStale : m_clipsStale) = false;
    Announce(QueltaList(stills));
}

void CBrowserCatalogues::ReloadQuelta(bool stills, bool requery)
{
    if (requery) {
        const CatalogueWaitCursor wait;
        QueltaList(stills).clear();
        if (LoadQuelta(stills))
            (stills ? m_stillsStale : m_clipsStale) = false;
    }
    Announce(QueltaList(stills));
}

void CBrowserCatalogues::ReloadQuantel(bool requery)
{
    if (requery) {
        const CatalogueWaitCursor wait;
        m_store.clear();
        if (LoadQuantel())
            m_storeStale = false;
    }
    Announce(m_store);
}

stillstore::StillFilter& CBrowserCatalogues::StoreFilterMade()
{
    if (!m_storeFilter)
        m_storeFilter = stillstore::DefaultStillFilter();
    return *m_storeFilter;
}

bool CBrowserCatalogues::LoadQuantel()
{
    return m_quantel.LoadStills(&m_store, &StoreFilterMade());
}

void CBrowserCatalogues::RefreshQuantelIfStale()
{
    if (!m_storeStale)
        return;
    const CatalogueWaitCursor wait;
    if (!LoadQuantel())
        return;
    m_storeStale = false;
    Announce(m_store);
    TitleChanged(StoreTitle());
}

bool CBrowserCatalogues::PageQuantel(int32_t key)
{
    if (key != kKeyPageUp && key != kKeyPageDown && key != kKeyEnd && key != kKeyHome)
        return false;
    const CatalogueWaitCursor wait;
    if (key == kKeyPageUp)
        m_quantel.StepPosition(-1);
    else if (key == kKeyPageDown)
        m_quantel.StepPosition(1);
    else if (key == kKeyHome)
        m_quantel.position = 0;
    if (LoadQuantel()) {
        m_storeStale = false;
        Announce(m_store);
    }
    return true;
}

void CBrowserCatalogues::RefreshDatabase(int32_t kind)
{
    const CatalogueWaitCursor wait;
    if (kind == kCatalogueKindStills || kind == kCatalogueKindClips) {
        ReloadQuelta(kind == kCatalogueKindStills, true);
    } else if (kind == kCatalogueKindStore) {
        m_quantel.position = 0;
        ReloadQuantel(true);
    }
}

} // namespace orvia::assetbrowser
