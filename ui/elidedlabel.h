#pragma once

#include <QLabel>
#include <QString>

// A one-line label that never asks for more width than a few letters: in a narrow place it
// shows the start of its text with an ellipsis, and the whole text as its tool tip. For a
// text that must not widen the window it stands in.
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

    QString m_fullText;
};
