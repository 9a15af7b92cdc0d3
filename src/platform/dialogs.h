#pragma once

#include <QString>
#include <functional>

namespace korvex::platform {

struct FileRequest {
    QString title;
    QString folder;   // where the dialog starts
    QString fileName; // proposed name (save)
    QString filter;   // e.g. "Tables (*.DAT *.dat)"
    // Save: the name a typed name is really written as (its extension added, its letter case
    // as the files are found). The dialog asks before replacing that file and returns it.
    std::function<QString(const QString&)> finalName;
};

// The four kinds of message box and the two file dialogs. Windows and logic never call
// QMessageBox or QFileDialog themselves; they get a Dialogs.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void message(const QString& text) = 0;            // plain: text and OK, no symbol
    virtual void information(const QString& text) = 0;        // information symbol, OK
    virtual void error(const QString& text) = 0;              // error symbol, OK
    virtual bool confirm(const QString& text) = 0;            // question, Yes and No; true for Yes
    virtual QString openFile(const FileRequest& request) = 0; // empty when cancelled
    // Empty when cancelled; else the final name, its replacement confirmed when it exists.
    virtual QString saveFile(const FileRequest& request) = 0;
};

} // namespace korvex::platform
