#include "vekwidgets/vekdoublespinbox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

class VekDoubleSpinBoxPrivate
{
public:
    explicit VekDoubleSpinBoxPrivate(const VekDoubleSpinBox *box)
        : q(box)
    { }

    // Where the number sits in a box text: between the prefix and the suffix, when present.
    void numberBounds(const QString &text, int *begin, int *end) const
    {
        const QString prefix = q->prefix();
        const QString suffix = q->suffix();
        *begin = !prefix.isEmpty() && text.startsWith(prefix) ? prefix.size() : 0;
        *end = text.size();
        if (!suffix.isEmpty() && text.size() - *begin >= suffix.size() && text.endsWith(suffix))
            *end -= suffix.size();
    }

    // Both marks typed mean the decimal mark: a user of either language means a fraction by
    // either, and the keypad's decimal key gives a point whatever the language. Read as
    // grouping instead, "1,000" typed for one would set a thousand; so a group separator, or a
    // space inside the number, makes the text refused.
    bool readDecimalMarks(QString &text) const
    {
        int begin = 0;
        int end = 0;
        numberBounds(text, &begin, &end);
        const QLocale locale = q->locale();
        const QChar mark = locale.decimalPoint();
        const QChar group = locale.groupSeparator();
        int first = begin;
        while (first < end && text.at(first).isSpace())
            ++first;
        int last = end - 1;
        while (last >= first && text.at(last).isSpace())
            --last;
        for (int i = first; i <= last; ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('.') || c == QLatin1Char(','))
                text[i] = mark;
            else if (c == group || c.isSpace())
                return false;
        }
        return true;
    }

    // Whether the number has no digit left: empty, or a lone sign or decimal mark.
    bool isEmptied(const QString &text) const
    {
        int begin = 0;
        int end = 0;
        numberBounds(text, &begin, &end);
        for (int i = begin; i < end; ++i) {
            if (text.at(i).isDigit())
                return false;
        }
        return true;
    }

    // Where an edit begins: taken before the key or the step acts, since a box that follows
    // the keyboard has moved its value by the time the text reports the edit.
    void beginEdit()
    {
        if (!editing)
            begun = q->value();
    }

    void endEdit()
    {
        editing = false;
        typed = false;
    }

    const VekDoubleSpinBox *q;
    // Set by the person's edits only; the line edit's own modified flag will not do, as Enter
    // clears it before the edit is committed.
    bool typed = false;
    // An edit is open: typed into or stepped since the box last showed a value of its own.
    bool editing = false;
    // The value the open edit began with.
    double begun = 0.0;
};

VekDoubleSpinBox::VekDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
    , d(std::make_unique<VekDoubleSpinBoxPrivate>(this))
{
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        d->beginEdit();
        d->typed = true;
        d->editing = true;
    });
}

VekDoubleSpinBox::~VekDoubleSpinBox() = default;

QValidator::State VekDoubleSpinBox::validate(QString &input, int &pos) const
{
    // The marks are replaced in place: the box then shows the number it will commit.
    if (!d->readDecimalMarks(input))
        return QValidator::Invalid;
    return QDoubleSpinBox::validate(input, pos);
}

double VekDoubleSpinBox::valueFromText(const QString &text) const
{
    QString number = text;
    if (!d->readDecimalMarks(number))
        return value();
    return QDoubleSpinBox::valueFromText(number);
}

void VekDoubleSpinBox::fixup(QString &input) const
{
    // Read as a number, an emptied box is zero brought into the range, its minimum for a
    // frequency. It stands for where the edit began, as confirming it does (dropIfEmptied):
    // the value the box holds may be a number left on the way, the 2 of 2000 emptied.
    if (d->isEmptied(input)) {
        input = prefix() + textFromValue(d->editing ? d->begun : value()) + suffix();
        return;
    }
    QDoubleSpinBox::fixup(input);
}

QString VekDoubleSpinBox::textFromValue(double value) const
{
    // Typed back, every point or comma is a decimal mark: grouping shown would be read as one,
    // and a number shown as "2,000.00" would come back a thousand times smaller.
    QString text = QDoubleSpinBox::textFromValue(value);
    text.remove(locale().groupSeparator());
    return text;
}

bool VekDoubleSpinBox::isTyped() const
{
    return d->typed;
}

void VekDoubleSpinBox::stepBy(int steps)
{
    d->beginEdit();
    // An emptied box has no number to step from but the one the edit began with; the value it
    // holds may be a number left on the way. Going back to it first reports it when it was
    // left, so the step is reported from there even where the range stops it.
    if (d->isEmptied(text()))
        QDoubleSpinBox::setValue(d->begun);
    d->editing = true;
    QDoubleSpinBox::stepBy(steps);
}

void VekDoubleSpinBox::dropEdit()
{
    // The value differs from the one the edit began with only when the edit reported others
    // (keystrokes followed, steps): going back reports it, so the last word is the box's.
    const double back = d->editing ? d->begun : value();
    d->endEdit();
    if (back != value())
        QDoubleSpinBox::setValue(back);
    else
        keepValue();
}

void VekDoubleSpinBox::keepValue()
{
    // The same value again changes nothing and reports nothing, but it rebuilds the text and
    // leaves no edit waiting to be committed.
    QDoubleSpinBox::setValue(value());
    d->endEdit();
}

void VekDoubleSpinBox::dropEditsIn(const QWidget *widget)
{
    const QList<VekDoubleSpinBox *> boxes = widget->findChildren<VekDoubleSpinBox *>();
    for (VekDoubleSpinBox *box : boxes)
        box->dropEdit();
}

void VekDoubleSpinBox::commitEdit()
{
    if (!d->editing)
        return;
    if (dropIfEmptied())
        return;
    // A number out of range fares as on Enter: refused, or brought to the range's nearest end
    // in a box that corrects so.
    interpretText();
    keepValue();
}

void VekDoubleSpinBox::commitEditsIn(const QWidget *widget)
{
    const QList<VekDoubleSpinBox *> boxes = widget->findChildren<VekDoubleSpinBox *>();
    for (VekDoubleSpinBox *box : boxes)
        box->commitEdit();
}

bool VekDoubleSpinBox::event(QEvent *event)
{
    // The spin box writes its value into its line edit only when shown or given a new value,
    // and this box drops a repeat of its value. A box left at its value and drawn without ever
    // being shown, as a card draws the miniature of a view, would show an empty field. Every
    // show and every render polishes the box first.
    if (event->type() == QEvent::Polish && !d->typed)
        QDoubleSpinBox::setValue(value());
    return QDoubleSpinBox::event(event);
}

void VekDoubleSpinBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && d->editing) {
        // Escape takes back what was typed or stepped; left to the window around the box, it
        // still closes a dialog, which then commits nothing.
        dropEdit();
        selectAll();
        event->ignore();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && dropIfEmptied()) {
        // A box that follows the keyboard reports its value again on Enter; an emptied box
        // chose none. The rest is what Enter does in every spin box: the text selected, the
        // key left to the dialog, the edit done.
        selectAll();
        event->ignore();
        emit editingFinished();
        return;
    }
    if (!enter)
        d->beginEdit();
    QDoubleSpinBox::keyPressEvent(event);
    if (enter)
        d->endEdit();
}

void VekDoubleSpinBox::focusOutEvent(QFocusEvent *event)
{
    dropIfEmptied();
    QDoubleSpinBox::focusOutEvent(event);
    d->endEdit();
}

bool VekDoubleSpinBox::dropIfEmptied()
{
    // The one rule for a box emptied, key by key or all at once, and then confirmed by Enter,
    // Tab or a click elsewhere: read as a number it would be zero brought into the range, a
    // value the person never chose, and the numbers left on the way were not chosen either.
    // The box goes back to where the edit began.
    if (!d->isEmptied(text()))
        return false;
    dropEdit();
    return true;
}

void VekDoubleSpinBox::setValue(double value)
{
    // Exact comparison on purpose: only a repeat of the very same value is dropped, and it
    // leaves an edit in progress alone.
    if (value == QDoubleSpinBox::value())
        return;
    QDoubleSpinBox::setValue(value);
    d->endEdit();
}
