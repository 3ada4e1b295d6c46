#pragma once

#include "vekwidgets_export.h"

#include <QDoubleSpinBox>

#include <memory>

class VekDoubleSpinBoxPrivate;

// A double spin box that stays silent when set to the value it already holds. Every number box
// of the program is one, so that a typed number means the same in each: a point and a comma
// both stand for the decimal mark, digit grouping is refused, and a box emptied by the user
// goes back to the value it held when the edit began. The box never shows digit grouping,
// whatever isGroupSeparatorShown() says: a text it shows, typed back, means the same number.
//
// An edit begins with the first key typed or step taken after the box last showed a value of
// its own, and ends when it is committed (Enter, leaving the box) or dropped. A box that
// follows the keyboard reports a value at each keystroke and step; one that waits for Enter
// still reports each step. A step on an emptied box steps from the value the edit began with.
// Escape drops the open edit. Dropped, an edit leaves the box on the value it began with, and a
// box that reported values on the way reports that one again, so that whoever followed it ends
// on the same number.
class VEKWIDGETS_EXPORT VekDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit VekDoubleSpinBox(QWidget *parent = nullptr);
    ~VekDoubleSpinBox() override;

    QValidator::State validate(QString &input, int &pos) const override;
    double valueFromText(const QString &text) const override;
    void fixup(QString &input) const override;
    QString textFromValue(double value) const override;
    void stepBy(int steps) override;

    // Whether the person typed into the box since it last showed a value of its own: set
    // values, committed edits and dropped ones clear it.
    bool isTyped() const;
    // Goes back to the value the open edit began with, reported again when the edit reported
    // others on the way; without an open edit, shows the value held in place of any text.
    // Nothing is left to commit on leaving the box.
    void dropEdit();
    // Takes the value the box holds as its own: shows it in place of what was typed and ends
    // the edit, reporting nothing.
    void keepValue();
    // Drops the edits of every number box inside the widget.
    static void dropEditsIn(const QWidget *widget);
    // Ends the open edit as Enter does: an emptied box goes back to where the edit began, a
    // typed number is committed, one out of range refused or corrected as Enter does. Nothing
    // without an open edit.
    void commitEdit();
    // Commits the open edits of every number box inside the widget.
    static void commitEditsIn(const QWidget *widget);

public slots:
    virtual void setValue(double value);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Drops the edit of a box left without a digit; whether it was.
    bool dropIfEmptied();

    const std::unique_ptr<VekDoubleSpinBoxPrivate> d;
};
