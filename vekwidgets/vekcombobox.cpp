#include "vekwidgets/vekcombobox.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

VekComboBox::VekComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // The box's own hint then follows its entries too, and each change of them reaches the
    // layout.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QSize VekComboBox::sizeHint() const
{
    QSize hint = QComboBox::sizeHint();
    hint.setWidth(std::max(hint.width(), entriesWidth()));
    return hint;
}

QSize VekComboBox::minimumSizeHint() const
{
    QSize hint = QComboBox::minimumSizeHint();
    hint.setWidth(std::max(hint.width(), entriesWidth()));
    return hint;
}

int VekComboBox::entriesWidth() const
{
    const QFontMetrics metrics = fontMetrics();
    int text = 0;
    for (int i = 0; i < count(); ++i) {
        const QString entry = itemText(i);
        text = std::max(
                {text, metrics.horizontalAdvance(entry), metrics.boundingRect(entry).width()});
    }
    // The room around the text does not depend on the box's width: measured at one wide
    // enough for any style, whatever the box has now.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, 200, std::max(option.rect.height(), metrics.height()));
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                QStyle::SC_ComboBoxEditField, this);
    return text + option.rect.width() - field.width();
}
