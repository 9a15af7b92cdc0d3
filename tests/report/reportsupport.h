#pragma once

#include "report/pages.h"
#include "report/reportdefs.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace korvex::test {

using Item = QPair<QString, QString>; // Object, Check

// A checklist file NAME.DAT in folder with the items as Key 1..n; returns its path.
QString makeChecklist(const QString& folder, const QString& name, const QList<Item>& items);

// Writes pages to an A4 PDF file through Qt's PDF writer.
bool writePdf(const QList<report::Page>& pages, const QString& path);

// The text of every page of a PDF (pdftotext -layout), one string per page.
QStringList pdfPages(const QString& pdf);

// Every word of a PDF with where pdftotext finds it: "page word", left and top in points.
struct PdfWord {
    QString word;
    double x = 0;
    double y = 0;
};
QList<PdfWord> pdfWords(const QString& pdf);

// Renders one page of a PDF to a PNG file (pdftoppm).
bool pdfPageToPng(const QString& pdf, int page, const QString& png);

// A text of exactly n characters made of words, numbered so its pieces can be found.
QString longText(int n, const QString& word);

// The company name of the header of a report's first page, as laid out, and where it stands
// in the wrong place: overlapping another item (the logo, the title, a caption, the band's
// rule), outside the band between the page's margins, or below its least size. The name is
// found as the text items that are pieces of it, the last maybe cut with "…".
struct HeaderName {
    QList<report::PageItem> lines;
    QStringList faults;
    QString shown() const; // the lines' texts, joined by blanks
};
HeaderName headerName(const report::Report& report, const report::Page& page, const QString& name,
                      double leastPoints = 7);

// A company name of n characters, of words as company names have them.
QString companyNameOf(int n);

// Indices of lines that contain text, in order; -1 when absent.
int lineOf(const QString& pageText, const QString& text, int from = 0);

} // namespace korvex::test
