/*
 * Opens a Qt Help file on demand and shows its pages in one reusable window. A request first makes
 * sure of the engine, which checks and registers the file, then of the window, which is built
 * around the engine's own contents and index widgets; then it sets the page and brings the window
 * to the front. Engine and window are kept between requests until another file is set. The window
 * must go before the engine, because its browser reads pages through a plain pointer to it.
 */
#include "helpviewer.h"

#include "dialogs.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

namespace korvex::platform {

namespace {

// Shows the pages of the help file; other links open nothing.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(QHelpEngine* engine, QWidget* parent) : QTextBrowser(parent), m_engine(engine) {
        setObjectName(QStringLiteral("helpBrowser"));
        setAccessibleName(QStringLiteral("Help topic"));
        setOpenExternalLinks(false);
    }

    // Images and style sheets of a page are asked for here too, so they also come from the help
    // file.
    QVariant loadResource(int type, const QUrl& name) override {
        if (name.scheme() == QLatin1String("qthelp"))
            return m_engine->fileData(name);
        return QTextBrowser::loadResource(type, name);
    }

private:
    QHelpEngine* m_engine;
};

// Shows the help window in front. A modal window blocks every window but its own (transient)
// children, so help asked for from a modal window is made that window's child for the time:
// otherwise it could be neither read, scrolled nor closed until the modal window is gone.
void present(QWidget* window) {
    window->show();
    // Set after showing: showing a window without a parent widget clears its transient parent.
    QWidget* modal = QApplication::activeModalWidget();
    // With no modal window the owner is null, which also undoes the tie to a modal window from an
    // earlier request.
    QWindow* owner = modal && modal != window ? modal->windowHandle() : nullptr;
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(owner);
    window->raise();
    window->activateWindow();
}

} // namespace

HelpViewer::HelpViewer(Dialogs& dialogs, const QString& collectionFolder)
    : m_dialogs(dialogs), m_collectionFolder(collectionFolder) {
    if (m_collectionFolder.isEmpty())
        m_collectionFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

// The window has no parent that would delete it. It goes here, while the engine, a member, still
// exists.
HelpViewer::~HelpViewer() {
    delete m_window;
}

void HelpViewer::setFile(const QString& path) {
    // Made absolute so that a relative and a full path to one file compare equal and the open
    // window is kept. The file is not opened here: a bad one is reported at the first request.
    const QString file = QFileInfo(path).absoluteFilePath();
    if (file == m_file)
        return;
    delete m_window;
    m_engine.reset();
    m_file = file;
}

// Each failure shows its own message and leaves m_engine null, so the next request tries again
// from the start.
bool HelpViewer::ensureEngine() {
    if (m_engine)
        return true;
    // Empty when the file is not a readable Qt help file, so a missing or damaged one is noticed
    // before a collection is made for it.
    const QString nameSpace = QHelpEngineCore::namespaceName(m_file);
    if (m_file.isEmpty() || nameSpace.isEmpty()) {
        m_dialogs.error(QStringLiteral("The help file \"%1\" is missing or damaged.")
                            .arg(QDir::toNativeSeparators(m_file)));
        return false;
    }
    if (!QDir().mkpath(m_collectionFolder)) {
        m_dialogs.error(QStringLiteral("The folder \"%1\" for the help index cannot be made.")
                            .arg(QDir::toNativeSeparators(m_collectionFolder)));
        return false;
    }
    // One collection per help file, so two installations never share a registration.
    const QByteArray key = QCryptographicHash::hash(m_file.toUtf8(), QCryptographicHash::Sha1);
    // The first 16 of the hash's 40 hex digits go into the name. The same path gives the same
    // name, so a later run finds its registration again.
    const QString collection =
        m_collectionFolder +
        QStringLiteral("/help-%1.qhc").arg(QString::fromLatin1(key.toHex().left(16)));
    auto engine = std::make_unique<QHelpEngine>(collection);
    engine->setReadOnly(false);
    if (!engine->setupData()) {
        m_dialogs.error(QStringLiteral("The help cannot be opened: %1").arg(engine->error()));
        return false;
    }
    // A namespace can be registered only once per collection, so an entry with another path has to
    // go first. A new collection has no entry; the unregistering then fails, and its result is not
    // needed.
    if (engine->documentationFileName(nameSpace) != m_file) {
        engine->unregisterDocumentation(nameSpace);
        if (!engine->registerDocumentation(m_file)) {
            m_dialogs.error(QStringLiteral("The help file \"%1\" cannot be opened: %2")
                                .arg(QDir::toNativeSeparators(m_file), engine->error()));
            return false;
        }
    }
    m_engine = std::move(engine);
    return true;
}

QUrl HelpViewer::topicUrl(const QString& identifier) {
    if (!ensureEngine())
        return {};
    // Several pages may carry one identifier; the first is taken.
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(identifier);
    return links.isEmpty() ? QUrl() : links.first().url;
}

QWidget* HelpViewer::ensureWindow() {
    if (m_window)
        return m_window;
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("HelpWindow"));
    // Closing only hides the window, so its page is still there next time and the engine's two
    // widgets, by then its children, are not deleted.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(QStringLiteral("Korvex Help"));
    auto* splitter = new QSplitter(window);
    auto* tabs = new QTabWidget(splitter);
    tabs->setObjectName(QStringLiteral("helpTabs"));
    QHelpContentWidget* contents = m_engine->contentWidget();
    QHelpIndexWidget* index = m_engine->indexWidget();
    contents->setAccessibleName(QStringLiteral("Help contents"));
    index->setAccessibleName(QStringLiteral("Help index"));
    tabs->addTab(contents, QStringLiteral("Contents"));
    tabs->addTab(index, QStringLiteral("Index"));
    auto* browser = new HelpBrowser(m_engine.get(), splitter);
    splitter->addWidget(tabs);
    splitter->addWidget(browser);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    QObject::connect(contents, &QHelpContentWidget::linkActivated, browser,
                     [browser](const QUrl& url) { browser->setSource(url); });
    QObject::connect(
        index, &QHelpIndexWidget::documentActivated, browser,
        [browser](const QHelpLink& link, const QString&) { browser->setSource(link.url); });
    // Sent in place of documentActivated when a keyword leads to several pages; the first one is
    // shown without asking.
    QObject::connect(index, &QHelpIndexWidget::documentsActivated, browser,
                     [browser](const QList<QHelpLink>& links, const QString&) {
                         if (!links.isEmpty())
                             browser->setSource(links.first().url);
                     });
    // The window goes with the engine whose widgets it shows.
    QObject::connect(m_engine.get(), &QObject::destroyed, window, &QObject::deleteLater);
    // Closed as viewers are: Escape and Ctrl+W.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        QObject::connect(new QShortcut(keys, window), &QShortcut::activated, window,
                         &QWidget::close);
    window->resize(900, 620);
    m_window = window;
    return window;
}

// Null until the window is first built, and again after setFile has deleted it.
QTextBrowser* HelpViewer::browser() const {
    return m_window ? m_window->findChild<QTextBrowser*>(QStringLiteral("helpBrowser")) : nullptr;
}

void HelpViewer::showContents() {
    if (!ensureEngine())
        return;
    QWidget* window = ensureWindow();
    // A page left from an earlier request stays; a new window starts at topic 1. If the file lacks
    // that topic, the window still opens, with an empty page.
    if (browser()->source().isEmpty()) {
        const QUrl start = topicUrl(QStringLiteral("1"));
        if (start.isValid())
            browser()->setSource(start);
    }
    present(window);
}

void HelpViewer::showTopic(int number) {
    showTopic(QString::number(number));
}

void HelpViewer::showTopic(const QString& name) {
    const QUrl url = topicUrl(name);
    // Without an engine the user has already seen why, so no second message about the topic
    // follows.
    if (!m_engine)
        return;
    if (url.isEmpty()) {
        m_dialogs.error(QStringLiteral("The help topic \"%1\" is not in the help file.").arg(name));
        return;
    }
    QWidget* window = ensureWindow();
    browser()->setSource(url);
    present(window);
}

} // namespace korvex::platform
