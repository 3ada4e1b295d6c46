/*
 * Shows measurement values from the view as small buttons, at most buttonLimit of them, spread
 * over three channels. setEvaluationValues cuts the lists to the channel count and the limit. It
 * rebuilds the grid when the number of buttons changes, and only hands the existing buttons to
 * other channels when just the split changes. Texts are renewed only when a button's type changes,
 * while values are set on every call. Marks come from the theme, at construction and on a style
 * change, until setChannelColors is called; displayedTypes lets a language change rewrite the
 * texts.
 */
#include "views/oscilloscope/digitaloscilloscopepinnedwidget.h"
#include "ui_digitaloscilloscopepinnedwidget.h"

#include "app/options.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/panelteardown.h"
#include "vekwidgets/vekpalette.h"
#include "views/multimeter/evaluationnames.h"

#include <QEvent>
#include <QGridLayout>
#include <QPixmap>

#include <algorithm>
#include <numeric>

namespace {

// Side in pixels of each colour square, also used as the buttons' icon size.
constexpr int markSize = 5;

} // namespace

DigitalOscilloscopePinnedWidget::DigitalOscilloscopePinnedWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DigitalOscilloscopePinnedWidget)
{
    ui->setupUi(this);
    // The sample content stands for measurements nobody chose.
    qDeleteAll(ui->widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // One empty list per channel, so setEvaluationValues can index every channel before any button
    // exists.
    channelButtons.resize(channelCount);
    takeThemeColors();
}

DigitalOscilloscopePinnedWidget::~DigitalOscilloscopePinnedWidget()
{
    silenceForTeardown(this);
    delete ui;
}

const std::vector<QColor> &DigitalOscilloscopePinnedWidget::channelColorsDark()
{
    static const std::vector<QColor> colors {QColor("#FFFF00"), QColor("#FF00FF"),
                                             QColor("#00FF00")};
    return colors;
}

const std::vector<QColor> &DigitalOscilloscopePinnedWidget::channelColorsLight()
{
    static const std::vector<QColor> colors {
            QColor("#F44336"), VekPalette::global()->color(VekPalette::Primary), QColor("#4DBD33")};
    return colors;
}

DigitalOscilloscopePinnedWidget::EvaluationLists
DigitalOscilloscopePinnedWidget::getResizedCount(EvaluationLists types) const
{
    size_t total = 0;
    // When the total fits, the lists pass unchanged. An empty input stops here too, so the modulo
    // below never divides by zero.
    for (const auto &list : types)
        total += list.size();
    if (total <= buttonLimit)
        return types;
    std::vector<size_t> counts(types.size(), 0);
    // Round robin: lists of sizes {3,3,1} with a limit of 4 get one slot each, then the first list
    // a second, giving {2,1,1}. The loop ends because the total exceeds the limit.
    for (size_t given = 0, i = 0; given < buttonLimit; i = (i + 1) % types.size()) {
        if (counts[i] + 1 <= types[i].size()) {
            ++counts[i];
            ++given;
        }
    }
    for (size_t i = 0; i < types.size(); ++i)
        types[i].resize(counts[i]);
    return types;
}

void DigitalOscilloscopePinnedWidget::setEvaluationValues(const EvaluationLists &types,
                                                          const EvaluationValues &values)
{
    // One list per channel: the view's lists and the channels need not match in number.
    EvaluationLists shown(types.begin(),
                          types.begin() + std::min<size_t>(types.size(), channelCount));
    // Pads with empty lists when the view sends fewer than three.
    shown.resize(channelCount);
    shown = getResizedCount(std::move(shown));

    std::vector<int> counts(channelCount);
    bool splitChanged = false;
    for (size_t i = 0; i < channelCount; ++i) {
        counts[i] = int(shown[i].size());
        splitChanged = splitChanged || channelButtons[i].size() != shown[i].size();
    }
    if (splitChanged) {
        // The same total with another split, {2,1,1} to {1,2,1}, only reassigns the buttons; a new
        // total rebuilds them.
        if (size_t(std::accumulate(counts.begin(), counts.end(), 0)) != allButtons.size())
            recreateEvalutionPanel(counts);
        else
            rearrangeEvaluationLabels(counts);
        // Buttons that have moved to another channel, or are new, need that channel's mark.
        paintMarks(channelColors);
    }

    // The acquisition cycle hands the same selection over with every frame: then only the
    // values change, and each button repaints itself when its text does. Names and units,
    // and with them the layout, are renewed only when the buttons show other measurements.
    bool textsChanged = splitChanged || displayedTypes.size() != channelButtons.size();
    displayedTypes.resize(channelButtons.size());
    for (size_t i = 0; i < channelButtons.size(); ++i) {
        std::vector<EvaluationType> &displayed = displayedTypes[i];
        // A list of another length is reset and forces new texts for every button that follows.
        if (displayed.size() != channelButtons[i].size()) {
            displayed.assign(channelButtons[i].size(), EvaluationNone);
            textsChanged = true;
        }
        for (size_t j = 0; j < channelButtons[i].size(); ++j) {
            const EvaluationType type = shown[i][j];
            // Once set, textsChanged stays true, so every later button in this call gets its texts
            // renewed as well.
            if (textsChanged || displayed[j] != type) {
                showTexts(channelButtons[i][j], type);
                displayed[j] = type;
                textsChanged = true;
            }
            // A channel without a map, or a map without the type, shows 0.0.
            channelButtons[i][j]->setValue(i < values.size() ? values[i].value(type, 0.0) : 0.0);
        }
    }
    if (!textsChanged)
        return;
    ui->gridLayout->update();
    update();
}

void DigitalOscilloscopePinnedWidget::setChannelColors(const std::vector<QColor> &colors)
{
    // Set even when paintMarks rejects the list, so from now on a theme change no longer repaints
    // the marks.
    colorsFromPanel = true;
    paintMarks(colors);
}

void DigitalOscilloscopePinnedWidget::takeThemeColors()
{
    // A colour theme of 0 takes the dark list; any other value takes the light one.
    paintMarks(load_from_cache().color_theme == 0 ? channelColorsDark() : channelColorsLight());
}

void DigitalOscilloscopePinnedWidget::paintMarks(const std::vector<QColor> &colors)
{
    // A list of the wrong size keeps the colours in force, which are then painted again.
    if (colors.size() == channelCount)
        channelColors = colors;
    for (size_t i = 0; i < channelButtons.size() && i < channelColors.size(); ++i) {
        // A plain square in the channel's colour, shared by all of that channel's buttons.
        QPixmap mark(markSize, markSize);
        mark.fill(channelColors[i]);
        const QIcon icon(mark);
        for (MeasurementsButton *button : channelButtons[i])
            button->setIcon(icon);
    }
}

void DigitalOscilloscopePinnedWidget::recreateEvalutionPanel(const std::vector<int> &counts)
{
    auto *grid = qobject_cast<QGridLayout *>(ui->widget->layout());
    if (!grid)
        return;
    {
        // Blocks the layout's signals while every item is taken out.
        const QSignalBlocker blocker(grid);
        while (QLayoutItem *item = grid->takeAt(0)) {
            if (QWidget *old = item->widget()) {
                // Hidden at once: deletion waits for the event loop, and until then the old
                // button would still paint over the new grid.
                old->hide();
                old->deleteLater();
            }
            delete item;
        }
    }
    // The panel cannot be shrunk below what its buttons need.
    grid->setSizeConstraint(QLayout::SetMinimumSize);

    channelButtons.assign(channelCount, {});
    allButtons.clear();
    int k = 0;
    for (size_t i = 0; i < channelCount && i < counts.size(); ++i) {
        for (int n = 0; n < counts[i]; ++n, ++k) {
            auto *button = new MeasurementsButton(ui->widget);
            // Two rows filled column by column in even columns: k=0 goes to (0,0), k=1 to (1,0),
            // k=2 to (0,2) and k=3 to (1,2).
            grid->addWidget(button, k % 2, k & ~1);
            channelButtons[i].push_back(button);
            allButtons.push_back(button);
            button->setIconSize(QSize(markSize, markSize));
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            button->setProperty("measurementsButton", true);
        }
    }
    update();
}

void DigitalOscilloscopePinnedWidget::rearrangeEvaluationLabels(const std::vector<int> &counts)
{
    // Hands out the existing buttons in their creation order, so each keeps its grid place and
    // only changes channel; called only when the total matches.
    channelButtons.assign(channelCount, {});
    size_t next = 0;
    for (size_t i = 0; i < channelCount && i < counts.size(); ++i) {
        for (int n = 0; n < counts[i] && next < allButtons.size(); ++n)
            channelButtons[i].push_back(allButtons[next++]);
    }
}

void DigitalOscilloscopePinnedWidget::showTexts(MeasurementsButton *button, EvaluationType type)
{
    button->setMeasurementName(getEvaluationViewName(type));
    button->setUnits(getEvaluationViewDimentions(type, tr("V")));
}

void DigitalOscilloscopePinnedWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Panel colours, once given, stay in force over the theme's.
    if (event->type() == QEvent::StyleChange && !colorsFromPanel)
        takeThemeColors();
    if (event->type() != QEvent::LanguageChange)
        return;
    for (size_t i = 0; i < displayedTypes.size() && i < channelButtons.size(); ++i) {
        for (size_t j = 0; j < displayedTypes[i].size() && j < channelButtons[i].size(); ++j) {
            showTexts(channelButtons[i][j], displayedTypes[i][j]);
            // A new language can change the text width, so the layout is asked to measure the
            // button again.
            channelButtons[i][j]->updateGeometry();
        }
    }
}
