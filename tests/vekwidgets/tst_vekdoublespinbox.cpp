#include "vekwidgets/vekdoublespinbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Enter reports the value again even when it stays: what matters is every value reported.
QList<double> reported(const QSignalSpy &spy)
{
    QList<double> values;
    for (const QList<QVariant> &call : spy)
        values << call.at(0).toDouble();
    return values;
}

QLocale localeNamed(const QString &name)
{
    return name == QLatin1String("ru") ? QLocale(QLocale::Russian, QLocale::Russia)
                                       : QLocale(QLocale::English, QLocale::AnyCountry);
}

// A box as the panels have them: three decimals, a range wide enough that grouping would fit.
void setUp(VekDoubleSpinBox &box, const QString &language)
{
    box.setLocale(localeNamed(language));
    box.setDecimals(3);
    box.setRange(0.1, 10000);
    box.setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    box.setValue(5);
}

QLineEdit *editOf(VekDoubleSpinBox &box)
{
    return box.findChild<QLineEdit *>();
}

void retype(VekDoubleSpinBox &box, const QString &text)
{
    box.selectAll();
    QTest::keyClicks(&box, text);
    QTest::keyClick(&box, Qt::Key_Return);
}

} // namespace

class TestVekDoubleSpinBox : public QObject
{
    Q_OBJECT
private slots:
    void eitherMarkIsTheDecimalMark_data();
    void eitherMarkIsTheDecimalMark();
    void groupedTextIsRefused_data();
    void groupedTextIsRefused();
    void emptiedBoxKeepsItsValue_data();
    void emptiedBoxKeepsItsValue();
    void droppedEditGoesBackToItsStart_data();
    void droppedEditGoesBackToItsStart();
    void groupingIsNeverShown_data();
    void groupingIsNeverShown();
    void typedUntilShownAgain_data();
    void typedUntilShownAgain();
    void drawnUnshownShowsItsValue_data();
    void drawnUnshownShowsItsValue();
};

void TestVekDoubleSpinBox::eitherMarkIsTheDecimalMark_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    for (const char *code : {"en", "ru"}) {
        const QString language = QString::fromLatin1(code);
        const QString one =
                language == QLatin1String("ru") ? QStringLiteral("1,000") : QStringLiteral("1.000");
        const QString three =
                language == QLatin1String("ru") ? QStringLiteral("3,700") : QStringLiteral("3.700");
        QTest::addRow("%s 1,000", qPrintable(language)) << language << "1,000" << 1.0 << one;
        QTest::addRow("%s 1.000", qPrintable(language)) << language << "1.000" << 1.0 << one;
        QTest::addRow("%s 3.7", qPrintable(language)) << language << "3.7" << 3.7 << three;
        QTest::addRow("%s 3,7", qPrintable(language)) << language << "3,7" << 3.7 << three;
        // A second mark has no meaning: the key is refused, the rest still typed.
        QTest::addRow("%s 1.2,5", qPrintable(language))
                << language << "1.2,5" << 1.25 << one.left(2) + QStringLiteral("250");
        // A space inside the number would be grouping: refused key by key.
        QTest::addRow("%s 1 000", qPrintable(language))
                << language << "1 000" << 1000.0
                << (language == QLatin1String("ru") ? "1000,000" : "1000.000");
    }
}

void TestVekDoubleSpinBox::eitherMarkIsTheDecimalMark()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shown);
    VekDoubleSpinBox box;
    setUp(box, language);
    QSignalSpy changes(&box, qOverload<double>(&QDoubleSpinBox::valueChanged));
    retype(box, typed);
    QCOMPARE(box.value(), value);
    QCOMPARE(box.text(), shown);
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().at(0).toDouble(), value);
}

void TestVekDoubleSpinBox::groupedTextIsRefused_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("en 1,000.5") << "en"
                                << "1,000.5";
    QTest::newRow("en 1,000,0") << "en"
                                << "1,000,0";
    QTest::newRow("ru 1 000,5 with the locale's separator")
            << "ru" << QStringLiteral("1\u00a0000,5");
    QTest::newRow("ru 1.000,5") << "ru"
                                << "1.000,5";
}

// A whole text pasted at once meets the same rule as one typed key by key.
void TestVekDoubleSpinBox::groupedTextIsRefused()
{
    QFETCH(QString, language);
    QFETCH(QString, pasted);
    VekDoubleSpinBox box;
    setUp(box, language);
    const QString before = box.text();
    QSignalSpy changes(&box, qOverload<double>(&QDoubleSpinBox::valueChanged));
    box.selectAll();
    editOf(box)->insert(pasted);
    QCOMPARE(box.text(), before);
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.value(), 5.0);
    QCOMPARE(reported(changes), QList<double>({5.0}));
}

void TestVekDoubleSpinBox::emptiedBoxKeepsItsValue_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("keyByKey");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("tracking");
    for (const bool tracking : {false, true}) {
        const char *box = tracking ? "follows the keyboard" : "waits for Enter";
        for (const char *ending : {"Enter", "Tab", "click elsewhere"}) {
            for (const bool keyByKey : {false, true}) {
                const char *how = keyByKey ? "Backspace key by key" : "select all, Delete";
                QTest::addRow("%s, %s, empty, %s", box, how, ending)
                        << QString() << keyByKey << ending << tracking;
                QTest::addRow("%s, %s, a lone sign, %s", box, how, ending)
                        << "-" << keyByKey << ending << tracking;
                QTest::addRow("%s, %s, a lone mark, %s", box, how, ending)
                        << "," << keyByKey << ending << tracking;
            }
        }
    }
}

// Read as a number, an emptied box is zero brought into the range: its minimum here. It goes
// back to the value it held when the edit began, however it was emptied. A box that follows
// the keyboard reported the numbers left on the way (100, 10, 1) and reports its value again,
// so that whoever followed it ends on the number the box shows.
void TestVekDoubleSpinBox::emptiedBoxKeepsItsValue()
{
    QFETCH(QString, left);
    QFETCH(bool, keyByKey);
    QFETCH(QString, ending);
    QFETCH(bool, tracking);
    QWidget window;
    auto *box = new VekDoubleSpinBox(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    setUp(*box, QStringLiteral("en"));
    box->setKeyboardTracking(tracking);
    box->setRange(-10, 10000);
    box->setMinimum(0.1);
    box->setValue(1000);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QSignalSpy changes(box, qOverload<double>(&QDoubleSpinBox::valueChanged));
    QSignalSpy finished(box, &QAbstractSpinBox::editingFinished);
    if (keyByKey) {
        QTest::keyClick(box, Qt::Key_End);
        for (int i = 0; i < 20 && !box->text().isEmpty(); ++i)
            QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QString());
    } else {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
    }
    QTest::keyClicks(box, left);
    if (ending == QLatin1String("Enter"))
        QTest::keyClick(box, Qt::Key_Return);
    else if (ending == QLatin1String("Tab"))
        QTest::keyClick(box, Qt::Key_Tab);
    else
        QTest::mouseClick(other, Qt::LeftButton);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(box->value(), 1000.0);
    QCOMPARE(box->text(), QStringLiteral("1000.000"));
    const QList<double> onTheWay =
            tracking && keyByKey ? QList<double>({100, 10, 1, 1000}) : QList<double>();
    QCOMPARE(reported(changes), onTheWay);
    QVERIFY(!box->isTyped());
}

void TestVekDoubleSpinBox::droppedEditGoesBackToItsStart_data()
{
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<bool>("stepped");
    for (const bool tracking : {false, true}) {
        const char *box = tracking ? "follows the keyboard" : "waits for Enter";
        QTest::addRow("%s, typed", box) << tracking << false;
        QTest::addRow("%s, stepped", box) << tracking << true;
    }
}

// An edit dropped (its view closed, the window closed) leaves the box on the value the edit
// began with, whatever the box reported on the way; the last value it reports is that one.
void TestVekDoubleSpinBox::droppedEditGoesBackToItsStart()
{
    QFETCH(bool, tracking);
    QFETCH(bool, stepped);
    QWidget window;
    auto *box = new VekDoubleSpinBox(&window);
    setUp(*box, QStringLiteral("en"));
    box->setKeyboardTracking(tracking);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QSignalSpy changes(box, qOverload<double>(&QDoubleSpinBox::valueChanged));
    if (stepped) {
        QTest::keyClick(box, Qt::Key_Up);
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->value(), 7.0);
    } else {
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("72"));
    }
    const bool reportedOnTheWay = !changes.isEmpty();
    QCOMPARE(reportedOnTheWay, tracking || stepped);
    box->dropEdit();
    QCOMPARE(box->value(), 5.0);
    QCOMPARE(box->text(), QStringLiteral("5.000"));
    if (reportedOnTheWay)
        QCOMPARE(reported(changes).last(), 5.0);
    // Nothing is left to commit on leaving.
    const int before = changes.count();
    box->clearFocus();
    QCOMPARE(changes.count(), before);
    QCOMPARE(box->value(), 5.0);
}

void TestVekDoubleSpinBox::groupingIsNeverShown_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("en") << "en"
                        << "1234.500";
    QTest::newRow("ru") << "ru"
                        << "1234,500";
}

// Typed back, a point or a comma of grouping would be read as the decimal mark: "1,234.500"
// would give 1.234. The box asked for grouping shows none, in or out of an edit, and the text
// it shows typed back is the value it shows.
void TestVekDoubleSpinBox::groupingIsNeverShown()
{
    QFETCH(QString, language);
    QFETCH(QString, shown);
    QWidget window;
    auto *box = new VekDoubleSpinBox(&window);
    auto *other = new VekDoubleSpinBox(&window);
    other->move(0, 40);
    setUp(*box, language);
    box->setGroupSeparatorShown(true);
    box->setValue(1234.5);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(box->text(), shown);

    QSignalSpy changes(box, qOverload<double>(&QDoubleSpinBox::valueChanged));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->text(), shown);
    retype(*box, shown);
    QCOMPARE(box->value(), 1234.5);
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(box->text(), shown);
    QVERIFY(!reported(changes).isEmpty());
    QCOMPARE(reported(changes).last(), 1234.5);
}

// Typing marks the box until it shows a value of its own again: a value set, an edit
// committed, an edit dropped. A dropped edit leaves nothing to commit on leaving, in a box
// that waits for Enter as in one that follows the keyboard.
void TestVekDoubleSpinBox::typedUntilShownAgain_data()
{
    QTest::addColumn<bool>("tracking");
    QTest::newRow("waits for Enter") << false;
    QTest::newRow("follows the keyboard") << true;
}

void TestVekDoubleSpinBox::typedUntilShownAgain()
{
    QFETCH(bool, tracking);
    QWidget window;
    auto *box = new VekDoubleSpinBox(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    setUp(*box, QStringLiteral("en"));
    box->setKeyboardTracking(tracking);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QVERIFY(!box->isTyped());

    // The very digits shown, typed again, are typed.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("5.000"));
    QVERIFY(box->isTyped());
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!box->isTyped());

    QSignalSpy changes(box, qOverload<double>(&QDoubleSpinBox::valueChanged));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("7."));
    QVERIFY(box->isTyped());
    const QList<double> whileTyping = reported(changes);
    box->dropEdit();
    QVERIFY(!box->isTyped());
    QCOMPARE(box->text(), QStringLiteral("5.000"));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(box->value(), 5.0);
    // A box that follows the keyboard reported 7 on the way, and then 5 again.
    QCOMPARE(reported(changes), tracking ? whileTyping + QList<double>({5.0}) : whileTyping);

    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("8"));
    box->setValue(6);
    QVERIFY(!box->isTyped());
}

void TestVekDoubleSpinBox::drawnUnshownShowsItsValue_data()
{
    QTest::addColumn<bool>("setAgain");
    QTest::addColumn<double>("minimum");
    QTest::newRow("left as made") << false << 0.0;
    QTest::newRow("set to the value it holds") << true << 0.0;
    QTest::newRow("range around the value") << false << -5.0;
}

// A box drawn into a picture without ever being shown, as a card draws a view's miniature,
// shows the value it holds, though nothing gave it a new one.
void TestVekDoubleSpinBox::drawnUnshownShowsItsValue()
{
    QFETCH(bool, setAgain);
    QFETCH(double, minimum);
    // No locale of its own: setting one rebuilds the text and would hide the fault.
    VekDoubleSpinBox box;
    box.setMinimum(minimum);
    if (setAgain)
        box.setValue(box.value());
    box.resize(100, 24);
    box.grab();
    QVERIFY(!box.isVisible());
    QCOMPARE(editOf(box)->text(), box.textFromValue(0.0));
    QVERIFY(!editOf(box)->text().isEmpty());
    QVERIFY(!box.isTyped());
}

QTEST_MAIN(TestVekDoubleSpinBox)
#include "tst_vekdoublespinbox.moc"
