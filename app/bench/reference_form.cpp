// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor the programs' start is measured against (scripts/startup_benchmark.sh):
// a Qt form of the main window's size, a menu bar with the main window's menus
// above an empty 822 × 868 client area, and nothing else: no translation, no
// icon, no picture, no fonts of its own.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/first_expose_clock.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow form;
    form.setWindowTitle(QStringLiteral("Reference"));
    QMenu* calculation = form.menuBar()->addMenu(QStringLiteral("&Расчёт"));
    calculation->addAction(QStringLiteral("&Выполнить расчёт"));
    calculation->addAction(QStringLiteral("&Очистить"));
    calculation->addSeparator();
    calculation->addAction(QStringLiteral("В&ыход"), &form, &QWidget::close);
    form.menuBar()->addMenu(QStringLiteral("&Исследование"))->addAction(QStringLiteral("&Исследование…"));
    QMenu* help = form.menuBar()->addMenu(QStringLiteral("&Справка"));
    help->addAction(QStringLiteral("&Справка"));
    help->addAction(QStringLiteral("&О программе"));
    auto* client = new QWidget;
    client->setFixedSize(822, 868);
    form.setCentralWidget(client);
    zarvel::ReportFirstExposeWhenAsked();
    form.show();
    return QApplication::exec();
}
