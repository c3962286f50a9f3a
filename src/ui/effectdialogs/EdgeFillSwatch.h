#pragma once

// CEdgeFillSwatch: the image swatch of the edge and border panel: an image
// file shown by its name, or nothing. A plain swatch: choosing the image
// belongs to the panel, which sets the swatch's name.

#include <QPushButton>
#include <QString>

class CEdgeFillSwatch : public QPushButton
{
public:
    // What the swatch shows.
    enum class Fill
    {
        None,
        Image, // an asset name
    };

    explicit CEdgeFillSwatch(QWidget* parent);

    void SetImageName(const QString& name);
    void ClearFill();
    Fill GetFill() const { return m_fill; }
    const QString& GetFillText() const { return m_text; }

private:
    Fill m_fill = Fill::None;
    QString m_text;
};
