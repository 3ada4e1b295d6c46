// An instrument whose driver fails, on the real main window over the example bench: wherever it
// is shown afterwards it looks in error and says why, and the instrument beside it goes on.

#include "benchtasks/benchsteps.h"
#include "support/mainwindowchecks.h"

#include "app/startup.h"
#include "app/translationloader.h"
#include "resources/resourcecreator.h"
#include "resources/resourceinterface.h"
#include "resources/resourcemanager.h"
#include "ui/activeviewcollection.h"
#include "ui/elidedlabel.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedviewminiaturebutton.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/viewselectionwidget.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"

#include "simbench/simcontrol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLayout>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString Scope = QStringLiteral("Digital Oscilloscope");
const QString Meter = QStringLiteral("Digital Multimeter");
const QString Generator = QStringLiteral("Function Generator");
const QString Supply = QStringLiteral("Power Supply");

// A cable come loose, as the drivers report it.
constexpr int32_t connectionLost = int32_t(0xBFFF00A6u);

enum class Road {
    FailsWhileMaximized,
    FailsWhilePinned,
    FailsThenIsPinned,
    FailsThenIsMaximizedAgain,
    RestoredAtStartInError,
};

// How each instrument is brought to call its driver, and which calls fail: a running one is
// polled; the generator calls its driver when its output is started.
struct Instrument
{
    QStringList failing;
    const char *start; // in the panel, once opened; nullptr: it runs by itself
    const char *provokeInPanel; // after the fault, on the panel; nullptr: polling fails
    const char *provokeInMiniature;
    const char *polled; // a call it makes all the time while running
};

Instrument instrument(const QString &type)
{
    if (type == Scope)
        // Each model re-arms or asks for readiness at every frame; a failed read of HX2 goes
        // unreported by design.
        return {{"zqhx2_trigger", "zqhx9_ready_Q"},
                "startAutoModeButton",
                nullptr,
                nullptr,
                nullptr};
    if (type == Meter)
        return {{"zqrv31_numReadyData"},
                "autoStartModeToolButton",
                nullptr,
                nullptr,
                "zqrv31_numReadyData"};
    if (type == Generator)
        return {{"zqkw7_start"}, nullptr, "immediateStartButton", "controlToolButton", nullptr};
    return {{"zqvolta_GetTelemetry"}, nullptr, nullptr, nullptr, "zqvolta_GetTelemetry"};
}

// The instrument that must go on working beside the failing one.
QString witnessOf(const QString &type)
{
    return type == Supply ? Meter : Supply;
}

PinnedWrapFrame *frameOf(const std::shared_ptr<ViewInterface> &view)
{
    for (QWidget *around = view->pinnedUserInterface(); around; around = around->parentWidget()) {
        if (auto *frame = qobject_cast<PinnedWrapFrame *>(around))
            return frame;
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Road)

class TestInstrumentError : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void instrumentInError_data();
    void instrumentInError();
    void noticeReadsWholeAt1024_data();
    void noticeReadsWholeAt1024();

private:
    PraluneWindow &window() { return *m_window; }
    void start();
    void restart();
    std::shared_ptr<ViewInterface> view(const QString &type);
    std::shared_ptr<ViewInterface> open(const QString &type);
    void fail(const QString &type);
    void provoke(const QString &type, bool pinned);
    void picture(const QString &name);

    std::unique_ptr<PraluneWindow> m_window;
};

void TestInstrumentError::initTestCase()
{
    QVERIFY(prepareWindowTests());
}

void TestInstrumentError::init()
{
    // A state stored by the row before would be restored when a view opens.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
}

void TestInstrumentError::cleanup()
{
    m_window.reset();
    resetWindowTests();
}

void TestInstrumentError::start()
{
    qputenv("PRALUNE_SIM_BENCH", EXAMPLE_BENCH);
    QVERIFY(simbench::loadBench(EXAMPLE_BENCH));
    Options options = load_from_cache();
    options.auto_initialization = true;
    options.restore_arrangement = true;
    options.full_screen_on_start = false;
    save_to_cache(options);
    m_window = std::make_unique<PraluneWindow>();
    m_window->setGeometry(0, 0, 1280, 800);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window()), reachTimeoutMs);
}

// Closed as a person closes it and started again with the same home: a new process, whose
// instruments know nothing of the last run.
void TestInstrumentError::restart()
{
    QVERIFY(m_window->close());
    Startup::writeOptionsBack();
    m_window.reset();
    readOptionsBackAsAtStart();
    QVERIFY(simbench::loadBench(EXAMPLE_BENCH));
    m_window = std::make_unique<PraluneWindow>();
    m_window->setGeometry(0, 0, 1280, 800);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window()), reachTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(int(instruments(window())->activeViews()->size()), 2, reachTimeoutMs);
}

std::shared_ptr<ViewInterface> TestInstrumentError::view(const QString &type)
{
    const ActiveViewCollection *views = instruments(window())->activeViews();
    for (unsigned i = 0; i < views->size(); ++i) {
        if (views->at(i)->type() == type)
            return views->at(i);
    }
    return nullptr;
}

// Picks the instrument's card on the selection page, reached through the pin button when a
// view is maximized, as a person does.
std::shared_ptr<ViewInterface> TestInstrumentError::open(const QString &type)
{
    InstrumentsContentWidget *content = instruments(window());
    if (content->activeViews()->getMaximizedView())
        QTest::mouseClick(window().findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The cards stand in the order of the resources the free modules offer.
    ResourceCreator creator;
    QStringList offered;
    for (const QString &resourceType : creator.availableTypes()) {
        for (const auto &resource : creator.create(resourceType)) {
            if (ResourceManager::instance()->canOccupy(resource))
                offered << resource->viewType();
        }
    }
    QLayout *cards = window().findChild<ViewSelectionWidget *>()->layout();
    const int index = offered.indexOf(type);
    if (index < 0 || index >= cards->count())
        return nullptr;
    QTest::mouseClick(qobject_cast<PinnedViewMiniatureButton *>(cards->itemAt(index)->widget()),
                      Qt::LeftButton);
    const auto maximized = content->activeViews()->getMaximizedView();
    QCoreApplication::processEvents();
    return maximized && maximized->type() == type ? maximized : nullptr;
}

void TestInstrumentError::fail(const QString &type)
{
    for (const QString &function : instrument(type).failing)
        simbench::failCall(function.toStdString(), 1, connectionLost, simbench::Always);
}

// Makes the instrument call its driver where it is shown; a polled one fails by itself.
void TestInstrumentError::provoke(const QString &type, bool pinned)
{
    const Instrument what = instrument(type);
    const auto shown = view(type);
    QVERIFY(shown);
    if (pinned && what.provokeInMiniature)
        click(shown->pinnedUserInterface(), what.provokeInMiniature);
    else if (!pinned && what.provokeInPanel)
        click(shown->fullScreenUserInterface(), what.provokeInPanel);
    QVERIFY2(eventually([&] { return shown->isError(); }, reachTimeoutMs), qPrintable(type));
    QCoreApplication::processEvents();
}

void TestInstrumentError::picture(const QString &name)
{
    const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    window().grab().save(QStringLiteral("%1/instrumenterror-%2.png").arg(dir, file));
}

void TestInstrumentError::instrumentInError_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Road>("road");
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("language");

    const struct
    {
        Road road;
        const char *name;
    } roads[] = {
            {Road::FailsWhileMaximized, "fails while maximized"},
            {Road::FailsWhilePinned, "fails while pinned"},
            {Road::FailsThenIsPinned, "fails, then is pinned"},
            {Road::FailsThenIsMaximizedAgain, "fails, then is maximized again"},
            {Road::RestoredAtStartInError, "restored at start, fails"},
    };
    for (const QString &type : {Scope, Meter, Generator, Supply}) {
        for (const auto &road : roads)
            QTest::addRow("%s, %s", qPrintable(type), road.name) << type << road.road << 1 << "en";
    }
    // The notice and the red in the other theme and language.
    QTest::newRow("Digital Oscilloscope, fails while maximized, dark, Russian")
            << Scope << Road::FailsWhileMaximized << 0 << "ru";
    QTest::newRow("Power Supply, fails while pinned, dark, Russian")
            << Supply << Road::FailsWhilePinned << 0 << "ru";
    QTest::newRow("Function Generator, fails, then is maximized again, dark, English")
            << Generator << Road::FailsThenIsMaximizedAgain << 0 << "en";
    QTest::newRow("Digital Multimeter, fails, then is pinned, light, Russian")
            << Meter << Road::FailsThenIsPinned << 1 << "ru";
}

void TestInstrumentError::instrumentInError()
{
    QFETCH(QString, type);
    QFETCH(Road, road);
    QFETCH(int, theme);
    QFETCH(QString, language);

    Look look(theme, 0, language);
    QVERIFY(look.applied);
    start();
    TranslationLoader::instance()->load(language);
    QCoreApplication::processEvents();

    // The witness first and running, then the instrument maximized and running.
    const QString witnessType = witnessOf(type);
    auto witness = open(witnessType);
    QVERIFY(witness);
    if (const char *button = instrument(witnessType).start)
        click(witness->fullScreenUserInterface(), button);
    auto failing = open(type);
    QVERIFY(failing);
    if (const char *button = instrument(type).start)
        click(failing->fullScreenUserInterface(), button);

    auto *pinButton = window().findChild<QPushButton *>("pinButton");
    switch (road) {
    case Road::FailsWhileMaximized:
        fail(type);
        provoke(type, false);
        break;
    case Road::FailsWhilePinned:
        QTest::mouseClick(pinButton, Qt::LeftButton);
        click(frameOf(witness), "maximaizeButton");
        QCOMPARE(instruments(window())->activeViews()->getMaximizedView(), witness);
        fail(type);
        provoke(type, true);
        break;
    case Road::FailsThenIsPinned:
        fail(type);
        provoke(type, false);
        QTest::mouseClick(pinButton, Qt::LeftButton);
        break;
    case Road::FailsThenIsMaximizedAgain:
        fail(type);
        provoke(type, false);
        QTest::mouseClick(pinButton, Qt::LeftButton);
        click(frameOf(failing), "maximaizeButton");
        break;
    case Road::RestoredAtStartInError:
        failing.reset();
        witness.reset();
        restart();
        if (QTest::currentTestFailed())
            return;
        TranslationLoader::instance()->load(language);
        QCoreApplication::processEvents();
        failing = view(type);
        witness = view(witnessType);
        QVERIFY(failing && witness);
        QCOMPARE(instruments(window())->activeViews()->getMaximizedView(), failing);
        // A new start leaves the instruments stopped until the person starts them.
        if (const char *button = instrument(witnessType).start)
            witness->fullScreenUserInterface()
                    ->findChild<QAbstractButton *>(QString::fromLatin1(button))
                    ->click();
        fail(type);
        if (const char *button = instrument(type).start)
            click(failing->fullScreenUserInterface(), button);
        provoke(type, false);
        break;
    }
    if (QTest::currentTestFailed())
        return;
    QCoreApplication::processEvents();
    picture(QString::fromLatin1(QTest::currentDataTag()));

    // Why, in the language shown, as the module gave it.
    const QString reason = failing->errorText();
    QVERIFY(!reason.isEmpty());
    const QString notice = ViewInterface::errorNotice(reason);
    QVERIFY(notice.contains(reason.chopped(reason.endsWith('.') ? 1 : 0)));
    QVERIFY(notice.contains(language == QLatin1String("ru") ? QString::fromUtf8("Перезапустите")
                                                            : QStringLiteral("Restart")));

    auto *strip = window().findChild<ElidedLabel *>("errorNotice");
    QVERIFY(strip);
    const bool maximized = instruments(window())->activeViews()->getMaximizedView() == failing;
    if (maximized) {
        // Red strip, the reason beside the instrument's name, the form greyed and disabled.
        QVERIFY(window().isErrorState());
        QCOMPARE(stripColour(window()), errorRed);
        // Red from end to end, behind the tool bar's buttons and texts too.
        auto *top = window().findChild<QFrame *>("centralTopFrame");
        QVERIFY2(redShare(top) > 0.6, qPrintable(QString::number(redShare(top))));
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->toolTip(), notice);
        QVERIFY(strip->text().size() > 20); // readable, not cut to a few letters
        QWidget *panel = failing->fullScreenUserInterface();
        QVERIFY(!panel->isEnabled());
        if (auto *scope = qobject_cast<DigitalOscilloscopeWidget *>(panel)) {
            // The last trace and its measurements in grey, not in the channels' colours.
            QVERIFY(scope->isStale());
            for (const QColor &colour : scope->channelColors())
                QCOMPARE(colour.hslSaturation(), 0);
        }
    } else {
        // A red frame that says why; the strip belongs to what is maximized, which works.
        PinnedWrapFrame *frame = frameOf(failing);
        QVERIFY(frame && frame->isVisible());
        QVERIFY2(redShare(frame) > 0.3, qPrintable(QString::number(redShare(frame))));
        QCOMPARE(frame->toolTip(), notice);
        QVERIFY(!failing->pinnedUserInterface()->isEnabled());
        QVERIFY(!window().isErrorState());
        QCOMPARE(stripColour(window()), toolBarBlue);
        QVERIFY(!strip->isVisible());
    }

    // The instrument beside it goes on: not in error, usable, and its driver still called.
    QVERIFY(!witness->isError());
    QVERIFY(witness->fullScreenUserInterface()->isEnabled());
    QVERIFY(witness->pinnedUserInterface()->isEnabled());
    if (PinnedWrapFrame *frame = frameOf(witness))
        QCOMPARE(redShare(frame), 0.0);
    if (const char *polled = instrument(witnessType).polled) {
        const std::size_t before = simbench::callLog(polled).size();
        QVERIFY(eventually([&] { return simbench::callLog(polled).size() >= before + 3; },
                           reachTimeoutMs));
    }
}

void TestInstrumentError::noticeReadsWholeAt1024_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("language");
    for (const int font : {0, 1}) {
        for (const char *language : {"en", "ru"})
            QTest::addRow("%s, %s", font == 0 ? "standard" : "large", language)
                    << font << QString::fromLatin1(language);
    }
}

// The strip beside the maximized oscilloscope's name in a window 1024 px wide: what to do reads
// whole, and the reason too, one under the other, where the strip is high enough for two lines
// of its font (the standard one).
void TestInstrumentError::noticeReadsWholeAt1024()
{
    QFETCH(int, font);
    QFETCH(QString, language);
    Look look(0, font, language);
    QVERIFY(look.applied);
    start();
    TranslationLoader::instance()->load(language);
    auto failing = open(Scope);
    QVERIFY(failing);
    click(failing->fullScreenUserInterface(), instrument(Scope).start);
    fail(Scope);
    provoke(Scope, false);
    if (QTest::currentTestFailed())
        return;
    window().setGeometry(0, 0, 1024, 768);
    QCoreApplication::processEvents();
    picture(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(" 1024"));
    auto *strip = window().findChild<ElidedLabel *>("errorNotice");
    QVERIFY(strip && strip->isVisible());
    const QString notice = ViewInterface::errorNotice(failing->errorText());
    QCOMPARE(strip->toolTip(), notice);
    const QString shown = strip->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString instruction = ViewInterface::errorNoticeLines(failing->errorText()).last();
    QVERIFY2(shown.endsWith(QLatin1Char(' ') + instruction), qPrintable(shown));
    if (font == 0)
        QCOMPARE(shown, notice);
}

QTEST_MAIN(TestInstrumentError)
#include "tst_instrumenterror.moc"
