#pragma once

#include "platform/help.h"

#include <QStringList>

namespace korvex::test {

// Records every help request as text ("contents", "topic 4", "topic IDH_x").
class RecordingHelp : public platform::Help {
public:
    void showContents() override { requests.append(QStringLiteral("contents")); }
    void showTopic(int number) override { requests.append(QStringLiteral("topic %1").arg(number)); }
    void showTopic(const QString& name) override {
        requests.append(QStringLiteral("topic ") + name);
    }

    QStringList requests;
};

} // namespace korvex::test
