/*
 * Builds the side panel for one occurrence: six edits bound to fields of one schedule table, their
 * captions, a star label and four buttons, stacked in a single column of fixed width. The edits
 * are created first, because each caption needs its edit as a buddy and the layout takes both. The
 * panel connects no signals and keeps no state beyond its public control pointers, through which
 * its owner wires up buttons and event filters.
 */
#include "scheduling/gantdatapanel.h"

#include "dbwidgets/dbedit.h"
#include "scheduling/schedulefields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvex::scheduling {

using dbwidgets::DbEdit;

namespace {

// The buddy ties the caption to its edit, so the edit must exist before this is called. The parent
// owns the label.
QLabel* caption(const QString& text, const QString& name, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

GantdataPanel::GantdataPanel(store::Table* schedule, platform::Dialogs& dialogs, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("pnlGantdata"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedWidth(190);

    // Every edit gets the same table handle and differs only in its field, so the six of them show
    // one row between them. The panel is their parent and deletes them.
    auto makeEdit = [&](const QString& name, const QString& field) {
        auto* e = new DbEdit(this);
        e->setObjectName(name);
        e->setDialogs(&dialogs);
        e->setDataSource(schedule, field);
        return e;
    };
    dbedHandelse = makeEdit(QStringLiteral("dbedHandelse"), fields::Event);
    dbedChecklista = makeEdit(QStringLiteral("dbedChecklista"), fields::Checklist);
    dbedStartdatum = makeEdit(QStringLiteral("dbedStartdatum"), fields::StartDate);
    dbedVaraktighet = makeEdit(QStringLiteral("dbedVaraktighet"), fields::Duration);
    dbedTidSort = makeEdit(QStringLiteral("dbedTidSort"), fields::TimeType);
    dbedAvslutat = makeEdit(QStringLiteral("dbedAvslutat"), fields::Finished);

    // The event of an occurrence is not changed here.
    dbedHandelse->setEnabled(false);
    dbedHandelse->setFocusPolicy(Qt::NoFocus);
    // Only the Disabled colour group is changed, as the edit was disabled just above. Its
    // background then matches the window colour of the panel and reads as plain text rather than
    // as a field to fill in.
    QPalette grey = dbedHandelse->palette();
    grey.setColor(QPalette::Disabled, QPalette::Base, palette().color(QPalette::Window));
    dbedHandelse->setPalette(grey);
    // With this policy Qt opens no context menu and delivers the right click as an ordinary mouse
    // press, which an event filter on the edit can then use for picking a checklist.
    dbedChecklista->setContextMenuPolicy(Qt::PreventContextMenu);
    dbedChecklista->setToolTip(tr("Press right mouse button or F10 to pick a checklist"));
    dbedStartdatum->setPlaceholderText(DbEdit::dateFormat());
    dbedAvslutat->setPlaceholderText(DbEdit::dateFormat());

    // A QLabel has no clicked signal, so a press on the star has to be caught by an event filter.
    lbStar2 = new QLabel(QStringLiteral("*"), this);
    lbStar2->setObjectName(QStringLiteral("lbStar2"));
    lbStar2->setToolTip(QStringLiteral("Tryck för upplysningar."));
    lbStar2->setCursor(Qt::PointingHandCursor);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(2);
    auto addField = [&](QWidget* label, QWidget* edit) {
        column->addWidget(label);
        column->addWidget(edit);
        column->addSpacing(8);
    };
    addField(caption(tr("Event"), QStringLiteral("lbHandelse"), dbedHandelse, this), dbedHandelse);
    // The caption stays a child of the panel beside its edit, where screen readers look for the
    // label that names an edit.
    auto* checklistCaption = new QHBoxLayout;
    checklistCaption->addWidget(
        caption(tr("Checklist"), QStringLiteral("lbChecklista2"), dbedChecklista, this));
    checklistCaption->addSpacing(10);
    checklistCaption->addWidget(lbStar2);
    checklistCaption->addStretch();
    column->addLayout(checklistCaption);
    column->addWidget(dbedChecklista);
    column->addSpacing(8);
    addField(caption(tr("Start date"), QStringLiteral("lbStartdatum"), dbedStartdatum, this),
             dbedStartdatum);
    addField(caption(tr("Duration"), QStringLiteral("lbVaraktighet"), dbedVaraktighet, this),
             dbedVaraktighet);
    addField(caption(tr("Time type"), QStringLiteral("lbTidSort"), dbedTidSort, this), dbedTidSort);
    addField(caption(tr("Finished"), QStringLiteral("lbAvslutat"), dbedAvslutat, this),
             dbedAvslutat);

    auto makeButton = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Not reachable with the Tab key, but a click takes the focus, so that leaving a field
        // for a button runs the field's check.
        b->setFocusPolicy(Qt::ClickFocus);
        b->setAutoDefault(false);
        column->addWidget(b);
        return b;
    };
    column->addSpacing(6);
    btnNy1 = makeButton(tr("New"), QStringLiteral("btnNy1"));
    btnSpara = makeButton(tr("Save"), QStringLiteral("btnSpara"));
    btnRadera1 = makeButton(tr("Delete"), QStringLiteral("btnRadera1"));
    btnStang1 = makeButton(tr("Close"), QStringLiteral("btnStang1"));
    column->addStretch();

    // The event edit stays out of the chain, since it is disabled and takes no focus.
    setTabOrder(dbedChecklista, dbedStartdatum);
    setTabOrder(dbedStartdatum, dbedVaraktighet);
    setTabOrder(dbedVaraktighet, dbedTidSort);
    setTabOrder(dbedTidSort, dbedAvslutat);
}

// Leaves out dbedHandelse, so code that must reach all six edits, such as a reload, has to handle
// that one separately.
QList<DbEdit*> GantdataPanel::edits() const {
    return {dbedChecklista, dbedStartdatum, dbedVaraktighet, dbedTidSort, dbedAvslutat};
}

} // namespace korvex::scheduling
