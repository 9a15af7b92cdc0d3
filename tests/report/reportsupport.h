#pragma once

#include "report/pages.h"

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

// Indices of lines that contain text, in order; -1 when absent.
int lineOf(const QString& pageText, const QString& text, int from = 0);

} // namespace korvex::test
