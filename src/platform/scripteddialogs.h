#pragma once

#include "dialogs.h"

#include <QList>
#include <QQueue>

namespace korvex::platform {

// Test double: records every box shown and answers from scripted queues.
class ScriptedDialogs : public Dialogs {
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
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;

    QList<Shown> shown;
    QList<FileRequest> fileRequests;
    QQueue<bool> confirmAnswers; // empty: answers Yes
    QQueue<QString> fileAnswers; // empty: cancelled

    // Text of the last box of that kind; empty when none was shown.
    QString last(Kind kind) const;
    int count(Kind kind) const;
    void reset();
};

} // namespace korvex::platform
