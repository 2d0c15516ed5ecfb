// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QEvent>
#include <QHash>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <type_traits>

// A check box or radio button whose caption wraps to the width its row gives it, as a
// label's does: a long caption in another language never widens the form. Assistive
// technology reads the caption as one line.
template<class Button>
class TWrapping : public Button
{
public:
    TWrapping(const QString &aCaption, QWidget *aParent)
        : Button(aCaption, aParent)
        , FCaption(aCaption)
    {
        QSizePolicy policy = this->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        this->setSizePolicy(policy);
        this->setAccessibleName(aCaption);
    }

    QString Caption() const { return FCaption; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int aWidth) const override { return wrapFor(aWidth).height; }
    QSize minimumSizeHint() const override
    {
        return QSize(sizeFor(QString()).width(), Button::minimumSizeHint().height());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        Button::resizeEvent(event);
        this->setText(wrapFor(this->width()).text);
    }
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            FWraps.clear();
        Button::changeEvent(event);
    }

private:
    static constexpr QStyle::ContentsType Kind =
        std::is_same_v<Button, QRadioButton> ? QStyle::CT_RadioButton : QStyle::CT_CheckBox;

    // The whole button around a text: the indicator, its spacing and the text's lines.
    QSize sizeFor(const QString &aText) const
    {
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const QSize text = aText.isEmpty() ? QSize(0, this->fontMetrics().height())
                                           : this->fontMetrics().size(Qt::TextShowMnemonic, aText);
        return this->style()->sizeFromContents(Kind, &option, text, this);
    }

    struct Wrap
    {
        QString text;
        int height = 0;
    };

    // Layouts ask again and again for the same few widths, and measuring the caption word by
    // word was the dearest part of opening an editor: each width's lines and height are kept.
    const Wrap &wrapFor(int aWidth) const
    {
        const auto found = FWraps.constFind(aWidth);
        if (found != FWraps.cend())
            return *found;
        // A window dragged wider asks for ever new widths.
        if (FWraps.size() >= 8)
            FWraps.clear();
        const QString text = wrapped(aWidth);
        return *FWraps.insert(aWidth, { text, sizeFor(text).height() });
    }

    // The caption broken at blanks into lines that fit aWidth.
    QString wrapped(int aWidth) const
    {
        const int room = aWidth - sizeFor(QString()).width();
        const QFontMetrics metrics = this->fontMetrics();
        QString result;
        QString line;
        for (const QString &word : FCaption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
                result += line + QLatin1Char('\n');
                line = word;
            } else {
                line = longer;
            }
        }
        return result + line;
    }

    QString FCaption;
    mutable QHash<int, Wrap> FWraps;
};

using TCheckBox = TWrapping<QCheckBox>;
using TRadioButton = TWrapping<QRadioButton>;
