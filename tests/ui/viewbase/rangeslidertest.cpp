/*
 * Exercises RangeSlider, a two-handled slider whose double values map onto an integer scale of
 * steps, through Qt Test slots. Each slot starts from a fresh vertical slider that init builds
 * over 0..10 with precision 50. Cleanup destroys that slider and clears the application style
 * sheet, so no slot leaks state into the next. Value tests call the setters, then read back the
 * internal step values and the spanChanged emissions. Interaction tests show the slider, find
 * handle rectangles through the style and the private part, and feed it synthetic mouse and key
 * events, while picture tests grab the painted widget and look for colours.
 */
#include "ui/viewbase/rangeslider.h"
#include "ui/viewbase/rangesliderprivate.h"

#include "app/options.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleOptionSlider>
#include <QTest>

#include <memory>

namespace {

// Counts paint events reaching the watched widget, to tell whether an idle slider keeps
// repainting.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets each paint event still reach the slider, so counting does not
        // change what is drawn.
        return false;
    }
};

// Sends one mouse event straight to the widget and returns whether the widget accepted it.
bool sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    // A new event starts out accepted, so it is cleared first; otherwise an ignored press would
    // still read as accepted.
    event.setAccepted(false);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

void press(QWidget *widget, const QPoint &pos)
{
    sendMouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

void move(QWidget *widget, const QPoint &pos)
{
    // During a drag, the move itself carries no button, while the held left button stays in
    // buttons.
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}

void release(QWidget *widget, const QPoint &pos)
{
    sendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

} // namespace

// The form of the function generator: a vertical slider over 0..10 V in steps of 0.5 V.
class TestRangeSlider : public QObject
{
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at separate test locations, so save_to_cache in
    // iconsFollowTheTheme does not write into the user's real cache.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Precision 50 means steps of 0.5 over 0..10, which turns the scale into 20 integer steps
        // (10 / 0.5).
        m_slider = std::make_unique<RangeSlider>(Qt::Vertical);
        m_slider->setMinimum(0);
        m_slider->setMaximum(10);
        m_slider->setPrecission(50);
    }
    void cleanup()
    {
        m_slider.reset();
        // idleSliderStopsPainting and followsTheApplicationStyleSheet set an application sheet;
        // clearing it keeps later slots from inheriting it.
        qApp->setStyleSheet(QString());
    }

    void precisionSetsTheSteps()
    {
        // setPrecission replaces the visible maximum 10 with the step count 20, and each step
        // counts as one single step.
        QCOMPARE(m_slider->maximum(), 20);
        QCOMPARE(m_slider->singleStep(), 1);
        QSignalSpy changed(m_slider.get(), &RangeSlider::spanChanged);
        m_slider->setSpanValue(2, 4);
        // 2 V and 4 V divided by the 0.5 V step give steps 4 and 8.
        QCOMPARE(m_slider->internalLowerValue(), 4);
        QCOMPARE(m_slider->internalUpperValue(), 8);
        QCOMPARE(m_slider->lowerValue(), 2.0);
        QCOMPARE(m_slider->upperValue(), 4.0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toDouble(), 2.0);
        QCOMPARE(changed.at(0).at(1).toDouble(), 4.0);

        // Setting the same span again must not emit a second spanChanged.
        m_slider->setSpanValue(2, 4);
        QCOMPARE(changed.count(), 1);
    }

    void spanValuesReadBack_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("fine steps") << 0.7 << 2.9;
        // The span straddles zero with a minimum of -10, so values are measured from the minimum,
        // not from zero.
        QTest::newRow("below zero") << -0.35 << 0.35;
    }
    void spanValuesReadBack()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        RangeSlider slider;
        slider.setMaximum(10);
        slider.setMinimum(-10);
        slider.setPrecission(0.001);
        // Precision 0.001 gives steps of 0.00001, so the range of 20 spans 2 000 000 steps.
        QCOMPARE(slider.maximum(), 2000000);
        slider.setSpanValue(lower, upper);
        // At such fine steps the values must read back to within 1e-9.
        QVERIFY(qAbs(slider.lowerValue() - lower) < 1e-9);
        QVERIFY(qAbs(slider.upperValue() - upper) < 1e-9);
    }

    void spanValuesCutToTheStep_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("step");
        // 0.76 / 0.1 lies between 7 and 8 and is cut down to 7 rather than rounded up.
        QTest::newRow("between steps") << 0.76 << 7;
        QTest::newRow("just below a step") << 0.99 << 9;
        // In doubles 0.3 / 0.1 is 2.9999999999999996 and 0.7 / 0.1 is 6.999999999999999, so bare
        // truncation would land one step low; these rows expect the whole steps 3 and 7.
        QTest::newRow("whole steps despite rounding") << 0.3 << 3;
        QTest::newRow("whole steps despite rounding, upwards") << 0.7 << 7;
    }
    void spanValuesCutToTheStep()
    {
        QFETCH(double, value);
        QFETCH(int, step);
        RangeSlider slider;
        slider.setMinimum(0);
        slider.setMaximum(10);
        slider.setPrecission(10); // a step of 0.1
        QCOMPARE(slider.maximum(), 100);
        slider.setSpanValue(value, 5.0);
        QCOMPARE(slider.internalLowerValue(), step);
        QCOMPARE(slider.internalUpperValue(), 50);
    }

    void spanBounds_data()
    {
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("up");
        // On the scale 0..1000 the rows expect a span to reach at most half its own width past
        // either end: a span 600 wide may start at -300, while -500..300 (800 wide, half 400) has
        // its lower end moved to -400.
        QTest::newRow("half the span beyond the start") << -300 << 300 << -300 << 300;
        QTest::newRow("half the span beyond the end") << 800 << 1200 << 800 << 1200;
        QTest::newRow("too far beyond the start") << -500 << 300 << -400 << 300;
        // A reversed pair is stored in order; for 900, 100 the rows expect 400..600.
        QTest::newRow("reversed pair is ordered") << 700 << 300 << 300 << 700;
        QTest::newRow("reversed pair bounded by a negative half") << 900 << 100 << 400 << 600;
    }
    void spanBounds()
    {
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(int, low);
        QFETCH(int, up);
        RangeSlider slider;
        slider.setMinimum(0);
        slider.setMaximum(1000);
        slider.setSpan(lower, upper);
        QCOMPARE(slider.internalLowerValue(), low);
        QCOMPARE(slider.internalUpperValue(), up);
    }

    void sameSpanEmitsNothing()
    {
        // Internal setters take steps, so 4..8 is 2..4 V.
        m_slider->setSpan(4, 8);
        QSignalSpy changed(m_slider.get(), &RangeSlider::spanChanged);
        m_slider->setSpan(4, 8);
        // The same pair in reverse order is the same span; neither it nor repeating the lower
        // value may emit.
        m_slider->setSpan(8, 4);
        m_slider->setInternalLowerValue(4);
        QCOMPARE(changed.count(), 0);
        m_slider->setInternalUpperValue(10);
        QCOMPARE(changed.count(), 1);
        // Upper step 10 times the 0.5 V step is reported as 5 V.
        QCOMPARE(changed.at(0).at(1).toDouble(), 5.0);
    }

    void emptyScaleDividesByNothing()
    {
        // A default slider must answer 0 for both values without dividing by an empty range.
        RangeSlider fresh;
        QCOMPARE(fresh.lowerValue(), 0.0);
        QCOMPARE(fresh.upperValue(), 0.0);

        RangeSlider empty;
        empty.setMinimum(5);
        empty.setMaximum(5);
        empty.setPrecission(1);
        // Minimum and maximum both at 5 leave no steps, so the maximum becomes 0 and any requested
        // value reads back as the minimum 5.
        QCOMPARE(empty.maximum(), 0);
        empty.setSpanValue(1, 2);
        QCOMPARE(empty.lowerValue(), 5.0);
        QCOMPARE(empty.upperValue(), 5.0);

        // No step of no size.
        m_slider->setPrecission(0);
        m_slider->setPrecission(-1);
        // Zero and negative precisions are ignored, and the 20 steps from init remain.
        QCOMPARE(m_slider->maximum(), 20);
    }

    void rangeChangeRebounds()
    {
        RangeSlider slider;
        slider.setMinimum(0);
        slider.setMaximum(1000);
        // On 0..1000 the span 800..1000 is 200 wide; after the maximum drops to 500, both handles
        // are expected at 600 with one spanChanged.
        slider.setSpan(800, 1000);
        QSignalSpy changed(&slider, &RangeSlider::spanChanged);
        slider.setMaximum(500);
        QCOMPARE(slider.internalLowerValue(), 600);
        QCOMPARE(slider.internalUpperValue(), 600);
        QCOMPARE(changed.count(), 1);
    }

    void idleSliderStopsPainting()
    {
        // The application's sheet is applied to the widget once, not on each paint.
        qApp->setStyleSheet(QStringLiteral("QSlider { background: #e0e0e0; }"));
        // The sheet is set before the slider exists, and the comparison below expects the slider
        // to carry it straight after construction.
        RangeSlider slider(Qt::Vertical);
        slider.setMaximum(10);
        slider.setPrecission(50);
        slider.setSpanValue(2, 4);
        QCOMPARE(slider.styleSheet(), qApp->styleSheet());
        slider.resize(slider.sizeHint().width(), 300);
        PaintCounter paints;
        slider.installEventFilter(&paints);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        // Paints during the first exposure are discarded; only those while the slider sits idle
        // for a second count.
        paints.count = 0;
        QTest::qWait(1000);
        // Fewer than ten paints per idle second are allowed, and the count is shown on failure.
        QVERIFY2(paints.count < 10, qPrintable(QString::number(paints.count)));
    }

    void followsTheApplicationStyleSheet()
    {
        m_slider->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_slider.get()));
        const QString sheet = QStringLiteral("QSlider { background: #202020; }");
        qApp->setStyleSheet(sheet);
        // QTRY_COMPARE keeps polling, so the slider may take up the new sheet, and its removal,
        // later than the call that set it.
        QTRY_COMPARE(m_slider->styleSheet(), sheet);
        qApp->setStyleSheet(QString());
        QTRY_COMPARE(m_slider->styleSheet(), QString());
    }

    void pressIgnoredWithTwoButtonsOrAnEmptyScale()
    {
        m_slider->resize(120, 300);
        m_slider->setSpan(4, 8);
        const QPoint point = handleRect(RangeSliderPrivate::UpperHandle).center();
        // Pressing with both left and right held must be left unaccepted and must not mark the
        // upper handle as pressed.
        QVERIFY(!sendMouse(m_slider.get(), QEvent::MouseButtonPress, point, Qt::LeftButton,
                           Qt::LeftButton | Qt::RightButton));
        QCOMPARE(m_slider->d->upperPressed, QStyle::SC_None);

        RangeSlider empty(Qt::Vertical);
        // With maximum 0 there is no scale to press on, so even a plain left press is ignored.
        empty.setMaximum(0);
        empty.resize(120, 300);
        QVERIFY(!sendMouse(&empty, QEvent::MouseButtonPress, point, Qt::LeftButton,
                           Qt::LeftButton));
    }

    void dragUnlinkedHandle()
    {
        // Unlinked, moving the upper handle 40 px up raises only its value, and the lower one
        // stays at step 4.
        showAt(4, 8);
        QSignalSpy changed(m_slider.get(), &RangeSlider::spanChanged);
        const QPoint start = handleRect(RangeSliderPrivate::UpperHandle).center();
        press(m_slider.get(), start);
        move(m_slider.get(), start - QPoint(0, 40));
        release(m_slider.get(), start - QPoint(0, 40));
        QVERIFY(m_slider->internalUpperValue() > 8);
        QCOMPARE(m_slider->internalLowerValue(), 4);
        QVERIFY(changed.count() >= 1);
    }

    void lowerHandleStopsAtTheUpper()
    {
        showAt(4, 8);
        const QPoint start = handleRect(RangeSliderPrivate::LowerHandle).center();
        press(m_slider.get(), start);
        // Dragging the lower handle to the very top is expected to stop at the upper handle,
        // leaving both at step 8.
        move(m_slider.get(), QPoint(start.x(), 0));
        release(m_slider.get(), QPoint(start.x(), 0));
        QCOMPARE(m_slider->internalLowerValue(), 8);
        QCOMPARE(m_slider->internalUpperValue(), 8);
    }

    void linkIconTogglesWithoutMovingTheSpan()
    {
        // Steps of 0.01 V: finer than the pointer's jitter.
        m_slider->setPrecission(1);
        // With steps of 0.01 V, 0..10 holds 1000 steps, so a one-pixel slip over a handle would
        // change the span; no change is expected.
        showAt(200, 400);
        // The grab paints the slider, and linkRect is read only after it.
        const QImage unlinked = m_slider->grab().toImage();
        const QRect link = m_slider->d->linkRect;
        QVERIFY(!link.isEmpty());
        // The unlinked icon shows magenta at its centre, and the linked one cyan below.
        QCOMPARE(unlinked.pixelColor(link.center()), QColor(Qt::magenta));

        QSignalSpy changed(m_slider.get(), &RangeSlider::spanChanged);
        press(m_slider.get(), link.center());
        // The one-pixel move between press and release must still count as a click on the icon,
        // toggling the link without emitting spanChanged.
        move(m_slider.get(), link.center() + QPoint(1, 1));
        release(m_slider.get(), link.center() + QPoint(1, 1));
        QVERIFY(m_slider->d->linked);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_slider->grab().toImage().pixelColor(link.center()), QColor(Qt::cyan));

        // A second click on the icon unlinks again.
        press(m_slider.get(), link.center());
        release(m_slider.get(), link.center());
        QVERIFY(!m_slider->d->linked);
    }

    void linkedHandlesMoveSymmetrically()
    {
        showAt(4, 8);
        // Painted once so that linkRect holds the icon's place before it is clicked.
        m_slider->grab();
        const QPoint link = m_slider->d->linkRect.center();
        press(m_slider.get(), link);
        release(m_slider.get(), link);
        QVERIFY(m_slider->d->linked);

        const QPoint start = handleRect(RangeSliderPrivate::UpperHandle).center();
        press(m_slider.get(), start);
        move(m_slider.get(), start - QPoint(0, 40));
        release(m_slider.get(), start - QPoint(0, 40));
        QVERIFY(m_slider->internalUpperValue() > 8);
        // Linked handles mirror each other about the span's middle, so lower plus upper stays 4 +
        // 8 = 12.
        QCOMPARE(m_slider->internalLowerValue() + m_slider->internalUpperValue(), 12);
    }

    void spanModeDragsTheWholeSpan()
    {
        showAt(4, 8);
        m_slider->setDisplayMode(RangeSlider::SpanMode);
        const QRect upper = handleRect(RangeSliderPrivate::UpperHandle);
        const QRect lower = handleRect(RangeSliderPrivate::LowerHandle);
        // Half way between the handle centres lies the span itself, which in SpanMode is the part
        // to drag.
        const QPoint start((upper.center().x()), (upper.center().y() + lower.center().y()) / 2);
        press(m_slider.get(), start);
        move(m_slider.get(), start - QPoint(0, 40));
        release(m_slider.get(), start - QPoint(0, 40));
        QVERIFY(m_slider->internalLowerValue() > 4);
        // The whole span moves up and keeps its width of 4 steps.
        QCOMPARE(m_slider->internalUpperValue() - m_slider->internalLowerValue(), 4);
    }

    void handlesOnEachOtherPartDownwards()
    {
        // With both handles on step 8 the press lands on both; dragging down is expected to move
        // the lower one and leave the upper at 8.
        showAt(8, 8);
        const QPoint start = handleRect(RangeSliderPrivate::UpperHandle).center();
        press(m_slider.get(), start);
        move(m_slider.get(), start + QPoint(0, 40));
        release(m_slider.get(), start + QPoint(0, 40));
        QVERIFY(m_slider->internalLowerValue() < 8);
        QCOMPARE(m_slider->internalUpperValue(), 8);
    }

    void keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("up");
        // The arrow keys move the lower handle one step at a time, Home sends it to 0, and End
        // sends the upper handle to the maximum 20.
        QTest::newRow("up moves the lower handle up") << int(Qt::Key_Up) << 5 << 8;
        QTest::newRow("down moves it down") << int(Qt::Key_Down) << 3 << 8;
        QTest::newRow("home: lower to the minimum") << int(Qt::Key_Home) << 0 << 8;
        QTest::newRow("end: upper to the maximum") << int(Qt::Key_End) << 4 << 20;
    }
    void keyboard()
    {
        QFETCH(int, key);
        QFETCH(int, low);
        QFETCH(int, up);
        m_slider->setSpan(4, 8);
        QTest::keyClick(m_slider.get(), Qt::Key(key));
        QCOMPARE(m_slider->internalLowerValue(), low);
        QCOMPARE(m_slider->internalUpperValue(), up);
    }

    void keyboardLowerStopsAtTheUpper()
    {
        m_slider->setSpan(6, 8);
        // Five steps up from 6 would reach 11, but the lower handle halts at the upper one on 8.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(m_slider.get(), Qt::Key_Up);
        QCOMPARE(m_slider->internalLowerValue(), 8);
        QCOMPARE(m_slider->internalUpperValue(), 8);
    }

    void iconsFollowTheTheme()
    {
        // Pixel (6, 6) of the linked icon stands for its colour: cyan under the theme the cache
        // holds at this point.
        QCOMPARE(m_slider->d->linkedIcon.toImage().pixelColor(6, 6), QColor(Qt::cyan));
        Options options = load_from_cache();
        options.color_theme = 0;
        // Saving color_theme 0 and then sending a StyleChange event is expected to rebuild the
        // icons in green (0, 128, 0).
        save_to_cache(options);
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(m_slider.get(), &styleChange);
        QCOMPARE(m_slider->d->linkedIcon.toImage().pixelColor(6, 6), QColor(0, 128, 0));
        options.color_theme = 1;
        // Theme 1 is saved back before leaving, so the change does not outlast this slot.
        save_to_cache(options);
    }

    // The strip is 75 px wide unless its labels need more.
    void sizeHintAddsTheLabelStrip()
    {
        // A plain slider with ticks below is the reference that the label strip's width is added
        // to.
        QSlider plain(Qt::Vertical);
        plain.setTickPosition(QSlider::TicksBelow);
        QFont font = m_slider->font();
        font.setPixelSize(8);
        m_slider->setFont(font);
        // An 8 px font fits within the 75 px strip, so the hint is exactly the plain one plus 75
        // px of width.
        QCOMPARE(m_slider->sizeHint(), plain.sizeHint() + QSize(75, 0));
        font.setPixelSize(24);
        m_slider->setFont(font);
        // A 24 px font needs more than 75 px, which widens the hint but leaves its height alone.
        QVERIFY(m_slider->sizeHint().width() > plain.sizeHint().width() + 75);
        QCOMPARE(m_slider->sizeHint().height(), plain.sizeHint().height());
    }

    void labelsClearOfTheLinkIcon_data()
    {
        QTest::addColumn<int>("pointSize"); // 0: the application's font
        QTest::addColumn<QString>("dimension");
        QTest::newRow("application font") << 0 << "V";
        QTest::newRow("large font") << 10 << "V";
        QTest::newRow("large font, Russian") << 10 << QString::fromUtf8("\xD0\x92");
        QTest::newRow("larger still") << 14 << "V";
    }

    // However large the font, a slider at its hinted width keeps the labels whole within it and
    // the upper one, on the link icon's row, clear of the icon. The generator's scale: ±10 V.
    // The labels are found in a picture of the slider by their own colour.
    void labelsClearOfTheLinkIcon()
    {
        QFETCH(int, pointSize);
        QFETCH(QString, dimension);
        RangeSlider slider(Qt::Vertical);
        QPalette palette = slider.palette();
        // Black background and magenta text make the labels' ink easy to pick out by colour.
        palette.setColor(QPalette::Window, Qt::black);
        palette.setColor(QPalette::Text, Qt::magenta);
        slider.setPalette(palette);
        slider.setAutoFillBackground(true);
        if (pointSize > 0) {
            QFont font = slider.font();
            font.setPointSize(pointSize);
            font.setBold(true);
            slider.setFont(font);
        }
        slider.setMinimum(-10);
        slider.setMaximum(10);
        slider.setPrecission(50);
        slider.setDimension(dimension);
        // The slider is sized at its hinted width, the width under test, and 300 px high.
        slider.resize(slider.sizeHint().width(), 300);
        // One line height sets how far above and below the icon the scan reaches, and the margins
        // around the lone label picture.
        const int line = slider.fontMetrics().height();
        // Both the full scale ±10 V and a narrow span ±1 V are drawn, giving labels with different
        // text.
        for (const auto &[lower, upper] : {std::pair(-10.0, 10.0), std::pair(-1.0, 1.0)}) {
            slider.setSpanValue(lower, upper);
            // Converting to RGB32 gives every pixel a plain colour for isInk, whatever format grab
            // returns.
            const QImage picture = slider.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRect link = slider.d->linkRect;
            QVERIFY(!link.isEmpty());
            const auto ink = [&picture](int x, int y) { return isInk(picture.pixelColor(x, y)); };
            // On the icon's row, the upper label shows whole, its ink ending more than two
            // pixels before the icon (drawn in the labels' colour too) begins.
            int left = picture.width();
            int right = -1;
            // Rows run from a line above the icon to a line below it, clipped to the picture, and
            // columns stop at the icon's left edge.
            for (int y = std::max(0, link.top() - line);
                 y <= std::min(picture.height() - 1, link.bottom() + line); ++y) {
                for (int x = 0; x < link.left(); ++x) {
                    if (ink(x, y)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            // labelText gives the text the slider shows for a value, here the upper one.
            const QString text = slider.d->labelText(upper);
            const int whole = slider.fontMetrics().tightBoundingRect(text).width();
            // right - left + 1 pixels of ink were found; the check allows one pixel less than the
            // text's tight width.
            QVERIFY2(right - left + 2 >= whole,
                     qPrintable(QStringLiteral("%1 px of \"%2\" shown, %3 px wide")
                                        .arg(right - left + 1)
                                        .arg(text)
                                        .arg(whole)));
            // right + 3 < link.left() means at least three clear columns between the label's last
            // ink and the icon.
            QVERIFY2(right + 3 < link.left(),
                     qPrintable(QStringLiteral("label ends at %1, icon starts at %2")
                                        .arg(right)
                                        .arg(link.left())));

            // The lower label lies inside the slider: the lowest band of ink left of the icon
            // is as wide and as high as the label's text drawn whole on a picture of its own,
            // so no edge of the slider cuts it.
            const QString lowerText = slider.d->labelText(lower);
            // At the slider's resolution, which sizes the font's points as the slider does.
            QImage alone(slider.fontMetrics().horizontalAdvance(lowerText) + 2 * line, 3 * line,
                         QImage::Format_RGB32);
            // logicalDpi is in dots per inch and an inch is 0.0254 m, so 96 dpi gives about 3780
            // dots per metre, sizing points here as on the slider.
            alone.setDotsPerMeterX(qRound(slider.logicalDpiX() / 0.0254));
            alone.setDotsPerMeterY(qRound(slider.logicalDpiY() / 0.0254));
            alone.fill(Qt::black);
            {
                QPainter painter(&alone);
                painter.setFont(slider.font());
                painter.setPen(Qt::magenta);
                painter.drawText(alone.rect(), Qt::AlignCenter, lowerText);
            }
            // The ink box of the label drawn whole, to compare with what the slider shows.
            const QRect drawn = inkIn(alone, alone.rect());
            // Scanning from the bottom up, the first row with ink left of the icon ends the lowest
            // label.
            int bottom = picture.height() - 1;
            while (bottom >= 0 && inkIn(picture, QRect(0, bottom, link.left(), 1)).isEmpty())
                --bottom;
            int top = bottom;
            // Up to three rows with no ink, which part the lower label from the upper.
            while (top > 0 && !inkIn(picture, QRect(0, top - 3, link.left(), 3)).isEmpty())
                --top;
            const QRect shown = inkIn(picture, QRect(0, top, link.left(), bottom - top + 1));
            // The band must exist and match the lone drawing within one pixel each way; a label
            // cut by an edge of the slider would come out smaller.
            QVERIFY2(bottom >= 0 && std::abs(shown.width() - drawn.width()) <= 1
                             && std::abs(shown.height() - drawn.height()) <= 1,
                     qPrintable(QStringLiteral("\"%1\": %2 x %3 px of ink at %4, %5; %6 x %7 "
                                               "drawn whole")
                                        .arg(lowerText)
                                        .arg(shown.width())
                                        .arg(shown.height())
                                        .arg(shown.x())
                                        .arg(shown.y())
                                        .arg(drawn.width())
                                        .arg(drawn.height())));
        }
    }

private:
    // The labels' magenta, where the black around them leaves it clear enough to count.
    static bool isInk(const QColor &pixel)
    {
        // Pure magenta is (255, 0, 255); blending with black darkens edge pixels, and these limits
        // take only those still clearly magenta, while cyan, with its full green, never counts.
        return pixel.red() > 100 && pixel.blue() > 100 && pixel.green() < 60;
    }

    // The bounding box of the labels' ink within area of picture; empty where there is none.
    static QRect inkIn(const QImage &picture, const QRect &area)
    {
        // A null QRect united with a one-pixel rectangle yields that pixel, so the box starts
        // empty and grows pixel by pixel.
        QRect box;
        // The area is clipped to the picture first, so callers may pass rows above the top, as the
        // three-row probe near the top does.
        const QRect inside = area & picture.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (isInk(picture.pixelColor(x, y)))
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    // Shows the shared slider at 140 x 300 on the given steps and waits until it is exposed, so
    // geometry and painting are in place before mouse events arrive.
    void showAt(int lower, int upper)
    {
        m_slider->setSpan(lower, upper);
        m_slider->resize(140, 300);
        m_slider->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_slider.get()));
    }

    // Asks the slider's style where the given handle lies, using the option the private part fills
    // for that handle, so events can aim at its centre.
    QRect handleRect(RangeSliderPrivate::SpanHandle handle) const
    {
        QStyleOptionSlider option;
        m_slider->d->initStyleOption(&option, handle);
        return m_slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                 QStyle::SC_SliderHandle, m_slider.get());
    }

    // Owned here, so init and cleanup can build and destroy a fresh slider for every slot.
    std::unique_ptr<RangeSlider> m_slider;
};

QTEST_MAIN(TestRangeSlider)
#include "rangeslidertest.moc"
