/*
 * A box whose value can only be one of a supplied list of supported quantities. The number typed
 * is read in the chosen unit and snapped to an entry in that list. Units are offered only where
 * some supported value falls in that unit's range. The box reports a change only when the snapped
 * entry's index differs from the one kept. After a change of language, setType rebuilds the unit
 * labels and keeps the unit shown before.
 */
#include "vekwidgets/vekdimensionlistbox.h"

#include "vekwidgets/vekdimensionfield.h"
#include "vekwidgets/vekdoublespinbox.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>

#include <algorithm>
#include <cmath>

namespace {

// This is scaled by the unit's multiplier, so the allowed slack is the same in every unit.
constexpr double matchTolerance = 0.0001;

} // namespace

class VekDimensionListBoxPrivate : public VekDimensionField
{
public:
    explicit VekDimensionListBoxPrivate(QWidget *owner)
        : VekDimensionField(owner)
    { }

    VekDimensionListBox::Type type = VekDimensionListBox::None;
    // The current field is an index into supported, not a quantity.
    unsigned int current = 0;
    std::vector<double> supported;

    bool anyIn(double from, double below) const
    {
        // The range is half-open: a value equal to below is left out.
        return std::any_of(supported.begin(), supported.end(),
                           [from, below](double v) { return v >= from && v < below; });
    }

    // Frequencies are compared in single precision, as the instruments state them.
    bool anyFrequencyIn(float from, float below) const
    {
        return std::any_of(supported.begin(), supported.end(), [from, below](double v) {
            const float f = static_cast<float>(v);
            return f >= from && f < below;
        });
    }
};

VekDimensionListBox::VekDimensionListBox(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<VekDimensionListBoxPrivate>(this))
{
    d->spin->setRange(0, 999);
    d->spin->setSingleStep(1);

    connect(d->spin, &QDoubleSpinBox::editingFinished, this, &VekDimensionListBox::tryValidate);
    connect(d->units, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VekDimensionListBox::tryValidate);
    // The type is still None here, so the list is empty and the units stay hidden.
    setType(None);
}

VekDimensionListBox::~VekDimensionListBox() = default;

void VekDimensionListBox::setSupportedList(const std::vector<double> &list)
{
    d->supported = list;
}

void VekDimensionListBox::setType(Type type)
{
    // This is compared before the assignment, so a change of language, which passes the same type,
    // keeps the unit by its multiplier.
    const bool sameType = type == d->type;
    d->type = type;
    const VekDimensionField::ShownUnit before = d->shownUnit();
    QVector<QPair<double, QString>> list;
    const QString unitFormat = QStringLiteral("%1%2");
    switch (type) {
    case Time: {
        const QString second = tr("s");
        // Seconds go first, so unitIndexFor tries the largest unit first: 0.5 s is shown as 0.5 s,
        // and 0.005 s is shown as 5 ms.
        if (d->anyIn(1, HUGE_VAL))
            list.prepend({1, QStringLiteral("%1").arg(second)});
        if (d->anyIn(0.001, 1))
            list.append({0.001, unitFormat.arg(tr("m"), second)});
        if (d->anyIn(1e-6, 0.001))
            list.append({1e-6, unitFormat.arg(tr("mk"), second)});
        if (d->anyIn(1e-9, 1e-6))
            list.append({1e-9, unitFormat.arg(tr("n"), second)});
        break;
    }
    case Frequency: {
        const QString hertz = tr("Hz");
        // Hertz comes first, so 500 Hz is shown in Hz and 5000 Hz, at 5000 past the bounds, is
        // shown as 5 kHz.
        if (d->anyFrequencyIn(1.0f, 1000.0f))
            list.append({1, QStringLiteral("%1").arg(hertz)});
        if (d->anyFrequencyIn(1000.0f, 1e6f))
            list.append({1000, unitFormat.arg(tr("k"), hertz)});
        if (d->anyFrequencyIn(1e6f, HUGE_VALF))
            list.append({1e6, unitFormat.arg(tr("M"), hertz)});
        break;
    }
    default:
        break;
    }

    d->replaceUnits(list, before, sameType);
}

void VekDimensionListBox::setDimensions(const QVector<QPair<double, QString>> &dimensions)
{
    d->setDimensions(dimensions);
}

void VekDimensionListBox::tryValidate()
{
    validate(d->spin->value());
}

void VekDimensionListBox::validate(double shown)
{
    // A number below 0.01, 0 included, counts as 0.01.
    const double x = std::max(shown, VekDimensionField::shownMinimum);
    if (d->supported.empty())
        return;
    const double m = d->multiplier();
    const double tolerance = m * matchTolerance;
    size_t i = 0;
    // This walks the list in its given order and stops at the first entry the typed quantity does
    // not pass by more than the tolerance, at one whose shown number reaches 999.99, or at the
    // last. For example, with {1, 2, 5} ms and 3 typed in ms, it stops at 5.
    while (i + 1 < d->supported.size() && x * m - d->supported[i] > tolerance
           && d->supported[i] / m < VekDimensionField::shownMaximum)
        ++i;
    d->spin->setValue(d->supported[i] / m);
    // Landing again on the entry already kept emits nothing.
    if (i != d->current) {
        d->current = static_cast<unsigned int>(i);
        emit valueChanged(d->supported[i]);
    }
}

void VekDimensionListBox::setValue(double value)
{
    const int index = d->unitIndexFor(value);
    if (index < 0) {
        // Keep the unit shown rather than clearing it, which would reinterpret the number.
        d->current = 0;
        return;
    }
    // Validate once with the new number; the old one read in the new unit would be stale.
    d->selectUnitSilently(index);
    const double shown = value / d->dimensions.at(index).first;
    d->showSilently(shown);
    // The final index is reported, or stays silent, by validate alone.
    validate(shown);
}

double VekDimensionListBox::value() const
{
    // This guards against an empty list, or an index left behind after setSupportedList gives a
    // shorter one.
    if (d->current >= d->supported.size())
        return 0.0;
    return d->supported[d->current];
}

void VekDimensionListBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setType(d->type);
}
