/*
 * Stands in for the user at message, question and file dialogs: each call is logged in order and
 * returns at once, with an answer taken from the front of a queue or a default.
 */
#include "scripteddialogs.h"

namespace korvex::test {

void ScriptedDialogs::message(const QString& text) {
    shown.append({Kind::Message, text});
}

void ScriptedDialogs::information(const QString& text) {
    shown.append({Kind::Information, text});
}

void ScriptedDialogs::error(const QString& text) {
    shown.append({Kind::Error, text});
}

bool ScriptedDialogs::confirm(const QString& text) {
    shown.append({Kind::Confirm, text});
    return confirmAnswers.isEmpty() ? true : confirmAnswers.dequeue();
}

// Shares its answer queue with saveFile, so answers must be queued in the order of the calls,
// whichever kind they are. The log keeps just the title; fileRequests keeps the whole request.
QString ScriptedDialogs::openFile(const platform::FileRequest& request) {
    shown.append({Kind::OpenFile, request.title});
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::saveFile(const platform::FileRequest& request) {
    shown.append({Kind::SaveFile, request.title});
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::last(Kind kind) const {
    // Searched from the newest entry back, so the first match is the latest.
    for (auto it = shown.crbegin(); it != shown.crend(); ++it)
        if (it->kind == kind)
            return it->text;
    return {};
}

int ScriptedDialogs::count(Kind kind) const {
    int n = 0;
    for (const auto& s : shown)
        n += s.kind == kind ? 1 : 0;
    return n;
}

// Drops unused answers as well as the log, so queue new ones after this call.
void ScriptedDialogs::reset() {
    shown.clear();
    fileRequests.clear();
    confirmAnswers.clear();
    fileAnswers.clear();
}

} // namespace korvex::test
