#pragma once

// CBrowserCatalogues: the catalogues of one browser window that live
// outside its databases: the clip server's stills and clips, with the
// clip-server search criteria (raw form: the server's filter text), and a
// still store's page of stills, with its search filter. Each list is loaded
// the first time the window shows it and again only on a refresh, a search
// or a page step; every load that succeeds is announced with the update
// hint 2031 and the list.
//
// One per browser window, made as the child of the window's view stack
// (Of), so that every view of the window shares it and it lives as long as
// the window and its document. Views listen with Listen; a listener goes
// with its receiver. User-interface thread only.

#include "assetbrowser/catalogues/QuantelDatabase.h"
#include "assetbrowser/catalogues/QueltaDatabase.h"
#include "assetbrowser/catalogues/QueltaRecord.h"
#include "assetdb/SearchCriteria.h"
#include "devices/stillstore/StillStoreList.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>
#include <optional>

namespace orvia::assetbrowser {

class CBrowserCatalogues : public QObject
{
public:
    // An update hint (2031) with the list loaded, as the document's.
    using HintListener = std::function<void(int32_t hint, intptr_t argument)>;
    using TitleListener = std::function<void(const QString& title)>;

    // The paging keys of the still store (virtual-key codes).
    static constexpr int32_t kKeyPageUp = 33;
    static constexpr int32_t kKeyPageDown = 34;
    static constexpr int32_t kKeyEnd = 35;
    static constexpr int32_t kKeyHome = 36;

    explicit CBrowserCatalogues(QObject* owner = nullptr);
    ~CBrowserCatalogues() override;

    // The catalogues kept by `owner`, made on first use; null without one.
    static CBrowserCatalogues* Of(QObject* owner);

    CQueltaList& Stills() { return m_stills; }
    CQueltaList& Clips() { return m_clips; }
    CQueltaList& StoreStills() { return m_store; }
    CQueltaList& QueltaList(bool stills) { return stills ? m_stills : m_clips; }
    assetdb::CBrowserSearchCriteria& QueltaCriteria() { return m_criteria; }
    // The still store's search filter; none until a search or a first load.
    std::optional<stillstore::StillFilter>& StoreFilter() { return m_storeFilter; }
    CQueltaDatabase& QueltaDatabase() { return m_quelta; }
    CQuantelDatabase& QuantelDatabase() { return m_quantel; }
    bool IsLoaded(int32_t kind) const;

    // The window's title for the still store: "Still Store " and its name.
    QString StoreTitle() const;

    // Loads the stills (or clips) when not loaded yet; hint 2031 on success.
    void RefreshQueltaIfStale(bool stills);
    // A search with the clip-server criteria; hint 2031.
    void SearchQuelta(bool stills);
    // With `requery` the stills (or clips) are emptied and loaded again;
    // hint 2031 with the list either way.
    void ReloadQuelta(bool stills, bool requery);
    // With `requery` the still store's page is emptied and loaded again
    // with its filter from the current position; hint 2031 either way.
    void ReloadQuantel(bool requery);
    // The still store's filter, made with its defaults when there is none.
    stillstore::StillFilter& StoreFilterMade();
    // The still store's first load (its filter made then); hint 2031 and
    // the title on success.
    void RefreshQuantelIfStale();
    // Page Up, Page Down, Home and End page through the store; false (and
    // nothing done) for any other key.
    bool PageQuantel(int32_t key);
    // "Refresh Database" for the clip-server or still-store kinds.
    void RefreshDatabase(int32_t kind);

    // `receiver` hears every hint (and title) until it is destroyed.
    void Listen(QObject* receiver, HintListener hints, TitleListener titles = {});

private:
    struct Listener
    {
        QObject* receiver = nullptr;
        HintListener hints;
        TitleListener titles;
    };
    void Updated(int32_t hint, intptr_t argument);
    void TitleChanged(const QString& title);

    bool LoadQuelta(bool stills);
    bool LoadQuantel();
    void Announce(CQueltaList& list);

    assetdb::CBrowserSearchCriteria m_criteria;
    std::optional<stillstore::StillFilter> m_storeFilter;
    CQueltaDatabase m_quelta;
    CQuantelDatabase m_quantel;
    CQueltaList m_stills;
    CQueltaList m_clips;
    CQueltaList m_store;
    bool m_stillsStale = true;
    bool m_clipsStale = true;
    bool m_storeStale = true;
    std::vector<Listener> m_listeners;
};

} // namespace orvia::assetbrowser
