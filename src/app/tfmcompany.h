#pragma once

#include "platform/appvalues.h"
#include "platform/services.h"

#include <QDialog>
#include <QList>
#include <memory>

class QLineEdit;

namespace korvex::platform {
class SettingsFile;
}

namespace korvex::app {

// The company data window: eight edits over the section "Company" of the settings file. Closing
// it, however it is closed, saves the file and the company data of the process-wide values it
// was handed; there is no cancel. Only when the file cannot be written may the user close it
// without saving, after being told why and asked.
class TfmCompany : public QDialog {
    Q_OBJECT
public:
    TfmCompany(const platform::Services& services, platform::AppValues& values, QWidget* owner);
    ~TfmCompany() override;

    void FormCreate();
    void FormActivate();
    // Saves; false (error shown, values unchanged) when the file cannot be written.
    bool FormClose();
    void AterClick();

    QLineEdit* edCompanyName = nullptr;
    QLineEdit* edCompanyAddress = nullptr;
    QLineEdit* edCompanyCity = nullptr;
    QLineEdit* edCompanyState = nullptr;
    QLineEdit* edCompanyZip = nullptr;
    QLineEdit* edCompanyPhone = nullptr;
    QLineEdit* edCompanyFax = nullptr;
    QLineEdit* edCompanyEmail = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<QLineEdit*> edits() const;
    // Saves; when that fails, asks whether to close without saving. False to stay.
    bool mayClose();

    platform::Services m_services;
    platform::AppValues& m_values;
    std::unique_ptr<platform::SettingsFile> m_settings;
    bool m_activated = false;
};

} // namespace korvex::app
