#pragma once

// CDBLinkProxy: the database link of an element for scripts: the data
// source, table and field the element's content is filled from, the record
// number, an enable switch and, for text, the number of decimal places.
// The link lives in the element (a text region of a text window, a
// primitive's link record: 2D images, or a surface layer's: plug-in
// objects and the material layers of models); the proxy only reads and
// writes it.
//
// Texts of 80 characters or more are refused (the old text stays), as the
// link's fixed fields hold 79. The link word packs byte 0 the enable switch,
// byte 2 the decimal places and byte 3 the flag that they are set; byte 1
// is not the proxy's and stays as it is. Only text regions take decimal
// places; a primitive's link reports 0.
//
// Members, in map order: Enabled, DataSource, Table, Field, RecordNumber,
// DecimalPlaces. Every setter but DecimalPlaces posts the canvas view's
// refresh. The owner is reached through its node's liveness token; a region
// counts as gone once its window no longer holds it under its number.

#include "automation/elements/ElementTarget.h"
#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>

class CLegacyRowBased;
class CPrimitive;
class CWindow2D;

namespace orvia::automation {

class CDBLinkProxy : public CDispatchObject
{
public:
    // A text of this many characters or more is refused.
    static constexpr size_t kTextLimit = 80;
    static constexpr int32_t kMinDecimalPlaces = -1;
    static constexpr int32_t kMaxDecimalPlaces = 10;

    // A proxy with no link (made by class name).
    CDBLinkProxy() = default;
    // The link record `recordIndex` of a primitive.
    CDBLinkProxy(CPrimitive* primitive, int32_t recordIndex);
    // The database link of layer `layer` of surface `surface` (0: every
    // surface) of a primitive that keeps one per surface layer
    // (ISurfaceLinkRole).
    CDBLinkProxy(CPrimitive* primitive, int32_t surface, int32_t layer);
    // The link of a text region of `window`.
    CDBLinkProxy(CWindow2D* window, CLegacyRowBased* region);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CDBLinkProxy"; }

    int32_t GetEnabled();
    void SetEnabled(int32_t enable);
    QString GetDataSource();
    void SetDataSource(const QString& text);
    QString GetTable();
    void SetTable(const QString& text);
    QString GetField();
    void SetField(const QString& text);
    int32_t GetRecordNumber();
    void SetRecordNumber(int32_t record);
    int32_t GetDecimalPlaces();
    void SetDecimalPlaces(int32_t places);

protected:
    ~CDBLinkProxy() override = default;

private:
    enum Text : size_t
    {
        kDataSource,
        kTable,
        kField,
    };
    struct Link
    {
        uint32_t word = 0;
        int32_t record = -1;
        std::array<std::string, 3> texts;
        bool takesDecimals = false; // a text region's link
    };

    // The owner's link; false without an owner or a record.
    bool Read(Link* link);
    // Writes the link back to the owner.
    void Write(const Link& link);
    // Reads, changes and writes the owner's link; false when there was none.
    template <class Change>
    bool Modify(Change&& change);
    CLegacyRowBased* Region() const;
    void SetText(Text which, const QString& text, const char* member);
    QString GetText(Text which, const char* member);
    void Redraw();

    CElementTarget m_target;
    CLegacyRowBased* m_region = nullptr; // read only while the window holds it
    int32_t m_regionNumber = -1;
    int32_t m_recordIndex = 0;
    int32_t m_surface = -1; // a surface layer's link from 0, else -1
    int32_t m_layer = 0;
};

// Whether layer `layer` of surface `surface` (0: the first) of a model keeps
// a database link in use; false for anything but a model.
bool HasModelLayerLink(CPrimitive* primitive, int32_t surface, int32_t layer);

} // namespace orvia::automation
