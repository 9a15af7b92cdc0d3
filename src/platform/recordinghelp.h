#pragma once

#include "help.h"

#include <QStringList>

namespace korvex::platform {

// Test double: records every help request as text ("contents", "topic 4", "topic IDH_x").
class RecordingHelp : public Help {
public:
    void setFile(const QString& path) override { file = path; }
    void showContents() override { requests.append(QStringLiteral("contents")); }
    void showTopic(int number) override { requests.append(QStringLiteral("topic %1").arg(number)); }
    void showTopic(const QString& name) override {
        requests.append(QStringLiteral("topic ") + name);
    }

    QString file;
    QStringList requests;
};

} // namespace korvex::platform
