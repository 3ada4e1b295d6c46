#include "ui/viewbase/flowgridlayout.h"

#include <QSpacerItem>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

using Rects = QVector<QRect>;

// Items of a fixed size hint; a spacer keeps the geometry it is given.
void addItems(FlowGridLayout &layout, int count, const QSize &hint = QSize(100, 50))
{
    for (int i = 0; i < count; ++i)
        layout.addItem(new QSpacerItem(hint.width(), hint.height(), QSizePolicy::Fixed,
                                       QSizePolicy::Fixed));
}

std::unique_ptr<FlowGridLayout> makeLayout(int minimum, int maximum, int items)
{
    auto layout = std::make_unique<FlowGridLayout>(nullptr, minimum, maximum);
    layout->setSpacing(10);
    layout->setContentsMargins(5, 5, 5, 5);
    addItems(*layout, items);
    return layout;
}

Rects geometries(const FlowGridLayout &layout)
{
    Rects rects;
    for (int i = 0; i < layout.count(); ++i)
        rects << layout.itemAt(i)->geometry();
    return rects;
}

} // namespace

class TestFlowGridLayout : public QObject
{
    Q_OBJECT
private slots:
    void emptyLayout()
    {
        FlowGridLayout layout(nullptr, 2, 3);
        QCOMPARE(layout.count(), 0);
        QCOMPARE(layout.itemAt(0), nullptr);
        QCOMPARE(layout.heightForWidth(500), 0);
        QCOMPARE(layout.sizeHint(), layout.minimumSize());
        layout.setGeometry(QRect(0, 0, 500, 100));
        QVERIFY(layout.hasHeightForWidth());
    }

    // 3 x 100 + 2 x 10 spacing + 2 x 5 margins = 330 fits three columns exactly. An item as
    // large as its cell starts where the cell does, not a pixel before.
    void placement_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<Rects>("expected");
        QTest::addColumn<int>("height");
        QTest::newRow("exact fit: three columns")
                << 3 << QRect(0, 0, 330, 60)
                << Rects {{5, 5, 100, 50}, {115, 5, 100, 50}, {225, 5, 100, 50}} << 60;
        QTest::newRow("one pixel less: two columns, two rows, stretched")
                << 3 << QRect(0, 0, 329, 115)
                << Rects {{5, 5, 154, 50}, {169, 5, 154, 50}, {5, 65, 154, 50}} << 120;
        QTest::newRow("one item keeps its width, centred")
                << 1 << QRect(0, 0, 300, 60) << Rects {{99, 5, 100, 50}} << 60;
        QTest::newRow("too narrow: the minimum, cells keep the item width")
                << 3 << QRect(0, 0, 150, 115)
                << Rects {{5, 5, 100, 50}, {115, 5, 100, 50}, {5, 65, 100, 50}} << 120;
        QTest::newRow("wide: the maximum, cells share the width")
                << 4 << QRect(0, 0, 1000, 115)
                << Rects {{5, 5, 323, 50}, {338, 5, 323, 50}, {671, 5, 323, 50}, {5, 65, 323, 50}}
                << 120;
        QTest::newRow("offset geometry") << 2 << QRect(20, 30, 230, 60)
                                         << Rects {{27, 35, 100, 50}, {142, 35, 100, 50}} << 60;
    }
    void placement()
    {
        QFETCH(int, items);
        QFETCH(QRect, geometry);
        QFETCH(Rects, expected);
        QFETCH(int, height);
        auto layout = makeLayout(2, 3, items);
        layout->setGeometry(geometry);
        QCOMPARE(geometries(*layout), expected);
        QCOMPARE(layout->heightForWidth(geometry.width()), height);
    }

    void columnsFollowTheWidthBothWays()
    {
        auto layout = makeLayout(2, 3, 3);
        layout->setGeometry(QRect(0, 0, 330, 60));
        QCOMPARE(layout->itemAt(2)->geometry().top(), 5);
        layout->setGeometry(QRect(0, 0, 329, 115));
        QCOMPARE(layout->itemAt(2)->geometry().topLeft(), QPoint(5, 65));
        layout->setGeometry(QRect(0, 0, 330, 60));
        QCOMPARE(layout->itemAt(2)->geometry().topLeft(), QPoint(225, 5));
    }

    // The height at the width asked, whatever the last placement: a scroll area asks at its
    // width without the bar, after its grid was placed at the narrower width beside the bar.
    void heightForWidthFollowsTheWidth()
    {
        auto layout = makeLayout(2, 3, 3);
        layout->setGeometry(QRect(0, 0, 330, 60));
        QCOMPARE(layout->heightForWidth(200), 120);
        layout->setGeometry(QRect(0, 0, 200, 115));
        QCOMPARE(layout->heightForWidth(2000), 60);
        // Asking leaves the placement as it was.
        QCOMPARE(layout->sizeHint().height(), 120);
    }

    // An invalidation (a font, a language, the items changed) empties the layout's geometry
    // until the next placement; the hints asked meanwhile keep the columns of the last width,
    // as the layouts around cache them.
    void hintsKeepTheColumnsThroughAnInvalidation()
    {
        auto layout = makeLayout(1, 32, 8);
        layout->setItemsPerColumn(2);
        layout->setGeometry(QRect(0, 0, 450, 1000));
        const QSize hint(5 + 4 * 100 + 3 * 10 + 5, 5 + 2 * 60 - 10 + 5);
        QCOMPARE(layout->sizeHint(), hint);
        layout->invalidate();
        QCOMPARE(layout->sizeHint(), hint);
        QCOMPARE(layout->heightForWidth(450), hint.height());
    }

    void sizeHintUsesTheLargestItem()
    {
        auto layout = makeLayout(2, 3, 3);
        addItems(*layout, 1, QSize(120, 40));
        // Two columns (the minimum, nothing laid out yet), two rows of 120 x 50.
        QCOMPARE(layout->sizeHint(), QSize(2 * 120 + 10 + 10, 2 * 50 + 10 + 10));
        QCOMPARE(layout->bestItemSize(0, layout->count()), QSize(120, 50));

        // Taking the widest item rebuilds the largest size.
        std::unique_ptr<QLayoutItem> taken(layout->takeAt(3));
        QVERIFY(taken);
        QCOMPARE(layout->count(), 3);
        QCOMPARE(layout->sizeHint(), QSize(2 * 100 + 10 + 10, 2 * 50 + 10 + 10));

        layout->setGeometry(QRect(0, 0, 330, 60));
        QCOMPARE(layout->sizeHint(), QSize(330, 60));
    }

    void bestColumnsCount_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("no items: the minimum") << 0 << 1000 << 2;
        QTest::newRow("exact fit of three") << 3 << 330 << 3;
        QTest::newRow("one pixel less") << 3 << 329 << 2;
        QTest::newRow("never above the maximum") << 6 << 5000 << 3;
        QTest::newRow("never above the item count") << 1 << 5000 << 1;
        QTest::newRow("nothing fits: the minimum") << 3 << 10 << 2;
    }
    void bestColumnsCount()
    {
        QFETCH(int, items);
        QFETCH(int, width);
        QFETCH(int, columns);
        auto layout = makeLayout(2, 3, items);
        QCOMPARE(layout->bestColumnsCount(width), columns);
    }

    void takeAtOutOfRange()
    {
        auto layout = makeLayout(2, 3, 2);
        QCOMPARE(layout->takeAt(2), nullptr);
        QCOMPARE(layout->takeAt(-1), nullptr);
        QCOMPARE(layout->count(), 2);
    }

    void minimumColumnsAtLeastOne()
    {
        auto layout = makeLayout(0, 0, 2);
        layout->setGeometry(QRect(0, 0, 50, 115));
        QCOMPARE(layout->bestColumnsCount(50), 1);
        QCOMPARE(geometries(*layout).at(1).top(), 65);
        QCOMPARE(layout->heightForWidth(50), 120);
    }

    void itemsAddedAfterFewItemsReachTheMinimum()
    {
        auto layout = makeLayout(2, 3, 1);
        layout->setGeometry(QRect(0, 0, 100, 60));
        addItems(*layout, 2);
        // Too narrow for any count: the minimum of two, not the one column used before.
        QCOMPARE(layout->bestColumnsCount(100), 2);
    }

    // As the measurement strips use it: after a rectangle one column wide and as tall as all
    // its rows, a wide one as tall (a scroll area keeps the height of the last layout) packs
    // the rows again at the items' height, one spacing apart.
    void rowsKeepTheirHeightWhateverTheRectangle()
    {
        auto layout = makeLayout(1, 32, 8);
        layout->setRowsKeepTheirHeight(true);
        layout->setGeometry(QRect(0, 0, 110, 8 * 60 + 10));
        QCOMPARE(layout->itemAt(7)->geometry(), QRect(5, 425, 100, 50));
        layout->setGeometry(QRect(0, 0, 450, 8 * 60 + 10));
        // Four columns, two rows at the top; the rest of the rectangle stays empty.
        QCOMPARE(geometries(*layout).at(4), QRect(5, 65, 102, 50));
        QCOMPARE(layout->heightForWidth(450), 120);
        for (const QRect &place : geometries(*layout))
            QVERIFY2(place.top() == 5 || place.top() == 65,
                     qPrintable(QString::number(place.top())));
    }

    // Items in columns of two, in their order: the second below the first, the next pair
    // beside them, and the pairs that do not fit across go on below in two more rows.
    void itemsInColumnsOfTwo_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("width");
        QTest::addColumn<QVector<QPoint>>("cells"); // (column, row) of each item
        QTest::newRow("three pairs across")
                << 6 << 330 << QVector<QPoint> {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
        QTest::newRow("two pairs across, the third below")
                << 6 << 329 << QVector<QPoint> {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {0, 3}};
        QTest::newRow("an odd last item")
                << 5 << 220 << QVector<QPoint> {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}};
        QTest::newRow("one column") << 3 << 110 << QVector<QPoint> {{0, 0}, {0, 1}, {0, 2}};
        QTest::newRow("no more columns than pairs")
                << 3 << 1000 << QVector<QPoint> {{0, 0}, {0, 1}, {1, 0}};
    }
    void itemsInColumnsOfTwo()
    {
        QFETCH(int, items);
        QFETCH(int, width);
        QFETCH(QVector<QPoint>, cells);
        auto layout = makeLayout(1, 32, items);
        layout->setItemsPerColumn(2);
        layout->setRowsKeepTheirHeight(true);
        layout->setGeometry(QRect(0, 0, width, 1000));
        // Equal cells: the column and row follow from the cell's corner.
        const Rects places = geometries(*layout);
        const int cellWidth = places.at(0).width() + 10;
        QVector<QPoint> found;
        for (const QRect &place : places)
            found << QPoint((place.left() - 5) / cellWidth, (place.top() - 5) / 60);
        QCOMPARE(found, cells);
        const int rows = 1 + std::max_element(cells.begin(), cells.end(), [](auto a, auto b) {
                                 return a.y() < b.y();
                             })->y();
        QCOMPARE(layout->heightForWidth(width), 5 + rows * 60 - 10 + 5);
        QCOMPARE(layout->sizeHint().height(), 5 + rows * 60 - 10 + 5);
    }

    // Pairs of narrow items beside pairs of wide ones: with columns of their own widths the
    // narrow pairs leave room for more pairs across, and fewer rows, than cells as wide as the
    // widest item; the width left over is shared among the columns.
    void columnsTakeTheirWidth_data()
    {
        QTest::addColumn<bool>("take");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::addColumn<Rects>("firstRow"); // places of items 0, 2, 4, ...
        // Pairs of widths 200, 50, 50, 50, 50 (items 0 and 1 wide): 200 + 4 * 50 + 4 * 10 + 10.
        QTest::newRow("own widths, all across") << true << 450 << 2
                                                << Rects {{5, 5, 200, 50},
                                                          {215, 5, 50, 50},
                                                          {275, 5, 50, 50},
                                                          {335, 5, 50, 50},
                                                          {395, 5, 50, 50}};
        QTest::newRow("own widths, a pixel more shared") << true << 455 << 2
                                                         << Rects {{5, 5, 201, 50},
                                                                   {216, 5, 51, 50},
                                                                   {277, 5, 51, 50},
                                                                   {338, 5, 51, 50},
                                                                   {399, 5, 51, 50}};
        // Four columns, the last pair below the first (widths 200, 50, 50, 50), 59 px over.
        QTest::newRow("own widths, one short")
                << true << 449 << 4
                << Rects {{5, 5, 214, 50}, {229, 5, 64, 50}, {303, 5, 64, 50}, {377, 5, 64, 50}};
        // Equal cells of 200: two across.
        QTest::newRow("equal cells")
                << false << 450 << 6 << Rects {{5, 5, 215, 50}, {230, 5, 215, 50}};
    }
    void columnsTakeTheirWidth()
    {
        QFETCH(bool, take);
        QFETCH(int, width);
        QFETCH(int, rows);
        QFETCH(Rects, firstRow);
        auto layout = std::make_unique<FlowGridLayout>(nullptr, 1, 32);
        layout->setSpacing(10);
        layout->setContentsMargins(5, 5, 5, 5);
        addItems(*layout, 2, QSize(200, 50));
        addItems(*layout, 8, QSize(50, 50));
        layout->setItemsPerColumn(2);
        layout->setRowsKeepTheirHeight(true);
        layout->setColumnsTakeTheirWidth(take);
        layout->setGeometry(QRect(0, 0, width, 1000));
        Rects found;
        for (int i = 0; i < layout->count(); i += 2) {
            if (layout->itemAt(i)->geometry().top() == 5)
                found << layout->itemAt(i)->geometry();
        }
        QCOMPARE(found, firstRow);
        QCOMPARE(layout->heightForWidth(width), 5 + rows * 60 - 10 + 5);
        QCOMPARE(layout->sizeHint().height(), 5 + rows * 60 - 10 + 5);
    }

    void rearrangeWithoutItemsGoesToTheMinimum()
    {
        auto layout = makeLayout(2, 3, 1);
        layout->setGeometry(QRect(0, 0, 300, 60));
        delete layout->takeAt(0);
        layout->rearrange();
        addItems(*layout, 3);
        QCOMPARE(layout->sizeHint(), QSize(220, 120));
    }
};

QTEST_MAIN(TestFlowGridLayout)
#include "tst_flowgridlayout.moc"
