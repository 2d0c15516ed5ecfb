#include "toolkit/cTank.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

TTank *instance = nullptr;

} // namespace

TTank::TTank(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("Tank"));
    instance = this;
}

TTank::~TTank()
{
    if (instance == this)
        instance = nullptr;
}

const QStringList &TTank::ImageList()
{
    static const QStringList names = {
        QStringLiteral("exclamation"),   QStringLiteral("bomb"),        QStringLiteral("settings"),
        QStringLiteral("open"),          QStringLiteral("save"),        QStringLiteral("reduce"),
        QStringLiteral("keyloft"),       QStringLiteral("close"),       QStringLiteral("exitapp"),
        QStringLiteral("new"),           QStringLiteral("shortcutnew"), QStringLiteral("shortcut"),
        QStringLiteral("shortcutblack"), QStringLiteral("question"),    QStringLiteral("info"),
    };
    return names;
}

int TTank::GetImageId(const QString &ImageName) const
{
    const QString wanted = ImageName.trimmed().toLower();
    return int(ImageList().indexOf(wanted));
}

const QPixmap *TTank::GetBitmap(int anIndex)
{
    if (anIndex < 0 || anIndex >= ImageCount)
        return nullptr;
    std::optional<QPixmap> &rendered = m_rendered[size_t(anIndex)];
    if (!rendered) {
        QImage image(ImageSize, ImageSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QSvgRenderer renderer(QStringLiteral(":/images/") + ImageList().at(anIndex)
                              + QStringLiteral(".svg"));
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, ImageSize, ImageSize));
        painter.end();
        rendered = QPixmap::fromImage(image);
    }
    return &*rendered;
}

const QPixmap *TTank::GetBitmapByName(const QString &AImageName)
{
    return GetBitmap(GetImageId(AImageName));
}

TTank *Tank() { return instance; }
