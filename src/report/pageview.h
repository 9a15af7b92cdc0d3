#pragma once

#include "report/pages.h"

#include <QAbstractScrollArea>

namespace korvex::report {

// Shows one laid-out page at a zoom percentage of its real size, centred while it is smaller
// than the view, with scroll bars otherwise.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setPages(const QList<Page>* pages, const QSizeF& pageSizeMm);
    void setPage(int number); // from 1; shown from its top left corner
    int page() const { return m_page; }

    int zoom() const { return m_zoom; }
    void setZoom(int percent); // lays the page out again and scrolls to its top left corner
    // The page's size in pixels at 100 percent, and the room the view offers it.
    QSizeF pageSizeAt100() const;
    QSize room() const { return maximumViewportSize(); }
    QRect pageRect() const; // where the page stands in the viewport now

    void relayout(); // after a new zoom or view size, scrolled to the top left corner
    void pageArrived(int number);

signals:
    void resized();
    void focused(); // the user moved the keyboard focus into the view

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize pagePixels() const;

    const QList<Page>* m_pages = nullptr;
    QSizeF m_pageMm{210, 297};
    int m_page = 1;
    int m_zoom = 100;
};

} // namespace korvex::report
