// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/file_dialog_fit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPointer>
#include <QTreeView>

namespace zarvel {
namespace {

// The file system model's column of the time a file was last changed.
constexpr int DateColumn = 3;

// Sits on the application, so it sees the events of every dialog however it was made; showing a
// QFileDialog is what sets off the widening.
class FileDialogFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
                fit(*dialog);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void fit(QFileDialog& dialog) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        // A dialog without a file system model of its own has nothing to widen. The mark stays on
        // the model, so a dialog hidden and shown again does not connect a second time.
        if (model == nullptr || model->property("zarvelFitted").toBool()) {
            return;
        }
        model->setProperty("zarvelFitted", true);
        const auto widen = [views = dialog.findChildren<QTreeView*>()] {
            for (const QPointer<QTreeView>& view : views) {
                if (view) {
                    view->resizeColumnToContents(DateColumn);
                }
            }
        };
        // Sent for each folder the model finishes reading, so the width follows the user from
        // folder to folder. With the dialog as context, the connection ends with it.
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, widen);
        // The first folder may have been read before the dialog was shown, and its signal missed.
        widen();
    }
};

}  // namespace

void FitFileDialogColumns(QCoreApplication& app) {
    const QString name = QStringLiteral("ZarvelFileDialogFitter");
    // The name marks the filter among the application's children, so a second call adds none.
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    auto* fitter = new FileDialogFitter(&app);
    fitter->setObjectName(name);
    app.installEventFilter(fitter);
}

}  // namespace zarvel
