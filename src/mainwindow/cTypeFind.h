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

// The keyboard on the map view: a key bound to a shown tile runs it; other plain characters
// narrow the shortcut tiles to those whose title or details hold what was typed, whatever the
// case and accents. The rest stay in place, hidden, so the layout is the one the map has.
// What was typed shows in a small field at the window's bottom right.
class TTypeFind : public QObject
{
    Q_OBJECT

public:
    TTypeFind(QWidget *aWindow, TMapTiles &aTiles);

    // A key press with no panel open; aName is its name as tiles are bound to it.
    void KeyPress(const QKeyEvent *event, const QString &aName);
    // The view was built again: another map starts unfiltered, the same one keeps its filter.
    void ViewBuilt(const QString &aMapPath);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Backspace, Return and Escape while something is typed; true when it was one of them.
    bool edit(int aKey);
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
