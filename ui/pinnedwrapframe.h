#pragma once

#include <QFrame>
#include <QString>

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
    bool isErrorState() const;

    QString elidedDescription(int width) const;
    void setButtonsIcons();

signals:
    void hideClicked();
    void maximizeClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createLinks();
    void retranslateErrorTips();
    // The width the caption has in a frame frameWidth wide.
    int captionRoom(int frameWidth) const;

    QString m_description;
    Ui::PinnedWrapFrame *m_ui;
    int m_stickDirection = 0;
    bool m_error = false;
    QString m_errorReason;
};
