#pragma once

// CFileUpdateDiag: what the "Images", "Media" and "3D Objects" pages share:
// every value is a full file path and a box shows its bare name (no folder,
// no extension). A name typed over it keeps the stored folder and
// extension; "..." picks any file with the file dialog with preview.

#include "xmltemplates/update/UpdateAdjustingDiag.h"

namespace orvia::xmltemplates {

class CFileUpdateDiag : public CUpdateAdjustingDiag
{
public:
    CFileUpdateDiag(const QString& name, int primitiveType, const QString& assetKind, CTimelineDoc* document);

    void ShowValue(int row, int index, const QString& value, bool edited) override;
    void StoreValue(int row, int index, const QString& value) override;
    void Browse(int row) override;

    // The stored path of entry `index` with `name` in place of its name;
    // `name` itself for an entry outside the list.
    QString MakeFullPath(int index, const QString& name) const;
    static QString BareName(const QString& path);
    int GetPrimitiveType() const { return m_nPrimitiveType; }
    const QString& GetAssetKind() const { return m_strAssetKind; }

protected:
    // The file dialog with preview for a kind (CMyFileDialog's kinds),
    // opened at `current`; the chosen path, empty when cancelled.
    virtual QString PickFile(int kind, const QString& current);
    // The file dialog's kind for the entry of `index`.
    int FileKindOf(int index) const;

private:
    int m_nPrimitiveType;
    QString m_strAssetKind;
};

} // namespace orvia::xmltemplates
