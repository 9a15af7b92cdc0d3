#pragma once

#include "report/generator.h"
#include "report/tqrstandardpreview.h"

#include <QApplication>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace korvex::test {

// Watches for the report preview while it lives: each preview that opens is let finish its
// pages, which are kept (every text, every picture), and is then closed, as a user would.
class PreviewWatcher {
public:
    PreviewWatcher() {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    int shown = 0;     // previews seen
    int pageCount = 0; // pages of the last one
    QStringList texts; // every text of the last one's pages, in order
    QList<QImage> images;

private:
    void poll() {
        auto* preview =
            qobject_cast<report::TQRStandardPreview*>(QApplication::activeModalWidget());
        if (!preview || m_busy)
            return;
        m_busy = true;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isGenerating(); }, 60000))
            << "the pages were not all made";
        ++shown;
        texts.clear();
        images.clear();
        pageCount = preview->generator().pageCount();
        for (const report::Page& page : preview->generator().pages())
            for (const report::PageItem& item : page.items) {
                if (item.kind == report::PageItem::Kind::Text)
                    texts << item.text;
                else if (item.kind == report::PageItem::Kind::Image)
                    images << item.image;
            }
        preview->close();
        m_busy = false;
    }

    QTimer m_timer;
    bool m_busy = false;
};

} // namespace korvex::test
