/*
 * Moves the company data between its struct and the settings file by way of a list of eight
 * strings. The key list and both conversions share one order, so a new or moved field must change
 * in all three.
 */
#include "companydata.h"

#include "settingsfile.h"

namespace korvex::platform {

const QStringList& companyKeys() {
    static const QStringList keys{QStringLiteral("Name"), QStringLiteral("Address"),
                                  QStringLiteral("City"), QStringLiteral("State"),
                                  QStringLiteral("Zip"),  QStringLiteral("Phone"),
                                  QStringLiteral("Fax"),  QStringLiteral("Email")};
    return keys;
}

QString settingsPath(const Folders& folders) {
    return folders.databases + QStringLiteral("/Korvex.ini");
}

QStringList companyValues(const Company& c) {
    return {c.name, c.address, c.city, c.state, c.zip, c.phone, c.fax, c.email};
}

Company companyFromValues(const QStringList& v) {
    // A short list is allowed: with five values, index 5 and above give empty strings. Values past
    // the eighth are ignored.
    auto at = [&v](int i) { return i < v.size() ? v[i] : QString(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
}

Company readCompany(const SettingsFile& settings) {
    QStringList values;
    for (const QString& key : companyKeys())
        values.append(settings.value(CompanySection, key));
    return companyFromValues(values);
}

void writeCompany(SettingsFile& settings, const Company& company) {
    const QStringList values = companyValues(company);
    // values[i] is read without a check, so companyValues must give at least as many entries as
    // there are keys.
    for (int i = 0; i < companyKeys().size(); ++i)
        settings.setValue(CompanySection, companyKeys()[i], values[i]);
}

} // namespace korvex::platform
