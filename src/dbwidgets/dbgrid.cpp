/*
 * Shows a table model as a read-only grid that selects whole rows, with a vertical header that
 * paints a triangle where row numbers would stand. setDataSource gives the model its columns,
 * attaches it to the view and then ties the view's selection to it. Column widths come from
 * fitColumns, which shares out the viewport width by weight. It runs on binding, on new weights
 * and on a change of width, so a width the user dragged lasts until the next of these.
 */
#include "dbwidgets/dbgrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace korvex::dbwidgets {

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
        // The save and restore pair keeps the antialiasing hint set for the triangle from carrying
        // over to the sections painted after it.
        painter->save();
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        if (m_view->currentIndex().isValid() && m_view->currentIndex().row() == logicalIndex) {
            // The triangle points right, 6 pixels wide and 8 high, around the middle of the
            // section.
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

void DbGrid::setDataSource(store::TableModel* model, const QStringList& fields,
                           bool refreshAfterMove) {
    m_model = model;
    m_fields = fields;
    QList<store::TableModel::Column> columns;
    for (const QString& f : fields)
        columns.append({f, QString()});
    model->setColumns(columns);
    setModel(model);
    // This has to follow setModel, which gives the view the selection model for the new model; one
    // fetched earlier would belong to the previous model.
    model->followSelection(selectionModel(), refreshAfterMove);
    // paintSection reads the current index only when it paints, so the whole header is repainted
    // to clear the triangle from the old row and draw it at the new one.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, verticalHeader()->viewport(),
            [this] { verticalHeader()->viewport()->update(); });
    m_fitted = false;
    fitColumns();
    const int row = model->currentRow();
    if (row >= 0)
        selectRow(row);
}

// The position in m_fields is also the column number, because setDataSource appends the columns in
// that order.
int DbGrid::columnOf(const QString& field) const {
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields[c].compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// May be called before setDataSource: the weights are kept, and fitColumns does nothing until
// there is a model.
void DbGrid::setColumnWeights(const QList<int>& weights) {
    m_weights = weights;
    fitColumns();
}

void DbGrid::fitColumns() {
    if (!model())
        return;
    const int count = model()->columnCount();
    if (count == 0)
        return;
    // A column without a weight counts as 1, and so does a weight of zero or less, so the total is
    // never zero when it divides.
    const auto weight = [this](int c) { return qMax(1, m_weights.value(c, 1)); };
    int total = 0;
    for (int c = 0; c < count; ++c)
        total += weight(c);
    // Weights 2, 1, 1 in 400 pixels give 200, 100 and 100. The minimum of 40 can make the sum
    // wider than the viewport; pixels lost to rounding go to the last section, which stretches.
    const int width = viewport()->width();
    for (int c = 0; c < count; ++c)
        setColumnWidth(c, qMax(40, width * weight(c) / total));
    m_fitted = width > 0;
}

void DbGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Columns follow the grid's width; a column the user widened keeps it until then.
    if (event->size().width() != event->oldSize().width())
        fitColumns();
}

} // namespace korvex::dbwidgets
