#include "support/metadata/XmpTestImage.h"

#include <QImage>
#include <QString>

#include <exempi/xmp.h>
#include <exempi/xmpconsts.h>

namespace orvia::test {

bool WriteXmpTestImage(const std::string& path, const std::string& title, const std::string& city)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    if (!image.save(QString::fromStdString(path)) || !xmp_init())
        return false;
    bool written = false;
    if (XmpFilePtr file = xmp_files_open_new(path.c_str(), XMP_OPEN_FORUPDATE)) {
        XmpPtr xmp = xmp_new_empty();
        xmp_set_localized_text(xmp, NS_DC, "title", "", "x-default", title.c_str(), 0);
        xmp_set_property(xmp, NS_PHOTOSHOP, "City", city.c_str(), 0);
        written = xmp_files_can_put_xmp(file, xmp) && xmp_files_put_xmp(file, xmp);
        xmp_files_close(file, XMP_CLOSE_SAFEUPDATE);
        xmp_files_free(file);
        xmp_free(xmp);
    }
    xmp_terminate();
    return written;
}

} // namespace orvia::test
