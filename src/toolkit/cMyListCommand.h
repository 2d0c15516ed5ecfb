// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// A white vertical list filling its parent: an optional search field on top and a
// scrolling area whose entries stack downwards in the order they are added.
class TMyListCommand : public QWidget
{
    Q_OBJECT

public:
    // Ownership follows CurParent.
    TMyListCommand(QWidget *CurParent, bool CurShowSearch);

    // The widget entries are parented to.
    QWidget *List() const { return FContent; }
    QLineEdit *SearchBox() const { return FFilter; }
    bool ShowSearch() const { return FShowSearch; }
    std::function<void(QObject *)> OnChange;

    void Clear();
    // Keeps visible the entries whose title holds the search text, in any letter case;
    // an empty text shows them all.
    void FilterChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QScrollArea *FList = nullptr;
    QWidget *FContent = nullptr;
    QVBoxLayout *FStack = nullptr;
    QLineEdit *FFilter = nullptr;
    bool FShowSearch = false;
};
