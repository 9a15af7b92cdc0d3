// The printed inspection record and list of open defects, read back from the PDFs they print.
#include "inspections/recordfields.h"
#include "inspections/recordreports.h"
#include "report/generator.h"
#include "reportsupport.h"
#include "testfolder.h"

#include <QImage>
#include <QLocale>
#include <gtest/gtest.h>

using namespace korvex;
using namespace korvex::inspections;

namespace {

// Fixture for the printed reports. A test builds a report from data made here, and print() sends
// it through the generator into a PDF and back as one text per page, so the checks see what a
// reader of the paper would see.
class InspectionReports : public ::testing::Test {
protected:
    // The generator works on the local copy, which has to outlive gen. The write is checked with
    // EXPECT_TRUE because ASSERT_TRUE returns from a void function only, and this one returns the
    // pages.
    QStringList print(const report::Report& r) {
        report::Report copy = r;
        report::ReportGenerator gen(copy);
        gen.runToEnd();
        const QString pdf = folder.file("out.pdf");
        EXPECT_TRUE(test::writePdf(gen.pages(), pdf));
        return test::pdfPages(pdf);
    }

    // Odd items are OK without a note, even ones are defects with a note. record(3) therefore has
    // a single defect, "Door 2" with "Hinge loose 2".
    static InspectionRecord record(int items) {
        InspectionRecord rec;
        rec.record = 4;
        rec.event = "Fire doors";
        rec.start = QDate(2027, 3, 1);
        rec.checklist = "Doors";
        rec.inspector = "Anna Berg";
        rec.done = QDate(2027, 3, 5);
        rec.state = states::Finished;
        rec.remarks = "Corridor 2 blocked by pallets";
        for (int i = 1; i <= items; ++i) {
            Finding f;
            f.key = i;
            f.object = QStringLiteral("Door %1").arg(i);
            f.check = QStringLiteral("Closes by itself %1").arg(i);
            f.result = i % 2 ? results::OK : results::Defect;
            f.note = i % 2 ? QString() : QStringLiteral("Hinge loose %1").arg(i);
            rec.findings.append(f);
        }
        return rec;
    }

    // Goes through the default locale, so the expected text follows the machine's date format.
    static QString shortDate(QDate d) { return QLocale().toString(d, QLocale::ShortFormat); }

    // Must stay declared before header, whose initializer calls folder.path(); members are
    // initialized in the order of declaration.
    test::TestFolder folder;
    // 6 March is neither the start, the end nor the done date of the record, so finding it on the
    // page proves that the header printed it.
    report::HeaderInputs header{"Acme Inspections Ltd", folder.path(), QDate(2027, 3, 6)};
    QImage logo = [] {
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }();
};

TEST_F(InspectionReports, TheRecordPrintsItsHeadItemsRemarksAndALineToSign) {
    const QStringList pages = print(recordReport(record(3), QDate(2027, 3, 8), logo, header));
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    for (const QString& text :
         {QStringLiteral("Inspection record"), QStringLiteral("Acme Inspections Ltd"),
          shortDate(QDate(2027, 3, 6)), QStringLiteral("Fire doors"),
          shortDate(QDate(2027, 3, 1)) + " - " + shortDate(QDate(2027, 3, 8)),
          QStringLiteral("Doors"), QStringLiteral("Anna Berg"), shortDate(QDate(2027, 3, 5)),
          QStringLiteral("Corridor 2 blocked by pallets"), QStringLiteral("Inspector's signature")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
    // The line number is asserted before it is used as an index into the split page.
    const int second = test::lineOf(page, "Door 2");
    ASSERT_GE(second, 0);
    const QString line = page.split('\n')[second];
    EXPECT_TRUE(line.contains("2 ")) << line.toStdString();
    EXPECT_TRUE(line.contains("Closes by itself 2"));
    EXPECT_TRUE(line.contains("Defect"));
    EXPECT_TRUE(line.contains("Hinge loose 2"));
    EXPECT_LT(test::lineOf(page, "Door 1"), second);
    EXPECT_LT(second, test::lineOf(page, "Door 3"));
}

TEST_F(InspectionReports, ALongRecordRunsOnWithItsCaptionsAndTheLineToSignOnEveryPage) {
    // Eighty items are more than one page holds, which forces the page break. The end date is left
    // empty here.
    const QStringList pages = print(recordReport(record(80), {}, logo, header));
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains("Result"));
        EXPECT_TRUE(page.contains("Inspector's signature"));
    }
    EXPECT_TRUE(pages.last().contains("Door 80"));
    EXPECT_EQ(pages.join('\n').count("Inspection record"), 1) << "the title on page 1 only";
}

TEST_F(InspectionReports, OpenDefectsPrintEachWithItsDaysOpen) {
    QList<OpenDefect> defects;
    // The 61 days run from 3 January to 5 March, while the header is dated 6 March. The report
    // must print the count it is given and not work out a new one, which would be 62.
    defects.append({4, 2, "Fire doors", QDate(2027, 1, 3), "Door 2", "Seal whole", "Torn", 61});
    defects.append({7, 1, "Pumps", QDate(2027, 3, 5), "Pump 1", "No leaks", "", 0});
    const QStringList pages = print(openDefectsReport(defects, logo, header));
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    EXPECT_TRUE(page.contains("Open defects"));
    EXPECT_TRUE(page.contains("Acme Inspections Ltd"));
    const QStringList lines = page.split('\n');
    const int first = test::lineOf(page, "Door 2");
    ASSERT_GE(first, 0);
    for (const QString& text :
         {QStringLiteral("Fire doors"), shortDate(QDate(2027, 1, 3)), QStringLiteral("Seal whole"),
          QStringLiteral("Torn"), QStringLiteral("61")})
        EXPECT_TRUE(lines[first].contains(text)) << text.toStdString();
    // The defects must keep the order of the list they came in.
    EXPECT_GT(test::lineOf(page, "Pump 1"), first);
}

} // namespace
