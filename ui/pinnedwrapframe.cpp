#include "ui/pinnedwrapframe.h"

#include "ui/viewbase/commonfunctions.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/viewselectionwidget.h"

#include "ui_pinnedwrapframe.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {
const QString errorStyleSheet =
        QStringLiteral("QWidget{border: none; background-color: #F44336; text-align: left;}");
// A caption longer than this many average letters is elided even where its miniature is
// narrower: the frame keeps room for a start that tells the instruments apart.
constexpr int captionLetters = 24;
} // namespace

PinnedWrapFrame::PinnedWrapFrame(QWidget *content, const QString &description, QWidget *parent)
    : QFrame(parent)
    , m_description(description)
    , m_ui(new Ui::PinnedWrapFrame)
{
    // Building the form sets a style sheet, whose style change arrives before the buttons
    // exist; setButtonsIcons must see them as missing.
    m_ui->hideButton = nullptr;
    m_ui->maximaizeButton = nullptr;
    m_ui->descriptionPushButton = nullptr;
    m_ui->pinnedWrapLine = nullptr;
    m_ui->setupUi(this);
    // Closing the view must not take the focus first: the open edit it would take it from
    // would be committed, where a view that goes drops it.
    m_ui->hideButton->setFocusPolicy(Qt::NoFocus);

    if (content)
        m_ui->pinnedContentWidget->layout()->addWidget(content);
    m_ui->pinnedContentWidget->setMinimumHeight(ViewSelectionWidget::maxPinnedWidgetHeight);

    m_ui->descriptionPushButton->setToolTip(m_description);
    m_ui->descriptionPushButton->installEventFilter(this);
    m_ui->descriptionPushButton->setText(
            elidedDescription(captionRoom(content ? content->sizeHint().width() : width())));

    setButtonsIcons();
    if (content)
        content->show();
    createLinks();
}

PinnedWrapFrame::~PinnedWrapFrame()
{
    delete m_ui;
}

int PinnedWrapFrame::stickDirection() const
{
    return m_stickDirection;
}

void PinnedWrapFrame::setSticky(int direction)
{
    m_stickDirection = direction;
}

void PinnedWrapFrame::setErrorState(const QString &reason)
{
    if (!m_error)
        setStyleSheet(errorStyleSheet);
    m_error = true;
    if (!reason.isEmpty() || m_errorReason.isEmpty())
        m_errorReason = reason;
    retranslateErrorTips();
}

void PinnedWrapFrame::retranslateErrorTips()
{
    if (!m_error)
        return;
    const QString notice = ViewInterface::errorNotice(m_errorReason);
    setToolTip(notice);
    if (m_ui->descriptionPushButton)
        m_ui->descriptionPushButton->setToolTip(m_description + QStringLiteral("\n\n") + notice);
}

QString PinnedWrapFrame::elidedDescription(int width) const
{
    if (m_description.isEmpty())
        return QString();
    const QString firstLine = m_description.section(QLatin1Char('\n'), 0, 0);
    const QFontMetrics metrics = m_ui->descriptionPushButton
            ? m_ui->descriptionPushButton->fontMetrics()
            : fontMetrics();
    return metrics.elidedText(firstLine, Qt::ElideRight, width);
}

void PinnedWrapFrame::setButtonsIcons()
{
    const QString theme = currentThemeFolderName();
    if (m_ui->hideButton)
        m_ui->hideButton->setIcon(createThemeIcon(theme, QStringLiteral("control/close.svg")));
    if (m_ui->maximaizeButton)
        m_ui->maximaizeButton->setIcon(
                createThemeIcon(theme, QStringLiteral("control/fullscreen.svg")));
}

void PinnedWrapFrame::createLinks()
{
    connect(m_ui->hideButton, &QPushButton::clicked, [this] { emit hideClicked(); });
    connect(m_ui->maximaizeButton, &QPushButton::clicked, [this] { emit maximizeClicked(); });
    connect(m_ui->descriptionPushButton, &QPushButton::clicked, [this] { emit maximizeClicked(); });
}

bool PinnedWrapFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The caption is elided to the room its button paints text in, whichever sets it: the
    // frame's width, the font or the sheet.
    if (watched == m_ui->descriptionPushButton
        && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange
            || event->type() == QEvent::StyleChange))
        m_ui->descriptionPushButton->setText(elidedDescription(
                textRoom(*m_ui->descriptionPushButton, m_ui->descriptionPushButton->width())));
    return QFrame::eventFilter(watched, event);
}

int PinnedWrapFrame::textRoom(const QPushButton &button, int buttonWidth)
{
    // The style paints the text inside the button's contents, its own margins and padding
    // taken off.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = QRect(0, 0, std::max(0, buttonWidth), std::max(1, button.height()));
    option.text = button.text();
    if (button.isFlat())
        option.features |= QStyleOptionButton::Flat;
    return std::max(0,
                    button.style()
                            ->subElementRect(QStyle::SE_PushButtonContents, &option, &button)
                            .width());
}

int PinnedWrapFrame::captionRoom(int frameWidth) const
{
    // The caption shares its row with the line and the two buttons and takes the room they
    // leave, elided, its tool tip whole: a long resource name (a supply on the network) must
    // not widen the frame past what the row of three miniatures has.
    int room = frameWidth - 2 * this->frameWidth();
    for (const QWidget *beside : {static_cast<const QWidget *>(m_ui->pinnedWrapLine),
                                  static_cast<const QWidget *>(m_ui->maximaizeButton),
                                  static_cast<const QWidget *>(m_ui->hideButton)}) {
        if (beside)
            room -= beside->sizeHint().width();
    }
    return textRoom(*m_ui->descriptionPushButton, room);
}

int PinnedWrapFrame::captionFrameWidth() const
{
    if (m_description.isEmpty() || !m_ui->descriptionPushButton)
        return 0;
    const QPushButton &caption = *m_ui->descriptionPushButton;
    const QFontMetrics metrics = caption.fontMetrics();
    const int text =
            std::min(metrics.horizontalAdvance(m_description.section(QLatin1Char('\n'), 0, 0)),
                     captionLetters * metrics.averageCharWidth());
    // What captionRoom takes off a frame's width, found on a width that has room for it.
    constexpr int wide = 10000;
    return text + wide - captionRoom(wide);
}

QSize PinnedWrapFrame::sizeHint() const
{
    const QSize hint = QFrame::sizeHint();
    return QSize(std::max(hint.width(), captionFrameWidth()), hint.height());
}

QSize PinnedWrapFrame::minimumSizeHint() const
{
    const QSize hint = QFrame::minimumSizeHint();
    return QSize(std::max(hint.width(), captionFrameWidth()), hint.height());
}

void PinnedWrapFrame::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_ui->descriptionPushButton) {
        const QString caption = m_ui->descriptionPushButton->text();
        m_ui->retranslateUi(this);
        m_ui->descriptionPushButton->setText(caption);
        retranslateErrorTips();
    } else if (event->type() == QEvent::StyleChange) {
        setButtonsIcons();
    }
}
