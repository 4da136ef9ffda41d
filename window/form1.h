// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's one window: a title, the picture, four input boxes, four
// output boxes and three buttons, each at a fixed position and size, on a
// client area below the menu bar.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QMetaType>

#include <array>
#include <optional>

#include "calc/ejection.h"
#include "text/form_geometry.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;

namespace zarvel {

class HelpWindow;
class WrappingButton;

class Form1 : public QMainWindow {
    Q_OBJECT

public:
    // The size of the area the controls are laid out on, in pixels.
    static constexpr QSize ClientSize{FormClientWidth, FormClientHeight};

    // targetSpeed is the speed, m/s, the ship must exceed: the one thing in
    // which the two programs differ.
    explicit Form1(float targetSpeed, QWidget* parent = nullptr);

    float targetSpeed() const { return targetSpeed_; }

    // Puts `action` into the menu «Исследование», between the calculation
    // menu and «Справка»; the window does not take ownership.
    void addStudyAction(QAction* action);

    // The four inputs' texts as typed (Text1 … Text4); and the same put in
    // place, a box whose text in `texts` is empty keeping its own.
    std::array<QString, 4> inputTexts() const;
    void setInputTexts(const std::array<QString, 4>& texts);
    // Command1, for what puts the inputs in place itself (a study's link).
    void calculateInputs() { calculate(); }

    // The help, opened at its part `section` (an anchor of the page, such as
    // "study" for the study window's part).
    void showHelpAt(const QString& section);

    // Shrinks the window to the screen's free area when that is smaller than
    // the layout, so that the title bar stays on screen and the rest scrolls.
    void fitToScreen();

    // Fits the window into `available`, a screen's free area in desktop
    // coordinates: where that is narrower or lower than the layout the window
    // shrinks to it, its frame moves inside it and the client area scrolls;
    // where it is large enough the window keeps the layout's size and the
    // window manager its place.
    void fitInto(const QRect& available);

    // The height the menu bar takes above the client area: none where the
    // desktop shows the menus elsewhere.
    int menuBarHeight() const;

    // The window's size for a screen whose free area is `available`, given
    // the room the window frame takes (`frame`: extra width and height), the
    // menu bar's height above the client area and the width of a scroll bar:
    // where one dimension must scroll, the other grows by the scroll bar when
    // the screen has room, so that only one scroll bar shows.
    static QSize FittedSize(QSize available, QSize frame, int menuBar, int scrollBarExtent);

signals:
    // After every press of the calculate button whose input was read and run,
    // whether the target was passed, a fault stopped it or it can never be
    // reached; not when a box's text was refused.
    void calculated(const zarvel::EjectionInput& input, const zarvel::EjectionOutcome& outcome);

private:
    void calculate();    // Command1
    void clear();        // Command2
    void exitProgram();  // Command3
    void showHelp();
    HelpWindow* helpWindow();  // made at the first use
    void showAbout();

    // The set-up, step by step.
    void createClientArea();
    void createTitle();
    void createBoxes();
    void createCaptions();
    void createButtons();
    // Each box with its caption and unit: names for a screen reader, the
    // area that scrolls into view, Enter to calculate.
    void createRows();
    void createTabOrder();
    void createFocusScrolling();
    void createMenus();

    // The number a box stands for, or nothing after telling the user its text
    // is not a number and putting the focus in it.
    std::optional<double> readNumber(QLineEdit* box, QLabel* caption);

    // Empties the four outputs, then shows `message`: a press that gave no
    // result leaves none on screen. The inputs stay as typed.
    void showNoResult(const QString& message);

    // Scrolls the client area so that `area` (client coordinates) is in view,
    // with a small margin where there is room for it.
    void scrollToShow(const QRect& area);

    QLabel* addLabel(const char* name, const QString& caption, QRect geometry, int pixels, bool italic = false);
    QLineEdit* addBox(const char* name, QRect geometry);
    WrappingButton* addButton(const char* name, const QString& caption, QRect geometry);

    float targetSpeed_;

    // The quantities of the last press of Command1, in single precision; the
    // calculation leaves the final mass and speed in them.
    float shipMass_ = 0.0f;
    float speed_ = 0.0f;
    float portionMass_ = 0.0f;
    float gasSpeed_ = 0.0f;

    QScrollArea* scrollArea_;
    QWidget* client_;
    QMenu* studyMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;

    // Each box's row on the client area: its caption, the box and its unit,
    // so that a box that gets the focus scrolls into view with its caption.
    QHash<QWidget*, QRect> rowOf_;
    QRect outputBlock_;

    QLabel* Label1;
    QLabel* Image1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QLineEdit* Text6;
    QLineEdit* Text7;
    QLineEdit* Text8;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    // The units beside the boxes.
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label16;
    WrappingButton* Command1;
    WrappingButton* Command2;
    WrappingButton* Command3;
};

}  // namespace zarvel

// The calculation's input and outcome travel in Form1::calculated, also
// through queued connections to the study window.
Q_DECLARE_METATYPE(zarvel::EjectionInput)
Q_DECLARE_METATYPE(zarvel::EjectionOutcome)
