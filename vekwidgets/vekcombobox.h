#pragma once

#include "vekwidgets_export.h"

#include <QComboBox>

// A combo box that shows each of its entries whole beside its arrow: its size hints are never
// narrower than its widest entry and the room the style keeps around the text, in the font and
// style it has now. A plain box's own hint leaves the text less room than that under a style
// sheet that draws the arrow inside the padding. The box asks its layout again whenever its
// entries change; layouts ask again on a change of font or style by themselves.
class VEKWIDGETS_EXPORT VekComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit VekComboBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The least width at which every entry shows whole.
    int entriesWidth() const;
};
