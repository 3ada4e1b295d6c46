#include "ui/pagescrollarea.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/measurementsstrip.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>

#include <vector>

// A page as a maximized view lays it out: a measurement strip taking what width is left beside
// a column of fixed width. The room the page's area keeps for its scroll bar must not come out
// of the width the strip would fill with fewer rows.

namespace {

void settle()
{
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}

} // namespace

class TestPageScrollArea : public QObject
{
    Q_OBJECT
private slots:
    void barRoomLeavesAWrappingStripItsWidth_data();
    void barRoomLeavesAWrappingStripItsWidth();
};

void TestPageScrollArea::barRoomLeavesAWrappingStripItsWidth_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<bool>("roomKept");
    // All the pairs side by side with width to spare: the room is kept.
    QTest::newRow("strip whole") << 2 << true;
    // More pairs than the page holds across: every px goes to the strip.
    QTest::newRow("strip wraps") << 12 << false;
}

void TestPageScrollArea::barRoomLeavesAWrappingStripItsWidth()
{
    QFETCH(int, pairs);
    QFETCH(bool, roomKept);
    PageScrollArea area;
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *strip = new MeasurementsStrip(page);
    layout->addWidget(strip);
    auto *column = new QWidget(page);
    column->setFixedSize(300, 400);
    layout->addWidget(column);
    std::vector<MeasurementsButton *> buttons;
    for (int i = 0; i < 2 * pairs; ++i)
        buttons.push_back(new MeasurementsButton(QIcon(), QStringLiteral("Measure %1").arg(i % 10),
                                                 QStringLiteral("V"), strip->widget()));
    strip->setButtons(buttons);
    area.setWidget(page);
    const int button = buttons.front()->sizeHint().width();
    // Four pairs across exactly, with no room kept; with the room, one pair fewer.
    const int bar = area.verticalScrollBar()->sizeHint().width();
    area.resize(300 + 4 * button + 3 * 3 + bar, 600);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    settle();

    QVERIFY(!area.verticalScrollBar()->isVisible());
    const int left = page->mapTo(&area, QPoint()).x();
    const int right = area.width() - (left + page->width());
    QCOMPARE(left, right);
    QCOMPARE(left > 0, roomKept);
    if (!roomKept) {
        QCOMPARE(strip->width(), area.width() - 300);
        // Four pairs across: the fourth pair in the first band's rows.
        QCOMPARE(buttons[6]->geometry().top(), buttons.front()->geometry().top());
    }
}

QTEST_MAIN(TestPageScrollArea)
#include "tst_pagescrollarea.moc"
