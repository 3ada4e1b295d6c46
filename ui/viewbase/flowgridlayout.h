#pragma once

#include <QLayout>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QVector>

// Places its items in a grid of equal cells whose column count follows the available width,
// between a minimum and a maximum; every item gets the largest item's size hint (stretched to
// the cell width when there are more items than the minimum column count), centred in its cell.
// By default the items go row after row and the rows share the height the layout is given; a
// strip of buttons may instead stack its items in columns of a few and keep every row at the
// items' own height, whatever rectangle it was last given.
class FlowGridLayout : public QLayout
{
    Q_OBJECT
public:
    FlowGridLayout(QWidget *parent, int minimumColumns, int maximumColumns);
    ~FlowGridLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    void invalidate() override;

    // Items fill columns of this many, one above the other, before the next column starts;
    // these columns flow across and then down in bands, as single items flow in rows. One,
    // the default, places the items row after row.
    void setItemsPerColumn(int items);
    // Rows at the largest item's height, one spacing apart, from the top of the rectangle;
    // by default the rows spread over its whole height.
    void setRowsKeepTheirHeight(bool keep);
    // Each column as wide as its widest item, the width left over shared among them; by
    // default every cell is as wide as the widest item of all. Narrow items then leave room
    // for more columns, and so fewer rows.
    void setColumnsTakeTheirWidth(bool take);

    bool hasHeightForWidth() const override;
    // The height of the rows at the column count width holds.
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    // As wide as its fewest columns: narrower, its cells would cut the items.
    QSize minimumSize() const override;

    int bestColumnsCount(int width) const;
    QSize bestItemSize(int from, int to) const;
    void rearrange();

private:
    void placeItems(const QRect &rect);
    // Rows of that height, one spacing apart, with the margins.
    int heightOfRows(int rows, int rowHeight) const;
    int updateColumnsCount() const;
    int effectiveSpacing() const;
    QSize largestItemSize() const;
    int rowsFor(int columns) const;
    // The width each column needs with the given column count.
    QVector<int> columnWidths(int columns) const;
    // The width the items need in that many columns, spacing and margins included.
    int widthFor(int columns) const;
    // Column and row of item index with the given column count.
    QPoint cellOf(int index, int columns) const;

    QList<QLayoutItem *> m_items;
    // The placement pass runs from const heightForWidth too, and the column count it finds
    // persists between passes, as do the lazily rebuilt caches.
    mutable int m_columns;
    // The width of the last setGeometry. geometry() is emptied by every invalidation, and the
    // layout is invalidated each time it is activated (its page shown, a font or its items
    // changed): a hint asked before the next placement would then be one column as tall as all
    // the items, and the layouts around would keep it. The width stays.
    int m_width = 0;
    int m_minimumColumns;
    int m_maximumColumns;
    int m_itemsPerColumn = 1;
    bool m_rowsKeepTheirHeight = false;
    bool m_columnsTakeTheirWidth = false;
    mutable QSize m_sizeHint {-1, -1};
    mutable QSize m_largestItemSize {-1, -1};
};
