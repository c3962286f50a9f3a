// COffscreenFontSample: one hidden sample control per drawing.

#include "ui/effectdialogs/OffscreenFontSample.h"

#include "ui/effectdialogs/FontSample.h"

#include <QApplication>
#include <QPainter>

QImage COffscreenFontSample::DrawFontSample(const orvia::LogFontA& font, const EFFPAR& effects, const QSize& size)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || size.isEmpty())
        return QImage();
    CFontSample sample;
    sample.setAttribute(Qt::WA_DontShowOnScreen);
    sample.resize(size);
    // A thumbnail of a legacy machine font stays empty.
    sample.SetLegacyFlag(true);
    // Every font's thumbnail at the same height.
    sample.SetThumbnail(true);
    sample.SetFontSample(font, effects);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    sample.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}
