/*
 * Checks the instruments tool bar through its public setters, its signals and its child buttons
 * and labels, which it finds by object name. Each test builds its own bar. Tests that check
 * visibility show the bar first, because children of a hidden window never report themselves
 * visible. The language test installs a translator, lets the resulting event be processed, then
 * reads the caption. It removes the translator before comparing, so the translator is removed even
 * when the check then fails.
 */
#include "ui/instrumentstoolbarwidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

class TestInstrumentsToolBar : public QObject
{
    Q_OBJECT
private slots:
    void initialState();
    void caption_data();
    void caption();
    void captionAfterLanguageChange_data();
    void captionAfterLanguageChange();
    void saveButtonsTogether();
    void disabledPinEmitsNothing();
    void noticeBesideTheCaption();
};

namespace {
// A language in which every text of the bar reads in angle quotes.
class QuotingTranslator : public QTranslator
{
public:
    // A QTranslator with nothing loaded reports itself empty; this one answers every text through
    // translate alone, so it reports itself non-empty.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "InstrumentsToolBarWidget") != 0)
            return QString();
        // For example, "Pralune" comes back as «Pralune». Texts of any other context get a null
        // string, which leaves their source text in place.
        return QString::fromUtf8("«%1»").arg(QString::fromUtf8(sourceText));
    }
};

QPushButton *button(QWidget &bar, const char *name)
{
    // Gives null when no child of that type has the given object name.
    return bar.findChild<QPushButton *>(QLatin1String(name));
}
} // namespace

void TestInstrumentsToolBar::initialState()
{
    InstrumentsToolBarWidget bar;
    bar.show();
    QVERIFY(button(bar, "settingsButton")->isVisible());
    // The pin button starts disabled until enablePin(true) is called, which
    // disabledPinEmitsNothing relies on.
    QVERIFY(!button(bar, "pinButton")->isEnabled());
    QVERIFY(!button(bar, "pictureButton")->isVisible());
    QVERIFY(!button(bar, "dataButton")->isVisible());
    QCOMPARE(bar.findChild<QLabel *>("caption")->text(), QString("Pralune"));
    // The pin button's text is a single character, so its meaning in words lies only in its
    // tooltip.
    QCOMPARE(button(bar, "pinButton")->text(), QString(QChar(0xE06B)));
    QCOMPARE(button(bar, "pinButton")->toolTip(), QString("Pin current device"));
}

void TestInstrumentsToolBar::caption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("instrument") << "Digital Oscilloscope"
                                << "Pralune - Digital Oscilloscope";
    // With no instrument, the caption pairs the application name with the selection text.
    QTest::newRow("none") << QString() << "Pralune - Instrument selection";
}

void TestInstrumentsToolBar::caption()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    InstrumentsToolBarWidget bar;
    bar.setCaption(name);
    QCOMPARE(bar.findChild<QLabel *>("caption")->text(), expected);
}

void TestInstrumentsToolBar::captionAfterLanguageChange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("instrument") << "Digital Oscilloscope"
                                << QString::fromUtf8("«Pralune» - Digital Oscilloscope");
    // With a name, only "Pralune" is translated and the name is appended as given; with none, the
    // whole caption is one translated text.
    QTest::newRow("none") << QString() << QString::fromUtf8("«Pralune - Instrument selection»");
}

// The form's texts come back in the new language; the caption must not lose the view.
void TestInstrumentsToolBar::captionAfterLanguageChange()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    InstrumentsToolBarWidget bar;
    bar.setCaption(name);
    QuotingTranslator quoting;
    QCoreApplication::installTranslator(&quoting);
    // Installing the translator posts a language change, and this delivers it before the label is
    // read.
    QCoreApplication::processEvents();
    const QString shown = bar.findChild<QLabel *>("caption")->text();
    // Removed before the QCOMPARE, since a failing QCOMPARE returns from the test at once.
    QCoreApplication::removeTranslator(&quoting);
    QCoreApplication::processEvents();
    QCOMPARE(shown, expected);
    // Read after the removal, so the tooltip must be back in its source text.
    QCOMPARE(button(bar, "pinButton")->toolTip(), QString("Pin current device"));
}

void TestInstrumentsToolBar::saveButtonsTogether()
{
    InstrumentsToolBarWidget bar;
    bar.show();
    // One call shows or hides both save buttons together.
    bar.enableSave(true);
    QVERIFY(button(bar, "pictureButton")->isVisible());
    QVERIFY(button(bar, "dataButton")->isVisible());
    bar.enableSave(false);
    QVERIFY(!button(bar, "pictureButton")->isVisible());
    QVERIFY(!button(bar, "dataButton")->isVisible());
}

void TestInstrumentsToolBar::disabledPinEmitsNothing()
{
    InstrumentsToolBarWidget bar;
    bar.show();
    QSignalSpy pin(&bar, &InstrumentsToolBarWidget::pinRequested);
    QSignalSpy settings(&bar, &InstrumentsToolBarWidget::applicationSettingsRequested);
    // A click on the disabled pin button must reach no signal.
    QTest::mouseClick(button(bar, "pinButton"), Qt::LeftButton);
    QTest::mouseClick(button(bar, "settingsButton"), Qt::LeftButton);
    QCOMPARE(pin.count(), 0);
    QCOMPARE(settings.count(), 1);
    bar.enablePin(true);
    QTest::mouseClick(button(bar, "pinButton"), Qt::LeftButton);
    QCOMPARE(pin.count(), 1);
}

// While the instrument is in error the notice stands right after the caption and takes the
// room the buttons leave; without one the caption has it back.
void TestInstrumentsToolBar::noticeBesideTheCaption()
{
    InstrumentsToolBarWidget bar;
    // Wide enough that the notice can take more room than the caption.
    bar.resize(900, 32);
    bar.show();
    // Waits until the window is exposed, so that layout has given the labels real geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.setCaption(QStringLiteral("Power Supply"));
    bar.setInstrumentError(true, QStringLiteral("The connection was lost."));
    QCoreApplication::processEvents();
    auto *caption = bar.findChild<QLabel *>(QStringLiteral("caption"));
    auto *notice = bar.findChild<QLabel *>(QStringLiteral("errorNotice"));
    QVERIFY(caption && notice && notice->isVisible());
    // right() is inclusive, so right() + 1 is the first pixel after the caption and leaves no gap.
    QCOMPARE(notice->x(), caption->geometry().right() + 1);
    QVERIFY(notice->width() > caption->width());
    bar.setInstrumentError(false);
    QCoreApplication::processEvents();
    QVERIFY(!notice->isVisible());
    // Once the notice is hidden, the caption takes the freed width back.
    QVERIFY(caption->width() > notice->width());
}

QTEST_MAIN(TestInstrumentsToolBar)
#include "tst_instrumentstoolbar.moc"
