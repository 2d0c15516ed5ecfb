// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/cMyButton.h"

#include <functional>

class QLabel;
class QScrollArea;

// One parameter in a list: its name above its value, clickable as a whole.
class TParameter : public TMyButton
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 40;
    static constexpr int FLableHeight = 15;
    static constexpr uint32_t ValueColor = 0xFF008000;

    // Appends the row to a list made by CreateList.
    explicit TParameter(QScrollArea *aOwner);

    QString Name() const;
    void setName(const QString &aName);
    QString Value() const;
    void setValue(const QString &aValue);
    QString Title() const override { return Name(); }

    // A framed list of rows, aHeight high, whose rows stack from its top.
    static QScrollArea *CreateList(QWidget *aParent, int aHeight);
    // Appends a row to the list.
    static TParameter *Append(QScrollArea *aList, const QString &aName, const QString &aValue);
    // Replaces the rows of the list, deleting them at once, by one per parameter of the open
    // map in its order; a click on a row calls onClick with the row.
    static void ListMapParameters(QScrollArea *aList,
                                  const std::function<void(QObject *)> &onClick = {});
    // The rows of the list, top to bottom.
    static QList<TParameter *> Rows(const QScrollArea *aList);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *FName = nullptr;
    QLabel *FValue = nullptr;
};
