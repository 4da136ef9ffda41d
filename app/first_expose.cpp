// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/first_expose.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <utility>

namespace zarvel {
namespace {

// Watches the application's events until the first expose: a widget's
// QWindow does not exist before it is shown, so the filter sits on the
// application.
class FirstExposeWatch : public QObject {
public:
    FirstExposeWatch(std::function<void()> work, QObject* parent) : QObject(parent), work_(std::move(work)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && work_) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr && window->isExposed()) {
                QCoreApplication::instance()->removeEventFilter(this);
                std::exchange(work_, nullptr)();
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> work_;
};

}  // namespace

void OnFirstExpose(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new FirstExposeWatch(std::move(work), app));
}

}  // namespace zarvel
