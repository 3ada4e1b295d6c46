#include "ui/noselectionhandles.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

// Every text box asks for no selection handles and keeps what else it asks of the input method;
// nothing takes text that took none.
class TestNoSelectionHandles : public QObject
{
    Q_OBJECT
private slots:
    void everyTextBoxAsksForNone_data();
    void everyTextBoxAsksForNone();
};

using Make = std::function<QWidget *(QWidget *parent)>;
Q_DECLARE_METATYPE(Make)

// When the box is made: after the main window's filter, before it, or made and shown before it.
enum class Made { After, Before, Shown };
Q_DECLARE_METATYPE(Made)

void TestNoSelectionHandles::everyTextBoxAsksForNone_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<bool>("takesText");
    QTest::addColumn<Made>("made");
    QTest::addColumn<int>("ownHints");
    const auto lineEdit = [](QWidget *parent) -> QWidget * { return new QLineEdit(parent); };
    QTest::newRow("line edit") << Make(lineEdit) << true << Made::After << 0;
    QTest::newRow("line edit made before the filter")
            << Make(lineEdit) << true << Made::Before << 0;
    QTest::newRow("line edit shown before the filter")
            << Make(lineEdit) << true << Made::Shown << 0;
    QTest::newRow("line edit for digits") << Make([](QWidget *parent) -> QWidget * {
        auto *edit = new QLineEdit(parent);
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        return edit;
    }) << true << Made::After << int(Qt::ImhDigitsOnly);
    QTest::newRow("number box") << Make([](QWidget *parent) -> QWidget * {
        return new QDoubleSpinBox(parent);
    }) << true << Made::After << int(Qt::ImhFormattedNumbersOnly);
    QTest::newRow("editable list") << Make([](QWidget *parent) -> QWidget * {
        auto *list = new QComboBox(parent);
        list->setEditable(true);
        return list->lineEdit();
    }) << true << Made::After << 0;
    QTest::newRow("text area") << Make([](QWidget *parent) -> QWidget * {
        return new QPlainTextEdit(parent);
    }) << true << Made::After << int(Qt::ImhMultiLine);
    // Shown read-only, opened up afterwards: it asks when it takes the focus.
    QTest::newRow("read-only line edit opened up") << Make([](QWidget *parent) -> QWidget * {
        auto *edit = new QLineEdit(parent);
        edit->setReadOnly(true);
        return edit;
    }) << true << Made::After << 0;
    QTest::newRow("button") << Make(
            [](QWidget *parent) -> QWidget * { return new QPushButton(parent); })
                            << false << Made::After << 0;
}

void TestNoSelectionHandles::everyTextBoxAsksForNone()
{
    QFETCH(Make, make);
    QFETCH(bool, takesText);
    QFETCH(Made, made);
    QFETCH(int, ownHints);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Has the focus when the window comes up: the box takes it from here as a click would.
    auto *first = new QPushButton(&window);
    layout->addWidget(first);
    const auto addBox = [&] {
        QWidget *box = make(&window);
        layout->addWidget(box->parentWidget() == &window ? box : box->parentWidget());
        return box;
    };
    const auto showWindow = [&] {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    };
    QWidget *box = made != Made::After ? addBox() : nullptr;
    if (made == Made::Shown)
        QVERIFY(showWindow());
    // As the main window makes it.
    QWidget owner;
    new NoSelectionHandles(&owner);
    if (!box)
        box = addBox();
    if (made != Made::Shown)
        QVERIFY(showWindow());
    first->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(first->hasFocus());
    if (auto *edit = qobject_cast<QLineEdit *>(box); edit && edit->isReadOnly()) {
        QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled));
        edit->setReadOnly(false);
    }
    // What the input method is told when it hears of the new focus: with a keyboard up, the
    // handles come with that answer.
    QObject *heard = nullptr;
    Qt::InputMethodHints heardHints;
    QMetaObject::Connection hearing =
            connect(qApp, &QGuiApplication::focusObjectChanged, this, [&](QObject *focusObject) {
                if (!focusObject || heard)
                    return;
                heard = focusObject;
                if (auto *widget = qobject_cast<QWidget *>(focusObject))
                    heardHints =
                            Qt::InputMethodHints(widget->inputMethodQuery(Qt::ImHints).toInt());
            });
    const auto stopHearing = qScopeGuard([&] { disconnect(hearing); });
    box->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QWidget *asked = QApplication::focusWidget();
    QCOMPARE(heard, asked);
    // A box shown before there was anyone to ask asks when it takes the focus, too late for the
    // first answer but for every one after it.
    if (made != Made::Shown)
        QVERIFY(heardHints.testFlag(Qt::ImhNoTextHandles));
    const auto hints = Qt::InputMethodHints(asked->inputMethodQuery(Qt::ImHints).toInt());
    QVERIFY(hints.testFlag(Qt::ImhNoTextHandles));
    QCOMPARE(int(hints & ~Qt::ImhNoTextHandles), ownHints);
    // Nothing takes text that took none.
    QCOMPARE(asked->testAttribute(Qt::WA_InputMethodEnabled), takesText);
}

QTEST_MAIN(TestNoSelectionHandles)
#include "tst_noselectionhandles.moc"
