#pragma once

#include <QLabel>
#include <QString>

// A one-line label that never asks for more width than a few letters: in a narrow place it
// shows the start of its text with an ellipsis, and the whole text as its tool tip. For a
// text that must not widen the window it stands in. A text given in lines reads on one line
// where that line fits, else one line under the other where the label is high enough, each
// elided on its own, else with its last line whole after the start of the others.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();
    QString oneLine() const;

    QString m_fullText;
};
