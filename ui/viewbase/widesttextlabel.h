#pragma once

#include <QLabel>
#include <QStringList>

// A label that keeps room for the widest of the texts it may show: its size hints are never
// narrower than that text needs in the font and style the label has now, so a new text moves
// none of its neighbours and none of the texts is cut. Layouts ask again on a change of font or
// style by themselves. A text wider than all of them widens the label as any label's would.
// It has no meta-object of its own: style sheets select it as the label it stands in for, by
// an exact-class rule (".QLabel") too.
class WidestTextLabel : public QLabel
{
public:
    explicit WidestTextLabel(QWidget *parent = nullptr);

    // Rich texts are given as their plain text.
    void setReservedTexts(const QStringList &texts);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // hint: what the label's own hint asks for the text it shows now.
    QSize reserving(QSize hint) const;

    QStringList m_reserved;
};
