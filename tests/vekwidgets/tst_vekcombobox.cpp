#include "vekwidgets/vekcombobox.h"
#include "vekwidgets/vekdimensionspinbox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest>

namespace {

// As the themes draw a combo box: the arrow inside the padding, where a plain box's own hint
// leaves the text too little room.
const QString sheet =
        QStringLiteral("QComboBox { border: 1px solid #b0b0c0; padding: 1px 4px 1px 4px; }"
                       "QComboBox::drop-down { width: 16px; height: 16px; border: none;"
                       " subcontrol-origin: padding; subcontrol-position: center right; }");

// The entries the box cuts at the width it has now.
QStringList entriesCut(const QComboBox &box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.frame = box.hasFrame();
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &box);
    const QFontMetrics metrics = box.fontMetrics();
    QStringList cut;
    for (int i = 0; i < box.count(); ++i) {
        const QString text = box.itemText(i);
        if (std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width())
            > field.width())
            cut << QStringLiteral("%1 in %2 px").arg(text).arg(field.width());
    }
    return cut;
}

void settle()
{
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}

} // namespace

class TestVekComboBox : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { qApp->setStyleSheet(QString()); }

    void entriesWholeInALayout_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("plain style") << 13 << false;
        QTest::newRow("sheet") << 13 << true;
        QTest::newRow("sheet, large font") << 20 << true;
    }
    // Squeezed by its layout to the least it asks for, the box shows each entry whole: when
    // its entries change after it is shown, and when its font grows.
    void entriesWholeInALayout()
    {
        QFETCH(int, pixelSize);
        QFETCH(bool, sheet);
        if (sheet)
            qApp->setStyleSheet(::sheet);
        QWidget host;
        auto *layout = new QHBoxLayout(&host);
        auto *box = new VekComboBox(&host);
        box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        layout->addWidget(box);
        layout->addStretch(1);
        box->addItems({QStringLiteral("Auto"), QStringLiteral("100.00 mV")});
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        settle();
        QVERIFY2(entriesCut(*box).isEmpty(), qPrintable(entriesCut(*box).join(", ")));

        box->addItem(QStringLiteral("400.00 kV, wider"));
        settle();
        QVERIFY2(entriesCut(*box).isEmpty(), qPrintable(entriesCut(*box).join(", ")));

        // A larger font, through the sheet as the program's large font comes.
        const int before = box->width();
        if (sheet) {
            qApp->setStyleSheet(
                    ::sheet + QStringLiteral("QComboBox { font-size: %1px; }").arg(pixelSize * 2));
        } else {
            QFont font = host.font();
            font.setPixelSize(pixelSize * 2);
            host.setFont(font);
        }
        settle();
        QVERIFY(box->width() > before);
        QVERIFY2(entriesCut(*box).isEmpty(), qPrintable(entriesCut(*box).join(", ")));
    }

    // The dimension boxes' unit list asks its layout for its widest unit through its own size
    // hint, in the font it has: a larger font reaches it with no refit of its own.
    void dimensionUnitsFollowTheFont()
    {
        qApp->setStyleSheet(sheet);
        QWidget host;
        auto *layout = new QHBoxLayout(&host);
        auto *box = new VekDimensionSpinBox(&host);
        layout->addWidget(box);
        box->setSingleStep(1e-9);
        box->setRange(0.0, 10.0);
        box->setType(VekDimensionSpinBox::Time);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        settle();
        auto *units = box->findChild<QComboBox *>();
        QVERIFY(units && units->isVisible() && units->count() > 1);
        const int before = units->width();

        // The large font reaches the program through its sheet.
        qApp->setStyleSheet(sheet + QStringLiteral("QComboBox { font-size: 30px; }"));
        settle();
        QVERIFY(units->width() > before);
        QVERIFY2(entriesCut(*units).isEmpty(), qPrintable(entriesCut(*units).join(", ")));
        QCOMPARE(units->minimumSizeHint().width(), units->width());
        QCOMPARE(units->sizeHint().width(), units->width());
    }
};

QTEST_MAIN(TestVekComboBox)
#include "tst_vekcombobox.moc"
