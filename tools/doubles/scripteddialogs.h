#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QQueue>

namespace korvex::test {

// Records every box shown and answers from scripted queues.
class ScriptedDialogs : public platform::Dialogs {
public:
    enum class Kind { Message, Information, Error, Confirm, OpenFile, SaveFile };
    struct Shown {
        Kind kind;
        QString text; // message text, or the dialog's title
    };

    void message(const QString& text) override;
    void information(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    QString openFile(const platform::FileRequest& request) override;
    QString saveFile(const platform::FileRequest& request) override;

    QList<Shown> shown;
    QList<platform::FileRequest> fileRequests;
    QQueue<bool> confirmAnswers; // empty: answers Yes
    QQueue<QString> fileAnswers; // empty: cancelled

    // Text of the last box of that kind; empty when none was shown.
    QString last(Kind kind) const;
    int count(Kind kind) const;
    void reset();
};

} // namespace korvex::test
