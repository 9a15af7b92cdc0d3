/*
 * Shows one page of a list in a scroll area, sized from the page's millimetres, the screen's dpi
 * and the zoom. The setters end in relayout(), which recomputes the scroll ranges and returns to
 * the top left corner; painting then takes the page's place from pageRect() and leaves the items
 * to paintPage(). The list is kept by pointer, so it must stay alive while it is set here.
 */
#include "report/pageview.h"

#include "report/pagepainter.h"

#include <QFocusEvent>
#include <QPainter>
#include <QScrollBar>

namespace korvex::report {

namespace {
constexpr int Gap = 10; // grey border around a page larger than the view
}

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void PageView::setPages(const QList<Page>* pages, const QSizeF& pageSizeMm) {
    m_pages = pages;
    m_pageMm = pageSizeMm;
    relayout();
}

void PageView::setPage(int number) {
    m_page = number;
    relayout();
}

void PageView::setZoom(int percent) {
    m_zoom = percent;
    relayout();
}

QSizeF PageView::pageSizeAt100() const {
    return m_pageMm * (logicalDpiX() / 25.4);
}

// An A4 page at 96 dpi is about 793.7 by 1122.5 px; at 50 percent that rounds to 397 by 561.
QSize PageView::pagePixels() const {
    return (pageSizeAt100() * (m_zoom / 100.0)).toSize();
}

// Each axis is decided on its own. In a view 800 px wide, a 400 px page starts at x = 200, while a
// 1000 px page starts at 10 and moves to -210 when its bar is at the maximum of 220, which leaves
// the same gap on the right.
QRect PageView::pageRect() const {
    const QSize page = pagePixels();
    const QSize view = viewport()->size();
    const int x = page.width() + 2 * Gap <= view.width() ? (view.width() - page.width()) / 2
                                                         : Gap - horizontalScrollBar()->value();
    const int y = page.height() + 2 * Gap <= view.height() ? (view.height() - page.height()) / 2
                                                           : Gap - verticalScrollBar()->value();
    return QRect(QPoint(x, y), page);
}

void PageView::relayout() {
    const QSize page = pagePixels() + QSize(2 * Gap, 2 * Gap);
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, page.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, page.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void PageView::pageArrived(int number) {
    if (number == m_page)
        viewport()->update();
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    // The wanted page may not be in the list yet; the view then stays empty until pageArrived()
    // repaints it.
    if (!m_pages || m_page < 1 || m_page > m_pages->size())
        return;
    const QRect r = pageRect();
    p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 90));
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The scale comes from the rounded pixel width, so the contents span exactly the white sheet
    // drawn above.
    paintPage(p, m_pages->at(m_page - 1), r.topLeft(), r.width() / m_pageMm.width());
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Emitted before relayout(), so a zoom set by a directly connected slot already counts in the
    // layout that follows.
    emit resized();
    relayout();
}

void PageView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Coming back to the window is no move into the view; the page stays where it was.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit focused();
}

// The whole viewport is painted again instead of moving its pixels, since pageRect() reads the new
// scroll bar values.
void PageView::scrollContentsBy(int, int) {
    viewport()->update();
}

} // namespace korvex::report
