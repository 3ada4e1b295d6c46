#include "ui/pagescrollarea.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/measurementsstrip.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

// A page as a maximized view lays it out: a form with a measurement strip taking what width is
// left beside a column of fixed width. A page of fixed content stands between margins as wide as
// the scroll bar; a form whose policy expands across, as a form with a strip does, takes the whole
// width. Neither changes its margins with what its strip holds.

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
    void marginsFollowThePageNotItsStrip_data();
    void marginsFollowThePageNotItsStrip();
};

void TestPageScrollArea::marginsFollowThePageNotItsStrip_data()
{
    QTest::addColumn<QSizePolicy::Policy>("across");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<bool>("marginsKept");
    for (const int pairs : {2, 12}) {
        const char *strip = pairs == 2 ? "strip whole" : "strip wraps";
        QTest::addRow("fixed form, %s", strip) << QSizePolicy::Preferred << pairs << true;
        QTest::addRow("expanding form, %s", strip) << QSizePolicy::Expanding << pairs << false;
    }
}

void TestPageScrollArea::marginsFollowThePageNotItsStrip()
{
    QFETCH(QSizePolicy::Policy, across);
    QFETCH(int, pairs);
    QFETCH(bool, marginsKept);
    PageScrollArea area;
    // The page holds the view's form, as the maximized view's page does.
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *form = new QWidget(page);
    form->setSizePolicy(across, QSizePolicy::Preferred);
    pageLayout->addWidget(form);
    auto *layout = new QHBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *strip = new MeasurementsStrip(form);
    layout->addWidget(strip);
    auto *column = new QWidget(form);
    column->setFixedSize(300, 400);
    layout->addWidget(column);
    std::vector<MeasurementsButton *> buttons;
    for (int i = 0; i < 2 * pairs; ++i)
        buttons.push_back(new MeasurementsButton(QIcon(), QStringLiteral("Measure %1").arg(i % 10),
                                                 QStringLiteral("V"), strip->widget()));
    strip->setButtons(buttons);
    area.setWidget(page);
    const int button = buttons.front()->sizeHint().width();
    // Four pairs across exactly, with no margins; between margins, one pair fewer.
    const int bar = area.verticalScrollBar()->sizeHint().width();
    area.resize(300 + 4 * button + 3 * 3 + bar, 600);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    settle();

    QVERIFY(!area.verticalScrollBar()->isVisible());
    const int left = page->mapTo(&area, QPoint()).x();
    const int right = area.width() - (left + page->width());
    QCOMPARE(left, right);
    QCOMPARE(left, marginsKept ? bar : 0);
    if (!marginsKept) {
        QCOMPARE(strip->width(), area.width() - 300);
        // Four pairs across: the fourth pair in the first band's rows.
        if (pairs > 4)
            QCOMPARE(buttons[6]->geometry().top(), buttons.front()->geometry().top());
    }
}

QTEST_MAIN(TestPageScrollArea)
#include "tst_pagescrollarea.moc"
