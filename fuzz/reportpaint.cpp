/*
 * Takes a report through generation and painting, and supplies the list file to print. Generation
 * runs to its end and is checked before the first page is painted.
 */
#include "reportpaint.h"

#include "fuzzsupport.h"

#include "report/generator.h"
#include "report/pagepainter.h"
#include "store/catalogue.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace korvex::fuzz {

int generateAndPaint(report::Report& r) {
    report::ReportGenerator generator(r);
    generator.runToEnd();
    require(generator.isFinished(), "a report is generated to its end", generator.error());
    // One pixel a millimetre: enough to run every painting step, cheap to fill.
    QImage paper(int(r.pageSize.width()), int(r.pageSize.height()), QImage::Format_RGB32);
    for (const report::Page& page : generator.pages()) {
        // All pages share one image, so each starts by wiping the page before it.
        paper.fill(Qt::white);
        QPainter painter(&paper);
        report::paintPage(painter, page, QPointF(0, 0), 1.0);
    }
    return generator.pageCount();
}

QString checklistFile(const QString& folder) {
    const QString path = folder + QStringLiteral("/L.DAT");
    // An existing file is kept with its rows; only a missing one is created.
    if (!QFileInfo::exists(path))
        store::createChecklistFile(path, store::layouts::checklistFields().fields);
    return path;
}

} // namespace korvex::fuzz
