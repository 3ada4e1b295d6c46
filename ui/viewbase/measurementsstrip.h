#pragma once

#include <QScrollArea>

#include <vector>

class MeasurementsButton;

// The views' measurement buttons in their order, in pairs one above the other, as many pairs
// side by side as the strip's width holds, the rest in pairs of rows below, as text wraps to a
// new line (a flow grid lays them out). The strip asks for the height of all its rows; where
// the view cannot give it that height it keeps two rows and scrolls, so that every chosen
// measurement can be brought into view.
// Its widget, "measurementsGridWidget", is the buttons' parent.
class MeasurementsStrip : public QScrollArea
{
    Q_OBJECT
public:
    explicit MeasurementsStrip(QWidget *parent = nullptr);

    // The buttons, in their order: the strip lays them out in place of those it held.
    void setButtons(const std::vector<MeasurementsButton *> &buttons);

    QSize sizeHint() const override;
    // Two rows: below that a wrapped strip would leave too little of itself in view.
    QSize minimumSizeHint() const override;

protected:
    // The flow grid asks again when its buttons or its column count change.
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows the vertical bar only where the rows, laid out in the strip's whole width, are
    // higher than the strip.
    void decideTheBar();
};
