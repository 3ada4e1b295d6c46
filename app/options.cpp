#include "app/options.h"

#include "app/arrangementscollection.h"
#include "app/arrangementstate.h"
#include "app/translationloader.h"
#include "resources/storefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <climits>
#include <cstdlib>

namespace {
const QString geometryKey = QStringLiteral("mainwindow_geometry");
const QString autoInitializationKey = QStringLiteral("auto_initialization");
const QString fullScreenKey = QStringLiteral("full_screen_on_start");
const QString languageKey = QStringLiteral("app_language");
const QString colorThemeKey = QStringLiteral("color_theme");
const QString fontTypeKey = QStringLiteral("font_type");
const QString virtualKeyboardKey = QStringLiteral("virtual_keyboard");
const QString arrangementIndexKey = QStringLiteral("arrangement_index");
const QString restoreArrangementKey = QStringLiteral("restore_arrangement");

// The value of key, or fallback when the store has none.
QVariant valueOr(const StoreValues &values, const QString &key, const QVariant &fallback)
{
    const auto found = values.find(key);
    return found == values.end() ? fallback : found->second;
}

// The options other than the arrangements, as they are written.
StoreValues scalarValues(const Options &options)
{
    return {
            {geometryKey, options.mainwindow_geometry},
            {autoInitializationKey, options.auto_initialization},
            {fullScreenKey, options.full_screen_on_start},
            {languageKey, options.app_language},
            {colorThemeKey, options.color_theme},
            {fontTypeKey, options.font_type},
            {virtualKeyboardKey, options.virtual_keyboard},
            {arrangementIndexKey, options.arrangement_index},
            {restoreArrangementKey, options.restore_arrangement},
    };
}

bool supportedLanguage(const QString &language)
{
    return TranslationLoader::supportedLanguages().contains(language, Qt::CaseSensitive);
}
} // namespace

struct StoredOptions
{
    StoreValues values; // as scalarValues gives them
    ArrangementState current;
    // The store held no supported language: the default this run chose is written back, unless
    // another copy has stored a language by then.
    bool languageReplaced = false;
};

Options::Options()
    : app_language(TranslationLoader::defaultLanguage())
    , arrangements(std::make_shared<ArrangementsCollection>())
{ }

QString environment_file(const QString &organization, const QString &application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QLatin1Char('/') + organization + QLatin1Char('/') + application
            + QStringLiteral(".conf");
}

namespace {
QString &unusableEnvironmentFile()
{
    static QString path;
    return path;
}
} // namespace

QString unusable_environment_file()
{
    return unusableEnvironmentFile();
}

std::shared_ptr<QSettings> open_environment(const QString &organization, const QString &application)
{
    const QString file = environment_file(organization, application);
    if (prepareStoreFile(file) == StoreFileStatus::Refused) {
        unusableEnvironmentFile() = file;
        // The run keeps its options in a private file that goes with it.
        static const QTemporaryDir standIn;
        return std::make_shared<QSettings>(standIn.filePath(application + QStringLiteral(".conf")),
                                           QSettings::IniFormat);
    }
    return std::make_shared<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization,
                                       application);
}

std::shared_ptr<QSettings> get_environment(const QString &organization, const QString &application)
{
    static const std::shared_ptr<QSettings> settings = open_environment(organization, application);
    return settings;
}

Options load_from_environment(const QString &organization, const QString &application)
{
    Options options;
    // Read from the file itself: what Qt keeps of it in this process may be older than a save
    // made since, by this process or another.
    StoreValues values;
    readStoreFile(get_environment(organization, application)->fileName(), values);

    options.mainwindow_geometry = valueOr(values, geometryKey, QByteArray()).toByteArray();
    options.auto_initialization = valueOr(values, autoInitializationKey, false).toBool();
    options.full_screen_on_start = valueOr(values, fullScreenKey, false).toBool();
    options.color_theme = valueOr(values, colorThemeKey, 0).toInt();
    options.font_type = valueOr(values, fontTypeKey, 0).toInt();
    options.virtual_keyboard = valueOr(values, virtualKeyboardKey, false).toBool();
    options.app_language = valueOr(values, languageKey, QString()).toString();
    options.arrangement_index = valueOr(values, arrangementIndexKey, 0).toInt();
    options.restore_arrangement = valueOr(values, restoreArrangementKey, false).toBool();

    const bool languageReplaced = !supportedLanguage(options.app_language);
    if (languageReplaced)
        options.app_language = TranslationLoader::defaultLanguage();

    options.arrangements->restoreFrom(values);

    // An index beyond the saved arrangements (a store edited by hand, or arrangements removed
    // by an older run) starts with an empty workspace, as with restoring switched off.
    const int index = options.arrangement_index;
    const bool indexValid = index >= 0 && index < options.arrangements->count();
    if (options.restore_arrangement && indexValid)
        options.arrangements->setCurrentArrangement(options.arrangements->arrangement(index));
    else
        options.arrangements->setCurrentArrangement(ArrangementState());

    options.stored = std::make_shared<StoredOptions>(StoredOptions {
            scalarValues(options), options.arrangements->currentArrangement(), languageReplaced});
    return options;
}

namespace {

// The file path names as the kernel finds it: the part that is there resolved on disk (its
// links, "//", "/./" and ".." as the kernel takes them), the rest, not there yet, as written.
QByteArray resolvedPath(const QString &path)
{
    QByteArray existing = QFile::encodeName(path);
    QByteArray rest;
    for (;;) {
        char resolved[PATH_MAX];
        if (::realpath(existing.constData(), resolved))
            return QByteArray(resolved) + rest;
        const int slash = existing.lastIndexOf('/');
        if (slash <= 0)
            return QFile::encodeName(QDir::cleanPath(path));
        const QByteArray name = existing.mid(slash);
        if (name != "/" && name != "/.")
            rest.prepend(name);
        existing.truncate(slash);
    }
}

// Whether two paths name one file, also when the text differs or the file is not there yet.
bool sameFile(const QString &one, const QString &other)
{
    return one == other || resolvedPath(one) == resolvedPath(other);
}

bool changedSince(const StoredOptions &stored, const Options &options)
{
    return stored.languageReplaced || scalarValues(options) != stored.values
            || options.arrangements->currentArrangement() != stored.current
            || options.arrangements->hasChanges();
}

// This run's changes over what the store holds now (values): the options that differ from
// what the run read, the current arrangement when it differs, the saved arrangements this run
// saved, renamed or removed, and the arrangement index kept on the arrangement it names.
void layChangesOver(StoreValues &values, const Options &options, const StoredOptions &stored)
{
    const StoreValues own = scalarValues(options);
    for (const auto &entry : own) {
        if (entry.first != arrangementIndexKey && entry.second != stored.values.at(entry.first))
            values[entry.first] = entry.second;
    }
    if (!supportedLanguage(valueOr(values, languageKey, QString()).toString()))
        values[languageKey] = options.app_language;

    const ArrangementsCollection &arrangements = *options.arrangements;
    if (arrangements.currentArrangement() != stored.current)
        arrangements.storeCurrentTo(values);

    // The index follows its arrangement as this run's removals move it up; only another
    // arrangement chosen by this run is this run's change.
    const bool ownIndex = arrangements.indexAsRead(options.arrangement_index)
            != stored.values.at(arrangementIndexKey).toInt();
    if (!ownIndex && !arrangements.hasChanges())
        return;
    const int storedIndex = valueOr(values, arrangementIndexKey, 0).toInt();
    const int index = arrangements.mergeChangesInto(
            values, ownIndex ? options.arrangement_index : storedIndex, ownIndex);
    if (ownIndex || index != storedIndex)
        values[arrangementIndexKey] = index;
}

} // namespace

void save_to_environment(const Options &options, const QString &organization,
                         const QString &application)
{
    StoredOptions *const stored = options.stored.get();
    if (stored && !changedSince(*stored, options))
        return;
    // Written through the state files' writer, which reads the file under its lock, so that
    // what another copy stored up to this moment stays; the store object of get_environment
    // is given no change. A file put in the store's place since it was opened is checked as
    // at the start.
    const QString path = get_environment(organization, application)->fileName();
    // A run whose store could not be used keeps its options to itself (see
    // unusable_environment_file): its private stand-in goes with it.
    if (!sameFile(path, environment_file(organization, application)))
        return;
    // The first save of a user makes the folder, as the store object did.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool saved = updateStoreFile(path, [&options, stored](StoreValues &values) {
        if (stored) {
            layChangesOver(values, options, *stored);
            return;
        }
        for (const auto &entry : scalarValues(options))
            values[entry.first] = entry.second;
        options.arrangements->storeTo(values);
    });
    if (!saved)
        return;
    options.arrangements->forgetChanges();
    if (stored)
        *stored = {scalarValues(options), options.arrangements->currentArrangement(), false};
}

std::shared_ptr<Options> get_cache()
{
    static const std::shared_ptr<Options> cache = std::make_shared<Options>();
    return cache;
}

Options load_from_cache()
{
    return *get_cache();
}

void save_to_cache(const Options &options)
{
    *get_cache() = options;
}
