#pragma once

#include "help.h"

#include <QPointer>
#include <QUrl>
#include <memory>

class QHelpEngine;
class QTextBrowser;
class QWidget;

namespace korvex::platform {

class Dialogs;

// The real help: the Qt Help file of the installation, shown in a window with contents, index
// and the topic. The engine's collection file lives in a writable per-user folder (one per help
// file), because the help folder may be read-only and registration needs a writable collection.
class HelpViewer : public Help {
public:
    // collectionFolder empty: the per-user application data folder.
    explicit HelpViewer(Dialogs& dialogs, const QString& collectionFolder = {});
    ~HelpViewer() override;

    // The help file every later request reads.
    void setFile(const QString& path);
    void showContents() override;
    void showTopic(int number) override;
    void showTopic(const QString& name) override;

    // The page of a topic identifier ("541", "IDH_Sourcelists"); empty when the file or the
    // topic is missing.
    QUrl topicUrl(const QString& identifier);
    // The topics window, once shown.
    QWidget* window() const { return m_window; }
    QTextBrowser* browser() const;

private:
    bool ensureEngine();
    QWidget* ensureWindow();

    Dialogs& m_dialogs;
    QString m_collectionFolder;
    QString m_file;
    std::unique_ptr<QHelpEngine> m_engine;
    QPointer<QWidget> m_window;
};

} // namespace korvex::platform
