#include "ui/viewbase/flowgridlayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

int ceilRows(int items, int columns)
{
    return static_cast<int>(std::ceil(static_cast<double>(items) / columns));
}

} // namespace

FlowGridLayout::FlowGridLayout(QWidget *parent, int minimumColumns, int maximumColumns)
    : QLayout(parent)
    // Zero columns would divide by zero in every pass.
    , m_minimumColumns(std::max(1, minimumColumns))
    , m_maximumColumns(std::max(m_minimumColumns, maximumColumns))
{
    m_columns = m_minimumColumns;
}

FlowGridLayout::~FlowGridLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowGridLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    m_sizeHint = QSize(-1, -1);
    m_largestItemSize = QSize(-1, -1);
}

void FlowGridLayout::setItemsPerColumn(int items)
{
    m_itemsPerColumn = std::max(1, items);
    invalidate();
}

void FlowGridLayout::setRowsKeepTheirHeight(bool keep)
{
    m_rowsKeepTheirHeight = keep;
    invalidate();
}

void FlowGridLayout::setColumnsTakeTheirWidth(bool take)
{
    m_columnsTakeTheirWidth = take;
    invalidate();
}

int FlowGridLayout::count() const
{
    return m_items.size();
}

QLayoutItem *FlowGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    m_sizeHint = QSize(-1, -1);
    m_largestItemSize = QSize(-1, -1);
    return m_items.takeAt(index);
}

void FlowGridLayout::invalidate()
{
    QLayout::invalidate();
    m_sizeHint = QSize(-1, -1);
    m_largestItemSize = QSize(-1, -1);
}

bool FlowGridLayout::hasHeightForWidth() const
{
    return true;
}

int FlowGridLayout::heightForWidth(int width) const
{
    if (m_items.isEmpty())
        return 0;
    // The columns that width holds, not those of the last placement: a scroll area asks at the
    // width it would have without its bar, and a grid taller at the narrower width it had with
    // the bar would keep the bar, and the extra rows, for good.
    return heightOfRows(rowsFor(bestColumnsCount(width)), largestItemSize().height());
}

void FlowGridLayout::setGeometry(const QRect &rect)
{
    const int columns = m_columns;
    m_width = rect.width();
    QLayout::setGeometry(rect);
    placeItems(geometry());
    // Another column count is another size hint: the layouts and the scroll area around ask
    // again, as they do when an item's hint changes.
    if (m_columns != columns)
        update();
}

QSize FlowGridLayout::sizeHint() const
{
    if (m_items.isEmpty())
        return minimumSize();
    if (m_sizeHint.width() >= 0 && m_sizeHint.height() >= 0)
        return m_sizeHint;

    m_sizeHint = QSize(widthFor(m_columns),
                       heightOfRows(rowsFor(m_columns), largestItemSize().height()));
    return m_sizeHint;
}

QSize FlowGridLayout::minimumSize() const
{
    if (m_items.isEmpty())
        return QLayout::minimumSize();
    const QSize item = largestItemSize();
    const QMargins margins = contentsMargins();
    const int columns = std::min(m_minimumColumns, ceilRows(m_items.size(), m_itemsPerColumn));
    return QSize(widthFor(columns), item.height() + margins.top() + margins.bottom());
}

int FlowGridLayout::bestColumnsCount(int width) const
{
    if (m_items.isEmpty())
        return m_minimumColumns;

    // The most columns that fit, never more than the items fill: with columns of their own
    // widths one more column need not be wider than one fewer, so every count is tried.
    const int filled = ceilRows(m_items.size(), m_itemsPerColumn);
    int columns = std::min(m_maximumColumns, filled);
    while (columns > m_minimumColumns && widthFor(columns) > width)
        --columns;
    return std::min(columns, filled);
}

QSize FlowGridLayout::bestItemSize(int from, int to) const
{
    if (m_largestItemSize.width() >= 0 && m_largestItemSize.height() >= 0)
        return m_largestItemSize;
    from = std::max(0, from);
    to = std::min(to, static_cast<int>(m_items.size()));
    for (int i = from; i < to; ++i) {
        const QSize hint = m_items.at(i)->sizeHint();
        m_largestItemSize.setWidth(std::max(m_largestItemSize.width(), hint.width()));
        m_largestItemSize.setHeight(std::max(m_largestItemSize.height(), hint.height()));
    }
    return m_largestItemSize;
}

void FlowGridLayout::rearrange()
{
    if (m_items.isEmpty()) {
        m_columns = m_minimumColumns;
        return;
    }
    updateColumnsCount();
}

QSize FlowGridLayout::largestItemSize() const
{
    return bestItemSize(0, m_items.size());
}

int FlowGridLayout::rowsFor(int columns) const
{
    const int band = columns * m_itemsPerColumn;
    const int bands = ceilRows(m_items.size(), band);
    const int inLastBand = static_cast<int>(m_items.size()) - (bands - 1) * band;
    return (bands - 1) * m_itemsPerColumn + std::min(m_itemsPerColumn, inLastBand);
}

QVector<int> FlowGridLayout::columnWidths(int columns) const
{
    if (!m_columnsTakeTheirWidth)
        return QVector<int>(columns, largestItemSize().width());
    QVector<int> widths(columns, 0);
    for (int index = 0; index < m_items.size(); ++index) {
        int &width = widths[cellOf(index, columns).x()];
        width = std::max(width, m_items.at(index)->sizeHint().width());
    }
    return widths;
}

int FlowGridLayout::widthFor(int columns) const
{
    const QMargins margins = contentsMargins();
    int width = (columns - 1) * effectiveSpacing() + margins.left() + margins.right();
    for (int column : columnWidths(columns))
        width += column;
    return width;
}

QPoint FlowGridLayout::cellOf(int index, int columns) const
{
    const int band = columns * m_itemsPerColumn;
    const int inBand = index % band;
    return QPoint(inBand / m_itemsPerColumn,
                  index / band * m_itemsPerColumn + inBand % m_itemsPerColumn);
}

int FlowGridLayout::effectiveSpacing() const
{
    // An unset spacing reads as -1 where the style leaves it to the layout; items must not
    // overlap then.
    return std::max(0, spacing());
}

int FlowGridLayout::updateColumnsCount() const
{
    const int columns = bestColumnsCount(m_width);
    if (columns != m_columns) {
        m_columns = columns;
        m_sizeHint = QSize(-1, -1);
    }
    return m_columns;
}

int FlowGridLayout::heightOfRows(int rows, int rowHeight) const
{
    const QMargins margins = contentsMargins();
    return margins.top() + rows * rowHeight + (rows - 1) * effectiveSpacing() + margins.bottom();
}

void FlowGridLayout::placeItems(const QRect &rect)
{
    if (m_items.isEmpty())
        return;

    const int columns = updateColumnsCount();
    const QMargins margins = contentsMargins();
    const int left = rect.left() + margins.left();
    const int top = rect.top() + margins.top();
    const int right = rect.right() - margins.right();
    const int bottom = rect.bottom() - margins.bottom();
    const int spacing = effectiveSpacing();
    const int rows = rowsFor(columns);

    const QSize largest = largestItemSize();
    // The width left over goes to the columns in equal shares.
    QVector<int> cellWidths = columnWidths(columns);
    const int extra = std::max(
            0, (right - left + 1) - (widthFor(columns) - margins.left() - margins.right()));
    QVector<int> cellLefts(columns, left);
    for (int column = 0; column < columns; ++column) {
        cellWidths[column] += extra / columns;
        if (column > 0)
            cellLefts[column] = cellLefts[column - 1] + cellWidths[column - 1] + spacing;
    }
    const int cellHeight = m_rowsKeepTheirHeight
            ? largest.height()
            : std::max(((bottom - top + 1) - (rows - 1) * spacing) / rows, largest.height());
    const bool stretched = m_minimumColumns < m_items.size();
    const int itemHeight = largest.height();

    for (int index = 0; index < m_items.size(); ++index) {
        const QPoint cell = cellOf(index, columns);
        const int cellWidth = cellWidths[cell.x()];
        const int itemWidth = stretched ? cellWidth : largest.width();
        const int cellLeft = cellLefts[cell.x()];
        const int cellTop = top + cell.y() * (cellHeight + spacing);
        const int centreX = (cellLeft + cellLeft + cellWidth - 1) / 2;
        const int centreY = (cellTop + cellTop + cellHeight - 1) / 2;
        // An item as large as its cell would start a pixel before it, and the widget would lose
        // that pixel: it starts at the cell then.
        const int x = std::max(cellLeft, static_cast<int>(centreX - itemWidth / 2.0));
        const int y = std::max(cellTop, static_cast<int>(centreY - itemHeight / 2.0));
        m_items.at(index)->setGeometry(QRect(x, y, itemWidth, itemHeight));
    }
}
