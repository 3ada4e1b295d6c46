#include "ui/instrumentstoolbarwidget.h"

#include "ui/elidedlabel.h"
#include "ui/viewbase/viewinterface.h"

#include "ui_instrumentstoolbarwidget.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {
constexpr int noticeGap = 12;
} // namespace

InstrumentsToolBarWidget::InstrumentsToolBarWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::InstrumentsToolBarWidget)
{
    m_ui->setupUi(this);
    m_errorNotice = new ElidedLabel(this);
    m_errorNotice->setObjectName(QStringLiteral("errorNotice"));
    // The bar's text font, not the caption's larger one, in either theme: two lines of it
    // fit the strip, so what to do reads whole beside a long reason.
    m_errorNotice->setProperty("topToolBar", true);
    m_errorNotice->setContentsMargins(noticeGap, 0, noticeGap, 0);
    m_errorNotice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_errorNotice->hide();
    m_ui->horizontalLayout->insertWidget(m_ui->horizontalLayout->indexOf(m_ui->caption) + 1,
                                         m_errorNotice);
    m_ui->pinButton->setEnabled(false);
    // Pinning takes the full form away: like a view closed, it drops the edit open in it,
    // which taking the focus first would commit.
    m_ui->pinButton->setFocusPolicy(Qt::NoFocus);
    enableSave(false);

    connect(m_ui->settingsButton, &QPushButton::clicked, this,
            &InstrumentsToolBarWidget::applicationSettingsRequested);
    connect(m_ui->pinButton, &QPushButton::clicked, this, &InstrumentsToolBarWidget::pinRequested);
    connect(m_ui->pictureButton, &QPushButton::clicked, this,
            &InstrumentsToolBarWidget::pictureRequested);
    connect(m_ui->dataButton, &QPushButton::clicked, this,
            &InstrumentsToolBarWidget::dataExportRequested);
}

InstrumentsToolBarWidget::~InstrumentsToolBarWidget()
{
    delete m_ui;
}

void InstrumentsToolBarWidget::enablePin(bool enabled)
{
    m_ui->pinButton->setEnabled(enabled);
}

void InstrumentsToolBarWidget::enableSave(bool enabled)
{
    m_ui->pictureButton->setVisible(enabled);
    m_ui->dataButton->setVisible(enabled);
}

void InstrumentsToolBarWidget::setCaption(const QString &name)
{
    m_viewName = name;
    if (name.isEmpty())
        m_ui->caption->setText(tr("Pralune - Instrument selection"));
    else
        m_ui->caption->setText(tr("Pralune") + QStringLiteral(" - %1").arg(name));
}

void InstrumentsToolBarWidget::setInstrumentError(bool error, const QString &reason)
{
    m_error = error;
    m_errorReason = error ? reason : QString();
    showErrorNotice();
}

void InstrumentsToolBarWidget::showErrorNotice()
{
    m_errorNotice->setFullText(
            m_error ? ViewInterface::errorNoticeLines(m_errorReason).join(QLatin1Char('\n'))
                    : QString());
    m_errorNotice->setVisible(m_error);
    // The caption and the notice share the room the buttons leave: the notice is the one cut.
    m_ui->horizontalLayout->setStretchFactor(m_ui->caption, m_error ? 0 : 1);
    m_ui->horizontalLayout->setStretchFactor(m_errorNotice, m_error ? 1 : 0);
}

void InstrumentsToolBarWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    m_ui->retranslateUi(this);
    // The form's caption is a bare program name; the current view's belongs on top of it.
    if (m_viewName)
        setCaption(*m_viewName);
    showErrorNotice();
}
