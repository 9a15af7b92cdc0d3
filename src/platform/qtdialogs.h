#pragma once

#include "dialogs.h"

namespace korvex::platform {

// The real message boxes and file dialogs, owned by the active window.
class QtDialogs : public Dialogs {
public:
    void message(const QString& text) override;
    void information(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
};

} // namespace korvex::platform
