/*
 * Drives the first page through the stages held in m_stage. The constructor starts an AutoSearch,
 * which is a simulator in demonstration mode. moduleFound adds a table row with a checked
 * indicator for each report, and searchFinished then offers either a restart or initialization.
 * initializeModules creates a module for each checked row, marks the modules initialized in
 * demonstration mode or asks Hardware to initialize them otherwise, and then emits finished or
 * offers to go on, depending on how many came up. The action button's text and click target follow
 * the stage, and applyStageTexts puts those texts back after a language change.
 */
#include "ui/initializationcontentwidget.h"

#include "ui_initializationcontentwidget.h"

#include "app/options.h"
#include "hardware/autosearch.h"
#include "hardware/autosearchsimulator.h"
#include "hardware/hardware.h"
#include "hardware/modulecollection.h"
#include "hardware/modulefactory.h"
#include "hardware/moduleinterface.h"
#include "ui/initializationindicatorwidget.h"
#include "ui/viewbase/tableheader.h"

#include <QEvent>
#include <QMovie>
#include <QTableWidgetItem>

namespace {

QString modelName(ModuleTypes type)
{
    switch (type) {
    case ModuleTypeRV31:
        return QObject::tr("RV31");
    case ModuleTypeHX9:
        return QObject::tr("HX9");
    case ModuleTypeKW7:
        return QObject::tr("KW7");
    case ModuleTypeKT220:
        return QObject::tr("KT220");
    case ModuleTypeHX2:
        return QObject::tr("HX2");
    // These two types have no model name, so their rows show an empty first column.
    case ModuleTypeNone:
    case ModuleTypeTavrin:
        break;
    }
    return QString();
}

// The simulated bench of demonstration mode: generator, HX9 oscilloscope, multimeter, supply.
const QList<ModuleTypes> demonstrationModules = {ModuleTypeKW7, ModuleTypeHX9, ModuleTypeRV31,
                                                 ModuleTypeKT220};

// A bench file named in the environment is what the instrument stand-ins answer from: the
// page then searches and initializes for real, so the program can be tried on that bench.
// The switch stays hidden either way; this is the only road out of demonstration mode.
bool simulatedBenchNamed()
{
    // Any non-empty value counts; the value itself is not read here.
    return !qEnvironmentVariableIsEmpty("PRALUNE_SIM_BENCH");
}

} // namespace

InitializationContentWidget::InitializationContentWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::InitializationContentWidget)
{
    ui->setupUi(this);
    m_hardware = new Hardware(nullptr);

    const Options options = load_from_cache();
    ui->autoInitializeDoubleSwitch->setChecked(options.auto_initialization);
    // Only this value decides whether searchFinished initializes by itself. Toggling the switch
    // later only saves the option for the next start.
    m_autoInitialization = options.auto_initialization;
    connect(ui->autoInitializeDoubleSwitch, &VekDoubleSwitch::toggled, this,
            &InitializationContentWidget::autoInitializationChanged);

    // Demonstration mode is on unless a bench file is named, and the hidden switch only mirrors
    // that choice.
    m_demoMode = !simulatedBenchNamed();
    ui->demoModeDoubleSwitch->setChecked(m_demoMode);
    ui->demoModeDoubleSwitch->hide();
    ui->demoModeLabel->setText(m_demoMode ? tr("Demo mode on") : tr("Turn demo mode"));
    connect(ui->demoModeDoubleSwitch, &VekDoubleSwitch::toggled,
            [this](bool on) { m_demoMode = on; });

    ui->autoInitializeOptionsWidget->hide();
    ui->actionPushButton->hide();

    auto *header = new TableHeader(Qt::Horizontal, ui->instrumentListTableWidget);
    // The four factors cover model, resource, position and indicator columns. The header stays
    // hidden until moduleFound adds the first row.
    header->setStretchFactor({2, 4, 1, 1});
    ui->instrumentListTableWidget->setHorizontalHeader(header);
    header->hide();

    // The movie has no parent, so the destructor deletes it.
    m_busyMovie = new QMovie(QStringLiteral(":/icons/busy-indicator.gif"));
    m_busyMovie->setScaledSize(QSize(16, 16));
    ui->busyLabel->setMovie(m_busyMovie);

    // The search starts before the constructor returns, so found reports can come in before the
    // page is shown; m_stage starts as Searching.
    createAutosearch();
    m_autoSearch->find();
    m_busyMovie->start();
}

InitializationContentWidget::~InitializationContentWidget()
{
    m_busyMovie->deleteLater();
    closeModules();
    delete ui;
}

void InitializationContentWidget::closeModules()
{
    // Only while Searching can a run still hold the search object; in any other stage it has
    // finished and can go at once.
    if (m_autoSearch && m_stage == Stage::Searching) {
        // The run on the pool still uses the search object: it goes once its last report is
        // out, not with the page (closing the window during a search must not crash).
        disconnect(m_autoSearch, nullptr, this, nullptr);
        AutoSearch *search = m_autoSearch;
        connect(m_autoSearch, &AutoSearch::autoSearchFinished, m_autoSearch,
                [search] { search->deleteLater(); });
    } else if (m_autoSearch) {
        m_autoSearch->deleteLater();
    }
    m_autoSearch = nullptr;
    // The search is let go first so that no late report reaches a page that is closing its
    // modules.
    m_hardware->closeModules();
    m_hardware->closeBaseModules();
}

void InitializationContentWidget::moduleFound(const ModuleDescription &description)
{
    QTableWidget *table = ui->instrumentListTableWidget;
    if (table->horizontalHeader()->isHidden())
        table->horizontalHeader()->show();
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(modelName(description.type)));
    table->setItem(row, 1, new QTableWidgetItem(description.resource));
    auto *position = new QTableWidgetItem(QString::number(description.position));
    position->setTextAlignment(Qt::AlignCenter);
    table->setItem(row, 2, position);

    auto *indicator = new InitializationIndicatorWidget(nullptr);
    m_indicators.append(indicator);
    table->setCellWidget(row, 3, indicator);
    indicator->setChecked(true);

    // The table grows to fit every row without scrolling, assuming rows of equal height. With a 24
    // px header and 30 px rows, three rows give 24 + 30 * 3 = 114.
    table->setFixedHeight(table->horizontalHeader()->height()
                          + table->rowHeight(0) * table->rowCount());

    // The indicator was checked before it was connected, so its first check is counted here by
    // hand and not through selectionChanged.
    m_selectionCount.ref();
    connect(indicator, &InitializationIndicatorWidget::stateChanged, this,
            &InitializationContentWidget::selectionChanged);
}

void InitializationContentWidget::selectionChanged(bool state)
{
    if (state)
        m_selectionCount.ref();
    else
        m_selectionCount.deref();
    // The button stays enabled while at least one row is checked. With three rows, unchecking two
    // leaves 1 and the button enabled; unchecking the third gives 0 and disables it.
    ui->actionPushButton->setEnabled(m_selectionCount.loadAcquire() != 0);
}

void InitializationContentWidget::setActionButton(const QString &text,
                                                  void (InitializationContentWidget::*slot)())
{
    ui->actionPushButton->setText(text);
    // Without dropping the old connection, one click would also run the slot of the stage before.
    dropActionConnections();
    connect(ui->actionPushButton, &QPushButton::clicked, this, slot);
}

// Only the button's click: a blanket disconnect() would also cut the destroyed() connections
// through which the style forgets the button, leaving it a dangling pointer to a dead widget.
void InitializationContentWidget::dropActionConnections()
{
    disconnect(ui->actionPushButton, &QPushButton::clicked, nullptr, nullptr);
}

void InitializationContentWidget::searchFinished(const QVector<ModuleDescription> &modules)
{
    m_busyMovie->stop();
    ui->busyLabel->hide();
    m_modules = modules;
    // An empty result leaves the table as it was and offers only a new search.
    if (m_modules.isEmpty()) {
        m_stage = Stage::NothingFound;
        ui->headerLabel->setText(tr("Modules not found"));
        setActionButton(tr("Restart autosearch"), &InitializationContentWidget::restartAutoSearch);
        ui->actionPushButton->show();
        ui->actionPushButton->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_stage = Stage::Found;
    setActionButton(tr("Initialize"), &InitializationContentWidget::initializeModules);
    ui->autoInitializeOptionsWidget->show();
    ui->actionPushButton->setFocus(Qt::OtherFocusReason);
    ui->actionPushButton->show();
    // With the stored option on, initialization runs straight from the search result, without a
    // click.
    if (m_autoInitialization)
        initializeModules();
}

void InitializationContentWidget::initializeModules()
{
    m_stage = Stage::Initializing;
    ui->actionPushButton->hide();
    ui->headerLabel->setText(tr("Modules initialization"));
    startInitialization();

    ModuleCollection &collection = ModuleCollection::instance();
    if (m_demoMode) {
        // In demonstration mode no device is opened. Emitting stateChanged reaches the indicators
        // through the connections made in startInitialization, so each one finishes as
        // initialized.
        for (int i = 0; i < collection.count(); ++i) {
            ModuleInterface *module = collection.byOrder(i);
            module->setState(ModuleInterface::Initialized);
            emit module->stateChanged(ModuleInterface::Initialized);
            module->setDemoMode(true);
        }
    } else {
        m_hardware->initializeBaseModules();
        m_hardware->initializeModules();
    }

    // The count runs over the whole collection, not only over this page's checked rows.
    int initialized = 0;
    for (int i = 0; i < collection.count(); ++i) {
        if (collection.byOrder(i)->state() == ModuleInterface::Initialized)
            ++initialized;
    }
    // An empty collection also ends here, since 0 initialized equals a count of 0. Four modules
    // with three up gives PartlyInitialized; none up gives NoneInitialized with no button.
    if (initialized == collection.count()) {
        emit finished();
    } else if (initialized == 0) {
        m_stage = Stage::NoneInitialized;
        ui->actionPushButton->hide();
    } else {
        m_stage = Stage::PartlyInitialized;
        dropActionConnections();
        ui->actionPushButton->setText(tr("Start working with devices"));
        ui->actionPushButton->show();
        ui->actionPushButton->setFocus(Qt::OtherFocusReason);
        connect(ui->actionPushButton, &QPushButton::clicked, this,
                &InitializationContentWidget::finished);
    }
}

void InitializationContentWidget::startInitialization()
{
    // Indicators and search results are paired by index, and the loop stops at the shorter list.
    for (int i = 0; i < m_indicators.size() && i < m_modules.size(); ++i) {
        InitializationIndicatorWidget *indicator = m_indicators.at(i);
        if (!indicator->isChecked())
            continue;
        const ModuleDescription &entry = m_modules.at(i);
        ModuleInterface *module = ModuleFactory::create(entry.type);
        if (!module) {
            // A type nothing can drive: the row shows the failure instead of passing on null.
            indicator->setBusy();
            indicator->finishInitialization(ModuleInterface::NotInitialized);
            continue;
        }
        ModuleCollection::instance().add(module);
        module->setPath(entry.resource);
        module->setPosition(entry.position);
        indicator->setBusy();
        // The indicator finishes when the module reports its state, whether that report comes from
        // Hardware or from the demonstration loop.
        connect(module, &ModuleInterface::stateChanged, indicator,
                &InitializationIndicatorWidget::finishInitialization);
    }
}

void InitializationContentWidget::createAutosearch()
{
    // The old search's connections are dropped before it is deleted, so none of its reports
    // reaches this page afterwards.
    if (m_autoSearch) {
        disconnect(m_autoSearch, &AutoSearch::found, this,
                   &InitializationContentWidget::moduleFound);
        disconnect(m_autoSearch, &AutoSearch::autoSearchFinished, this,
                   &InitializationContentWidget::searchFinished);
        delete m_autoSearch;
        m_autoSearch = nullptr;
    }
    if (m_demoMode)
        m_autoSearch = new AutoSearchSimulator(demonstrationModules, nullptr);
    else
        m_autoSearch = new AutoSearch(nullptr);
    connect(m_autoSearch, &AutoSearch::found, this, &InitializationContentWidget::moduleFound);
    connect(m_autoSearch, &AutoSearch::autoSearchFinished, this,
            &InitializationContentWidget::searchFinished);
}

void InitializationContentWidget::restartAutoSearch()
{
    m_stage = Stage::Searching;
    // The header goes back to the searching text, and the busy indicator runs until searchFinished
    // stops it.
    ui->headerLabel->setText(tr("Found modules"));
    createAutosearch();
    m_autoSearch->find();
    ui->busyLabel->show();
    m_busyMovie->start();
    ui->actionPushButton->hide();
}

void InitializationContentWidget::autoInitializationChanged(bool state)
{
    // The cached options are reloaded first so that only the auto-initialization field changes
    // when they are saved.
    Options options = load_from_cache();
    options.auto_initialization = state;
    save_to_cache(options);
}

// retranslateUi puts back the form's texts; the texts of the page's current stage go on top,
// so a language change never shows a label or a button text that no longer fits.
void InitializationContentWidget::applyStageTexts()
{
    ui->demoModeLabel->setText(m_demoMode ? tr("Demo mode on") : tr("Turn demo mode"));
    switch (m_stage) {
    // While searching, the button is hidden, so setting its text early only readies it for the
    // Found stage.
    case Stage::Searching:
    case Stage::Found:
        ui->headerLabel->setText(tr("Found modules"));
        ui->actionPushButton->setText(tr("Initialize"));
        break;
    case Stage::NothingFound:
        ui->headerLabel->setText(tr("Modules not found"));
        ui->actionPushButton->setText(tr("Restart autosearch"));
        break;
    case Stage::Initializing:
    case Stage::NoneInitialized:
        ui->headerLabel->setText(tr("Modules initialization"));
        break;
    case Stage::PartlyInitialized:
        ui->headerLabel->setText(tr("Modules initialization"));
        ui->actionPushButton->setText(tr("Start working with devices"));
        break;
    }
}

void InitializationContentWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi runs first so that applyStageTexts can write over the form's default
        // texts.
        ui->retranslateUi(this);
        applyStageTexts();
    }
}
