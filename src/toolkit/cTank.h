// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPixmap>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <tuple>

// The image bank: the interface's pictures by name, rendered at 48 x 48, or at the size and
// device pixel ratio they are drawn at, and kept.
class TTank : public QObject
{
    Q_OBJECT

public:
    static constexpr int ImageCount = 15;
    static constexpr int ImageSize = 48;

    explicit TTank(QObject *parent = nullptr);
    ~TTank() override;

    // The pictures' names; a picture's index is its position here.
    static const QStringList &ImageList();

    // The first picture whose name matches, ignoring case and surrounding blanks; -1 if none.
    int GetImageId(const QString &ImageName) const;
    // Owned by the bank; null for an index outside the bank.
    const QPixmap *GetBitmap(int anIndex);
    const QPixmap *GetBitmapByName(const QString &aImageName);
    // The picture rendered at another size, also kept: tiles draw thousands of them. Rendered
    // at the screen's device pixel ratio, it is as sharp as the text beside it.
    const QPixmap *GetBitmapSized(const QString &aImageName, int size, qreal ratio = 1.0);

private:
    std::array<std::optional<QPixmap>, ImageCount> FRendered;
    std::map<std::tuple<int, int, qreal>, QPixmap> FSized;
};

// The one image bank of the run, or null before it is created.
TTank *Tank();
