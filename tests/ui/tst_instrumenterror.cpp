// An instrument whose driver fails, on the real main window over the example bench: wherever it
// is shown afterwards it looks in error and says why, and the instrument beside it goes on.

#include "benchtasks/benchsteps.h"
#include "support/mainwindowchecks.h"

#include "app/themestylesheet.h"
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
#include "ui/settingscontentwidget.h"
#include "ui/settingstoolbarwidget.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/viewselectionwidget.h"
#include "vekwidgets/vekdoubleswitch.h"
#include "views/oscilloscope/customplot.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"

#include "simbench/simcontrol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

const QString Scope = QStringLiteral("Digital Oscilloscope");
const QString Meter = QStringLiteral("Digital Multimeter");
const QString Generator = QStringLiteral("Function Generator");
const QString Supply = QStringLiteral("Power Supply");

// A cable come loose, as the drivers report it.
constexpr int32_t connectionLost = int32_t(0xBFFF00A6u);

// Which fault: one that lasts, in the call the instrument is known by; the generator's stop
// and the multimeter's and the oscilloscopes' read (the second oscilloscope's too); or a fault
// of a polled call that clears at once.
enum class Fault {
    Lasting,
    StopFails,
    ReadFails,
    SecondModelReadFails,
    Clears,
};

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

Instrument instrument(const QString &type, Fault fault = Fault::Lasting)
{
    if (type == Generator && fault == Fault::StopFails)
        return {{"zqkw7_stop"}, "immediateStartButton", "stopButton", "controlToolButton", nullptr};
    if (type == Meter && fault == Fault::ReadFails)
        return {{"zqrv31_read_packet"},
                "autoStartModeToolButton",
                nullptr,
                nullptr,
                "zqrv31_read_packet"};
    if (type == Scope && fault == Fault::ReadFails)
        // A failed read is tried again: only reads failing for a second are a fault.
        return {{"zqhx2_readWaveform"},
                "startAutoModeButton",
                nullptr,
                nullptr,
                "zqhx2_readWaveform"};
    if (type == Scope && fault == Fault::SecondModelReadFails)
        return {{"zqhx9_readWaveform"}, "startAutoModeButton", nullptr, nullptr, "zqhx9_ready_Q"};
    if (type == Scope)
        // Each model re-arms or asks for readiness at every frame; the first card is HX2's.
        return {{"zqhx2_trigger", "zqhx9_ready_Q"},
                "startAutoModeButton",
                nullptr,
                nullptr,
                "zqhx2_readWaveform"};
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

// The instrument that must go on working beside the failing one; beside an oscilloscope whose
// read fails, the multimeter on the same carrier.
QString witnessOf(const QString &type, Fault fault)
{
    if (type == Scope && (fault == Fault::ReadFails || fault == Fault::SecondModelReadFails))
        return Meter;
    return type == Supply ? Meter : Supply;
}

// A read failure of either oscilloscope: the trace drawn before it stays, stale.
bool isScopeRead(const QString &type, Fault fault)
{
    return type == Scope && (fault == Fault::ReadFails || fault == Fault::SecondModelReadFails);
}

// The pixels drawn in a colour. The channels' colours are colours; the grid, the scales, the
// markers, the texts of a disabled form and a stale trace are grey, black or white. Pixels of
// the hue of ground, which the widget stands on, are not counted.
int colouredPixels(QWidget *widget, const QColor &ground = QColor())
{
    const QImage picture = widget->grab().toImage();
    const auto onGround = [&ground](const QColor &colour) {
        const int apart = std::abs(colour.hsvHue() - ground.hsvHue());
        return ground.isValid() && std::min(apart, 360 - apart) < 30;
    };
    int coloured = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            coloured += colour.hsvSaturation() > 100 && colour.value() > 80 && !onGround(colour);
        }
    }
    return coloured;
}

// The oscilloscope panel's plot canvas: where its trace is drawn.
QWidget *canvasOf(const std::shared_ptr<ViewInterface> &view)
{
    auto *plot = view->fullScreenUserInterface()->findChild<CustomPlot *>();
    return plot ? plot->canvas() : nullptr;
}

PinnedWrapFrame *frameOf(const std::shared_ptr<ViewInterface> &view)
{
    for (QWidget *around = view->pinnedUserInterface(); around; around = around->parentWidget()) {
        if (auto *frame = qobject_cast<PinnedWrapFrame *>(around))
            return frame;
    }
    return nullptr;
}

// What the program writes to standard output while it lives: the lines of driver failures.
class StandardOutput
{
public:
    StandardOutput()
    {
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        m_file = std::fopen(QFile::encodeName(m_folder.filePath("stdout.txt")).constData(), "w");
        if (m_file)
            dup2(fileno(m_file), STDOUT_FILENO);
    }
    // What was caught goes out after all: the test's own messages are among it.
    ~StandardOutput()
    {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        if (m_file)
            std::fclose(m_file);
        QFile written(m_folder.filePath("stdout.txt"));
        if (written.open(QIODevice::ReadOnly)) {
            const QByteArray caught = written.readAll();
            std::fwrite(caught.constData(), 1, size_t(caught.size()), stdout);
            std::fflush(stdout);
        }
    }
    // The lines so far that carry the status, as the drivers' hexadecimal.
    int linesWith(int32_t status) const
    {
        std::fflush(stdout);
        QFile written(m_folder.filePath("stdout.txt"));
        if (!written.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray hex = QByteArray::number(quint32(status), 16) + ')';
        int count = 0;
        for (const QByteArray &line : written.readAll().split('\n'))
            count += line.contains(hex);
        return count;
    }

private:
    QTemporaryDir m_folder;
    int m_saved = -1;
    FILE *m_file = nullptr;
};

// A font as a person tells one from another.
QString described(const QFont &font)
{
    const QFontInfo info(font);
    return QStringLiteral("%1 %2 px%3")
            .arg(info.family())
            .arg(info.pixelSize())
            .arg(info.bold() ? QStringLiteral(" bold") : QString());
}

} // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Fault)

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
    void noticeFontAfterALiveFontSwitch_data();
    void noticeFontAfterALiveFontSwitch();
    void noticeFontAfterALiveThemeSwitch_data();
    void noticeFontAfterALiveThemeSwitch();
    void cardOfACandidateInError_data();
    void cardOfACandidateInError();

private:
    PraluneWindow &window() { return *m_window; }
    void start();
    void restart();
    std::shared_ptr<ViewInterface> view(const QString &type);
    // occurrence: which card of the type, from 0.
    std::shared_ptr<ViewInterface> open(const QString &type, int occurrence = 0);
    // The card the selection page offers for the instrument, nullptr when it offers none;
    // occurrence as for open().
    PinnedViewMiniatureButton *card(const QString &type, int occurrence = 0);
    void fail(const QString &type, int times = simbench::Always);
    void provoke(const QString &type, bool pinned);
    void picture(const QString &name);
    // The maximized oscilloscope's driver failed while it ran: the notice beside its name.
    ElidedLabel *noticeOfAFailedScope();

    std::unique_ptr<PraluneWindow> m_window;
    Fault m_fault = Fault::Lasting;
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
    startProgram(m_window, true);
}

// Closed as a person closes it and started again with the same home: a new process, whose
// instruments know nothing of the last run.
void TestInstrumentError::restart()
{
    closeProgram(m_window);
    if (QTest::currentTestFailed())
        return;
    startProgramAgain(m_window, true);
    if (QTest::currentTestFailed())
        return;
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
std::shared_ptr<ViewInterface> TestInstrumentError::open(const QString &type, int occurrence)
{
    InstrumentsContentWidget *content = instruments(window());
    if (content->activeViews()->getMaximizedView())
        QTest::mouseClick(window().findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    PinnedViewMiniatureButton *picked = card(type, occurrence);
    if (!picked)
        return nullptr;
    QTest::mouseClick(picked, Qt::LeftButton);
    const auto maximized = content->activeViews()->getMaximizedView();
    QCoreApplication::processEvents();
    return maximized && maximized->type() == type ? maximized : nullptr;
}

PinnedViewMiniatureButton *TestInstrumentError::card(const QString &type, int occurrence)
{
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
    int index = -1;
    for (int i = 0; i <= occurrence; ++i)
        index = offered.indexOf(type, index + 1);
    if (index < 0 || index >= cards->count())
        return nullptr;
    return qobject_cast<PinnedViewMiniatureButton *>(cards->itemAt(index)->widget());
}

void TestInstrumentError::fail(const QString &type, int times)
{
    for (const QString &function : instrument(type, m_fault).failing)
        simbench::failCall(function.toStdString(), 1, connectionLost, times);
}

// Makes the instrument call its driver where it is shown; a polled one fails by itself.
void TestInstrumentError::provoke(const QString &type, bool pinned)
{
    const Instrument what = instrument(type, m_fault);
    const auto shown = view(type);
    QVERIFY(shown);
    if (pinned && what.provokeInMiniature)
        click(shown->pinnedUserInterface(), what.provokeInMiniature);
    else if (!pinned && what.provokeInPanel)
        click(shown->fullScreenUserInterface(), what.provokeInPanel);
    // Until the form a person looks at greys out: whether the view then also counts itself in
    // error is for the red checks after it to find.
    QWidget *form = pinned ? shown->pinnedUserInterface() : shown->fullScreenUserInterface();
    QVERIFY2(eventually([&] { return !form->isEnabled(); }, reachTimeoutMs), qPrintable(type));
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

ElidedLabel *TestInstrumentError::noticeOfAFailedScope()
{
    start();
    auto failing = open(Scope);
    if (!failing)
        return nullptr;
    click(failing->fullScreenUserInterface(), instrument(Scope).start);
    fail(Scope);
    provoke(Scope, false);
    if (QTest::currentTestFailed())
        return nullptr;
    auto *strip = window().findChild<ElidedLabel *>("errorNotice");
    return strip && strip->isVisible() ? strip : nullptr;
}

void TestInstrumentError::instrumentInError_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Road>("road");
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("language");
    QTest::addColumn<Fault>("fault");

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
            QTest::addRow("%s, %s", qPrintable(type), road.name)
                    << type << road.road << 1 << "en" << Fault::Lasting;
    }
    // The stop in the panel and in the miniature; the read while shown either way.
    for (const auto &road : {roads[0], roads[1]}) {
        QTest::addRow("Function Generator, stop %s", road.name)
                << Generator << road.road << 1 << "en" << Fault::StopFails;
        QTest::addRow("Digital Multimeter, read %s", road.name)
                << Meter << road.road << 1 << "en" << Fault::ReadFails;
        QTest::addRow("Digital Oscilloscope HX2, read %s", road.name)
                << Scope << road.road << 1 << "en" << Fault::ReadFails;
        QTest::addRow("Digital Oscilloscope XH9, read %s", road.name)
                << Scope << road.road << 1 << "en" << Fault::SecondModelReadFails;
    }
    // In error until the restart, though the driver would answer again: not polled any more.
    for (const QString &type : {Meter, Supply})
        QTest::addRow("%s, fault clears at once", qPrintable(type))
                << type << Road::FailsWhileMaximized << 1 << "en" << Fault::Clears;
    // The notice and the red in the other theme and language.
    QTest::newRow("Digital Oscilloscope, fails while maximized, dark, Russian")
            << Scope << Road::FailsWhileMaximized << 0 << "ru" << Fault::Lasting;
    QTest::newRow("Power Supply, fails while pinned, dark, Russian")
            << Supply << Road::FailsWhilePinned << 0 << "ru" << Fault::Lasting;
    QTest::newRow("Function Generator, fails, then is maximized again, dark, English")
            << Generator << Road::FailsThenIsMaximizedAgain << 0 << "en" << Fault::Lasting;
    QTest::newRow("Digital Multimeter, fails, then is pinned, light, Russian")
            << Meter << Road::FailsThenIsPinned << 1 << "ru" << Fault::Lasting;
}

void TestInstrumentError::instrumentInError()
{
    QFETCH(QString, type);
    QFETCH(Road, road);
    QFETCH(int, theme);
    QFETCH(QString, language);
    QFETCH(Fault, fault);
    m_fault = fault;

    Look look(theme, 0, language);
    QVERIFY(look.applied);
    start();
    TranslationLoader::instance()->load(language);
    QCoreApplication::processEvents();

    // The witness first and running, then the instrument maximized and running.
    const QString witnessType = witnessOf(type, fault);
    auto witness = open(witnessType);
    QVERIFY(witness);
    if (const char *button = instrument(witnessType).start)
        click(witness->fullScreenUserInterface(), button);
    auto failing = open(type, fault == Fault::SecondModelReadFails ? 1 : 0);
    QVERIFY(failing);
    if (const char *button = instrument(type, fault).start)
        click(failing->fullScreenUserInterface(), button);

    // A trace to go stale: drawn in the channels' colours, before the reads fail.
    if (isScopeRead(type, fault))
        QVERIFY(eventually([&] { return colouredPixels(canvasOf(failing)) > 100; },
                           reachTimeoutMs));

    std::unique_ptr<StandardOutput> output;
    if (road != Road::RestoredAtStartInError)
        output = std::make_unique<StandardOutput>();
    auto *pinButton = window().findChild<QPushButton *>("pinButton");
    switch (road) {
    case Road::FailsWhileMaximized:
        fail(type, fault == Fault::Clears ? 1 : simbench::Always);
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
        output = std::make_unique<StandardOutput>();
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

    // The last trace stays, drawn in grey at once, in the panel and in the miniature's marks,
    // shown or not.
    if (isScopeRead(type, fault)) {
        QCOMPARE(colouredPixels(canvasOf(failing)), 0);
        // A miniature in error stands on red.
        QCOMPARE(colouredPixels(failing->pinnedUserInterface(), errorRed), 0);
    }

    // The generator is drawn as the module is: a start that failed not playing, a stop that
    // failed still playing.
    if (type == Generator) {
        const bool playing = fault == Fault::StopFails;
        for (QWidget *form : {failing->fullScreenUserInterface(), failing->pinnedUserInterface()}) {
            const char *name = form == failing->pinnedUserInterface() ? "controlToolButton"
                                                                      : "immediateStartButton";
            auto *run = form->findChild<QAbstractButton *>(QString::fromLatin1(name));
            QVERIFY(run);
            QVERIFY2(run->isChecked() == playing, name);
        }
    }

    // One line on standard output when the fault begins, however often the call fails.
    QCOMPARE(output->linesWith(connectionLost), 1);

    // An instrument in error is not polled any more; its calls are counted while the witness's
    // go on.
    const char *failingPolled = instrument(type, fault).polled;
    const std::size_t failedPolls = failingPolled ? simbench::callLog(failingPolled).size() : 0;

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
    if (failingPolled)
        QCOMPARE(simbench::callLog(failingPolled).size(), failedPolls);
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

void TestInstrumentError::noticeFontAfterALiveFontSwitch_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    for (const int theme : {0, 1}) {
        const char *name = theme == 0 ? "dark" : "light";
        QTest::addRow("%s, started in the large font", name) << theme << 1 << 1;
        QTest::addRow("%s, switched to the large font", name) << theme << 0 << 1;
        QTest::addRow("%s, switched to the standard font", name) << theme << 1 << 0;
    }
}

// The notice reads in the tool bar's text font in either theme, whether the program started in
// that font or the Settings page switched to it while the instrument was in error.
void TestInstrumentError::noticeFontAfterALiveFontSwitch()
{
    QFETCH(int, theme);
    QFETCH(int, from);
    QFETCH(int, to);
    Look look(theme, from, QStringLiteral("en"));
    QVERIFY(look.applied);
    ElidedLabel *strip = noticeOfAFailedScope();
    QVERIFY(strip);
    if (to != from) {
        QVERIFY(applyThemeStyleSheet(theme, to));
        QCoreApplication::processEvents();
    }
    picture(QString::fromLatin1(QTest::currentDataTag()));
    // A text of the bar made now, beside the notice.
    QLabel text(strip->parentWidget());
    text.setProperty("topToolBar", true);
    text.ensurePolished();
    QCOMPARE(described(strip->font()), described(text.font()));
}

void TestInstrumentError::noticeFontAfterALiveThemeSwitch_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The dark theme's large sheet is the one that makes its texts bold.
    QTest::newRow("dark to light, large font") << 0 << 1;
    QTest::newRow("light to dark, large font") << 1 << 0;
}

// The notice shown in one theme, the theme switched on the Settings page while the instrument
// is in error: it reads in the font of a notice of a program started in the new theme.
void TestInstrumentError::noticeFontAfterALiveThemeSwitch()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QString started;
    {
        Look look(to, 1, QStringLiteral("en"));
        QVERIFY(look.applied);
        ElidedLabel *strip = noticeOfAFailedScope();
        QVERIFY(strip);
        started = described(strip->font());
    }
    cleanup();
    init();

    Look look(from, 1, QStringLiteral("en"));
    QVERIFY(look.applied);
    ElidedLabel *strip = noticeOfAFailedScope();
    QVERIFY(strip);
    // On the Settings page, as a person switches it, and back to the instruments.
    click(&window(), "settingsButton");
    auto *settings = window().findChild<SettingsContentWidget *>();
    QVERIFY(settings && settings->isVisible());
    auto *theme = settings->findChild<VekDoubleSwitch *>("themeSwitch");
    QVERIFY(theme);
    // The switch's first position is the light theme.
    QTest::mouseClick(theme->findChildren<QPushButton *>().at(to == 1 ? 0 : 1), Qt::LeftButton);
    QCOMPARE(load_from_cache().color_theme, to);
    QTest::mouseClick(window().findChild<SettingsToolBarWidget *>()->findChild<QPushButton *>(),
                      Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(strip->isVisible());
    picture(QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(described(strip->font()), started);
}

void TestInstrumentError::cardOfACandidateInError_data()
{
    QTest::addColumn<bool>("pageShown"); // while the supply fails
    QTest::newRow("supply fails with its card shown") << true;
    QTest::newRow("supply fails behind the multimeter maximized, then the page shown") << false;
}

// The supply is read from the moment the selection page offers it, before anyone opens it, and
// may fail there: its card is drawn as its miniature in error is, red with its picture greyed
// and a tip that says why; the other cards are not.
void TestInstrumentError::cardOfACandidateInError()
{
    QFETCH(bool, pageShown);
    start();
    if (QTest::currentTestFailed())
        return;
    if (!pageShown)
        QVERIFY(open(Meter));
    // Taken while the supply is offered: a failed module is offered no more once the page is
    // built again.
    const QPointer<PinnedViewMiniatureButton> supply = card(Supply);
    QVERIFY(supply);
    QList<PinnedViewMiniatureButton *> others;
    for (const QString &other : {Scope, Generator})
        others << card(other);
    QVERIFY(!others.contains(nullptr));
    const QString reading = QStringLiteral("zqvolta_GetTelemetry");
    simbench::failCall(reading.toStdString(), 1, connectionLost, simbench::Always);
    QVERIFY(eventually([&] { return !simbench::callLog(reading.toStdString()).empty(); },
                       reachTimeoutMs));
    if (!pageShown)
        QTest::mouseClick(window().findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    QVERIFY(supply);
    QVERIFY(supply->isVisible());
    QVERIFY2(eventually([&] { return redShare(supply) > 0.3; }, reachTimeoutMs),
             qPrintable(QString::number(redShare(supply))));
    QVERIFY(!supply->toolTip().isEmpty());
    picture(QTest::currentDataTag());
    // Only the one that failed.
    for (PinnedViewMiniatureButton *beside : others) {
        // Red only where a channel's colour is.
        QVERIFY2(redShare(beside) < 0.05, qPrintable(QString::number(redShare(beside))));
        QVERIFY(beside->toolTip().isEmpty());
    }

    // Opened, its view is of the instrument in error: greyed, reading what it last read or
    // nothing, never its set points where the readings stand.
    QTest::mouseClick(supply, Qt::LeftButton);
    const auto opened = view(Supply);
    QVERIFY(opened);
    QVERIFY(opened->isError());
    static const QRegularExpression readingFormat(QStringLiteral("^(\\d+\\.\\d\\d)?$"));
    for (QWidget *form : {opened->fullScreenUserInterface(), opened->pinnedUserInterface()}) {
        QVERIFY(!form->isEnabled());
        for (const char *name : {"voltageViewLabel", "currentViewLabel"}) {
            const QString shown = form->findChild<QLabel *>(QString::fromLatin1(name))->text();
            QVERIFY2(readingFormat.match(shown).hasMatch(), qPrintable(name + (": " + shown)));
        }
    }
}

QTEST_MAIN(TestInstrumentError)
#include "tst_instrumenterror.moc"
