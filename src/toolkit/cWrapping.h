#pragma once

#include <QCheckBox>
#include <QEvent>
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
    int heightForWidth(int aWidth) const override
    {
        wrapFor(aWidth);
        return FWrappedHeight;
    }
    QSize minimumSizeHint() const override
    {
        return QSize(sizeFor(QString()).width(), Button::minimumSizeHint().height());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        Button::resizeEvent(event);
        wrapFor(this->width());
        this->setText(FWrappedText);
    }
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            FWrappedWidth = -1;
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

    // Layouts ask again and again for the same width, and measuring the caption word by word
    // costs most of an editor's opening: the last width's lines and height are kept.
    void wrapFor(int aWidth) const
    {
        if (aWidth == FWrappedWidth)
            return;
        FWrappedText = wrapped(aWidth);
        FWrappedHeight = sizeFor(FWrappedText).height();
        FWrappedWidth = aWidth;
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
    mutable int FWrappedWidth = -1;
    mutable QString FWrappedText;
    mutable int FWrappedHeight = 0;
};

using TCheckBox = TWrapping<QCheckBox>;
using TRadioButton = TWrapping<QRadioButton>;
