#include "ui/noselectionhandles.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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

void TestNoSelectionHandles::everyTextBoxAsksForNone_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<bool>("takesText");
    QTest::addColumn<bool>("madeBefore");
    QTest::addColumn<int>("ownHints");
    const auto lineEdit = [](QWidget *parent) -> QWidget * { return new QLineEdit(parent); };
    QTest::newRow("line edit") << Make(lineEdit) << true << false << 0;
    QTest::newRow("line edit made before the filter") << Make(lineEdit) << true << true << 0;
    QTest::newRow("line edit for digits") << Make([](QWidget *parent) -> QWidget * {
        auto *edit = new QLineEdit(parent);
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        return edit;
    }) << true << false << int(Qt::ImhDigitsOnly);
    QTest::newRow("number box") << Make([](QWidget *parent) -> QWidget * {
        return new QDoubleSpinBox(parent);
    }) << true << false << int(Qt::ImhFormattedNumbersOnly);
    QTest::newRow("editable list") << Make([](QWidget *parent) -> QWidget * {
        auto *list = new QComboBox(parent);
        list->setEditable(true);
        return list->lineEdit();
    }) << true << false << 0;
    QTest::newRow("text area") << Make([](QWidget *parent) -> QWidget * {
        return new QPlainTextEdit(parent);
    }) << true << false << int(Qt::ImhMultiLine);
    // Shown read-only, opened up afterwards: it asks when it takes the focus.
    QTest::newRow("read-only line edit opened up") << Make([](QWidget *parent) -> QWidget * {
        auto *edit = new QLineEdit(parent);
        edit->setReadOnly(true);
        return edit;
    }) << true << false << 0;
    QTest::newRow("button") << Make([](QWidget *parent) -> QWidget * {
        return new QPushButton(parent);
    }) << false << false << 0;
}

void TestNoSelectionHandles::everyTextBoxAsksForNone()
{
    QFETCH(Make, make);
    QFETCH(bool, takesText);
    QFETCH(bool, madeBefore);
    QFETCH(int, ownHints);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QWidget *box = madeBefore ? make(&window) : nullptr;
    // As the main window makes it, before any box is shown.
    QWidget owner;
    new NoSelectionHandles(&owner);
    if (!box)
        box = make(&window);
    layout->addWidget(box->parentWidget() == &window ? box : box->parentWidget());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (auto *edit = qobject_cast<QLineEdit *>(box); edit && edit->isReadOnly()) {
        QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled));
        edit->setReadOnly(false);
    }
    box->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QWidget *asked = QApplication::focusWidget();
    const auto hints = Qt::InputMethodHints(asked->inputMethodQuery(Qt::ImHints).toInt());
    QVERIFY(hints.testFlag(Qt::ImhNoTextHandles));
    QCOMPARE(int(hints & ~Qt::ImhNoTextHandles), ownHints);
    // Nothing takes text that took none.
    QCOMPARE(asked->testAttribute(Qt::WA_InputMethodEnabled), takesText);
}

QTEST_MAIN(TestNoSelectionHandles)
#include "tst_noselectionhandles.moc"
