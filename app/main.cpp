// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include "calc/ejection.h"
#include "app/startup.h"
#include "window/form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    zarvel::SetUpApplication(app, ZARVEL_PROGRAM_NAME, ZARVEL_VERSION);
    zarvel::Form1 window(ZARVEL_TARGET_SPEED);
    window.fitToScreen();
    window.show();
    return app.exec();
}
