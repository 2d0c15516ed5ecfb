// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;
class TMapTiles;
class TShortcut;

// Typing on the map view: plain characters narrow the shortcut tiles to those whose title or
// details hold what was typed, whatever the case and accents. The rest stay in place, hidden,
// so the layout is the one the map has. What was typed shows in a small field at the window's
// bottom right.
class TTypeFind : public QObject
{
    Q_OBJECT

public:
    TTypeFind(QWidget *aWindow, TMapTiles &aTiles);

    // While something is typed: Backspace, Escape, and Return (which runs the first tile
    // shown) unless aFramed, a tile framed by the keyboard, takes it. True when it was one.
    bool Edit(const QKeyEvent *event, bool aFramed);
    // A key press no one else took, with no panel open: what it types is looked for.
    void Type(const QKeyEvent *event);
    // The view was built again: another map starts unfiltered, the same one keeps its filter.
    void ViewBuilt(const QString &aMapPath);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setText(const QString &aText);
    // Hides the tiles that do not match and shows the others and the field.
    void apply();
    void placeBox();

    QWidget *FWindow;
    TMapTiles &FTiles;
    QString FText;
    QString FMapPath;
    QWidget *FBox;
    QLineEdit *FField;
    QLabel *FNoMatch;
};
