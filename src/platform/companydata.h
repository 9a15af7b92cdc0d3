#pragma once

#include "appvalues.h"

#include <QString>
#include <QStringList>

namespace korvex::platform {

class SettingsFile;

// The settings file's section and keys of the company data, in their order.
inline const QString CompanySection = QStringLiteral("Company");
const QStringList& companyKeys(); // Name, Address, City, State, Zip, Phone, Fax, Email

// The settings file of an installation: Databases folder + "/Korvex.ini".
QString settingsPath(const Folders& folders);

// The eight values in key order, and back.
QStringList companyValues(const Company& company);
Company companyFromValues(const QStringList& values);

// Missing keys read as empty strings.
Company readCompany(const SettingsFile& settings);
// Sets the eight keys of section "Company" in key order (the file is not saved).
void writeCompany(SettingsFile& settings, const Company& company);

} // namespace korvex::platform
