// The arbitrary-waveform controls: the file and signal selectors over the imported files, the
// import, the checks of a channel's waveform with their messages, and the pins that keep the
// files channels play from being evicted.

#include "views/functiongenerator/functiongeneratorawgdatalistmodel.h"
#include "views/functiongenerator/functiongeneratorpanelrules.h"
#include "views/functiongenerator/functiongeneratorwidget.h"
#include "views/functiongenerator/functiongeneratorwidgetinternal.h"

#include "ui/viewbase/modaldialogs.h"

#include "ui_functiongeneratorwidget.h"

#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QLocale>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <limits>

namespace {

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

constexpr double kNoReach = std::numeric_limits<double>::infinity();

// Fields that do not convert read as zeros, so a column of text, or a file in another format,
// would name signals with nothing to play; a sample beyond reach is none the generator puts out.
bool isPlayable(const FunctionGeneratorAwgDataListModel &model, int row, int signal, double reach)
{
    return functionGeneratorPlayableFields(model.fieldCounts(row, signal), reach);
}

// -1 when no signal of the file plays.
int firstPlayableSignal(const FunctionGeneratorAwgDataListModel &model, int row, double reach)
{
    const int count = model.countSignals(row);
    for (int signal = 0; signal < count; ++signal)
        if (isPlayable(model, row, signal, reach))
            return signal;
    return -1;
}

// A field quoted in a message: a line may be a quarter of a million characters long.
QString quotedField(const QString &field)
{
    constexpr int shown = 24;
    return field.size() <= shown ? field : field.left(shown) + QStringLiteral("…");
}

// The sample beyond reach, named with its line and the range, so that the user sees which
// value to mend. Samples are written with every digit that tells them apart from another
// double: 10.000000000000002 is not 10.
QString beyondReachText(const QString &path, const ChannelsDataFieldCounts &fields, double reach)
{
    return FunctionGeneratorWidget::tr("File %1, line %2: %3 lies beyond the generator's "
                                       "largest range, ±%4 V")
            .arg(fileName(path))
            .arg(fields.peakLine)
            .arg(QString::number(fields.peak, 'g', QLocale::FloatingPointShortest),
                 QString::number(reach));
}

// A file beyond the reader's bounds is named with the bound, so that it is not taken for one
// in another format. The bounds are written in the language's own digit grouping: a count of
// seven digits is not read at a glance.
QString unplayableFileText(const QString &path, ChannelsDataRefusal refusal,
                           const ChannelsDataFieldPlace &place)
{
    const QLocale locale;
    switch (refusal) {
    case ChannelsDataRefusal::ForeignNumber:
        return FunctionGeneratorWidget::tr("File %1, line %2: \"%3\" is not a number with a "
                                           "decimal point and no digit groups")
                .arg(fileName(path))
                .arg(place.line)
                .arg(quotedField(place.field));
    case ChannelsDataRefusal::CommaSeparated:
        return FunctionGeneratorWidget::tr("File %1, line %2: \"%3\" holds commas; fields are "
                                           "separated by \";\"")
                .arg(fileName(path))
                .arg(place.line)
                .arg(quotedField(place.field));
    case ChannelsDataRefusal::FieldCount:
        return FunctionGeneratorWidget::tr("File %1, line %2: another number of fields than in "
                                           "the first line")
                .arg(fileName(path))
                .arg(place.line);
    case ChannelsDataRefusal::TooManyColumns:
        return FunctionGeneratorWidget::tr("File %1 holds more than %2 signals")
                .arg(fileName(path), locale.toString(maxChannelsDataColumns));
    case ChannelsDataRefusal::TooManySamples:
        return FunctionGeneratorWidget::tr("File %1 holds more than %2 samples")
                .arg(fileName(path), locale.toString(maxChannelsDataSamples));
    case ChannelsDataRefusal::TooLarge:
        return FunctionGeneratorWidget::tr("File %1 is larger than %2")
                .arg(fileName(path), locale.formattedDataSize(maxChannelsDataFileSize, 0));
    case ChannelsDataRefusal::LineTooLong:
        return FunctionGeneratorWidget::tr("File %1 has a line longer than %2 characters")
                .arg(fileName(path), locale.toString(maxChannelsDataLineLength));
    case ChannelsDataRefusal::None:
        break;
    }
    return FunctionGeneratorWidget::tr("Error file format: %1").arg(fileName(path));
}

// Why the fields of one signal do not play, whatever the reach: its first field that is no
// finite number, else that it has no number at all. Empty for a signal that plays but for its
// reach.
QString fieldsText(const QString &path, const ChannelsDataFieldCounts &fields)
{
    const ChannelsDataFieldPlace &text = fields.firstText;
    const ChannelsDataFieldPlace &nonFinite = fields.firstNonFinite;
    if (text.line > 0 && (nonFinite.line == 0 || text.line <= nonFinite.line))
        return FunctionGeneratorWidget::tr("File %1, line %2: \"%3\" is not a number")
                .arg(fileName(path))
                .arg(text.line)
                .arg(quotedField(text.field));
    if (nonFinite.line > 0)
        return FunctionGeneratorWidget::tr("File %1, line %2: \"%3\" is not a finite number")
                .arg(fileName(path))
                .arg(nonFinite.line)
                .arg(quotedField(nonFinite.field));
    if (!functionGeneratorPlayableFields(fields))
        return FunctionGeneratorWidget::tr("Error file format: %1").arg(fileName(path));
    return {};
}

// Why one signal does not play: its fields, else its reach. The messages name the file as path
// does.
QString unplayableSignalText(const FunctionGeneratorAwgDataListModel &model, int row, int signal,
                             double reach, const QString &path)
{
    const ChannelsDataFieldCounts fields = model.fieldCounts(row, signal);
    const QString text = fieldsText(path, fields);
    return text.isEmpty() ? beyondReachText(path, fields, reach) : text;
}

// Why no signal of a file plays: the reader's refusal, else the first signal that plays but
// for its reach, else the fields of the first signal. The messages name the file as path does:
// an import's copy may have been given another name than the file the user picked.
QString unplayableFileText(const FunctionGeneratorAwgDataListModel &model, int row, double reach,
                           const QString &path)
{
    const ChannelsDataRefusal refusal = model.refusal(row);
    if (refusal == ChannelsDataRefusal::None) {
        const int beyond = firstPlayableSignal(model, row, kNoReach);
        if (beyond >= 0)
            return beyondReachText(path, model.fieldCounts(row, beyond), reach);
        if (model.countSignals(row) > 0)
            return unplayableSignalText(model, row, 0, reach, path);
    }
    return unplayableFileText(path, refusal, model.refusalPlace(row));
}

void showError(const QString &text)
{
    ModalDialogs::MessageBoxRequest request;
    request.icon = QMessageBox::NoIcon;
    request.title = FunctionGeneratorWidget::tr("Error");
    request.text = text;
    request.buttons = QMessageBox::Ok;
    ModalDialogs::message(request);
}

} // namespace

void FunctionGeneratorWidget::setUpWaveformFiles()
{
    d->awgDataModel = new FunctionGeneratorAwgDataListModel(this);
    d->awgDataProxyModel = new QSortFilterProxyModel(this);
    d->awgDataProxyModel->setSourceModel(d->awgDataModel);
    d->awgDataProxyModel->setSortCaseSensitivity(Qt::CaseSensitive);
    d->awgDataProxyModel->setDynamicSortFilter(true);
    d->awgDataProxyModel->sort(0, Qt::AscendingOrder);
    ui->awgDataFileComboBox->setModel(d->awgDataProxyModel);
    ui->awgDataFileComboBox->setModelColumn(0);
    ui->awgDataFileComboBox->setView(new QListView(this));

    // Rows coming and going move the selector's index without the user choosing anything; the
    // selector then goes back to the current channel's file. Connected after the selector's
    // own connections, so these run after it has moved.
    QSortFilterProxyModel *proxy = d->awgDataProxyModel;
    auto hold = [this] { d->selectorFollowsModel = true; };
    auto release = [this] {
        d->selectorFollowsModel = false;
        showCurrentWaveformFile();
    };
    connect(proxy, &QAbstractItemModel::rowsAboutToBeInserted, this, hold);
    connect(proxy, &QAbstractItemModel::rowsAboutToBeRemoved, this, hold);
    connect(proxy, &QAbstractItemModel::modelAboutToBeReset, this, hold);
    connect(proxy, &QAbstractItemModel::layoutAboutToBeChanged, this, hold);
    connect(proxy, &QAbstractItemModel::rowsInserted, this, release);
    connect(proxy, &QAbstractItemModel::rowsRemoved, this, release);
    connect(proxy, &QAbstractItemModel::modelReset, this, release);
    connect(proxy, &QAbstractItemModel::layoutChanged, this, release);
}

void FunctionGeneratorWidget::releaseWaveformPins()
{
    for (const FunctionGeneratorChannelOptions &record : d->channelOptions)
        d->awgDataModel->unlock(d->awgDataModel->row(record.awgOptions.file));
}

// The close stores the list, as an import that could not store it promised: what it still
// cannot list is said in the window, not only on standard error.
void FunctionGeneratorWidget::storeWaveformList()
{
    if (d->awgDataModel->storeList())
        return;
    QStringList names;
    for (const QString &path : d->awgDataModel->unstoredFiles())
        names.append(fileName(path));
    if (!names.isEmpty())
        showError(tr("The list of imported files could not be saved: a start does not list %1")
                          .arg(names.join(QStringLiteral(", "))));
}

int FunctionGeneratorWidget::selectorToRow(int index) const
{
    const QModelIndex source =
            d->awgDataProxyModel->mapToSource(d->awgDataProxyModel->index(index, 0));
    return source.isValid() ? source.row() : -1;
}

int FunctionGeneratorWidget::rowToSelector(int row) const
{
    if (row < 0)
        return -1;
    const QModelIndex shown = d->awgDataProxyModel->mapFromSource(d->awgDataModel->index(row, 0));
    return shown.isValid() ? shown.row() : -1;
}

void FunctionGeneratorWidget::changeWaveformFile(FunctionGeneratorAWGOptions &options,
                                                 const QString &file)
{
    d->awgDataModel->unlock(d->awgDataModel->row(options.file));
    options.file = file;
    d->awgDataModel->lock(d->awgDataModel->row(file));
}

void FunctionGeneratorWidget::refreshPreview()
{
    updateChannelsState();
    displayAll();
}

void FunctionGeneratorWidget::showCurrentWaveformFile()
{
    const FunctionGeneratorChannelOptions *current = d->current();
    const QSignalBlocker selectorBlock(ui->awgDataFileComboBox);
    ui->awgDataFileComboBox->setCurrentIndex(
            current ? rowToSelector(d->awgDataModel->row(current->awgOptions.file)) : -1);
}

void FunctionGeneratorWidget::showCurrentWaveform()
{
    const FunctionGeneratorChannelOptions *current = d->current();
    if (!current)
        return;
    showCurrentWaveformFile();
    setAwgSignalNames(d->awgDataModel->row(current->awgOptions.file));
    const QSignalBlocker signalBlock(ui->awgDataChannelComboBox);
    ui->awgDataChannelComboBox->setCurrentIndex(int(current->awgOptions.channel));
}

bool FunctionGeneratorWidget::checkFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        showError(tr("File %1 is not exist").arg(fileName(path)));
        return false;
    }
    if (info.size() == 0) {
        showError(tr("File %1 is empty").arg(fileName(path)));
        return false;
    }
    if (!info.isReadable()) {
        showError(tr("Reading file %1 forbidden").arg(fileName(path)));
        return false;
    }
    return true;
}

bool FunctionGeneratorWidget::checkAWGOptions(const FunctionGeneratorAWGOptions &options)
{
    if (options.file.isEmpty())
        return false;
    const int row = d->awgDataModel->row(options.file);
    if (row < 0) {
        if (!checkFile(options.file)) {
            d->awgDataModel->updateList(options.file);
            return false;
        }
        showError(tr("File %1 is not in the AWG files list").arg(fileName(options.file)));
        return false;
    }
    // A listed copy that does not play now (read by stricter rules than when it was imported,
    // made unreadable, edited) is refused, and stays listed and on disk for its user to remove
    // or mend: only a copy gone from the disk leaves the list. The list is checked again, which
    // also reads a mended copy afresh at its next choice.
    if (firstPlayableSignal(*d->awgDataModel, row, d->awgReach) < 0) {
        if (checkFile(options.file))
            showError(unplayableFileText(*d->awgDataModel, row, d->awgReach, options.file));
        d->awgDataModel->updateList(options.file);
        return false;
    }
    if (options.channel < unsigned(d->awgDataModel->countSignals(row))) {
        if (isPlayable(*d->awgDataModel, row, int(options.channel), d->awgReach))
            return true;
        showError(unplayableSignalText(*d->awgDataModel, row, int(options.channel), d->awgReach,
                                       options.file));
        return false;
    }
    showError(tr("The index %1 of the selected signal exceeds the number of signals in the file %2")
                      .arg(options.channel + 1)
                      .arg(fileName(options.file)));
    return false;
}

void FunctionGeneratorWidget::setAwgSignalNames(int row)
{
    const QStringList names = d->awgDataModel->signalNames(row);
    const int count = d->awgDataModel->countSignals(row);
    const int listed = names.isEmpty() ? count : int(names.size());
    const QSignalBlocker selectorBlock(ui->awgDataChannelComboBox);
    ui->awgDataChannelComboBox->clear();
    // A signal without a name of its own, and an empty list, read in the panel's language:
    // the item keeps which text it stands for, so that a language switch can write it again.
    if (listed == 0)
        ui->awgDataChannelComboBox->addItem(QString(), 0);
    for (int i = 0; i < listed; ++i) {
        const QString own = names.value(i);
        if (own.isEmpty())
            ui->awgDataChannelComboBox->addItem(QString(), i + 1);
        else
            ui->awgDataChannelComboBox->addItem(own);
    }
    retranslateAwgSignalNames();
    ui->awgDataChannelComboBox->setEnabled(count > 0);
}

void FunctionGeneratorWidget::retranslateAwgSignalNames()
{
    QComboBox *selector = ui->awgDataChannelComboBox;
    for (int i = 0; i < selector->count(); ++i) {
        const QVariant made = selector->itemData(i);
        if (!made.isValid())
            continue;
        selector->setItemText(i,
                              made.toInt() == 0 ? tr("No signal channels")
                                                : tr("Signal %1").arg(made.toInt()));
    }
}

void FunctionGeneratorWidget::updateAwgDataChannel(int row)
{
    setAwgSignalNames(row);
    if (const FunctionGeneratorChannelOptions *current = d->current())
        ui->awgDataChannelComboBox->setCurrentIndex(int(current->awgOptions.channel));
}

void FunctionGeneratorWidget::processChangesOfAwgDataFile(int index)
{
    FunctionGeneratorChannelOptions *current = d->current();
    if (d->selectorFollowsModel || !current)
        return;
    if (index < 0 || index >= d->awgDataModel->rowCount())
        return;
    int row = selectorToRow(index);
    FunctionGeneratorAWGOptions candidate;
    candidate.file = d->awgDataModel->filePath(row);
    if (candidate.file == current->awgOptions.file)
        return; // a report of what the channel already plays
    candidate.channel =
            unsigned(std::max(0, firstPlayableSignal(*d->awgDataModel, row, d->awgReach)));
    if (!checkAWGOptions(candidate)) {
        candidate = FunctionGeneratorAWGOptions();
        row = -1;
    }
    changeWaveformFile(current->awgOptions, candidate.file);
    current->awgOptions.channel = candidate.channel;
    setAwgSignalNames(row);
    {
        const QSignalBlocker signalBlock(ui->awgDataChannelComboBox);
        ui->awgDataChannelComboBox->setCurrentIndex(int(candidate.channel));
    }
    showCurrentWaveformFile();
    emit awgOptionsChanged(d->currentChannel, current->awgOptions);
    refreshPreview();
}

void FunctionGeneratorWidget::processChangesOfAwgDataChannel(int index)
{
    FunctionGeneratorChannelOptions *current = d->current();
    if (index < 0 || !current)
        return;
    // The placeholder of a file without signals is no choice.
    const int row = d->awgDataModel->row(current->awgOptions.file);
    if (index >= d->awgDataModel->countSignals(row))
        return;
    if (!isPlayable(*d->awgDataModel, row, index, d->awgReach)) {
        showError(unplayableSignalText(*d->awgDataModel, row, index, d->awgReach,
                                       current->awgOptions.file));
        const QSignalBlocker signalBlock(ui->awgDataChannelComboBox);
        ui->awgDataChannelComboBox->setCurrentIndex(int(current->awgOptions.channel));
        return;
    }
    current->awgOptions.channel = unsigned(index);
    emit awgOptionsChanged(d->currentChannel, current->awgOptions);
    refreshPreview();
}

void FunctionGeneratorWidget::setAwgFile(size_t channel, const QString &file)
{
    if (!d->hasChannel(channel))
        return;
    changeWaveformFile(d->channelOptions[channel].awgOptions, file);
}

void FunctionGeneratorWidget::setAWGOptions(unsigned int channel,
                                            const FunctionGeneratorAWGOptions &options)
{
    const QSignalBlocker panelBlock(this);
    if (!d->hasChannel(channel))
        return;
    FunctionGeneratorAWGOptions shown = options;
    if (!checkAWGOptions(shown))
        shown = FunctionGeneratorAWGOptions();
    FunctionGeneratorAWGOptions &stored = d->channelOptions[channel].awgOptions;
    changeWaveformFile(stored, shown.file);
    stored.channel = shown.channel;
    if (channel != d->currentChannel) {
        refreshPreview();
        return;
    }
    const int row = d->awgDataModel->row(shown.file);
    const QSignalBlocker selectorBlock(ui->awgDataFileComboBox);
    ui->awgDataFileComboBox->setCurrentIndex(rowToSelector(row));
    setAwgSignalNames(row);
    ui->awgDataChannelComboBox->setCurrentIndex(int(shown.channel));
}

void FunctionGeneratorWidget::updateChannelsState()
{
    const bool waveform = d->mode == FunctionGeneratorMode::ArbitraryWaveform;
    for (std::size_t i = 0; i < d->channelOptions.size() && i < d->channelCheckBoxes.size(); ++i) {
        QCheckBox *box = d->channelCheckBoxes[i];
        // In waveform mode a channel with nothing to play cannot be switched on; its stored
        // flag stays for when it has.
        const bool playable = !waveform || !awgSamples(i).isEmpty();
        box->setCheckState(playable && d->channelOptions[i].enable ? Qt::Checked : Qt::Unchecked);
        box->setEnabled(playable);
    }
}

QVector<double> FunctionGeneratorWidget::awgSamples(std::size_t channel) const
{
    if (!d->hasChannel(channel))
        return {};
    const FunctionGeneratorAWGOptions &awg = d->channelOptions[channel].awgOptions;
    return d->awgDataModel->data(d->awgDataModel->row(awg.file), int(awg.channel));
}

void FunctionGeneratorWidget::browseAWGData()
{
    const QString path = ModalDialogs::getOpenFileName(
            nullptr, tr("Open data file"), d->lastAwgDirectory, QStringLiteral("*.csv"));
    if (path.isEmpty())
        return;
    d->lastAwgDirectory = QDir(path).path();
    FunctionGeneratorChannelOptions *current = d->current();
    if (!current)
        return;
    // A file that cannot be imported leaves the channel with what it plays. One that is no
    // regular file or beyond the reader's bound is refused by its kind and size alone, before
    // anything reads or copies it: a FIFO never ends, and a sparse 4 GiB file took half a minute.
    if (QFileInfo::exists(path)) {
        switch (awgSourceRefusal(path)) {
        case AwgSourceRefusal::NotRegular:
            showError(tr("File %1 is not a regular file").arg(fileName(path)));
            return;
        case AwgSourceRefusal::TooLarge:
            showError(unplayableFileText(path, ChannelsDataRefusal::TooLarge, {}));
            return;
        case AwgSourceRefusal::None:
            break;
        }
    }
    if (!checkFile(path))
        return;
    int row = d->awgDataModel->rowByContent(path);
    bool copied = row < 0;
    if (row >= 0) {
        ModalDialogs::MessageBoxRequest request;
        request.icon = QMessageBox::NoIcon;
        request.title = tr("Add file %1").arg(fileName(path));
        request.text =
                tr("There is already a file %1 with the same data in the list. \nAdd file %2?")
                        .arg(fileName(d->awgDataModel->filePath(row)), fileName(path));
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.buttonTexts = {{QMessageBox::Yes, tr("Add file")},
                               {QMessageBox::No, tr("Select previously added file")}};
        copied = ModalDialogs::message(request) != QMessageBox::No;
        if (copied)
            row = d->awgDataModel->addCopy(path, d->awgReach);
    } else {
        row = d->awgDataModel->addCopy(path, d->awgReach);
    }
    if (row < 0) {
        showError(tr("Error add file %1").arg(path));
        return;
    }
    // Asked at once: judging the file may change the list again.
    const bool listStored = d->awgDataModel->listStored();
    // The new file is judged before the channel gives up its own: a refused one leaves the
    // channel playing what it played. A copy this import made goes with the refusal, named as
    // the user picked it; a listed one chosen instead is judged as a choice in the selector.
    FunctionGeneratorAWGOptions candidate;
    candidate.file = d->awgDataModel->filePath(row);
    const int playable = firstPlayableSignal(*d->awgDataModel, row, d->awgReach);
    candidate.channel = unsigned(std::max(0, playable));
    if (copied && playable < 0) {
        showError(unplayableFileText(*d->awgDataModel, row, d->awgReach, path));
        d->awgDataModel->removeRows(row, 1);
        showCurrentWaveform();
        return;
    }
    if (!checkAWGOptions(candidate)) {
        showCurrentWaveform();
        return;
    }
    // The channel gives up its own file; the selector's report then applies the new one.
    changeWaveformFile(current->awgOptions, QString());
    const int index = rowToSelector(row);
    if (index == ui->awgDataFileComboBox->currentIndex())
        processChangesOfAwgDataFile(index);
    else
        ui->awgDataFileComboBox->setCurrentIndex(index);
    // Played now, but a start before the list is saved does not name it.
    if (!listStored)
        showError(tr("File %1 is imported, but the list of imported files could not be saved: "
                     "it is saved again at the next import or removal and at the close; a "
                     "start before that does not list the file")
                          .arg(fileName(path)));
}
