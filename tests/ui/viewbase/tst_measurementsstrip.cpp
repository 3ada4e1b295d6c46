#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/measurementsstrip.h"

#include <QLayout>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

// The strip under a view's plot, which takes all the height the strip leaves: the strip takes
// the height of the rows its buttons need at its width, never the height of the one column of
// buttons its grid has before it is first laid out, whatever happened to it since.

namespace {

constexpr int buttonCount = 8;

std::vector<MeasurementsButton *> makeButtons(QWidget *parent)
{
    std::vector<MeasurementsButton *> buttons;
    for (int i = 0; i < buttonCount; ++i)
        buttons.push_back(new MeasurementsButton(QIcon(), QStringLiteral("Measure %1").arg(i),
                                                 QStringLiteral("V"), parent));
    return buttons;
}

void settle()
{
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}

} // namespace

class TestMeasurementsStrip : public QObject
{
    Q_OBJECT
private slots:
    void stripTakesTheHeightOfItsRows_data();
    void stripTakesTheHeightOfItsRows();
};

void TestMeasurementsStrip::stripTakesTheHeightOfItsRows_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("shown") << QStringLiteral("shown");
    QTest::newRow("buttons chosen again") << QStringLiteral("buttons chosen again");
    QTest::newRow("font changed") << QStringLiteral("font changed");
    QTest::newRow("window narrowed") << QStringLiteral("window narrowed");
    QTest::newRow("style sheet") << QStringLiteral("style sheet");
    QTest::newRow("hidden and shown") << QStringLiteral("hidden and shown");
    QTest::newRow("buttons chosen while hidden") << QStringLiteral("buttons chosen while hidden");
    QTest::newRow("squeezed, then room for its rows")
            << QStringLiteral("squeezed, then room for its rows");
}

void TestMeasurementsStrip::stripTakesTheHeightOfItsRows()
{
    QFETCH(QString, road);
    QWidget view;
    auto *layout = new QVBoxLayout(&view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *plot = new QWidget(&view);
    plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(plot);
    auto *strip = new MeasurementsStrip(&view);
    layout->addWidget(strip);
    strip->setButtons(makeButtons(strip->widget()));
    view.resize(900, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    settle();

    if (road == "buttons chosen again") {
        strip->setButtons(makeButtons(strip->widget()));
    } else if (road == "font changed") {
        QFont font = view.font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        view.setFont(font);
    } else if (road == "window narrowed") {
        view.resize(view.width() * 2 / 3, view.height());
    } else if (road == "style sheet") {
        view.setStyleSheet(QStringLiteral("QPushButton { padding: 4px; }"));
    } else if (road == "hidden and shown") {
        view.hide();
        settle();
        view.show();
    } else if (road == "buttons chosen while hidden") {
        view.hide();
        strip->setButtons(makeButtons(strip->widget()));
        settle();
        view.show();
    } else if (road == "squeezed, then room for its rows") {
        // Two pairs across exactly: beside a bar, one pair and twice the rows. Squeezed, the
        // strip shows its bar; given room for the rows of two pairs across but not for those of
        // one, it must take the two pairs across again, not keep the bar and its rows.
        const int button = strip->widget()->layout()->itemAt(0)->sizeHint().width();
        const int row = strip->widget()->layout()->itemAt(0)->sizeHint().height() + 3;
        view.resize(2 * button + 3, 2 * row);
        settle();
        QVERIFY(strip->verticalScrollBar()->isVisible());
        view.resize(2 * button + 3, 6 * row);
    }
    settle();

    QLayout *grid = strip->widget()->layout();
    QVector<int> tops;
    int bottom = 0;
    for (int i = 0; i < grid->count(); ++i) {
        const QRect place = grid->itemAt(i)->widget()->geometry();
        tops << place.top();
        bottom = std::max(bottom, place.bottom() + 1);
    }
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    // Pairs of buttons side by side: fewer rows than buttons, more than one.
    QVERIFY2(tops.size() > 1 && tops.size() < buttonCount,
             qPrintable(QString::number(tops.size())));
    QCOMPARE(strip->height(), bottom);
    QCOMPARE(plot->height(), view.height() - bottom);
}

QTEST_MAIN(TestMeasurementsStrip)
#include "tst_measurementsstrip.moc"
