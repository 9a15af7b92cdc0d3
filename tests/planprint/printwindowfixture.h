#pragma once

#include "modalscript.h"
#include "planprint/printcommand.h"
#include "qtprinters.h"
#include "scheduling/schedulefields.h"
#include "store/catalogue.h"
#include "store/table.h"
#include "tfmschemalfixture.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>

namespace korvex::test {

// The scheduling window's fixture (an application folder with Schedule, the doubles, today
// 2006-03-15) with ScheduleTemp beside Schedule, and each test starting as a fresh program run
// would: without ScheduleM.
class PrintWindowFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        store::Table left;
        left.setDatabaseName(store::MemoryDatabase);
        left.setTableName(store::tables::ScheduleM);
        if (left.exists())
            left.deleteTable();
        store::createTableIfMissing(databases(), store::tables::ScheduleTemp,
                                    store::layouts::scheduleTemp());
    }

    // ScheduleM's rows in its own order, as "Event yyyy-MM-dd"; empty when it does not exist.
    static QStringList workRows() {
        store::Table t;
        t.setDatabaseName(store::MemoryDatabase);
        t.setTableName(store::tables::ScheduleM);
        QStringList rows;
        if (!t.exists())
            return rows;
        t.open();
        for (t.first(); !t.eof(); t.next())
            rows << t.text(scheduling::fields::Event) + QLatin1Char(' ') +
                        t.text(scheduling::fields::StartDate);
        return rows;
    }

    // The item of a radio group with that text.
    static QAbstractButton* item(QWidget& window, const char* group, const QString& text) {
        for (auto* b :
             window.findChild<QGroupBox*>(QLatin1String(group))->findChildren<QAbstractButton*>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }

    // Fills in the print dialog and presses OK.
    static void printFrom(QWidget& dialog, const QString& range, const QString& output, QDate from,
                          QDate to) {
        item(dialog, "rgOmfangsval", range)->click();
        item(dialog, "rgSatt", output)->click();
        dialog.findChild<QDateEdit*>(QStringLiteral("dtpFrom"))->setDate(from);
        dialog.findChild<QDateEdit*>(QStringLiteral("dtpTom"))->setDate(to);
        clickButton(dialog, "btnOK");
    }

    static void clickButton(QWidget& window, const char* name) {
        auto* b = window.findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    // Saves a picture of a window under the build folder, for people to look at.
    static void screenshot(QWidget& window, const QString& name) {
        const QString dir = buildDir() + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(window.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // Runs the scheduling window's Print, plugged in as the program does, while script plays
    // the user.
    void print() {
        if (!window)
            openWindow();
        window->setPrintOpener([this](QWidget& owner) {
            planprint::runPrintCommand(doubles.services(), values, &owner);
        });
        window->findChild<QAction*>(QStringLiteral("mnUtskrift"))->trigger();
    }

    ModalScript script;
};

} // namespace korvex::test
