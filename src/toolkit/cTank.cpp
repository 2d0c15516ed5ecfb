// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cTank.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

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

namespace {

// size is in device-independent pixels: the picture has size x ratio pixels on each side.
QPixmap renderPicture(int index, int size, qreal ratio)
{
    const int pixels = qCeil(size * ratio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/images/") + TTank::ImageList().at(index)
                          + QStringLiteral(".svg"));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    QPixmap picture = QPixmap::fromImage(image);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace

const QPixmap *TTank::GetBitmap(int anIndex)
{
    if (anIndex < 0 || anIndex >= ImageCount)
        return nullptr;
    std::optional<QPixmap> &rendered = FRendered[size_t(anIndex)];
    if (!rendered)
        rendered = renderPicture(anIndex, ImageSize, 1.0);
    return &*rendered;
}

const QPixmap *TTank::GetBitmapSized(const QString &aImageName, int size, qreal ratio)
{
    const int index = GetImageId(aImageName);
    if (index < 0 || size <= 0 || ratio <= 0)
        return nullptr;
    const std::tuple key { index, size, ratio };
    auto it = FSized.find(key);
    if (it == FSized.end())
        it = FSized.emplace(key, renderPicture(index, size, ratio)).first;
    return &it->second;
}

const QPixmap *TTank::GetBitmapByName(const QString &aImageName)
{
    return GetBitmap(GetImageId(aImageName));
}

TTank *Tank() { return instance; }
