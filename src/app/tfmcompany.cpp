#include "tfmcompany.h"

#include "platform/companydata.h"
#include "platform/dialogs.h"
#include "platform/helptopic.h"
#include "platform/oneline.h"
#include "platform/settingsfile.h"
#include "platform/windowplace.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace korvex::app {

using platform::Company;

namespace {
const QString CloseWithoutSaving =
    QStringLiteral("The company data cannot be saved.\r\nClose without saving it?");
} // namespace

TfmCompany::TfmCompany(const platform::Services& services, platform::AppValues& values,
                       QWidget* owner)
    : QDialog(owner), m_services(services), m_values(values) {
    setObjectName(QStringLiteral("fmCompany"));
    setWindowTitle(QStringLiteral("Company data"));

    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    QAction* exit = menu->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Ater"));
    connect(exit, &QAction::triggered, this, &TfmCompany::AterClick);
    layout->setMenuBar(menu);

    auto* heading = new QLabel(QStringLiteral("This is general data for the company"), this);
    heading->setObjectName(QStringLiteral("lbHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addSpacing(8);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    struct Field {
        QLineEdit** edit;
        const char* name;
        const char* label;
    };
    const Field fields[] = {{&edCompanyName, "edCompanyName", "Name:"},
                            {&edCompanyAddress, "edCompanyAddress", "Address:"},
                            {&edCompanyCity, "edCompanyCity", "City:"},
                            {&edCompanyState, "edCompanyState", "State/Province:"},
                            {&edCompanyZip, "edCompanyZip", "Zip / Postal code:"},
                            {&edCompanyPhone, "edCompanyPhone", "Phone:"},
                            {&edCompanyFax, "edCompanyFax", "Fax:"},
                            {&edCompanyEmail, "edCompanyEmail", "E-mail:"}};
    for (const Field& f : fields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(f.name));
        edit->setMinimumWidth(260);
        auto* label = new QLabel(QLatin1String(f.label), this);
        label->setObjectName(QStringLiteral("lb") + QLatin1String(f.name).mid(2));
        label->setBuddy(edit);
        form->addRow(label, edit);
        *f.edit = edit;
    }
    layout->addLayout(form);
    // Tab order is the order of the fields.
    for (int i = 1; i < edits().size(); ++i)
        setTabOrder(edits()[i - 1], edits()[i]);

    FormCreate();
}

TfmCompany::~TfmCompany() = default;

QList<QLineEdit*> TfmCompany::edits() const {
    return {edCompanyName, edCompanyAddress, edCompanyCity, edCompanyState,
            edCompanyZip,  edCompanyPhone,   edCompanyFax,  edCompanyEmail};
}

void TfmCompany::FormCreate() {
    m_settings = std::make_unique<platform::SettingsFile>(platform::settingsPath(m_values.folders));
    platform::setHelpTopic(this, m_services.help, 4);
}

void TfmCompany::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_activated)
        return;
    // Centred on the screen the first time it shows.
    platform::centreOnScreen(*this, m_services.screen);
    FormActivate();
}

// The edits are filled once, on the first activation: later activations (coming back from the
// help window) must not throw away what the user has typed.
void TfmCompany::FormActivate() {
    m_activated = true;
    edCompanyName->setEnabled(true);
    const QStringList values = platform::companyValues(m_values.company);
    for (int i = 0; i < values.size(); ++i)
        edits()[i]->setText(values[i]);
    edCompanyName->setFocus();
}

bool TfmCompany::FormClose() {
    QStringList values;
    // The process-wide values are what the file holds.
    for (const QLineEdit* edit : edits())
        values.append(platform::oneLine(edit->text()));
    const Company company = platform::companyFromValues(values);
    platform::writeCompany(*m_settings, company);
    if (!m_settings->save()) {
        m_services.dialogs.error(m_settings->errorString());
        return false;
    }
    m_values.company = company;
    return true;
}

// A file that cannot be written must not hold the user in the window: the file and the
// process-wide values then stay as they were.
bool TfmCompany::mayClose() {
    return FormClose() || m_services.dialogs.confirm(CloseWithoutSaving);
}

void TfmCompany::AterClick() {
    close();
}

// Every way of closing (Exit, the close button, Escape) ends here.
void TfmCompany::done(int result) {
    if (!mayClose())
        return;
    QDialog::done(result);
}

} // namespace korvex::app
