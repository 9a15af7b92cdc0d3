#pragma once

#include "report/pages.h"

#include <QPointF>
#include <QSizeF>
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace korvex::report {

// Paints a laid-out page on any painter: origin is where the paper's top left corner goes (in
// the painter's coordinates), pxPerMm the scale. Fonts are sized for the painter's device, so
// the text keeps its place at every zoom and resolution.
void paintPage(QPainter& painter, const Page& page, const QPointF& origin, double pxPerMm);

// Prints pages one after another on a paged device (a printer, a PDF writer) at their real
// size from the paper's corner. The device's margins are set to nothing.
class DevicePrinter {
public:
    explicit DevicePrinter(QPagedPaintDevice& device);
    ~DevicePrinter();
    bool begin(); // false when the device cannot be painted on
    void add(const Page& page);
    void end();
    int printed() const { return m_printed; }

private:
    QPagedPaintDevice& m_device;
    std::unique_ptr<QPainter> m_painter;
    int m_printed = 0;
};

} // namespace korvex::report
