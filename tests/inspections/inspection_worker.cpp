// A second Korvex on the same folder, without windows, for the tests of inspection records
// across processes. Talks a line at a time:
//   hold DATABASES OCCURRENCE NAME    holds the record open: "HELD" or "BUSY holder"; then waits
//   finish DATABASES LISTS FIRST LAST finishes the records of the occurrences at rows FIRST..LAST
//                                     one after the other, every item OK: "FINISHED row" each
//   close DATABASES RECORD KEY NAME   says "READY", waits, closes the defect: "CLOSED",
//                                     "ALREADY" or "GONE"
#include "fixedclock.h"
#include "helperprogram.h"
#include "inspections/recordfields.h"
#include "inspections/recordhold.h"
#include "inspections/records.h"

using namespace korvex;
using namespace korvex::inspections;

namespace {

int run(const QStringList& args) {
    const test::FixedClock clock(QDate(2027, 3, 5));
    const QString mode = args.value(0);
    if (mode == QLatin1String("hold")) {
        RecordHold hold;
        switch (hold.take(args.value(1), args.value(2).toLongLong(), args.value(3))) {
        case RecordHold::Outcome::Held:
            test::say(QStringLiteral("HELD"));
            break;
        case RecordHold::Outcome::HeldElsewhere:
            test::say(QStringLiteral("BUSY ") + hold.holder());
            break;
        case RecordHold::Outcome::Failed:
            test::say(QStringLiteral("FAILED ") + hold.error());
            break;
        }
        test::waitForLine();
        return 0;
    }
    if (mode == QLatin1String("finish")) {
        InspectionBook book(args.value(1), clock);
        for (qint64 row = args.value(3).toLongLong(); row <= args.value(4).toLongLong(); ++row) {
            QString error;
            std::optional<InspectionRecord> rec = book.begin(row, args.value(2), &error);
            if (!rec) {
                test::say(QStringLiteral("ERROR ") + error);
                return 1;
            }
            rec->inspector = QStringLiteral("Worker");
            for (Finding& f : rec->findings)
                f.result = results::OK;
            book.saveDraft(*rec);
            book.finish(*rec);
            test::say(QStringLiteral("FINISHED %1").arg(row));
        }
        return 0;
    }
    if (mode == QLatin1String("close")) {
        InspectionBook book(args.value(1), clock);
        test::say(QStringLiteral("READY"));
        test::waitForLine();
        switch (book.closeDefect(args.value(2).toInt(), args.value(3).toInt(), clock.today(),
                                 QString(), args.value(4))) {
        case InspectionBook::CloseOutcome::Closed:
            test::say(QStringLiteral("CLOSED"));
            break;
        case InspectionBook::CloseOutcome::AlreadyClosed:
            test::say(QStringLiteral("ALREADY"));
            break;
        case InspectionBook::CloseOutcome::Gone:
            test::say(QStringLiteral("GONE"));
            break;
        }
        return 0;
    }
    test::say(QStringLiteral("ERROR unknown mode"));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    return test::helperMain(argc, argv, run);
}
