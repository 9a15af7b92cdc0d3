// The reports' fonts on a machine without fonts of its own (fontconfig sees an empty font set):
// the test program has registered the shipped ones from the build tree, as Korvex does at start.
#include "qtprinters.h"
#include "reportsupport.h"

#include "files.h"
#include "report/pagepainter.h"
#include "report/reportfonts.h"
#include "report/textmeasure.h"
#include "testfolder.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

using namespace korvex;
using report::Font;

namespace {

TEST(ReportFonts, TheMachineHasOnlyTheShippedFonts) {
    QStringList families = QFontDatabase::families();
    for (const char* generic : {"Monospace", "Sans Serif", "Serif"}) // names, not fonts
        families.removeAll(generic);
    families.sort();
    EXPECT_EQ(families, QStringList({"Liberation Sans", "TeX Gyre Schola"}));
}

TEST(ReportFonts, TheFontsTheReportsNamePrintAsTheirTwins) {
    const QList<QPair<Font, QString>> cases{
        {Font{"Arial", 10, false}, "Liberation Sans"},
        {Font{"Arial", 14, true}, "Liberation Sans"},
        {Font{"Century Schoolbook", 12, false}, "TeX Gyre Schola"}};
    for (const auto& [font, twin] : cases) {
        const QFontInfo info(report::TextMeasure::qfont(font));
        EXPECT_EQ(info.family(), twin) << font.family.toStdString();
        EXPECT_EQ(info.bold(), font.bold) << font.family.toStdString();
    }
    // Arial's metrics: a digit is 1139/2048 of the size wide, so ten at 10 pt are 19.61 mm.
    report::TextMeasure measure;
    // (Advances are whole dots of the 1200 dpi the layout measures on.)
    EXPECT_NEAR(measure.width("0123456789", Font{"Arial", 10, false}), 19.61, 0.1);
}

TEST(ReportFonts, FilesThatAreNoFontsAreReportedAndTheOthersRegistered) {
    test::TestFolder folder;
    ASSERT_TRUE(test::writeFile(folder.file("Broken.ttf"), "not a font"));
    ASSERT_TRUE(QFile::copy(test::buildDir() + "/Fonts/LiberationSans-Regular.ttf",
                            folder.file("LiberationSans-Regular.ttf")));
    EXPECT_EQ(report::registerReportFonts(folder.path()), QStringList({folder.file("Broken.ttf")}));
    EXPECT_EQ(report::registerReportFonts(folder.file("missing")), QStringList());
    EXPECT_EQ(QFont::substitutes("Arial").size(), 1) << "named once";
}

TEST(ReportFonts, PrintedTextHasNoLigatures) {
    const QString text = "Office fire doors, fluffy baffles";
    report::Page page;
    page.number = 1;
    for (const char* family : {"Arial", "Century Schoolbook"}) {
        report::PageItem item;
        item.text = text;
        item.font = Font{family, 12, false};
        item.rect = QRectF(20, 20 + 10 * page.items.size(), 170, 6);
        page.items.append(item);
    }
    test::TestFolder folder;
    const QString pdf = folder.file("plain.pdf");
    ASSERT_TRUE(test::writePdf({page}, pdf));
    const QString printed = test::pdfPages(pdf).value(0);
    EXPECT_EQ(printed.count(text), 2) << printed.toStdString();
}

} // namespace
