#pragma once

#include "vekwidgets_export.h"

#include <QDoubleSpinBox>

#include <memory>

class VekDoubleSpinBoxPrivate;

// A double spin box that stays silent when set to the value it already holds. Every number box
// of the program is one, so that a typed number means the same in each: a point and a comma
// both stand for the decimal mark, digit grouping is refused, and a box emptied by the user
// goes back to the value it held and reports nothing. The box never shows digit grouping,
// whatever isGroupSeparatorShown() says: a text it shows, typed back, means the same number.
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

    // Whether the person typed into the box since it last showed a value of its own: set
    // values, committed edits and dropped ones clear it.
    bool isTyped() const;
    // Shows the value the box holds in place of what was typed since, and forgets the typing;
    // reports nothing. A box that does not follow the keyboard then commits nothing on leaving.
    void dropEdit();
    // Drops the edits of every number box inside the widget.
    static void dropEditsIn(const QWidget *widget);

public slots:
    virtual void setValue(double value);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    const std::unique_ptr<VekDoubleSpinBoxPrivate> d;
};
