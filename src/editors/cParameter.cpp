// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cParameter.h"

#include "execution/cParameters.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// The row is parented to the list's inner widget, not to the scroll area, so that Rows finds it as
// a direct child; the list must come from CreateList, whose inner widget carries the QVBoxLayout
// the row is added to.
TParameter::TParameter(QScrollArea *aOwner)
    : TMyButton(aOwner->widget())
{
    // With RowHeight 40 and labels 15 high, the name sits at y 5 to 20 and the value at 40 - 5 -
    // 15 = 20 to 35, so the two labels meet without overlapping.
    setFixedHeight(RowHeight);
    const auto addLabel = [this](uint32_t color, bool bold) {
        auto *label = new QLabel(this);
        // A name or value is shown as typed, never as markup.
        label->setTextFormat(Qt::PlainText);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
        label->setPalette(palette);
        QFont font = label->font();
        font.setBold(bold);
        label->setFont(font);
        return label;
    };
    // Names are opaque black and bold; values use ValueColor and normal weight.
    FName = addLabel(0xFF000000, true);
    FValue = addLabel(ValueColor, false);
    static_cast<QVBoxLayout *>(aOwner->widget()->layout())->addWidget(this);
    show();
}

QString TParameter::Name() const { return FName->text(); }

void TParameter::setName(const QString &aName) { FName->setText(aName); }

QString TParameter::Value() const { return FValue->text(); }

void TParameter::setValue(const QString &aValue)
{
    FValue->setText(aValue);
    // Title returns only the name, so the value is given as the description for assistive tools to
    // announce with it.
    setAccessibleDescription(aValue);
}

void TParameter::resizeEvent(QResizeEvent *)
{
    FName->setGeometry(5, 5, width() - 10, FLableHeight);
    // The value is indented 10 more than the name; for a width of 300 the name spans x 5 to 295
    // and the value x 15 to 295.
    FValue->setGeometry(15, height() - 5 - FLableHeight, width() - 20, FLableHeight);
}

QScrollArea *TParameter::CreateList(QWidget *aParent, int aHeight)
{
    auto *list = new QScrollArea(aParent);
    list->setFrameShape(QFrame::StyledPanel);
    list->setFixedHeight(aHeight);
    // The rows widget follows the viewport's width and the horizontal bar is off, so rows narrow
    // with the list instead of scrolling sideways.
    list->setWidgetResizable(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // With few rows they stay at the top instead of spreading over the height.
    column->setAlignment(Qt::AlignTop);
    list->setWidget(rows);
    return list;
}

TParameter *TParameter::Append(QScrollArea *aList, const QString &aName, const QString &aValue)
{
    auto *row = new TParameter(aList);
    row->setName(aName);
    row->setValue(aValue);
    return row;
}

void TParameter::ListMapParameters(QScrollArea *aList,
                                   const std::function<void(QObject *)> &onClick)
{
    // The old rows are deleted at once, so anyone holding one must guard it or drop it before this
    // call.
    qDeleteAll(Rows(aList));
    for (const QString &name : App::ParametersMapNameList())
        Append(aList, name, App::ParametersMapGetValueFromName(name))->onSimpleClick = onClick;
}

QList<TParameter *> TParameter::Rows(const QScrollArea *aList)
{
    // The labels are children of each row, not of the inner widget, so only rows are found, in the
    // order they were appended.
    return aList->widget()->findChildren<TParameter *>(Qt::FindDirectChildrenOnly);
}
