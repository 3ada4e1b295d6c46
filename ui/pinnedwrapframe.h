#pragma once

#include <QFrame>
#include <QString>

class QPushButton;

namespace Ui {
class PinnedWrapFrame;
}

// One pinned view in the pinned row: the caption with the expand and close buttons beside it,
// the miniature under them across the frame's whole width, so that three miniatures find room
// side by side on a small screen. The border it draws depends on its neighbours
// (stickDirection), chosen by the pinned row.
class PinnedWrapFrame : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int stickDirection READ stickDirection WRITE setSticky
                       DESIGNABLE true SCRIPTABLE true STORED true)
public:
    PinnedWrapFrame(QWidget *content, const QString &description, QWidget *parent = nullptr);
    ~PinnedWrapFrame() override;

    int stickDirection() const;
    // Only stores the value: the caller re-polishes once all neighbours are set.
    void setSticky(int direction);

    // Red for good, with the reason as tool tip: the view cannot be used again after an error.
    // Its miniature is disabled by the view; the frame's own buttons stay, so that the view
    // can still be expanded, where the reason stands in the strip, or closed.
    void setErrorState(const QString &reason = QString());

    QString elidedDescription(int width) const;
    void setButtonsIcons();

    // At least the room for the start of the caption, whatever the miniature's own width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void hideClicked();
    void maximizeClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createLinks();
    void retranslateErrorTips();
    // The width the caption's text has in a frame frameWidth wide, before the frame is laid
    // out; and in its button buttonWidth wide.
    int captionRoom(int frameWidth) const;
    // The frame's width in which the caption reads whole, or its start when it is long.
    int captionFrameWidth() const;
    static int textRoom(const QPushButton &button, int buttonWidth);

    QString m_description;
    Ui::PinnedWrapFrame *m_ui;
    int m_stickDirection = 0;
    bool m_error = false;
    QString m_errorReason;
};
