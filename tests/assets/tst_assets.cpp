/*
 * A Qt Test suite for the program's bundled resources: the four theme style sheets, the fonts they
 * name, the icon files and how styled widgets look under each sheet. initTestCase registers the
 * assets and fonts before any slot runs. Small helpers read sheets and files as UTF-8, gather
 * regex captures into sets, check that an icon draws visible pixels and measure colour contrast.
 * Any slot that installs a sheet on qApp resets it to an empty sheet afterwards so the next slot
 * starts unstyled.
 */
#include "assets/assets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

namespace {

// Each name is read as ":/stylesheets/<name>.theme" by sheet(); the per-sheet loops and data rows
// iterate over all four.
const char *const kSheets[] = {"dark", "dark_large", "light", "light_large"};

// Base names of control icons; everyIconRenders expands each into a dark and a light path, and all
// but four of them also into an unthemed ":/icons/control/" path.
const QStringList kControl = {"arrow_down",
                              "arrow_minus",
                              "arrow_plus",
                              "arrow_up",
                              "auto_start_mode",
                              "channel1_label",
                              "channel2_label",
                              "channel3_label",
                              "close",
                              "cursor_settings",
                              "delayed_start_mode",
                              "expand_arrow",
                              "export",
                              "fullscreen",
                              "graph_zoom_out",
                              "hcursor_1",
                              "hcursor_2",
                              "ic_check",
                              "ic_close",
                              "immediate_start_mode",
                              "linked_range_slider",
                              "measurment",
                              "normal_start_mode",
                              "on_trigger_start_mode",
                              "power",
                              "save_picture",
                              "settings",
                              "single_start_mode",
                              "stop",
                              "time_label",
                              "trigger_label",
                              "unlinked_range_slider",
                              "vcursor_1",
                              "vcursor_2"};
// Base names under multimeter_functions, expanded per theme and also checked unthemed.
const QStringList kMeter = {"2wire_resistance",    "4wire_resistance", "alternating_current",
                            "alternating_voltage", "continuity",       "direct_current",
                            "direct_voltage",      "frequency",        "period"};
// Base names under standard_functions, expanded per theme and also checked unthemed.
const QStringList kFunctions = {"awg",
                                "gaussian_noise",
                                "haversine",
                                "level",
                                "negative_ramp",
                                "positive_ramp",
                                "pseudorandom_binary_sequence",
                                "pulse",
                                "ramp_up",
                                "rectangular",
                                "sine",
                                "square",
                                "triangular",
                                "uniform_noise"};
// Base names under triggers; only trigger_edge_falling is also checked as an unthemed path.
const QStringList kTriggers = {"trigger_edge_falling",
                               "trigger_edge_rising",
                               "trigger_impulse_falling",
                               "trigger_impulse_rising",
                               "trigger_interval_falling",
                               "trigger_interval_rising",
                               "trigger_rand",
                               "trigger_rate",
                               "trigger_window"};

// Returns an empty string when the resource cannot be opened, so callers can test emptiness;
// installing that empty result on qApp simply clears styling.
QString sheet(const char *name)
{
    QFile file(QStringLiteral(":/stylesheets/%1.theme").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Same read-or-empty rule as sheet() for any path, so it serves both resource files and source
// files on disk.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Adds capture group 1 of every non-overlapping match to the set, so a path named many times is
// kept once.
void collect(const QRegularExpression &pattern, const QString &text, QSet<QString> &into)
{
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        into << it.next().captured(1);
}

// The other theme's file of a themed resource path, empty for a path outside the two sets.
QString otherTheme(const QString &path)
{
    // The grey drawings for disabled buttons: each set has its own, and a form may name the dark
    // set's (as the power supply's output switch does).
    if (path.contains(QLatin1String("_dis.")))
        return {};
    // 13 is the length of ":/icons/dark/", so ":/icons/dark/control/close.svg" becomes
    // ":/icons/light/control/close.svg".
    if (path.startsWith(QLatin1String(":/icons/dark/")))
        return QStringLiteral(":/icons/light/") + path.mid(13);
    // 14 is the length of ":/icons/light/".
    if (path.startsWith(QLatin1String(":/icons/light/")))
        return QStringLiteral(":/icons/dark/") + path.mid(14);
    return {};
}

// Going through QIcon at 24x24 lets SVG, PNG, GIF and ICO share one check; a null pixmap (missing
// or unreadable file) fails, and so does an image that loads but is fully transparent.
bool rendersSomething(const QString &path)
{
    const QPixmap pixmap = QIcon(path).pixmap(24, 24);
    if (pixmap.isNull())
        return false;
    const QImage image = pixmap.toImage();
    // Stops at the first pixel with any alpha, so only an entirely empty drawing is scanned to the
    // end.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// Relative luminance: each 8-bit channel is scaled to 0..1 and linearised (a linear segment below
// 0.03928, a 2.4 power curve above), then weighted; white gives 1.0, black 0.0, and alpha is
// ignored.
double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb))
            + 0.0722 * channel(qBlue(rgb));
}

// Ratio of the lighter to the darker luminance, each plus 0.05, so argument order does not matter;
// it runs from 1 for equal colours to 21 for white on black (1.05 / 0.05).
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The strongest contrast between the painted name of index and its row's ground: the
// ground is the commonest colour where the name is drawn, the name its most distant pixel.
double nameContrast(QAbstractItemView *view, const QModelIndex &index, const QString &name)
{
    // Grabs the viewport as painted now, so a selection made just before the call is in the
    // picture.
    const QImage picture = view->viewport()->grab().toImage();
    const QRect cell = view->visualRect(index);
    // The name is assumed to start after the icon plus an 8 px gap; 16 px stands in for the icon
    // when the view reports no valid icon size.
    const int iconWidth = view->iconSize().isValid() ? view->iconSize().width() : 16;
    QRect text(cell.left() + iconWidth + 8, cell.top(), view->fontMetrics().horizontalAdvance(name),
               cell.height());
    // Clipping keeps the scan inside both the cell and the grabbed image; an empty result gives
    // 0.0, which fails the caller's 3.0 threshold.
    text = text.intersected(cell).intersected(picture.rect());
    if (text.isEmpty())
        return 0.0;
    // QMap keeps colours in key order, and the strict comparison below keeps the first maximum, so
    // a tie in count goes to the lowest colour value.
    QMap<QRgb, int> counts;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            ++counts[picture.pixel(x, y)];
    // firstKey is defined here because a non-empty rectangle put at least one pixel into counts.
    QRgb ground = counts.firstKey();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    // Starting at 1.0, the ratio of a colour with itself, means an area of one flat colour scores
    // 1.0.
    double best = 1.0;
    // The maximum over every colour present, anti-aliased edge pixels included, so the name's
    // strongest stroke decides the score.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = qMax(best, contrast(it.key(), ground));
    return best;
}

} // namespace

// Qt Test runs the private slots in declaration order, calling a slot once per row when it has a
// _data companion.
class TestAssets : public QObject
{
    Q_OBJECT
private slots:
    // In the order start-up keeps: the faces are there before any sheet asks for them.
    void initTestCase()
    {
        initPraluneAssets();
        QVERIFY(registerPraluneFonts());
    }

    // Dark and dark large share one colour list, as do light and light large; the large sheets
    // differ only in marker size (24 against 18) and base font (10pt against 8pt). The last entry
    // in each list is a path fragment, checked the same way as the colours.
    void sheetsHoldTheirTheme_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QString>("markerSize");
        QTest::addColumn<QString>("baseFont");
        const QStringList dark = {"#535353", "#444444", "#ffffff", "#b3b3b3", "#646474",
                                  "#FFFF00", "#FF00FF", "#00FF00", "#545454", "icons/dark/"};
        const QStringList light = {"#ffffff", "#212121", "#b0b0c0", "#9797A6", "#CACAD9",
                                   "#F44336", "#2196F3", "#4DBD33", "#bbdefb", "icons/light/"};
        QTest::newRow("dark") << "dark" << dark << "18"
                              << "8pt";
        QTest::newRow("dark large") << "dark_large" << dark << "24"
                                    << "10pt";
        QTest::newRow("light") << "light" << light << "18"
                               << "8pt";
        QTest::newRow("light large") << "light_large" << light << "24"
                                     << "10pt";
    }

    void sheetsHoldTheirTheme()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, colours);
        QFETCH(QString, markerSize);
        QFETCH(QString, baseFont);
        const QString text = sheet(name.toLatin1().constData());
        QVERIFY2(!text.isEmpty(), qPrintable(name));
        QVERIFY(!text.contains(QLatin1Char('@')));
        for (const QString &colour : colours)
            QVERIFY2(text.contains(colour, Qt::CaseInsensitive), qPrintable(colour));
        // Exact text match, so the sheet must write one space after the colon and end with a
        // semicolon.
        QVERIFY(text.contains("qproperty-markerSize: " + markerSize + ";"));
        QVERIFY(text.contains("font-size: " + baseFont + ";"));
        for (const char *property :
             {"qproperty-normalBackgroundColor", "qproperty-focusedBackgroundColor",
              "qproperty-pressedBackgroundColor", "qproperty-disabledBackgroundColor"})
            QVERIFY(text.contains(QLatin1String(property)));
        QVERIFY(text.contains("VekDimensionSpinBox QComboBox"));
        // The other theme's arrow must not leak in.
        const QString other = name.startsWith("dark") ? "icons/light/" : "icons/dark/";
        QVERIFY(!text.contains(other));
    }

    // The "main" and "topToolBar" properties are set so the sheets' property selectors apply; the
    // bar must end up exactly 32 px high with a 32 px minimum. The page lives on the stack, so
    // each sheet gets a fresh one.
    void sheetsApplyToWidgets()
    {
        for (const char *name : kSheets) {
            qApp->setStyleSheet(sheet(name));
            QWidget page;
            page.setProperty("main", true);
            auto *layout = new QVBoxLayout(&page);
            auto *bar = new QWidget;
            bar->setProperty("topToolBar", true);
            layout->addWidget(bar);
            auto *spin = new QSpinBox;
            layout->addWidget(spin);
            page.resize(300, 200);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            QCOMPARE(bar->height(), 32);
            QCOMPARE(bar->minimumHeight(), 32);
        }
        // Cleared so later slots do not inherit the last sheet; a failed QCOMPARE above returns
        // before this line.
        qApp->setStyleSheet(QString());
    }

    // A plain check box must still show whether it is checked under every sheet.
    void sheetsShowCheckMarks()
    {
        for (const char *name : kSheets) {
            qApp->setStyleSheet(sheet(name));
            QCheckBox box(QStringLiteral("Minimum T"));
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            // Any pixel difference between the two grabs passes, so the check mark only has to
            // change the drawing somehow.
            const QImage unchecked = box.grab().toImage();
            box.setChecked(true);
            const QImage checked = box.grab().toImage();
            QVERIFY2(checked != unchecked, name);
        }
        qApp->setStyleSheet(QString());
    }

    // Each sheet names its faces; the program carries them, so none falls back to another.
    void sheetsFindTheirFonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        for (const char *name : kSheets) {
            // Only dark_large rows expect bold text; the other three sheets expect regular weight
            // for all three widgets.
            const bool boldSheet = qstrcmp(name, "dark_large") == 0;
            QTest::addRow("%s text", name) << name << "text"
                                           << "Source Code Pro" << boldSheet;
            QTest::addRow("%s header", name) << name << "header"
                                             << "Source Sans Pro Semibold" << boldSheet;
            QTest::addRow("%s line edit", name) << name << "edit"
                                                << "Source Sans Pro Semibold" << boldSheet;
        }
    }

    void sheetsFindTheirFonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, widget);
        QFETCH(QString, family);
        QFETCH(bool, bold);
        qApp->setStyleSheet(sheet(name.toLatin1().constData()));
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        QWidget *shown = nullptr;
        if (widget == QLatin1String("edit")) {
            shown = new QLineEdit(QStringLiteral("Arrangement"));
        } else {
            auto *label = new QLabel(QStringLiteral("Found modules"));
            // A plain label also gets the property, set to false, so only the "header" row matches
            // the header selector.
            label->setProperty("header", widget == QLatin1String("header"));
            shown = label;
        }
        layout->addWidget(shown);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Read after the window is exposed so the sheet has been applied; QFontInfo reports the
        // family actually matched, which differs from the requested one on fallback.
        const QFontInfo info(shown->font());
        // Cleared before the checks because a failing QVERIFY returns at once and would otherwise
        // leave the sheet installed.
        qApp->setStyleSheet(QString());
        QVERIFY2(info.family().compare(family, Qt::CaseInsensitive) == 0,
                 qPrintable(info.family()));
        QCOMPARE(info.bold(), bold);
    }

    void everyIconRenders()
    {
        QStringList paths;
        const QList<QPair<QString, QStringList>> folders = {{"control", kControl},
                                                            {"multimeter_functions", kMeter},
                                                            {"standard_functions", kFunctions},
                                                            {"triggers", kTriggers}};
        int disabled = 0;
        // For each theme, folder and name the plain SVG is always listed, and its "_dis" variant
        // only when that file exists.
        for (const QString theme : {"dark", "light"}) {
            for (const auto &folder : folders) {
                for (const QString &name : folder.second) {
                    paths << QStringLiteral(":/icons/%1/%2/%3.svg").arg(theme, folder.first, name);
                    const QString dis = QStringLiteral(":/icons/%1/%2/%3_dis.svg")
                                                .arg(theme, folder.first, name);
                    if (QFile::exists(dis)) {
                        paths << dis;
                        ++disabled;
                    }
                }
            }
        }
        // 104 disabled variants in total across both themes; adding or removing one changes this
        // count.
        QCOMPARE(disabled, 2 * 52);
        // Four control names are left out of the unthemed list, so only their themed files are
        // checked.
        for (const QString &name : kControl) {
            if (name != "linked_range_slider" && name != "unlinked_range_slider"
                && name != "measurment" && name != "expand_arrow")
                paths << ":/icons/control/" + name + ".svg";
        }
        for (const QString &name : kMeter)
            paths << ":/icons/multimeter_functions/" + name + ".svg";
        for (const QString &name : kFunctions)
            paths << ":/icons/standard_functions/" + name + ".svg";
        paths << ":/icons/triggers/trigger_edge_falling.svg"
              << ":/icons/error.svg"
              << ":/icons/success.svg"
              << ":/icons/expand_arrow.svg"
              << ":/icons/Quick Mode On-50.png"
              << ":/icons/radiobutton/radiobutton_checked.svg"
              << ":/icons/radiobutton/radiobutton_unchecked.svg"
              << ":/images/corvantaLogo.svg"
              << ":/images/bottom-shadow-border.png"
              << ":/icons/pralune.ico";
        // Six check box PNG states, each listed by name.
        for (const char *box :
             {"checkbox_checked", "checkbox_checked_hover", "checkbox_checked_pressed",
              "checkbox_unchecked", "checkbox_unchecked_hover", "checkbox_unchecked_pressed"})
            paths << QStringLiteral(":/icons/checkbox/%1.png").arg(QLatin1String(box));
        // The failure message is the path of the first icon that draws nothing.
        for (const QString &path : qAsConst(paths))
            QVERIFY2(rendersSomething(path), qPrintable(path));
    }

    // Every resource path the sheets, the forms and the code of the shell and the views name
    // exists, and a themed one exists in both sets; a missing icon would show as an empty
    // button with no error anywhere.
    void everyUsedIconExists()
    {
        QSet<QString> absolute; // ":/icons/...", ":/images/..."
        QSet<QString> themed; // "control/close.svg": under ":/icons/dark/" and ":/icons/light/"
        // Gathers every url(...) target from the four sheets into absolute.
        const QRegularExpression sheetUrl(QStringLiteral("url\\((:/[^)]+)\\)"));
        for (const char *name : kSheets)
            collect(sheetUrl, sheet(name), absolute);

        // Any ":/icons/" or ":/images/" path ending in one of four extensions; stopping at a
        // quote, angle bracket, '%' or ')' ends the match at a string, XML tag, format placeholder
        // or url() boundary.
        const QRegularExpression literal(
                QStringLiteral("(:/(?:icons|images)/[^\"<>%)]+\\.(?:svg|png|gif|ico))"));
        // A quoted path starting with one of the four themed folders is stored without a theme
        // prefix and expanded into both sets below.
        const QRegularExpression relative(
                QStringLiteral("\"((?:control|multimeter_functions|standard_functions|triggers)/"
                               "[\\w-]+\\.svg)\""));
        // An iconPath("x.svg") call names a control icon, so its capture is stored as
        // "control/x.svg".
        const QRegularExpression controlName(QStringLiteral("iconPath\\(\"([\\w-]+\\.svg)\"\\)"));
        int files = 0;
        for (const char *folder : {"ui", "views"}) {
            // PRALUNE_SOURCE_DIR comes from the build; ui and views are walked recursively,
            // reading only .ui, .cpp and .h files.
            QDirIterator it(QStringLiteral(PRALUNE_SOURCE_DIR "/") + QLatin1String(folder),
                            {"*.ui", "*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString text = readAll(it.next());
                ++files;
                collect(literal, text, absolute);
                collect(relative, text, themed);
                QSet<QString> names;
                collect(controlName, text, names);
                for (const QString &name : qAsConst(names))
                    themed << QStringLiteral("control/") + name;
            }
        }
        // The scan itself must have found what is known to be there.
        QVERIFY(files > 20);
        QVERIFY(absolute.contains(":/icons/pralune.ico"));
        QVERIFY(absolute.contains(":/icons/dark/control/expand_arrow.svg"));
        QVERIFY(themed.contains("control/close.svg"));
        QVERIFY(themed.contains("control/linked_range_slider.svg"));

        // Each themed name becomes one path per theme, so both sets are checked for it.
        for (const QString &name : qAsConst(themed))
            absolute << ":/icons/dark/" + name << ":/icons/light/" + name;
        for (const QString &path : qAsConst(absolute)) {
            QVERIFY2(QFile::exists(path), qPrintable(path));
            const QString other = otherTheme(path);
            // A path outside the two sets, or a "_dis" drawing, has no required counterpart;
            // otherwise the other theme's file must exist too.
            QVERIFY2(other.isEmpty() || QFile::exists(other), qPrintable(other));
        }
    }

    // Buttons shown disabled draw their own grey icon in the dark set: the pinned frame's two
    // buttons when its view is in error, and the power supply's output switch.
    void disabledDarkIcons_data()
    {
        QTest::addColumn<QString>("name");
        // One row for each of the three named control icons.
        for (const char *name : {"close", "fullscreen", "power"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void disabledDarkIcons()
    {
        QFETCH(QString, name);
        const QString normal = ":/icons/dark/control/" + name + ".svg";
        const QString disabled = ":/icons/dark/control/" + name + "_dis.svg";
        QVERIFY(rendersSomething(disabled));
        // Byte comparison of the two files, so the disabled drawing must be a different file
        // rather than a copy of the normal one.
        QVERIFY(readAll(disabled) != readAll(normal));
    }

    // Qt's own file dialog (the only one on this platform) shows the names it lists in every
    // sheet, picked or not: in its detail tree, its list and its side bar.
    void fileDialogShowsNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("selected");
        // Four sheets, three views, each with and without a selection: 24 rows.
        for (const char *name : kSheets) {
            for (const char *view : {"treeView", "listView", "sidebar"}) {
                QTest::addRow("%s %s", name, view) << name << view << false;
                QTest::addRow("%s %s selected", name, view) << name << view << true;
            }
        }
    }

    void fileDialogShowsNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, view);
        QFETCH(bool, selected);
        // A fresh folder with one known file gives the dialog a predictable entry to find and
        // measure.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString fileName = QStringLiteral("waveform_probe.csv");
        const QString filePath = QDir(folder.path()).filePath(fileName);
        QFile file(filePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("0;1\n");
        file.close();

        qApp->setStyleSheet(sheet(name.toLatin1().constData()));
        QFileDialog dialog(nullptr, QStringLiteral("Save data"), folder.path(),
                           QStringLiteral("Text files (*.csv)"));
        // Only Qt's own dialog has child views named "treeView", "listView" and "sidebar" for
        // findChild to locate.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The side bar lists only the temporary folder, so its row 0 is that folder.
        dialog.setSidebarUrls({QUrl::fromLocalFile(folder.path())});
        // Detail mode shows the tree and List mode the list; the sidebar rows use Detail mode.
        dialog.setViewMode(view == QLatin1String("listView") ? QFileDialog::List
                                                             : QFileDialog::Detail);
        dialog.resize(700, 450);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        auto *items = dialog.findChild<QAbstractItemView *>(view);
        QVERIFY(items);
        QModelIndex index;
        QString shown;
        if (view == QLatin1String("sidebar")) {
            index = items->model()->index(0, 0);
            // The side bar labels the folder by its last path component, not its full path.
            shown = QFileInfo(folder.path()).fileName();
        } else {
            auto *model = qobject_cast<QFileSystemModel *>(items->model());
            QVERIFY(model);
            // QFileSystemModel fills in on another thread, so this retries until the file has an
            // index and a laid-out cell.
            QTRY_VERIFY(model->index(filePath).isValid()
                        && items->visualRect(model->index(filePath)).isValid());
            index = model->index(filePath);
            shown = fileName;
        }
        QVERIFY(index.isValid());
        QCOMPARE(index.data().toString(), shown);
        if (selected)
            items->selectionModel()->select(
                    index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            items->selectionModel()->clearSelection();
        QVERIFY(items->isVisible());
        const double seen = nameContrast(items, index, shown);
        qApp->setStyleSheet(QString());
        // The name must reach at least 3:1 contrast against its row's ground.
        QVERIFY2(seen >= 3.0, qPrintable(QString::number(seen)));
    }

    void busyIndicatorAnimates()
    {
        QImageReader reader(QStringLiteral(":/icons/busy-indicator.gif"));
        // The GIF must report animation, hold more than one frame, and show different pixels in
        // its first two frames.
        QVERIFY(reader.supportsAnimation());
        QVERIFY(reader.imageCount() > 1);
        const QImage first = reader.read();
        const QImage second = reader.read();
        QVERIFY(!first.isNull() && !second.isNull());
        QVERIFY(first != second);
    }
};

// QTEST_MAIN builds the application object and runs every slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
