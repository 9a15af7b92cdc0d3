#include "dbwidgets/dbgrid.h"

#include "store/table.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>

namespace korvex::dbwidgets {

using store::DbError;
using store::Table;

namespace {

// The vertical header as a row indicator: a small triangle at the current row, no numbers.
class RowIndicator : public QHeaderView {
public:
    explicit RowIndicator(QTableView* view) : QHeaderView(Qt::Vertical, view), m_view(view) {
        setSectionResizeMode(QHeaderView::Fixed);
        setFixedWidth(14);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->save();
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        if (m_view->currentIndex().isValid() && m_view->currentIndex().row() == logicalIndex) {
            const QPointF c = QRectF(rect).center();
            QPainterPath tri;
            tri.moveTo(c.x() - 3, c.y() - 4);
            tri.lineTo(c.x() + 3, c.y());
            tri.lineTo(c.x() - 3, c.y() + 4);
            tri.closeSubpath();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->fillPath(tri, palette().color(QPalette::WindowText));
        }
        painter->restore();
    }

private:
    QTableView* m_view;
};

} // namespace

DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
    setVerticalHeader(new RowIndicator(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::ClickFocus); // not reachable with the Tab key
    setAlternatingRowColors(true);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void DbGrid::setDataSource(QAbstractItemModel* model, Table* table, const QStringList& fields) {
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    m_fields = fields;
    setModel(model);
    if (model) {
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current, const QModelIndex&) {
                    onCurrentRowChanged(current);
                });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            arrangeColumns();
            followTable();
        });
        connect(model, &QAbstractItemModel::layoutChanged, this, &DbGrid::followTable);
    }
    if (m_table) {
        connect(m_table, &Table::currentChanged, this, &DbGrid::followTable);
        connect(m_table, &Table::rowsChanged, this, &DbGrid::followTable);
    }
    m_fitted = false;
    arrangeColumns();
    followTable();
}

int DbGrid::columnOf(const QString& field) const {
    if (!model())
        return -1;
    for (int c = 0; c < model()->columnCount(); ++c) {
        const QString title = model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (title.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void DbGrid::arrangeColumns() {
    if (!model() || m_fields.isEmpty())
        return;
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < model()->columnCount(); ++c)
        setColumnHidden(c, true);
    int visual = 0;
    for (const QString& f : m_fields) {
        const int c = columnOf(f);
        if (c < 0)
            continue;
        setColumnHidden(c, false);
        header->moveSection(header->visualIndex(c), visual++);
    }
    fitColumns();
}

void DbGrid::fitColumns() {
    if (!model())
        return;
    QList<int> shown;
    for (int v = 0; v < horizontalHeader()->count(); ++v) {
        const int c = horizontalHeader()->logicalIndex(v);
        if (!isColumnHidden(c))
            shown << c;
    }
    if (shown.isEmpty())
        return;
    const int width = viewport()->width();
    for (int c : shown)
        setColumnWidth(c, qMax(40, width / int(shown.size())));
    m_fitted = width > 0;
}

void DbGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (!m_fitted)
        fitColumns();
}

void DbGrid::followTable() {
    if (m_syncing || !m_table || !model() || !m_table->isOpen())
        return;
    int row = -1;
    try {
        if (m_table->recordCount() > 0 && m_table->state() != Table::State::Insert)
            row = m_table->recNo() - 1;
    } catch (const DbError&) {
        row = -1;
    }
    if (row < 0 || row >= model()->rowCount())
        return;
    if (currentIndex().row() == row)
        return;
    m_syncing = true;
    const int column = horizontalHeader()->logicalIndex(0);
    setCurrentIndex(model()->index(row, qMax(0, column)));
    m_syncing = false;
    verticalHeader()->viewport()->update();
}

void DbGrid::onCurrentRowChanged(const QModelIndex& current) {
    verticalHeader()->viewport()->update();
    if (m_syncing || !m_table || !current.isValid() || !m_table->isOpen())
        return;
    m_syncing = true;
    try {
        if (m_table->recNo() != current.row() + 1)
            m_table->setRecNo(current.row() + 1);
    } catch (const DbError&) {
    }
    m_syncing = false;
}

} // namespace korvex::dbwidgets
