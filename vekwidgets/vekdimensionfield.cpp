/*
 * Builds the two widgets of a dimension box into their owner, a spin box that stretches and a
 * units box of fixed width. It converts between a quantity and the shown number through the units'
 * multipliers. The combo box's rows are kept in the same order as dimensions, so an index means
 * the same unit in both. Changes made on the box's own account go through the silent methods,
 * which hold back the spin box's and combo box's signals.
 */
#include "vekwidgets/vekdimensionfield.h"

#include "vekwidgets/vekcombobox.h"
#include "vekwidgets/vekdoublespinbox.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The units as wide as their widest unit needs, and never narrower than the width the forms
// were laid out with; the spin box takes the rest.
class UnitsBox : public VekComboBox
{
public:
    explicit UnitsBox(QWidget *parent)
        : VekComboBox(parent)
    {
        // With a fixed policy the layout gives the box exactly its hint.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // Width is the larger of 50 and the entries' need: entries needing 38 get 50, and entries
    // needing 64 get 64.
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override
    {
        return QSize(std::max(leastWidth, entriesWidth()), QComboBox::minimumSizeHint().height());
    }

private:
    static constexpr int leastWidth = 50;
};

} // namespace

VekDimensionField::VekDimensionField(QWidget *owner)
    : units(new UnitsBox(owner))
    , spin(new VekDoubleSpinBox(owner))
{
    spin->setAlignment(Qt::AlignCenter);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setContextMenuPolicy(Qt::NoContextMenu);
    // The box commits a number on Enter or on leaving, never keystroke by keystroke: until
    // then the spin box keeps the number last shown, and an edit dropped leaves nothing.
    spin->setKeyboardTracking(false);

    auto *layout = new QHBoxLayout(owner);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(spin, 1);
    layout->addWidget(units, 0);
    // Shown again only by setDimensions with a non-empty list.
    units->hide();
}

double VekDimensionField::multiplier() const
{
    const int index = units->currentIndex();
    // With no entries the index is -1, which gives 1.0.
    if (index >= 0 && index < dimensions.size())
        return dimensions.at(index).first;
    return 1.0;
}

int VekDimensionField::unitIndexFor(double value) const
{
    for (int i = 0; i < dimensions.size(); ++i) {
        const double shown = std::fabs(value / dimensions.at(i).first);
        // The bounds are exclusive, so 0.01 s does not fit in seconds and goes to a later unit
        // such as milliseconds, as 10.
        if (shown > shownMinimum && shown < shownMaximum)
            return i;
    }
    return -1;
}

void VekDimensionField::setDimensions(const QVector<QPair<double, QString>> &list)
{
    dimensions = list;
    units->clear();
    if (list.isEmpty()) {
        units->hide();
        return;
    }
    for (const auto &dimension : list)
        units->addItem(dimension.second);
    units->show();
}

VekDimensionField::ShownUnit VekDimensionField::shownUnit() const
{
    ShownUnit shown;
    const int index = units->currentIndex();
    shown.valid = index >= 0 && index < dimensions.size();
    if (shown.valid) {
        shown.label = dimensions.at(index).second;
        shown.multiplier = dimensions.at(index).first;
    }
    return shown;
}

void VekDimensionField::replaceUnits(const QVector<QPair<double, QString>> &list,
                                     const ShownUnit &before, bool sameType)
{
    // blockSignals returns the earlier state, and restoring that state keeps an outer block in
    // force.
    const bool wasBlocked = units->blockSignals(true);
    setDimensions(list);
    QString label = before.label;
    if (label.isEmpty() && !list.isEmpty())
        label = list.first().second;
    // With no matching label, the first item added stays current.
    units->setCurrentText(label);
    if (sameType && before.valid && units->currentText() != label) {
        for (int i = 0; i < list.size(); ++i) {
            // Labels are compared exactly; when several multipliers are equal, the last one
            // matching is selected.
            if (list.at(i).first == before.multiplier)
                units->setCurrentIndex(i);
        }
    }
    units->blockSignals(wasBlocked);
}

void VekDimensionField::selectUnitSilently(int index)
{
    const bool wasBlocked = units->blockSignals(true);
    units->setCurrentIndex(index);
    units->blockSignals(wasBlocked);
}

void VekDimensionField::showSilently(double shown)
{
    const bool wasBlocked = spin->blockSignals(true);
    spin->setValue(shown);
    spin->blockSignals(wasBlocked);
}
