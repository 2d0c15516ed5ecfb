// SPDX-License-Identifier: GPL-3.0-or-later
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

namespace {

QPixmap renderPicture(int index, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/images/") + TTank::ImageList().at(index)
                          + QStringLiteral(".svg"));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

const QPixmap *TTank::GetBitmap(int anIndex)
{
    if (anIndex < 0 || anIndex >= ImageCount)
        return nullptr;
    std::optional<QPixmap> &rendered = m_rendered[size_t(anIndex)];
    if (!rendered)
        rendered = renderPicture(anIndex, ImageSize);
    return &*rendered;
}

const QPixmap *TTank::GetBitmapSized(const QString &AImageName, int size)
{
    const int index = GetImageId(AImageName);
    if (index < 0 || size <= 0)
        return nullptr;
    auto it = m_sized.find({ index, size });
    if (it == m_sized.end())
        it = m_sized.emplace(std::pair { index, size }, renderPicture(index, size)).first;
    return &it->second;
}

const QPixmap *TTank::GetBitmapByName(const QString &AImageName)
{
    return GetBitmap(GetImageId(AImageName));
}

TTank *Tank() { return instance; }
