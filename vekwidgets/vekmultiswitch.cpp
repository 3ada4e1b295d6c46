/*
 * Shows a row of checkable push buttons that works as a switch of count positions, one checked at
 * a time. state() is the id that setState last accepted, or -1 before any. The buttons sit in a
 * layout and in a button group under ids 0 to count-1, and pressing one selects it through
 * setState, which reports stateChanged. Colours come from a VekPalette: parsePalette reads four
 * backgrounds, generateStyleSheet turns them and matching text colours into one style sheet set on
 * each button, and polishWidget polishes the switch again; a palette change reruns all three.
 */
#include "vekwidgets/vekmultiswitch.h"

#include "vekwidgets/vekpalette.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

// %1 to %4 take the normal, hover, checked or pressed, and disabled backgrounds, the hover one
// being the focused colour; %5 to %8 take the text colours for the same states. A four-string arg
// call fills the lowest-numbered placeholders left, so generateStyleSheet's first call fills %1 to
// %4 and its second %5 to %8.
const QString multiSwitchStyleSheetTemplate = QStringLiteral(
        "QPushButton { border: none; background-color: %1; color: %5; padding-left: 2px; "
        "padding-right: 2px; padding-top: 1px; padding-bottom: 1px; text-align: center;}\n"
        "QPushButton:hover { background-color: %2; color: %6; }\n"
        "QPushButton:default, \nQPushButton:pressed, \nQPushButton:checked:hover, "
        "QPushButton:checked { background-color: %3; color: %7; }\n"
        "QPushButton:disabled { background-color: %4; color: %8; }\n");

class VekMultiSwitchPrivate
{
public:
    QSharedPointer<VekPalette> palette;
    QColor normalBackground;
    QColor focusedBackground;
    QColor pressedBackground;
    QColor disabledBackground;
    // The number of positions whose buttons exist; switchCountChanged reads it as the old count to
    // number new buttons and find the last ones, so it is changed only after that call.
    int count = 0;
    QHBoxLayout *layout = nullptr;
    QButtonGroup *group = nullptr;
    int state = -1;
};

namespace {

QStringList defaultLabels()
{
    QStringList labels;
    for (int i = 0; i < 3; ++i)
        labels << QStringLiteral("Label%1").arg(i);
    return labels;
}

} // namespace

VekMultiSwitch::VekMultiSwitch(QWidget *parent)
    : VekMultiSwitch(3, defaultLabels(), parent)
{ }

VekMultiSwitch::VekMultiSwitch(int count, const QStringList &labels, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<VekMultiSwitchPrivate>())
{
    initDefault(count, labels);
}

VekMultiSwitch::~VekMultiSwitch() = default;

void VekMultiSwitch::initDefault(int count, const QStringList &labels)
{
    d->count = 0;
    // No position is checked yet, so the first setState below always takes effect.
    d->state = -1;
    d->layout = new QHBoxLayout(this);
    d->layout->setSpacing(0);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->group = new QButtonGroup(this);
    setFocusPolicy(Qt::NoFocus);

    d->palette = VekPalette::global();
    connect(d->palette.data(), &VekPalette::changed, this, &VekMultiSwitch::updatePalette,
            Qt::UniqueConnection);
    parsePalette();
    generateStyleSheet();
    polishWidget();

    // A negative count gives no positions, and then setState(0) finds no button and state stays
    // -1. With count still 0 here, switchCountChanged creates ids 0 to positions-1.
    const int positions = qMax(0, count);
    switchCountChanged(positions);
    d->count = positions;
    // Labels take effect only when there is one per button; otherwise each button keeps the
    // Label<id> text it was made with.
    setSwitchLabels(labels);
    setState(0);

    // Pressing a button passes its id to setState, so a position is taken on the press, and
    // pressing the checked one changes nothing.
    connect(d->group, &QButtonGroup::idPressed, this, &VekMultiSwitch::setState);
    setFocusPolicy(Qt::NoFocus);
}

int VekMultiSwitch::state() const
{
    return d->state;
}

void VekMultiSwitch::setState(int index)
{
    if (index == d->state)
        return;
    // An index without a button would leave the switch with no checked position.
    if (index < 0 || index >= d->count || !d->group->button(index))
        return;
    d->state = index;
    // The group's signals are held while the checks change and then put back as they were, so the
    // change is reported by the single stateChanged below.
    const bool wasBlocked = d->group->blockSignals(true);
    const auto buttons = d->group->buttons();
    for (QAbstractButton *button : buttons) {
        button->setChecked(false);
        // A button that is no longer down emits no click on release, so the press that led here
        // ends without a click.
        button->setDown(false);
    }
    d->group->button(index)->setChecked(true);
    d->group->blockSignals(wasBlocked);
    emit stateChanged(index);
}

int VekMultiSwitch::switchCount() const
{
    return d->count;
}

void VekMultiSwitch::setSwitchCount(const int &count)
{
    const int positions = qMax(0, count);
    if (positions == d->count)
        return;
    switchCountChanged(positions - d->count);
    d->count = positions;
}

void VekMultiSwitch::switchCountChanged(int delta)
{
    // Removal runs from the highest id down, so the positions left keep ids 0 to n-1; it stops at
    // the first id without a button.
    if (delta < 0) {
        for (int i = 0; i < -delta; ++i) {
            QAbstractButton *last = d->group->button(d->count - 1 - i);
            if (!last)
                break;
            d->layout->removeWidget(last);
            d->group->removeButton(last);
            delete last;
        }
    } else {
        for (int i = 0; i < delta; ++i) {
            // New ids continue from the old count, so the ids stay contiguous.
            const int id = d->count + i;
            auto *button = new QPushButton(QStringLiteral("Label%1").arg(id), this);
            button->setCheckable(true);
            // The switch takes no focus, nor do its positions: a click on one would end the
            // edit open in a box of the panel before the panel could drop it.
            button->setFocusPolicy(Qt::NoFocus);
            d->layout->addWidget(button);
            d->group->addButton(button, id);
        }
    }
    generateStyleSheet();
    polishWidget();
}

QStringList VekMultiSwitch::switchLabels() const
{
    QStringList labels;
    for (int id = 0; id < d->count; ++id) {
        if (QAbstractButton *button = d->group->button(id))
            labels << button->text();
    }
    return labels;
}

void VekMultiSwitch::setSwitchLabels(const QStringList &labels)
{
    const auto buttons = d->group->buttons();
    // A list of the wrong length changes no label, not even the first ones.
    if (buttons.isEmpty() || labels.size() != buttons.size())
        return;
    for (int id = 0; id < labels.size(); ++id) {
        if (QAbstractButton *button = d->group->button(id))
            button->setText(labels.at(id));
    }
}

QColor VekMultiSwitch::normalBackgroundColor() const
{
    return d->normalBackground;
}

QColor VekMultiSwitch::focusedBackgroundColor() const
{
    return d->focusedBackground;
}

QColor VekMultiSwitch::pressedBackgroundColor() const
{
    return d->pressedBackground;
}

QColor VekMultiSwitch::disabledBackgroundColor() const
{
    return d->disabledBackground;
}

void VekMultiSwitch::setNormalBackgroundColor(const QColor &color)
{
    d->normalBackground = color;
    // The colour setters restyle the buttons without polishing; a colour set here lasts only until
    // the palette changes or is replaced, since both read the palette again.
    generateStyleSheet();
}

void VekMultiSwitch::setFocusedBackgroundColor(const QColor &color)
{
    d->focusedBackground = color;
    generateStyleSheet();
}

void VekMultiSwitch::setPressedBackgroundColor(const QColor &color)
{
    d->pressedBackground = color;
    generateStyleSheet();
}

void VekMultiSwitch::setDisabledBackgroundColor(const QColor &color)
{
    d->disabledBackground = color;
    generateStyleSheet();
}

void VekMultiSwitch::setVekPalette(QSharedPointer<VekPalette> palette)
{
    if (!palette || palette == d->palette)
        return;
    if (d->palette)
        disconnect(d->palette.data(), &VekPalette::changed, this, &VekMultiSwitch::updatePalette);
    d->palette = palette;
    connect(d->palette.data(), &VekPalette::changed, this, &VekMultiSwitch::updatePalette,
            Qt::UniqueConnection);
    parsePalette();
    generateStyleSheet();
    polishWidget();
}

void VekMultiSwitch::parsePalette()
{
    // The text drawn on each background is chosen in generateStyleSheet from that background.
    d->normalBackground = d->palette->color(VekPalette::AccentFallback);
    d->focusedBackground = d->palette->color(VekPalette::PrimaryLight);
    d->pressedBackground = d->palette->color(VekPalette::Primary);
    d->disabledBackground = d->palette->color(VekPalette::AccentFallback);
}

void VekMultiSwitch::generateStyleSheet()
{
    // QColor::name() gives the #rrggbb form, so any alpha in these colours is dropped.
    const QString sheet =
            multiSwitchStyleSheetTemplate
                    .arg(d->normalBackground.name(), d->focusedBackground.name(),
                         d->pressedBackground.name(), d->disabledBackground.name())
                    .arg(VekPalette::color(VekPalette::Text, d->normalBackground).name(),
                         VekPalette::color(VekPalette::Text, d->focusedBackground).name(),
                         VekPalette::color(VekPalette::Text, d->pressedBackground).name(),
                         VekPalette::color(VekPalette::DisabledText, d->disabledBackground).name());
    const auto buttons = d->group->buttons();
    for (QAbstractButton *button : buttons)
        button->setStyleSheet(sheet);
}

void VekMultiSwitch::updateStyleSheet()
{
    generateStyleSheet();
    polishWidget();
}

void VekMultiSwitch::polishWidget()
{
    style()->unpolish(this);
    style()->polish(this);
}

void VekMultiSwitch::updatePalette()
{
    parsePalette();
    generateStyleSheet();
    polishWidget();
}
